/*
 * Checks how a document's encoding is found in its HTML meta tags. scanMetaCharset takes the start
 * of a document and answers with an encoding or null; its cases are split between the weighing of
 * attributes within a tag and the question of which stretches of text hold real tags at all.
 * charsetFromContent is tested apart, on the bare value of a content attribute, and yields a label
 * without asking whether it names an encoding. Many rows plant koi8-r where it must be ignored and
 * iso-8859-2 where it must be found, so a wrong turn shows in the name returned.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "charset/sniff_encoding.h"

namespace corvane {
namespace {

// Null means that the scan finds nothing, which differs from finding the replacement encoding:
// "iso-2022-kr" is a known label and ends the search with that result.
struct MetaCase {
  std::string_view preview;
  const char* want;  // canonical name, or null
};

// The span refers to the caller's array, which has to live until this returns.
void expectScans(std::span<const MetaCase> cases) {
  for (const MetaCase& c : cases) {
    SCOPED_TRACE(c.preview);
    const Encoding* found = scanMetaCharset(c.preview);
    if (c.want == nullptr) {
      // The streamed message is evaluated only when the check fails, and then found is not null.
      EXPECT_EQ(found, nullptr) << found->name;
    } else {
      // Stops before the null pointer is read below. It returns from this helper, so the remaining
      // rows of the table are not run after such a failure.
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, c.want);
    }
  }
}

// http-equiv may stand before or after content, so a tag can be decided only at its end. A UTF-16
// label yields utf-8, because a tag that can be read byte by byte as ASCII cannot be in UTF-16.
TEST(ScanMetaCharset, WeighsTheAttributesOfEachMetaTag) {
  const MetaCase cases[] = {
      {"<meta charset=\"iso-8859-2\">", "iso-8859-2"},
      {"<p><META CharSet=' ISO-8859-2 '/>", "iso-8859-2"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", "koi8-r"},
      {"<meta content='text/html; CHARSET=KOI8-R' HTTP-EQUIV=content-type>", "koi8-r"},
      {"<meta content=\"text/html; charset=koi8-r\">", nullptr},
      {"<meta http-equiv=refresh content=\"text/html; charset=koi8-r\">", nullptr},
      {"<meta http-equiv=content-type>", nullptr},
      {"<meta name=charset content=koi8-r>", nullptr},
      {"<meta charset=\"iso-2022-kr\">", "replacement"},
      {"<meta charset=utf-16>", "utf-8"},
      {"<meta http-equiv=content-type content='charset=utf-16be'>", "utf-8"},
      // The first of a repeated attribute counts.
      {"<meta charset=koi8-r charset=iso-8859-2>", "koi8-r"},
      {"<meta charset=koi8-r CHARSET=iso-8859-2>", "koi8-r"},
      {"<meta http-equiv=content-type content='charset=koi8-r' content='charset=koi8-u'>", "koi8-r"},
      {"<meta http-equiv=content-type http-equiv=refresh content='charset=koi8-r'>", "koi8-r"},
      // A charset attribute overrides an earlier content one, naming an
      // encoding or not; a content attribute fills in only for none.
      {"<meta http-equiv=content-type content='charset=koi8-r' charset=iso-8859-2>", "iso-8859-2"},
      {"<meta http-equiv=content-type content='charset=koi8-r' charset=bogus>", nullptr},
      {"<meta charset=bogus http-equiv=content-type content='charset=koi8-r'>", "koi8-r"},
      {"<meta charset=iso-8859-2 http-equiv=content-type content='charset=koi8-r'>", "iso-8859-2"},
      // A tag that names nothing leaves the next its turn.
      {"<meta charset=bogus><meta name=x><metal charset=koi8-u><meta charset=koi8-r>", "koi8-r"},
      {"<meta charset=koi8-r/>", nullptr},  // the '/' belongs to the unquoted value
      {"", nullptr},
  };
  expectScans(cases);
}

// A planted tag counts only if the tokenizer would be between tags at that point. In "<p
// title='x'<meta charset=koi8-r>" the p tag is still open, so "<meta" is just an attribute name.
// In "<script><!--<script></script></script>" the first end tag closes the inner script and the
// second the outer, after which the meta tag is seen. A tag cut off before its ">" does not count,
// even with its charset value complete.
TEST(ScanMetaCharset, SeesOnlyTheTagsAnHtmlTokenizerSees) {
  const MetaCase cases[] = {
      {"<meta/charset=koi8-r>", "koi8-r"},
      {"<meta\ncharset\r=\f\"koi8-r\"\t>", "koi8-r"},
      {"<<meta charset=koi8-r>", "koi8-r"},
      {"< meta charset=koi8-r>", nullptr},
      {"<p title=\"<meta charset=koi8-r>\">", nullptr},
      {"<p title='x'<meta charset=koi8-r>", nullptr},  // attributes of p
      {"<meta =charset=koi8-r>", nullptr},
      {"<meta http-equiv=content-type content=>charset=koi8-r", nullptr},
      {"<meta charset=\"&#x6B;oi8&#45;r\">", "koi8-r"},
      {"<meta http-equiv=content-type content=\"text/html&semi; charset&equals;koi8-r\">", "koi8-r"},
      {"<meta http-equiv=content-type content='charset=&quot;koi8-r&quot'>", "koi8-r"},
      {"<meta http-equiv=content-type content='charset=&quotkoi8-r&quot;'>", nullptr},
      // Cut off by the end.
      {"<meta charset=koi8-r", nullptr},
      {"<meta charset=\"koi8-r\"", nullptr},
      {"<meta charset=\"koi8-r>", nullptr},
      {"<meta charset=koi8-r /", nullptr},
      // Comments, declarations, end tags.
      {"<!-- <meta charset=koi8-r> --><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<!-- -- ><meta charset=koi8-r> -- ->", nullptr},
      {"<!-- <!-- --><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<!--><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<!---><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<!-- a ---><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<!-- a --!><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<!-- a --!-><meta charset=koi8-r>--><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<!-- <meta charset=koi8-r>", nullptr},
      {"<!DOCTYPE html \"a>\"<meta charset=iso-8859-2>", "iso-8859-2"},
      {"<![CDATA[<meta charset=koi8-r>]]><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<?xml-stylesheet href='a.css'?><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<? <meta charset=koi8-r>", nullptr},
      {"</p title='<meta charset=koi8-r>'><meta charset=iso-8859-2>", "iso-8859-2"},
      {"</p title='>' <meta charset=koi8-r>", nullptr},
      {"</><meta charset=iso-8859-2>", "iso-8859-2"},
      {"</ <meta charset=koi8-r>", nullptr},
      // Raw text.
      {"<title><meta charset=koi8-r></title><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<TITLE a=b></titlex><meta charset=koi8-r></title\n><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><meta charset=koi8-r></script/><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<style/><meta charset=koi8-r></STYLE x='>'><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<textarea><meta charset=koi8-r></textarea", nullptr},
      {"<xmp><meta charset=koi8-r>", nullptr},
      {"<plaintext></plaintext><meta charset=koi8-r>", nullptr},
      // Script text: "<!--" escapes it, and a "<script" inside the escape
      // hides "</script>" until "-->" or a "</script>" of its own.
      {"<script><!--</script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!--<script></script><meta charset=koi8-r>--></script><meta charset=iso-8859-2>",
       "iso-8859-2"},
      {"<script><!--<script></script></script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!--<script>--><meta charset=koi8-r></script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!-- -- -> <scripts></script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!--<script>-</script->--></script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!-- x --><script></script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!--><script></script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!-<script></script><meta charset=iso-8859-2>", "iso-8859-2"},
      {"<script><!--<script/></SCRIPT ><meta charset=koi8-r>", nullptr},
      {"<p><meta charset=koi8-r></p>", "koi8-r"},
  };
  expectScans(cases);
}

// An empty label and nullopt are kept apart: "charset=;" has a value of no characters, "charset="
// has none.
struct ContentCase {
  std::string_view content;
  std::optional<std::string_view> want;
};

// A "charset" without "=" after it does not end the search. In "charsetcharset=koi8-r" the first
// is followed by "c", so the search goes on and the second gives "koi8-r". An unquoted value ends
// at a semicolon or blank, whereas a quoted one keeps both and needs its own closing quote.
TEST(CharsetFromContent, TakesTheValueAfterTheFirstCharsetWithEquals) {
  const ContentCase cases[] = {
      {"text/html; charset=koi8-r", "koi8-r"},
      {"text/html; CharSet=KOI8-R", "KOI8-R"},
      {"charset=koi8-r;q=1", "koi8-r"},
      {"charset=koi8-r more", "koi8-r"},
      {"charset \t\n\f\r= \t\n\f\rkoi8-r\f", "koi8-r"},
      {"charset=\"koi8-r; x\" y", "koi8-r; x"},
      {"charset='koi8-r\"'", "koi8-r\""},
      {"charset=\"\"", ""},
      {"charset=;", ""},
      {"charset=\"koi8-r", std::nullopt},
      {"charset='koi8-r\"", std::nullopt},
      {"charset=", std::nullopt},
      {"charset= \t", std::nullopt},
      {"charset koi8-r", std::nullopt},
      {"charset", std::nullopt},
      {"text/html", std::nullopt},
      {"", std::nullopt},
      {"charsetcharset=koi8-r", "koi8-r"},
      {"nocharset x; charset = koi8-r", "koi8-r"},
      {"charset; charset=koi8-r", "koi8-r"},
  };
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.content);
    // Letter case is kept, so "KOI8-R" must come back in capitals; matching labels regardless of
    // case is left to findEncoding.
    EXPECT_EQ(charsetFromContent(c.content), c.want);
  }
}

}  // namespace
}  // namespace corvane
