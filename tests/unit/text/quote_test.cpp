#include "text/quote.h"

#include <gtest/gtest.h>

#include <string_view>

namespace corvane {
namespace {

using namespace std::string_view_literals;

struct Case {
  std::string_view name;
  std::string_view input;
  std::string_view want;
};

constexpr Case kCases[] = {
    {"empty text", "", R"("")"},
    {"plain ASCII", "Ada Lovelace", R"("Ada Lovelace")"},
    {"Latin-1 letter stays", "Zo\xc3\xab Smith", "\"Zo\xc3\xab Smith\""},
    {"quote and backslash escaped", R"(a"b\c)", R"("a\"b\\c")"},
    {"named control escapes", "\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
    {"other C0 controls as \\x", "\x01\x1f"sv, R"("\x01\x1f")"},
    {"NUL as \\x00", "a\0b"sv, R"("a\x00b")"},
    {"DEL as \\u", "\x7f", R"("\u007f")"},
    {"C1 control U+0085", "\xc2\x85", R"("\u0085")"},
    {"no-break space U+00A0", "\xc2\xa0", R"("\u00a0")"},
    {"soft hyphen U+00AD", "\xc2\xad", R"("\u00ad")"},
    {"last Latin-1 letter stays", "\xc3\xbf", "\"\xc3\xbf\""},
    {"unassigned two-byte U+07FF", "\xdf\xbf", R"("\u07ff")"},
    {"format U+200B", "\xe2\x80\x8b", R"("\u200b")"},
    {"line separator U+2028", "\xe2\x80\xa8", R"("\u2028")"},
    {"ideographic space U+3000", "\xe3\x80\x80", R"("\u3000")"},
    {"byte order mark U+FEFF", "\xef\xbb\xbf", R"("\ufeff")"},
    {"private use U+E000", "\xee\x80\x80", R"("\ue000")"},
    {"noncharacter U+FFFE", "\xef\xbf\xbe", R"("\ufffe")"},
    {"replacement character stays", "\xef\xbf\xbd", "\"\xef\xbf\xbd\""},
    {"combining mark stays", "e\xcc\x81", "\"e\xcc\x81\""},
    {"astral symbol stays", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
    {"astral tag as \\U", "\xf3\xa0\x80\x81", R"("\U000e0001")"},
    {"highest code point as \\U", "\xf4\x8f\xbf\xbf", R"("\U0010ffff")"},
    {"lone ISO-8859-1 byte", "\xeb", R"("\xeb")"},
    {"lone continuation byte", "a\x80z", R"("a\x80z")"},
    {"bytes that never start a sequence", "\xc0\xc1\xf5\xff", R"("\xc0\xc1\xf5\xff")"},
    {"overlong two-byte NUL", "\xc0\x80", R"("\xc0\x80")"},
    {"overlong three-byte form", "\xe0\x80\xaf", R"("\xe0\x80\xaf")"},
    {"overlong four-byte form", "\xf0\x8f\xbf\xbf", R"("\xf0\x8f\xbf\xbf")"},
    {"encoded surrogate", "\xed\xa0\x80", R"("\xed\xa0\x80")"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},
    {"sequence cut short by a letter",
     "\xe2\x82"
     "A",
     R"("\xe2\x82A")"},
    {"sequence cut short at the end", "\xf0\x9f\x98", R"("\xf0\x9f\x98")"},
    {"resync on a quote after a lead byte", "\xc3\"", R"("\xc3\"")"},
    {"resync on a valid sequence", "\xe2\xc3\xa9", "\"\\xe2\xc3\xa9\""},
    {"hex digits are lower case", "\xab\x1b", R"("\xab\x1b")"},
#if CORVANE_PROFILE_MACOS
    {"bitcoin sign U+20BF, unassigned in Unicode 9", "\xe2\x82\xbf", R"("\u20bf")"},
#else
    {"bitcoin sign U+20BF, assigned in Unicode 10", "\xe2\x82\xbf", "\"\xe2\x82\xbf\""},
#endif
};

TEST(QuotedForm, EscapesExactlyWhatIsNotPrintableWellFormedText) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string out;
    appendQuoted(out, c.input);
    EXPECT_EQ(out, c.want);
  }
}

TEST(QuotedForm, AppendsAfterExistingText) {
  std::string out = "name: ";
  appendQuoted(out, "x\ty");
  EXPECT_EQ(out, R"(name: "x\ty")");
}

}  // namespace
}  // namespace corvane
