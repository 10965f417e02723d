#include <gtest/gtest.h>

#include <string>

#include "decode_in_pieces.h"

namespace corvane {
namespace {

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(Utf16Decoder, DecodesCodeUnitsPairsAndFlawsInEitherByteOrder) {
  struct Case {
    const char* what;
    std::string bigEndian;  // the little-endian input is the same with each unit's bytes swapped
    std::string want;
  };
  // Literals with "s": the inputs hold NUL bytes.
  using namespace std::string_literals;
  const std::string fffd = "\uFFFD";
  const Case cases[] = {
      {"empty", ""s, ""},
      {"one, two and three UTF-8 bytes",
       "\x00"
       "A\x00\xE9\x20\xAC"s,
       "Aé€"},
      {"NUL", "\x00\x00"s, "\0"s},
      {"byte-order mark kept",
       "\xFE\xFF\x00"
       "A"s,
       "\uFEFFA"},
      {"swapped byte-order mark", "\xFF\xFE"s, "\uFFFE"},
      {"surrogate pair", "\xD8\x3D\xDE\x00"s, "😀"},
      {"first and last pair", "\xD8\x00\xDC\x00\xDB\xFF\xDF\xFF"s, "\U00010000\U0010FFFF"},
      {"lone low surrogate",
       "\xDC\x00\x00"
       "A"s,
       fffd + "A"},
      {"two low surrogates", "\xDC\x00\xDF\xFF"s, fffd + fffd},
      {"high surrogate then a character",
       "\xD8\x00\x00"
       "A"s,
       fffd + "A"},
      {"high surrogate then a pair", "\xD8\x00\xD8\x3D\xDE\x00"s, fffd + "😀"},
      {"high surrogate at the end",
       "\x00"
       "A\xDB\xFF"s,
       "A" + fffd},
      {"odd byte at the end",
       "\x00"
       "A\x00"s,
       "A" + fffd},
      {"high surrogate and odd byte at the end", "\xD8\x00\xDC"s, fffd + fffd},
      {"longer than a batch", repeat("\x20\xAC\xD8\x3D\xDE\x00\x00 "s, 2000), repeat("€😀 ", 2000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string littleEndian = c.bigEndian;
    for (std::size_t i = 0; i + 1 < littleEndian.size(); i += 2)
      std::swap(littleEndian[i], littleEndian[i + 1]);
    EXPECT_EQ(decodeEveryWay(EncodingId::utf16be, c.bigEndian), c.want);
    EXPECT_EQ(decodeEveryWay(EncodingId::utf16le, littleEndian), c.want);
  }
}

TEST(ReplacementDecoder, GivesOneReplacementCharacterWhateverTheInput) {
  for (const std::string input : {"", "a", "\xFF\xFE", "<?xml version=\"1.0\"?>"}) {
    EXPECT_EQ(decodeEveryWay(EncodingId::replacement, input), "\uFFFD") << input;
  }
  EXPECT_EQ(decodeEveryWay(EncodingId::replacement, repeat("\x1B$)C", 3000)), "\uFFFD");
}

}  // namespace
}  // namespace corvane
