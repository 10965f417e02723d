#include "charset/html_attribute_value.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct Case {
  std::string_view raw, want;
};

TEST(DecodeAttributeValue, DecodesReferencesAsInAttributes) {
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"", ""},
      {"koi8-r", "koi8-r"},
      {"a\0b\xFF"sv, "a\0b\xFF"sv},
      // Numeric references.
      {"&#x6B;oi8&#45;r", "koi8-r"},
      {"&#X6b&#107", "kk"},
      {"&#128;&#x9D;", "\u20AC\xC2\x9D"},  // C1 values read as windows-1252 where it has them
      {"&#0;&#xD800;&#x110000;&#99999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"&#x10FFFF;", "\U0010FFFF"},
      {"&#;&#x;&#xg&#", "&#;&#x;&#xg&#"},
      // Named references.
      {"&quot;&amp;&lt;&gt;&apos;&semi;&equals;", "\"&<>';="},
      {"&NotNestedLessLess;", "\u2AA1\u0338"},
      {"&ampx;", "&ampx;"},                    // no key "ampx;", and a letter follows the legacy "amp"
      {"&amp &amp", "& &"},                    // a legacy key may go without ';'
      {"&ampx&amp=&amp1", "&ampx&amp=&amp1"},  // ...unless a letter, digit or '=' follows
      {"&notit;", "&notit;"},
      {"&not.", "\u00AC."},
      {"&apos", "&apos"},  // not a legacy key
      {"&&amp;", "&&"},
      {"&", "&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(decodeAttributeValue(c.raw), c.want);
  }
}

}  // namespace
}  // namespace corvane
