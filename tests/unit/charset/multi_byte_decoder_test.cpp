#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace corvane {
namespace {

struct Case {
  std::string_view bytes;
  std::string_view text;  // all of it, or the text before the broken sequence
  bool ok;
};

struct Decoded {
  bool ok = true;
  std::string text;
};

// Decodes `bytes` as three blocks, split at `first` and `second`, the last
// one marked last; stops at the first refusal, as the reader does.
Decoded decodeInThree(EncodingId id, std::string_view bytes, std::size_t first, std::size_t second) {
  const auto decoder = makeDecoder(id);
  const std::string_view blocks[] = {bytes.substr(0, first), bytes.substr(first, second - first),
                                     bytes.substr(second)};
  Decoded result;
  for (std::size_t i = 0; i < 3 && result.ok; ++i)
    result.ok = decoder->decode(blocks[i], i == 2, result.text);
  return result;
}

// Every way of cutting the input into one, two or three blocks (empty ones
// included) must give the same result.
void expectEveryWay(EncodingId id, const Case& c) {
  for (std::size_t first = 0; first <= c.bytes.size(); ++first) {
    for (std::size_t second = first; second <= c.bytes.size(); ++second) {
      const Decoded got = decodeInThree(id, c.bytes, first, second);
      ASSERT_EQ(got.ok, c.ok) << "blocks cut at " << first << " and " << second;
      ASSERT_EQ(got.text, c.text) << "blocks cut at " << first << " and " << second;
    }
  }
}

void expectAll(EncodingId id, std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    expectEveryWay(id, c);
  }
}

TEST(MultiByteDecoder, Gb18030AndGbk) {
  for (const EncodingId id : {EncodingId::gb18030, EncodingId::gbk}) {
    SCOPED_TRACE(encodingOf(id).name);
    const Case cases[] = {
        {"a\xD6\xD0\xCE\xC4z", "a\u4E2D\u6587z", true},
        // ASCII runs long enough to be copied a word at a time, and a tail.
        {"<title>Ninety-nine</title>\xD6\xD0<title>Ninety-nine</title>",
         "<title>Ninety-nine</title>\u4E2D<title>Ninety-nine</title>", true},
        {"\x80\xFE\xFE", "\u20AC\uE4C5", true},
        {"\x81\x30\x81\x30", "\u0080", true},
        {"\x81\x35\xF4\x37", "\uE7C7", true},  // the one pointer off its range
        {"\x90\x30\x81\x30\xE3\x32\x9A\x35", "\U00010000\U0010FFFF", true},
        // Four bytes of the right shape between the BMP and U+10000, and past U+10FFFF.
        {"\x84\x31\xA5\x30z\xE3\x32\x9A\x36", "\uFFFDz\uFFFD", true},
        {"ab\xD6\x0A", "ab", false},
        {"ab\xD6\xFF", "ab", false},
        {"ab\xFF\x30\x81\x30", "ab", false},
        {"\xD6\xD0\x81\x30\x80\x30", "\u4E2D", false},
        {"\xD6\xD0\x81\x30\x81\x41", "\u4E2D", false},
        {"\xD6\xD0\xCE", "\u4E2D", false},
        {"\xD6\xD0\x81\x30\x81", "\u4E2D", false},
    };
    expectAll(id, cases);
  }
}

// No pair in GB2312 mode is unmapped: the index has every pointer.
TEST(MultiByteDecoder, HzGb2312) {
  const Case cases[] = {
      {"a~{VP~}b", "a\u4E2Db", true},
      {"~{VPND~}~{VP~}", "\u4E2D\u6587\u4E2D", true},
      {"~{V}~}", "\u94F8", true},  // "}" ends a mode only after "~"
      {"a~~b~\nc", "a~bc", true},
      {"~{VP", "\u4E2D", true},     // ends in GB2312 mode, no pair cut
      {"~{VP~~", "\u4E2D", false},  // no GB2312 row starts with "~"
      {"~{VP~{VP~}", "\u4E2D", false},
      {"a~}b", "a", false},  // leaves a mode it is not in
      {"a~xb", "a", false},
      {"a\xD6\xD0", "a", false},
      {"~{VP\n~}", "\u4E2D", false},
      {"~{VP VP~}", "\u4E2D", false},
      {"~{VP\xD6\xD0", "\u4E2D", false},
      {"a~", "a", false},
      {"~{VPN", "\u4E2D", false},
  };
  expectAll(EncodingId::hzGb2312, cases);
}

