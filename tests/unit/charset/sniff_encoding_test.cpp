#include "charset/sniff_encoding.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace corvane {
namespace {

struct Case {
  std::string_view label;  // the declared encoding, read as a content type
  std::string preview;
  std::string_view want;
};

void expectSniffs(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "label '" << c.label << "', preview '" << c.preview << "'");
    EXPECT_EQ(sniffEncoding(c.preview, c.label).name, c.want);
  }
}

constexpr std::string_view kKoi8Type = "text/xml; charset=koi8-r";
constexpr std::string_view kMeta = "<meta charset=iso-8859-2>";

TEST(SniffEncoding, TakesTheFirstRuleWithAnAnswer) {
  const std::string meta(kMeta);
  const Case cases[] = {
      // Byte-order marks beat everything else.
      {kKoi8Type, "\xEF\xBB\xBF" + meta, "utf-8"},
      {kKoi8Type, "\xFE\xFF" + meta, "utf-16be"},
      {kKoi8Type, "\xFF\xFE" + meta, "utf-16le"},
      {"", "\xFF\xFE", "utf-16le"},
      {"", "\xEF\xBB", "windows-1252"},
      // A charset parameter of the content type comes next.
      {kKoi8Type, meta, "koi8-r"},
      {"x; charset=utf-16", "", "utf-16le"},
      {"text/xml; CharSet=\"KOI8-R\"", "", "koi8-r"},
      {"text/xml; charset=bogus", meta, "iso-8859-2"},
      // A label that is no content type with a charset decides nothing.
      {"koi8-r", "", "windows-1252"},
      {"koi8-r", meta, "iso-8859-2"},
      {"text /xml; charset=koi8-r", "", "windows-1252"},
      {"text/xml; charset=koi8-r; charset=koi8-r", "", "windows-1252"},
      // Then meta tags, then the UTF-8 check.
      {"ISO-8859-1", meta + "\xC3\xA9.", "iso-8859-2"},
      {"ISO-8859-1", "<meta charset=bogus>\xC3\xA9.", "utf-8"},
  };
  expectSniffs(cases);
}

TEST(SniffEncoding, ChoosesUtf8ForValidUtf8WithNonAsciiBytes) {
  const Case cases[] = {
      {"ISO-8859-1", "", "windows-1252"},
      {"ISO-8859-1", "<dblp>plain ASCII</dblp>", "windows-1252"},
      {"ISO-8859-1", "Caf\xC3\xA9 au lait", "utf-8"},
      {"ISO-8859-1", "Caf\xE9 au lait", "windows-1252"},
      {"", "\xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xED\x9F\xBF \xEE\x80\x80 \xC2\x80.",
       "utf-8"},
      {"", "\xC0\xAF.", "windows-1252"},          // overlong
      {"", "\xE0\x9F\xBF.", "windows-1252"},      // overlong
      {"", "\xF0\x8F\xBF\xBF.", "windows-1252"},  // overlong
      {"", "\xED\xA0\x80.", "windows-1252"},      // surrogate
      {"", "\xF4\x90\x80\x80.", "windows-1252"},  // beyond U+10FFFF
      {"", "\xF5\x80\x80\x80.", "windows-1252"},
      {"", "\xC3\xA9\x80.", "windows-1252"},      // stray continuation byte
      {"", "\xC3\xA9\xE2\x82.", "windows-1252"},  // sequence cut short
      {"", "\xC3\xA9\xE2\x82\xF0.", "windows-1252"},
      {"", "\xC3\xA9\xFF.", "windows-1252"},
  };
  expectSniffs(cases);
}

// The preview may end inside a character. The check cannot tell, so it
// drops a last character of up to three bytes, whole or not.
TEST(SniffEncoding, IgnoresACharacterThatTheEndOfThePreviewMaySplit) {
  std::string cutAfterLeadByte = "\xC3\xA9";
  cutAfterLeadByte.resize(kPreviewSize - 1, 'a');
  cutAfterLeadByte += '\xC3';
  ASSERT_EQ(cutAfterLeadByte.size(), kPreviewSize);

  const Case cases[] = {
      {"ISO-8859-1", cutAfterLeadByte, "utf-8"},
      {"", "\xC3\xA9.\xE2\x82", "utf-8"},
      {"", "\xC3\xA9.\xF0\x9F\x98", "utf-8"},
      {"", "abc\xC3\xA9", "windows-1252"},
      {"", "abc\xE2\x82\xAC", "windows-1252"},
      {"", "\xC3", "windows-1252"},
      // Three bytes back at most: a four-byte character is looked at whole.
      {"", "abc\xF0\x9F\x98\x80", "utf-8"},
      {"", "\xC3\xA9.\x80\x80\x80", "windows-1252"},
      {"", "\xC3\xA9.\xE2\x82\xAC\x80", "windows-1252"},
  };
  expectSniffs(cases);
}

}  // namespace
}  // namespace corvane
