/*
 * Pins down how unescapeHtml turns HTML character references into UTF-8 and where it puts the
 * result. One table of inputs and wanted texts runs through both overloads, the one that decodes
 * into a caller's scratch string and the one that takes the text alone. Two further tests compare
 * addresses: text without an ampersand comes back as the same view, and decoded text lies in the
 * buffer scratch already had. The last test walks the named-reference rows themselves, so a row
 * added there is checked without a new case here.
 */
#include "bibliography/unescape.h"

#include <gtest/gtest.h>

#include "named_reference_rows.h"

namespace corvane {
namespace {

using namespace std::string_view_literals;

// The views point at string literals, which outlive the tests. A plain literal converts to a view
// that stops at its first NUL, so the row with an embedded NUL needs the sv suffix on both input
// and want.
struct Case {
  std::string_view name, input, want;
};

// What impossible numeric references decode to.
constexpr std::string_view kReplacementCharacter = "\uFFFD";

// The overflow rows are chosen so that a wrapped value would look valid: 0x100000041 and
// 4294967361 are both 2^32 + 65, which 32-bit arithmetic would cut down to 65, the letter A. Among
// the names the semicolon can decide: "&notin;" matches a key of its own, while "&notin" matches
// just the legacy "not" and leaves "in" behind.
constexpr Case kCases[] = {
    // Text without a decodable reference.
    {"empty", "", ""},
    {"plain ASCII", "Donald E. Knuth", "Donald E. Knuth"},
    {"ampersand starting no known name", "AT&T", "AT&T"},
    {"ampersand before a space", "Smith & Jones", "Smith & Jones"},
    {"ampersand at the end", "Smith &", "Smith &"},
    {"lone ampersand", "&", "&"},
    {"semicolon as the whole name", "&;", "&;"},
    {"invalid UTF-8 around a reference passes through", "\xFF&#233;\xC3(\x80", "\xFFé\xC3(\x80"},
    {"NUL byte passes through", "a\0&lt;"sv, "a\0<"sv},

    // Numeric references.
    {"decimal", "Jos&#233;", "José"},
    {"decimal without semicolon", "M&#252ller", "Müller"},
    {"letter ends the digits", "&#65b", "Ab"},
    {"hex after lower-case x", "&#x41;", "A"},
    {"hex after capital X", "&#X41;", "A"},
    {"hex digits in either case", "&#xe9;&#xE9;", "éé"},
    {"hex letter ends decimal digits", "&#65F;", "AF;"},
    {"leading zeros", "&#0000065;", "A"},
    {"no digits before semicolon", "&#;", "&#;"},
    {"x without hex digits", "&#x;", "&#x;"},
    {"x before a non-hex letter", "&#xg;", "&#xg;"},
    {"number sign at the end", "a&#", "a&#"},
    {"x at the end", "a&#x", "a&#x"},
    {"zero", "&#0;", kReplacementCharacter},
    {"first surrogate", "&#xD800;", kReplacementCharacter},
    {"last surrogate", "&#xDFFF;", kReplacementCharacter},
    {"just below the surrogates", "&#xD7FF;", "\uD7FF"},
    {"just above the surrogates", "&#xE000;", "\uE000"},
    {"last code point", "&#x10FFFF;", "\U0010FFFF"},
    {"last code point in decimal", "&#1114111;", "\U0010FFFF"},
    {"one past the last code point", "&#x110000;", kReplacementCharacter},
    {"hex beyond 32 bits does not wrap to A", "&#x100000041;", kReplacementCharacter},
    {"decimal beyond 32 bits does not wrap to A", "&#4294967361;", kReplacementCharacter},
    {"decimal beyond 64 bits", "&#99999999999999999999999;", kReplacementCharacter},
    {"hex without semicolon", "&#x80", "€"},
    {"four-byte code point", "&#128512;", "\U0001F600"},
    {"control character stays", "&#13;", "\r"},
    {"0x7F stays", "&#127;", "\x7F"},
    {"0x80 is the euro sign", "&#128;", "€"},
    {"0x91 is the left single quote", "&#x91;", "‘"},
    {"0x96 is the en dash", "&#150;", "–"},
    {"0x9F is Y with diaeresis", "&#x9F;", "Ÿ"},
    {"unassigned 0x81 stays", "&#129;", "\u0081"},
    {"unassigned 0x8D stays", "&#x8D;", "\u008D"},
    {"unassigned 0x8F stays", "&#x8F;", "\u008F"},
    {"unassigned 0x90 stays", "&#x90;", "\u0090"},
    {"unassigned 0x9D stays", "&#x9D;", "\u009D"},
    {"0xA0 stays", "&#160;", "\u00A0"},

    // Named references.
    {"named with semicolon", "&eacute;", "é"},
    {"legacy name before a letter", "&eacutex", "éx"},
    {"legacy name at the end", "Andr&eacute", "André"},
    {"unknown name is not shortened past a legacy name", "&eacutx;", "&eacutx;"},
    {"names are case-sensitive", "&EACUTE;", "&EACUTE;"},
    {"legacy prefix keeps the rest of the name", "&notit;", "¬it;"},
    {"legacy prefix before letters", "&notation", "¬ation"},
    {"amp as a prefix", "&ampx", "&x"},
    {"full key with semicolon beats the legacy prefix", "&notin;", "∉"},
    {"without its semicolon notin falls back to not", "&notin", "¬in"},
    {"non-legacy name needs its semicolon", "&hellip", "&hellip"},
    {"name ends at a punctuation mark", "&amp-x", "&-x"},
    {"later semicolon is not part of the name", "&amp x;", "& x;"},
    {"two code points", "&NotEqualTilde;", "\u2242\u0338"},
    {"nLt; is left out of the table", "&nLt;", "&nLt;"},
    {"nGt; is left out of the table", "&nGt;", "&nGt;"},
    {"digits in a name", "&frac12;", "½"},

    // The tokenizer has decoded the file's own escapes once already; this
    // decodes once more, and only once.
    {"file's &amp;amp; arrives as &amp;", "&amp;", "&"},
    {"file's &amp;eacute; arrives as &eacute;", "&eacute;", "é"},
    {"a decoded ampersand is not decoded again", "&amp;eacute;", "&eacute;"},
    {"a decoded ampersand before amp; is not decoded again", "&amp;amp;", "&amp;"},

    // Several references: the text between them moves left.
    {"references back to back", "&#65;&#66;&lt;&gt;", "AB<>"},
    {"text between references", "a&#233;b&eacute;c&#xE9;d", "aébécéd"},
    {"undecodable then decodable", "&x&amp;&#;&lt", "&x&&#;<"},
};

TEST(UnescapeHtml, DecodesTextLikeHtml) {
  // Shared by all rows, so a decode starts with whatever earlier rows left here, and leftovers
  // leaking into a result show as a mismatch.
  std::string scratch;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Compared at once, since the result may be a view into scratch, which the next row
    // overwrites.
    EXPECT_EQ(unescapeHtml(c.input, scratch), c.want);
    EXPECT_EQ(unescapeHtml(c.input), c.want);
  }
}

// The result aliases the input here, so it is valid no longer than the text passed in. The "é"
// shows that bytes above 0x7F do not by themselves force a copy.
TEST(UnescapeHtml, TextWithoutAmpersandIsReturnedItself) {
  const std::string_view text = "José Doe";
  std::string scratch = "untouched";
  const std::string_view result = unescapeHtml(text, scratch);
  EXPECT_EQ(result.data(), text.data());
  EXPECT_EQ(result.size(), text.size());
  EXPECT_EQ(scratch, "untouched");
}

TEST(UnescapeHtml, DecodesIntoScratchReusingItsCapacity) {
  // Far more room than the 9-byte input needs, so decoding has no cause to reallocate; a fresh
  // string swapped in would fail the address checks below.
  std::string scratch(200, 'x');
  const char* const buffer = scratch.data();
  const std::string_view result = unescapeHtml("Jos&#233;", scratch);
  EXPECT_EQ(result, "José");
  EXPECT_EQ(result.data(), buffer);
  EXPECT_EQ(scratch.data(), buffer);
}

// Decoding in place is only sound if no reference grows; and every key must
// be reachable through the name scan, not only through the lookup.
TEST(NamedReferences, EveryKeyDecodesInPlaceToItsReplacement) {
  for (const NamedReference& r : kNamedReferenceRows) {
    SCOPED_TRACE(r.key);
    // Keys are stored without the ampersand, which counts towards the room: "&NotEqualTilde;"
    // takes 15 bytes and its replacement 5.
    const std::string reference = std::string("&").append(r.key);
    EXPECT_LE(r.replacement.size(), reference.size());
    // The whole reference must be consumed; a key that the scan cut short would leave its tail in
    // the output.
    EXPECT_EQ(unescapeHtml(reference), r.replacement);
  }
}

}  // namespace
}  // namespace corvane