TEST(MultiByteDecoder, Big5) {
  const Case cases[] = {
      {"a\xA4\xA4z\xFE\xFE", "a\u4E2Dz\u79D4", true},
      {"\x87\x45", "\U00027267", true},
      {"\x88\x62\x88\x64\x88\xA3\x88\xA5", "\u00CA\u0304\u00CA\u030C\u00EA\u0304\u00EA\u030C", true},
      {"\x81\xA1z", "\uFFFDz", true},
      // Unmapped, with an ASCII trail, which is read again on its own.
      {"a\x81\x40"
       "b",
       "a\uFFFD@b", true},
      {"\x81\x53mith", "\uFFFDSmith", true},
      {"a\x80", "a", false},
      {"\xA4\xA4\xA4\x20", "\u4E2D", false},
      {"\xA4\xA4\xA4\x80", "\u4E2D", false},
      {"\xA4\xA4\xA4", "\u4E2D", false},
  };
  expectAll(EncodingId::big5, cases);
}

TEST(MultiByteDecoder, EucJp) {
  const Case cases[] = {
      {"a\xC6\xFCz", "a\u65E5z", true},
      {"\x8E\xB1\x8F\xB0\xA1", "\uFF71\u4E02", true},
      {"\xA9\xA1\x8F\xA1\xA1", "\uFFFD\uFFFD", true},
      {"a\x8E\xE0", "a", false},
      {"\xC6\xFC\xC6\x41", "\u65E5", false},
      {"\xC6\xFC\x80", "\u65E5", false},
      {"\xC6\xFC\xFF\xA1", "\u65E5", false},
      {"\x8F\xA1\x41", "", false},
      {"\x8F\x8F", "", false},
      {"\xC6\xFC\xC6", "\u65E5", false},
      {"\xC6\xFC\x8F\xB0", "\u65E5", false},
      {"\x8E", "", false},
  };
  expectAll(EncodingId::eucJp, cases);
}

TEST(MultiByteDecoder, Iso2022Jp) {
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"a\x1B$BF|\x1B(Bz", "a\u65E5z", true},
      {"\x1B$@F|K\\", "\u65E5\u672C", true},  // ends in JIS X 0208, no pair cut
      {"\x1B(J\\~\x1B(B\\~", "\u00A5\u203E\\~", true},
      {"\x1B(J\0\x1B(B\0"sv, "\0\0"sv, true},  // NUL is a character like any other
      {"\x1B(Ba\x1B$BF|", "a\u65E5", true},
      {"\x1B(I1_\x1B(B", "\uFF71\uFF9F", true},
      {"\x1B$B)!F|\x1B(B", "\uFFFD\u65E5", true},
      {"a\x1B(B\x1B$BF|", "a", false},  // an escape straight after another
      {"a\x1B(Zz", "a", false},
      {"a\x1B)B", "a", false},
      {"a\x0E", "a", false},
      {"a\xC6\xFC", "a", false},
      {"\x1B(J\x0F", "", false},
      {"\x1B(I1\x60", "\uFF71", false},
      {"\x1B$BF|\nz", "\u65E5", false},
      {"\x1B$BF|F\x1B(Bz", "\u65E5", false},
      {"a\x1B", "a", false},
      {"a\x1B$", "a", false},
      {"\x1B$BF|F", "\u65E5", false},
  };
  expectAll(EncodingId::iso2022Jp, cases);
}

TEST(MultiByteDecoder, ShiftJis) {
  const Case cases[] = {
      {"a\x93\xFA\x96\x7Bz", "a\u65E5\u672Cz", true},
      {"\x80\xB1\xDF", "\u0080\uFF71\uFF9F", true},
      {"\xF0\x40\xF9\xFC", "\uE000\uE757", true},
      {"\x81\xAD\xFC\xFC", "\uFFFD\uFFFD", true},
      {"a\x85\x40"
       "b",
       "a\uFFFD@b", true},  // unmapped; the ASCII trail is read again
      {"\x85\x53mith", "\uFFFDSmith", true},
      {"a\xA0", "a", false},
      {"a\xFD", "a", false},
      {"\x93\xFA\x93\x20", "\u65E5", false},
      {"\x93\xFA\x93\xFD", "\u65E5", false},
      {"\x93\xFA\x96", "\u65E5", false},
  };
  expectAll(EncodingId::shiftJis, cases);
}

TEST(MultiByteDecoder, EucKr) {
  const Case cases[] = {
      {"a\xC7\xD1z\x81\x41\xB0\xFE", "a\uD55Cz\uAC02\uAD06", true},
      {"\xC9\xA1z", "\uFFFDz", true},
      {"a\x81\x5B"
       "b",
       "a\uFFFD[b", true},  // unmapped; the ASCII trail is read again
      {"\xC9Smith", "\uFFFDSmith", true},
      {"a\x80", "a", false},
      {"a\xFF", "a", false},
      {"\xC7\xD1\xC7\x40", "\uD55C", false},
      {"\xC7\xD1\xC7", "\uD55C", false},
  };
  expectAll(EncodingId::eucKr, cases);
}

}  // namespace
}  // namespace corvane
