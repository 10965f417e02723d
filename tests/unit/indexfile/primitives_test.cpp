#include "indexfile/primitives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "stream_bytes.h"

namespace corvane {
namespace {

using testing::hexBytes;
using testing::toHex;

BodyCursor cursorOver(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  return {data, data + bytes.size()};
}

TEST(Primitives, UnsignedEncodingsRoundTrip) {
  struct Case {
    std::uint64_t value;
    std::string_view hex;
  };
  const Case cases[] = {
      {0, "00"},
      {127, "7F"},
      {128, "FF 80"},
      {255, "FF FF"},
      {256, "FE 01 00"},
      {1000, "FE 03 E8"},
      {1'073'741'823, "FC 3F FF FF FF"},
      {std::numeric_limits<std::uint64_t>::max(), "F8 FF FF FF FF FF FF FF FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string buffer = "x";  // appends, leaving what is there
    putUnsigned(buffer, c.value);
    EXPECT_EQ(toHex(buffer), toHex("x" + hexBytes(c.hex)));
    EXPECT_EQ(unsignedSize(c.value), buffer.size() - 1);

    const std::string bytes = buffer.substr(1) + "rest";
    BodyCursor cursor = cursorOver(bytes);
    const Decoded<std::uint64_t> read = getUnsigned(cursor);
    ASSERT_TRUE(read.ok()) << errorText(read.error);
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(cursor.left(), 4u);
  }
}

TEST(Primitives, SignedEncodingsRoundTrip) {
  struct Case {
    std::int64_t value;
    std::string_view hex;
  };
  const Case cases[] = {
      {0, "00"},
      {-1, "01"},
      {1, "02"},
      {6, "0C"},
      {-64, "7F"},
      {64, "FF 80"},
      {65, "FF 82"},
      {-65, "FF 81"},
      {66, "FF 84"},
      {-66, "FF 83"},
      {std::numeric_limits<std::int64_t>::max(), "F8 FF FF FF FF FF FF FF FE"},
      {std::numeric_limits<std::int64_t>::min(), "F8 FF FF FF FF FF FF FF FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string buffer;
    putSigned(buffer, c.value);
    EXPECT_EQ(toHex(buffer), toHex(hexBytes(c.hex)));
    EXPECT_EQ(signedSize(c.value), buffer.size());

    BodyCursor cursor = cursorOver(buffer);
    const Decoded<std::int64_t> read = getSigned(cursor);
    ASSERT_TRUE(read.ok()) << errorText(read.error);
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(cursor.left(), 0u);
  }
}

TEST(Primitives, TextsAreLengthInBytesThenTheBytes) {
  struct Case {
    std::string_view name;
    std::string text;
    std::string_view lengthHex;
  };
  const Case cases[] = {
      {"empty", "", "00"},
      {"one letter", "A", "01"},
      {"128 bytes", std::string(128, 'n'), "FF 80"},
      {"300 bytes", std::string(300, 'n'), "FE 01 2C"},
      {"six letters, one of two bytes",
       "Ren\xC3\xA9"
       "e!",
       "07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer;
    putText(buffer, c.text);
    EXPECT_EQ(toHex(buffer), toHex(hexBytes(c.lengthHex) + c.text));
    EXPECT_EQ(textSize(c.text), buffer.size());

    BodyCursor cursor = cursorOver(buffer);
    const Decoded<std::string_view> read = getText(cursor);
    ASSERT_TRUE(read.ok()) << errorText(read.error);
    EXPECT_EQ(read.value, c.text);
    EXPECT_EQ(cursor.left(), 0u);
  }
}

TEST(Primitives, LongerFormsThanTheWritersAreRead) {
  const std::string bytes = hexBytes("FF 05 F8 00 00 00 00 00 00 00 01 FE 00 7F");
  BodyCursor cursor = cursorOver(bytes);
  EXPECT_EQ(getUnsigned(cursor).value, 5u);
  EXPECT_EQ(getUnsigned(cursor).value, 1u);
  EXPECT_EQ(getUnsigned(cursor).value, 127u);
  EXPECT_EQ(cursor.left(), 0u);
}

// A failed read takes the count byte or the text length, and nothing after
// it: what stays unread decides how a broken definition is reported.
TEST(Primitives, ReadErrorsNameTheNumbersAndTakeOnlyTheLeadingItem) {
  struct Case {
    std::string_view name;
    std::string_view hex;
    bool text;
    std::string_view want;
    std::size_t leftAfter;
  };
  const Case cases[] = {
      {"nothing left", "", false, "EOF", 0},
      {"text with nothing left", "", true, "EOF", 0},
      {"count byte 0x80", "80 01", false,
       "integer out of range: count byte 0x80 announces 128 bytes, at most 8 are allowed", 1},
      {"count byte 0xF7", "F7", false,
       "integer out of range: count byte 0xF7 announces 9 bytes, at most 8 are allowed", 0},
      {"count beyond the body", "FE 01", false,
       "integer of 2 bytes runs past the end of its message: 1 byte left", 1},
      {"one-byte count with nothing after it", "FF", false,
       "integer of 1 byte runs past the end of its message: 0 bytes left", 0},
      {"text beyond the body", "05 41 42", true,
       "text of 5 bytes runs past the end of its message: 2 bytes left", 2},
      {"text length cut short", "FE 01", true,
       "integer of 2 bytes runs past the end of its message: 1 byte left", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = hexBytes(c.hex);
    BodyCursor cursor = cursorOver(bytes);
    const StreamError error = c.text ? getText(cursor).error : getUnsigned(cursor).error;
    EXPECT_EQ(errorText(error), c.want);
    EXPECT_EQ(cursor.left(), c.leftAfter);
  }
}

}  // namespace
}  // namespace corvane
