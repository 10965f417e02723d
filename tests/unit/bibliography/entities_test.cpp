#include "bibliography/entities.h"

#include <gtest/gtest.h>

#include "bibliography/unescape.h"

namespace corvane {
namespace {

struct EntityCase {
  std::string_view name, replacement, letter;
};

// Each name's letter as the ISO 8859-1 code chart shows it, so the table's
// numbers are checked against something typed independently of them.
constexpr EntityCase kEntityCases[] = {
    {"quot", "&#034;", "\""},  {"reg", "&#174;", "®"},    {"micro", "&#181;", "µ"},
    {"times", "&#215;", "×"},  {"Agrave", "&#192;", "À"}, {"Aacute", "&#193;", "Á"},
    {"Acirc", "&#194;", "Â"},  {"Atilde", "&#195;", "Ã"}, {"Auml", "&#196;", "Ä"},
    {"Aring", "&#197;", "Å"},  {"AElig", "&#198;", "Æ"},  {"Ccedil", "&#199;", "Ç"},
    {"Egrave", "&#200;", "È"}, {"Eacute", "&#201;", "É"}, {"Ecirc", "&#202;", "Ê"},
    {"Euml", "&#203;", "Ë"},   {"Igrave", "&#204;", "Ì"}, {"Iacute", "&#205;", "Í"},
    {"Icirc", "&#206;", "Î"},  {"Iuml", "&#207;", "Ï"},   {"ETH", "&#208;", "Ð"},
    {"Ntilde", "&#209;", "Ñ"}, {"Ograve", "&#210;", "Ò"}, {"Oacute", "&#211;", "Ó"},
    {"Ocirc", "&#212;", "Ô"},  {"Otilde", "&#213;", "Õ"}, {"Ouml", "&#214;", "Ö"},
    {"Oslash", "&#216;", "Ø"}, {"Ugrave", "&#217;", "Ù"}, {"Uacute", "&#218;", "Ú"},
    {"Ucirc", "&#219;", "Û"},  {"Uuml", "&#220;", "Ü"},   {"Yacute", "&#221;", "Ý"},
    {"THORN", "&#222;", "Þ"},  {"szlig", "&#223;", "ß"},  {"agrave", "&#224;", "à"},
    {"aacute", "&#225;", "á"}, {"acirc", "&#226;", "â"},  {"atilde", "&#227;", "ã"},
    {"auml", "&#228;", "ä"},   {"aring", "&#229;", "å"},  {"aelig", "&#230;", "æ"},
    {"ccedil", "&#231;", "ç"}, {"egrave", "&#232;", "è"}, {"eacute", "&#233;", "é"},
    {"ecirc", "&#234;", "ê"},  {"euml", "&#235;", "ë"},   {"igrave", "&#236;", "ì"},
    {"iacute", "&#237;", "í"}, {"icirc", "&#238;", "î"},  {"iuml", "&#239;", "ï"},
    {"eth", "&#240;", "ð"},    {"ntilde", "&#241;", "ñ"}, {"ograve", "&#242;", "ò"},
    {"oacute", "&#243;", "ó"}, {"ocirc", "&#244;", "ô"},  {"otilde", "&#245;", "õ"},
    {"ouml", "&#246;", "ö"},   {"oslash", "&#248;", "ø"}, {"ugrave", "&#249;", "ù"},
    {"uacute", "&#250;", "ú"}, {"ucirc", "&#251;", "û"},  {"uuml", "&#252;", "ü"},
    {"yacute", "&#253;", "ý"}, {"thorn", "&#254;", "þ"},  {"yuml", "&#255;", "ÿ"},
};

TEST(Entities, EveryNameUnescapesToItsLatin1Letter) {
  EXPECT_EQ(entities.size(), std::size(kEntityCases));
  for (const EntityCase& c : kEntityCases) {
    SCOPED_TRACE(c.name);
    const std::string_view replacement = entities.lookup(c.name);
    EXPECT_EQ(replacement, c.replacement);
    EXPECT_EQ(unescapeHtml(replacement), c.letter);
    EXPECT_EQ(entities.letter(c.name), c.letter);
  }
}

TEST(Entities, OtherNamesAreAbsent) {
  struct Case {
    std::string_view name, input;
  };
  constexpr Case kCases[] = {
      {"empty name", ""},
      {"XML's own names are resolved before the table", "amp"},
      {"XML's lt", "lt"},
      {"XML's apos", "apos"},
      {"HTML name outside the table", "nbsp"},
      {"HTML letter beyond ISO 8859-1", "Yuml"},
      {"case matters", "Eth"},
      {"all capitals", "EACUTE"},
      {"name with its semicolon", "eacute;"},
      {"same length and first bytes as eacute, so the same slot", "eacutf"},
      {"name cut short", "eacut"},
      {"name with a letter more", "eacutee"},
      {"longer than any name", "quotient"},
      {"one letter", "x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(entities.lookup(c.input).empty());
    EXPECT_TRUE(entities.letter(c.input).empty());
  }
}

}  // namespace
}  // namespace corvane
