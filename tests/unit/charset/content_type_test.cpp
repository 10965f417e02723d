/*
 * Checks how contentTypeParameter picks one parameter out of a media type such as "text/xml;
 * charset=koi8-r". The text is judged as a whole: a fault after the wanted parameter still voids
 * the answer, so a value cannot be returned as soon as it is seen. The table asks for "charset"
 * throughout, and a second test varies the case of the requested name.
 */
#include "charset/content_type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvane {
namespace {

// An empty charset and nullopt are different answers: a quoted empty string is a value, while
// "charset=" with nothing after it makes the type malformed.
struct Case {
  std::string_view text;
  std::optional<std::string> charset;
};

TEST(ContentTypeParameter, FindsCharsetOnlyInAWellFormedMediaType) {
  // Values come back unquoted and decoded but otherwise as written, so KOI8-R keeps its capitals.
  // In "''koi8%2dr" the two quotes close an empty charset and an empty language, and %2d becomes
  // "-", giving "koi8-r".
  const Case cases[] = {
      {"text/xml; charset=koi8-r", "koi8-r"},
      {"text/xml;charset=koi8-r", "koi8-r"},
      {" \ttext/xml ;  charset = koi8-r \r\n", "koi8-r"},
      {"x; charset=utf-16", "utf-16"},  // a type without subtype
      {"Text/XML; CharSet=KOI8-R", "KOI8-R"},
      {"text/xml; format=flowed; charset=koi8-r; q=1", "koi8-r"},
      {"text/xml; charset=koi8-r;", "koi8-r"},
      {"text/xml", std::nullopt},
      {"koi8-r", std::nullopt},
      {"", std::nullopt},
      // Quoted strings.
      {"text/xml; charset=\"koi8-r\"", "koi8-r"},
      {R"(text/xml; charset="a \"b\"; c=d\\")", R"(a "b"; c=d\)"},
      {R"(text/xml; note="; charset=x"; charset=koi8-r)", "koi8-r"},
      {"text/xml; charset=\"\"", ""},
      {"text/xml; charset=\"koi8-r", std::nullopt},
      {"text/xml; charset=\"koi8-r\\\"", std::nullopt},
      // What is not a media type.
      {"te xt/xml; charset=koi8-r", std::nullopt},
      {"text /xml; charset=koi8-r", std::nullopt},
      {"text/ xml; charset=koi8-r", std::nullopt},
      {"text/; charset=koi8-r", std::nullopt},
      {"/xml; charset=koi8-r", std::nullopt},
      {"text/xml/x; charset=koi8-r", std::nullopt},
      {"text/x\xC3\xA9; charset=koi8-r", std::nullopt},
      {"; charset=koi8-r", std::nullopt},
      // Malformed parameters spoil the whole type.
      {"text/xml; charset", std::nullopt},
      {"text/xml; charset=koi8-r; flowed", std::nullopt},
      {"text/xml; charset=", std::nullopt},
      {"text/xml; charset=koi8 r", std::nullopt},
      {"text/xml; charset=koi8-r, utf-8", std::nullopt},
      {"text/xml; charset=koi8-r;; q=1", std::nullopt},
      {"text/xml; =koi8-r", std::nullopt},
      {"text/xml; charset=koi8-r; charset=koi8-r", std::nullopt},
      {"text/xml; charset=koi8-r; CHARSET=utf-8", std::nullopt},
      // Comments stand wherever blanks may.
      {"text/plain; charset=koi8-r (Plain text)", "koi8-r"},
      {"text/xml(a (nested) \\) comment);charset=(x)koi8-r(y)", "koi8-r"},
      {"text/xml; charset=koi8-r (unclosed", std::nullopt},
      {"text/xml; (charset=koi8-r)", std::nullopt},
      // Extended values are decoded, and answer ahead of a plain one; continued
      // parameters go by their own names.
      {"text/xml; charset*=us-ascii'en'koi8-r", "koi8-r"},
      {"text/xml; charset*=''koi8%2dr", "koi8-r"},
      {"text/xml; charset*=utf-8''utf-8; charset=koi8-r", "utf-8"},
      {"text/xml; charset=koi8-r; Charset*=utf-8'koi8-u", "koi8-r"},  // not of the form
      {"text/xml; charset*=''koi8%2", std::nullopt},
      {"text/xml; charset*=''koi8%g0", std::nullopt},
      {"text/xml; charset*0=koi8; charset*1=-r", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(contentTypeParameter(c.text, "charset"), c.charset);
  }
}

// The table varies the case inside the text; here the requested name differs from it as well. The
// comparison also fails if no value is found.
TEST(ContentTypeParameter, NameMatchesInAnyCase) {
  EXPECT_EQ(contentTypeParameter("text/plain; Format=flowed", "FORMAT"), "flowed");
}

}  // namespace
}  // namespace corvane
