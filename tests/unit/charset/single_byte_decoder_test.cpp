#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "charset/decoder_families.h"
#include "decode_in_pieces.h"

namespace corvane {
namespace {

std::string allBytes(int first, int last) {
  std::string bytes;
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// The encodings with a single-byte decoder: all those whose id has a table.
std::vector<EncodingId> singleByteEncodings() {
  std::vector<EncodingId> ids;
  for (std::size_t i = 0; i < kEncodingCount; ++i) {
    const auto id = static_cast<EncodingId>(i);
    if (makeSingleByteDecoder(id)) ids.push_back(id);
  }
  return ids;
}

TEST(SingleByteDecoder, DecodesBytesByTheirCodePage) {
  struct Case {
    EncodingId id;
    std::string bytes;
    std::string want;
  };
  const std::string fffd = "\uFFFD";
  const Case cases[] = {
      {EncodingId::windows1252, "\x80\x93\x94\xE9", "€“”é"},
      {EncodingId::windows1252, "\x81\x8D\x8F\x90\x9D", fffd + fffd + fffd + fffd + fffd},
      {EncodingId::windows1252, "\x8E\x9E\x9F\xFF", "ŽžŸÿ"},
      {EncodingId::windows1253, "\xAA\xC1", fffd + "Α"},  // a hole the index leaves null
      {EncodingId::iso8859_2, "\xA1\xB1\xE8\xBE\xF5", "Ąąčžő"},
      {EncodingId::iso8859_3, "\xA5\xA6", fffd + "Ĥ"},
      {EncodingId::iso8859_5, "\xB0\xEF\xF0", "Ая№"},
      {EncodingId::iso8859_15, "\xA4\xBC", "€Œ"},
      {EncodingId::koi8R, "\xC1\xAE\xBE", "а╝╬"},
      {EncodingId::koi8U, "\xAE\xBE\xA4\xA6\xAD", "╝╬єіґ"},
      {EncodingId::ibm866, "\x80\xF0", "АЁ"},
      {EncodingId::macintosh, "\x80\xDB", "Ä€"},
      {EncodingId::xMacCyrillic, "\x80\xFF", "А€"},
      {EncodingId::windows874, "\xA1\xDB", "ก" + fffd},
      {EncodingId::xUserDefined, "A\x80\xFF", "A\uF780\uF7FF"},
      {EncodingId::windows1251, repeat("\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! Hello, world. ", 600),
       repeat("Привет, мир! Hello, world. ", 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(encodingOf(c.id).name);
    EXPECT_EQ(decodeEveryWay(c.id, c.bytes), c.want);
  }
}

TEST(SingleByteDecoder, EveryTablePassesAsciiAndHasNoC1Controls) {
  const std::vector<EncodingId> ids = singleByteEncodings();
  EXPECT_EQ(ids.size(), 29u);
  const std::string ascii = allBytes(0x00, 0x7F);
  for (const EncodingId id : ids) {
    SCOPED_TRACE(encodingOf(id).name);
    EXPECT_EQ(decodeEveryWay(id, ascii), ascii);
    std::string oneByOne;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const std::string c = decodeEveryWay(id, std::string(1, static_cast<char>(b)));
      EXPECT_TRUE(c.size() >= 2 && c.size() <= 3) << "byte " << b;
      EXPECT_FALSE(c[0] == '\xC2' && static_cast<unsigned char>(c[1]) < 0xA0) << "byte " << b;
      oneByOne += c;
    }
    // The bulk paths give what each byte gives alone.
    EXPECT_EQ(decodeEveryWay(id, allBytes(0x80, 0xFF) + ascii + allBytes(0x80, 0xFF)),
              oneByOne + ascii + oneByOne);
  }
}

TEST(SingleByteDecoder, IsoBytesOfTheC1RangeAreUndefined) {
  const std::string c1 = allBytes(0x80, 0x9F);
  std::string want;
  for (std::size_t i = 0; i < c1.size(); ++i) want += "\uFFFD";
  for (const EncodingId id : singleByteEncodings()) {
    if (!encodingOf(id).name.starts_with("iso-8859-")) continue;
    SCOPED_TRACE(encodingOf(id).name);
    EXPECT_EQ(decodeEveryWay(id, c1), want);
  }
}

TEST(SingleByteDecoder, LogicalHebrewHasTheVisualTable) {
  const std::string bytes = allBytes(0x00, 0xFF);
  EXPECT_EQ(decodeEveryWay(EncodingId::iso8859_8i, bytes), decodeEveryWay(EncodingId::iso8859_8, bytes));
}

}  // namespace
}  // namespace corvane
