#include "xml/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "memory_source.h"
#include "random_xml.h"

namespace corvane {
namespace {

// One entry of the bibliography's entity table is enough here.
std::string_view lookupEntity(std::string_view name) { return name == "eacute" ? "&#233;" : ""; }

// A stand-in decoder: "upper" passes the rest of the input through upper-cased
// ASCII; any other label fails.
class UpperSource final : public ByteSource {
 public:
  explicit UpperSource(std::unique_ptr<ByteSource> in) : in_(std::move(in)) {}
  std::ptrdiff_t read(char* dst, std::size_t capacity) override {
    const std::ptrdiff_t n = in_->read(dst, capacity);
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      if (dst[i] >= 'a' && dst[i] <= 'z') dst[i] = static_cast<char>(dst[i] - 'a' + 'A');
    }
    return n;
  }
  const Error& error() const override { return in_->error(); }

 private:
  std::unique_ptr<ByteSource> in_;
};

Result<DecodedInput> fakeCharset(std::string_view label, std::unique_ptr<ByteSource> input) {
  if (label == "upper") return DecodedInput{std::make_unique<UpperSource>(std::move(input))};
  return Error("no decoder for " + std::string(label));
}

// One token as the stream below writes it: S(name) E(name) T[text] C P D.
// A text that holds an "&" while saying it holds none shows as UNFLAGGED,
// since a reader would then skip its unescaping.
std::string tokenText(Token token, const Tokenizer& tokenizer) {
  switch (token) {
    case Token::StartElement:
      return "S(" + std::string(tokenizer.name()) + ") ";
    case Token::EndElement:
      return "E(" + std::string(tokenizer.name()) + ") ";
    case Token::Text: {
      const std::string_view text = tokenizer.text();
      const bool unflagged =
          !tokenizer.textMayHoldAmpersand() && text.find('&') != std::string_view::npos;
      return (unflagged ? "UNFLAGGED[" : "T[") + std::string(text) + "] ";
    }
    case Token::Comment:
      return "C ";
    case Token::ProcInst:
      return "P ";
    case Token::Directive:
      return "D ";
    case Token::End:
      return "END";
    case Token::Error:
      return "ERR(" + tokenizer.error().message() + ")";
    case Token::Boundary:
      return "BOUNDARY";
  }
  return "?";
}

bool endsStream(Token token) {
  return token == Token::End || token == Token::Error || token == Token::Boundary;
}

// Takes every token, which lets the walk hand over a simple element's
// tokens in one go instead of one at a time.
struct TokenRecorder {
  static constexpr bool kTakesEveryToken = true;
  std::string& out;
  bool startElement(Tokenizer& tokenizer) { return record(Token::StartElement, tokenizer); }
  bool endElement(Tokenizer& tokenizer) { return record(Token::EndElement, tokenizer); }
  bool text(Tokenizer& tokenizer) { return record(Token::Text, tokenizer); }
  bool otherToken(Token token) {
    out += token == Token::Comment ? "C " : token == Token::ProcInst ? "P " : "D ";
    return true;
  }
  bool record(Token token, const Tokenizer& tokenizer) {
    out += tokenText(token, tokenizer);
    return true;
  }
};

// The same, read without the walk's quick ways.
struct GeneralWayRecorder : TokenRecorder {
  static constexpr bool kGeneralWayOnly = true;
};

enum class Reading { oneAtATime, walked, generalWayOnly };

// The token stream as one line, then END or ERR(message).
std::string tokens(std::string_view input, std::size_t chunk, std::size_t block = 64,
                   MaskKernel kernel = fastestMaskKernel(), Reading reading = Reading::oneAtATime) {
  MemorySource source(std::string(input), chunk);
  Tokenizer tokenizer(source, lookupEntity, fakeCharset, block, kernel);
  tokenizer.keepText(true);
  std::string out;
  if (reading == Reading::walked) {
    TokenRecorder recorder{out};
    return out + tokenText(tokenizer.walk(recorder), tokenizer);
  }
  if (reading == Reading::generalWayOnly) {
    GeneralWayRecorder recorder{{out}};
    return out + tokenText(tokenizer.walk(recorder), tokenizer);
  }
  for (;;) {
    const Token token = tokenizer.next();
    out += tokenText(token, tokenizer);
    if (endsStream(token)) return out;
  }
}

struct Case {
  std::string_view name;
  std::string_view input;
  std::string_view want;
};

// Each case also runs with reads of 1 and 7 bytes and a tiny block, so no
// buffer edge may show in the result, with every mask kernel this
// processor has, walked by a reader that takes every token, and read
// without the quick ways, which must agree with the general one.
void expectTokens(const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(tokens(c.input, 1 << 20, 1 << 16), c.want);
  EXPECT_EQ(tokens(c.input, 7), c.want);
  EXPECT_EQ(tokens(c.input, 1), c.want);
  EXPECT_EQ(tokens(c.input, 3, 2), c.want);
  EXPECT_EQ(tokens(c.input, 1 << 20, 1 << 16, fastestMaskKernel(), Reading::walked), c.want);
  EXPECT_EQ(tokens(c.input, 7, 64, fastestMaskKernel(), Reading::walked), c.want);
  EXPECT_EQ(tokens(c.input, 1 << 20, 1 << 16, fastestMaskKernel(), Reading::generalWayOnly), c.want);
  for (const NamedMaskKernel& kernel : availableMaskKernels()) {
    SCOPED_TRACE(kernel.name);
    EXPECT_EQ(tokens(c.input, 5, 97, kernel.kernel), c.want);
  }
}

#define SYNTAX(line, msg) "ERR(XML syntax error on line " #line ": " msg ")"

TEST(Tokenizer, TokensAndTextPieces) {
  const Case cases[] = {
      {"empty input", "", "END"},
      {"element with text", "<a>x y</a>", "S(a) T[x y] E(a) END"},
      {"self-closing", "<a/><b />", "S(a) E(a) S(b) E(b) END"},
      {"attributes in both quotes, no blank between", "<a x='1' y = \"2\"z='>'>t</a>",
       "S(a) T[t] E(a) END"},
      {"prefixed names give the local name", "<x:a><x:y:b/></x:a>", "S(a) S(y:b) E(y:b) E(a) END"},
      {"several roots and text outside", "t<a/>u<b></b>v", "T[t] S(a) E(a) T[u] S(b) E(b) T[v] END"},
      {"comment splits text", "<a>x<!-- c -->y</a>", "S(a) T[x] C T[y] E(a) END"},
      {"processing instruction splits text", "<a>x<?pi data?>y</a>", "S(a) T[x] P T[y] E(a) END"},
      {"child element splits text", "<a>x<b/>y</a>", "S(a) T[x] S(b) E(b) T[y] E(a) END"},
      {"cdata pieces stand alone", "<a>x<![CDATA[<&]]><![CDATA[]]>y</a>",
       "S(a) T[x] T[<&] T[] T[y] E(a) END"},
      {"cdata keeps ] and >", "<a><![CDATA[a]b]]c>]]]></a>", "S(a) T[a]b]]c>]] E(a) END"},
      {"line ends normalised", "<a>1\r\n2\r3\n\r\n</a>", "S(a) T[1\n2\n3\n\n] E(a) END"},
      {"line ends in cdata", "<a><![CDATA[\r\n\r]]></a>", "S(a) T[\n\n] E(a) END"},
      {"whitespace kept", "<a>\n  Jo Doe\n</a>", "S(a) T[\n  Jo Doe\n] E(a) END"},
      {"predefined references", "<a>&lt;&gt;&amp;&apos;&quot;</a>", "S(a) T[<>&'\"] E(a) END"},
      {"an ampersand from a character reference", "<a>x&#38;y&#x26;</a>", "S(a) T[x&y&] E(a) END"},
      {"entity table gives a numeric reference, unscanned", "<a>Jos&eacute; &amp;eacute;</a>",
       "S(a) T[Jos&#233; &eacute;] E(a) END"},
      {"numeric references", "<a>&#65;&#x42;&#x63;&#0000067;&#xD800;&#55296;&#000000068;&#1114111;</a>",
       "S(a) T[ABcC\xEF\xBF\xBD\xEF\xBF\xBD"
       "D\xF4\x8F\xBF\xBF] E(a) END"},
      {"reference to CR is kept", "<a>&#13;</a>", "S(a) T[\r] E(a) END"},
      // Inside another element, "<name>text</name>" with references is read
      // in one go; anything it does not take goes the general way.
      {"references in an element's only text",
       "<r><a>x&amp;y&eacute;&#65;</a><b>&lt;</b><c>&#x42;&gt;</c><d>&#65;\r</d><e>&#233;\xC3\xA9</e></r>",
       "S(r) S(a) T[x&y&#233;A] E(a) S(b) T[<] E(b) S(c) T[B>] E(c) S(d) T[A\n] E(d) S(e) T[\xC3\xA9\xC3\xA9] E(e) "
       "E(r) END"},
      {"references before a child element", "<r><a>&lt;<b/>&gt;</a></r>",
       "S(r) S(a) T[<] S(b) E(b) T[>] E(a) E(r) END"},
      {"a lone > is text", "<a>1 > 0</a>", "S(a) T[1 > 0] E(a) END"},
      {"utf-8 text", "<a>Zo\xC3\xAB \xF0\x9F\x98\x80</a>",
       "S(a) T[Zo\xC3\xAB \xF0\x9F\x98\x80] E(a) END"},
      {"byte order mark is text", "\xEF\xBB\xBF<a/>", "T[\xEF\xBB\xBF] S(a) E(a) END"},
      {"doctype with nesting, quotes and comments",
       "<!DOCTYPE d [<!ENTITY e \"x>y\"><!-- > --><!ELEMENT a (b)>]><a>&e;</a>",
       "D S(a) " SYNTAX(1, "invalid character entity &e;")},
      {"text before end of input is delivered first", "<a>abc",
       "S(a) T[abc] " SYNTAX(1, "unexpected EOF")},
      {"default namespace matches", "<a xmlns='u'><b/></a>", "S(a) S(b) E(b) E(a) END"},
      {"declared prefix matches by namespace", "<p:a xmlns:p='u' xmlns:q='u'></q:a>", "S(a) E(a) END"},
      {"xml declaration, version and utf-8 labels", "<?xml version=\"1.0\" encoding='UTF-8'?><a/>",
       "P S(a) E(a) END"},
      {"blank before = means no version", "<?xml version =\"2\"?>", "P END"},
      {"unquoted version means no version", "<?xml version=2?>", "P END"},
      {"declaration switches the decoding", "<?xml version='1.0' encoding='upper'?>\n<a>x</a>",
       "P T[\n] S(A) T[X] E(A) END"},
  };
  for (const Case& c : cases) expectTokens(c);
}

TEST(Tokenizer, Errors) {
  const Case cases[] = {
      {"open element at end", "<a>\n<b>\n</b>",
       "S(a) T[\n] S(b) T[\n] E(b) " SYNTAX(3, "unexpected EOF")},
      {"end inside a tag", "<a x='1'", SYNTAX(1, "unexpected EOF")},
      {"end inside a comment", "<!-- x", SYNTAX(1, "unexpected EOF")},
      {"end inside a reference", "<a>&amp", "S(a) " SYNTAX(1, "unexpected EOF")},
      {"end inside cdata", "<a><![CDATA[x\n", "S(a) " SYNTAX(2, "unexpected EOF in CDATA section")},
      {"no name after <", "<a>< b", "S(a) " SYNTAX(1, "expected element name after <")},
      {"no name after </", "<a></ a>", "S(a) " SYNTAX(1, "expected element name after </")},
      {"junk in end tag", "<a></a b>", "S(a) " SYNTAX(1, "invalid characters between </a and >")},
      {"no target after <?", "<? x?>", SYNTAX(1, "expected target name after <?")},
      {"attribute name expected", "<a =\"1\">", SYNTAX(1, "expected attribute name in element")},
      {"attribute without =", "<a x y='1'>", SYNTAX(1, "attribute name without = in element")},
      {"unquoted attribute", "<a x=1>", SYNTAX(1, "unquoted or missing attribute value in element")},
      {"slash not closing", "<a/ >", SYNTAX(1, "expected /> in element")},
      {"< in attribute", "<a x='<'>", SYNTAX(1, "unescaped < inside quoted string")},
      {"bad comment opener", "<!-x>", SYNTAX(1, "invalid sequence <!- not part of <!--")},
      {"double hyphen in comment", "<!-- a -- b -->",
       SYNTAX(1, "invalid sequence \"--\" not allowed in comments")},
      {"bad cdata opener", "<![CDATX[", SYNTAX(1, "invalid <![ sequence")},
      {"]]> in text", "<a>x]]>y</a>", "S(a) " SYNTAX(1, "unescaped ]]> not in CDATA section")},
      {"unknown entity", "<a>\n&foo;</a>", "S(a) " SYNTAX(2, "invalid character entity &foo;")},
      {"entity without semicolon", "<a>&foo bar</a>",
       "S(a) " SYNTAX(1, "invalid character entity &foo (no semicolon)")},
      {"digits without semicolon", "<a>&#65b</a>",
       "S(a) " SYNTAX(1, "invalid character entity &#65 (no semicolon)")},
      {"lone ampersand", "<a>& b</a>", "S(a) " SYNTAX(1, "invalid character entity & (no semicolon)")},
      {"capital X", "<a>&#X41;</a>", "S(a) " SYNTAX(1, "invalid character entity &# (no semicolon)")},
      {"no digits", "<a>&#;</a>", "S(a) " SYNTAX(1, "invalid character entity &#;")},
      {"no hex digits", "<a>&#x;</a>", "S(a) " SYNTAX(1, "invalid character entity &#x;")},
      {"beyond unicode", "<a>&#x110000;</a>", "S(a) " SYNTAX(1, "invalid character entity &#x110000;")},
      {"beyond unicode, decimal", "<a>&#1114112;</a>",
       "S(a) " SYNTAX(1, "invalid character entity &#1114112;")},
      {"too large to read", "<a>&#99999999999999999999999;</a>",
       "S(a) " SYNTAX(1, "invalid character entity &#99999999999999999999999;")},
      {"reference name not an XML name", "<a>&1x;</a>",
       "S(a) " SYNTAX(1, "invalid character entity &1x;")},
      {"entity names are case-sensitive", "<a>&EACUTE;</a>",
       "S(a) " SYNTAX(1, "invalid character entity &EACUTE;")},
      {"invalid element name", "<1a/>", SYNTAX(1, "invalid XML name: 1a")},
      {"invalid utf-8, reported at the end of the piece", "<a>\xC3\x28\nx</a>",
       "S(a) " SYNTAX(2, "invalid UTF-8")},
      {"encoded surrogate", "<a>\xED\xA0\x80</a>", "S(a) " SYNTAX(1, "invalid UTF-8")},
      {"cut sequence at end of input", "<a>\xE2\x82", "S(a) " SYNTAX(1, "invalid UTF-8")},
      {"control character", "<a>\x01</a>", "S(a) " SYNTAX(1, "illegal character code U+0001")},
      {"reference to U+0000", "<a>&#0;</a>", "S(a) " SYNTAX(1, "illegal character code U+0000")},
      {"U+FFFE in text", "<a>\xEF\xBF\xBE</a>", "S(a) " SYNTAX(1, "illegal character code U+FFFE")},
      {"bad character in attribute", "<a x='\x01'/>", SYNTAX(1, "illegal character code U+0001")},
      {"first flaw wins", "<a>\x01\xC3\x28</a>", "S(a) " SYNTAX(1, "illegal character code U+0001")},
      {"reference error beats an earlier flaw", "<a>\x01&foo;</a>",
       "S(a) " SYNTAX(1, "invalid character entity &foo;")},
      {"end tag without open element", "</a>", SYNTAX(1, "unexpected end element </a>")},
      {"end tag of the wrong element", "<a><b></a>",
       "S(a) S(b) " SYNTAX(1, "element <b> closed by </a>")},
      {"same local name, other namespace", "<x:a></y:a>",
       "S(a) " SYNTAX(1, "element <a> in space x closed by </a> in space y")},
      {"declared namespace differs", "<a xmlns='u'></p:a>",
       "S(a) " SYNTAX(1, "element <a> in space u closed by </a> in space p")},
      {"xml prefix", "<xml:a></a>",
       "S(a) " SYNTAX(
           1, "element <a> in space http://www.w3.org/XML/1998/namespace closed by </a> in space ")},
      {"unsupported version", "<?xml version='1.1'?>",
       "ERR(xml: unsupported version \"1.1\"; only version 1.0 is supported)"},
      {"version is the first quoted one", "<?xml version=1 version ='1' version='1.1' version='1.0'?>",
       "ERR(xml: unsupported version \"1.1\"; only version 1.0 is supported)"},
      {"charset hook fails", "<?xml version=\"1.0\" encoding=\"latin1\"?><a/>",
       "ERR(xml: opening charset \"latin1\": no decoder for latin1)"},
      {"unknown entity after a known one, inside an element", "<r>\n<a>&lt;&foo;</a></r>",
       "S(r) T[\n] S(a) " SYNTAX(2, "invalid character entity &foo;")},
      {"flawed reference inside an element", "<r><a>&lt;&#1;</a></r>",
       "S(r) S(a) " SYNTAX(1, "illegal character code U+0001")},
      {"references, then the wrong end tag", "<r><a>&lt;</b></r>",
       "S(r) S(a) T[<] " SYNTAX(1, "element <a> closed by </b>")},
      {"lone CR does not count as a line", "<a>\r\r&bad;</a>",
       "S(a) " SYNTAX(1, "invalid character entity &bad;")},
  };
  for (const Case& c : cases) expectTokens(c);
}

TEST(Tokenizer, ReadFailureIsPassedOnAfterTheText) {
  for (std::size_t chunk : {1, 7, 100}) {
    MemorySource source("<a>text", chunk, Error("read f: input/output error"));
    Tokenizer tokenizer(source, lookupEntity, fakeCharset, 16);
    tokenizer.keepText(true);
    EXPECT_EQ(tokenizer.next(), Token::StartElement);
    EXPECT_EQ(tokenizer.next(), Token::Text);
    EXPECT_EQ(tokenizer.text(), "text");
    EXPECT_EQ(tokenizer.next(), Token::Error);
    EXPECT_EQ(tokenizer.error().message(), "read f: input/output error");
  }
}

TEST(Tokenizer, TextNotKeptIsStillChecked) {
  MemorySource source("<a>\xC3\x28</a>", 1);
  Tokenizer tokenizer(source, lookupEntity, fakeCharset, 4);
  EXPECT_EQ(tokenizer.next(), Token::StartElement);
  EXPECT_EQ(tokenizer.next(), Token::Error);
  EXPECT_EQ(tokenizer.error().message(), "XML syntax error on line 1: invalid UTF-8");
}

// Writes each element token's name and id; takes every token.
struct IdRecorder {
  static constexpr bool kTakesEveryToken = true;
  std::string& out;
  bool startElement(Tokenizer& t) { return record("", t); }
  bool endElement(Tokenizer& t) { return record("/", t); }
  bool text(Tokenizer&) { return true; }
  bool otherToken(Token) { return true; }
  bool record(const char* mark, const Tokenizer& t) {
    out += mark + std::string(t.name()) + std::to_string(t.nameId()) + " ";
    return true;
  }
};

// Watched names get their ids at start and end tags however the element is
// read (whole in the buffer, the quick way, or in pieces, the general way):
// two watched names of one length, one longer than the short-name
// comparison covers, one of a single byte, and names that are none of them.
TEST(Tokenizer, WatchedNamesGetTheirIds) {
  const std::string xml =
      "<r><author>x</author><volume>1</volume><authors>y</authors>"
      "<a-very-long-element-name>z</a-very-long-element-name>"
      "<b/><b>w</b><author a='1'><b>v</b></author></r>";
  const std::string want =
      "r0 author1 /author1 volume2 /volume2 authors0 /authors0 a-very-long-element-name3 "
      "/a-very-long-element-name3 b4 /b4 b4 /b4 author1 b4 /b4 /author1 /r0 ";
  const std::vector<std::string> watched = {"author", "volume", "a-very-long-element-name", "b"};
  for (const auto& [chunk, block] : {std::pair<std::size_t, std::size_t>{1 << 20, 4096}, {5, 7}}) {
    SCOPED_TRACE(block);
    MemorySource source(xml, chunk);
    Tokenizer tokenizer(source, lookupEntity, fakeCharset, block);
    tokenizer.watchNames(watched);
    std::string walked;
    IdRecorder recorder{walked};
    EXPECT_EQ(tokenizer.walk(recorder), Token::End);
    EXPECT_EQ(walked, want);

    MemorySource again(xml, chunk);
    Tokenizer oneByOne(again, lookupEntity, fakeCharset, block);
    oneByOne.watchNames(watched);
    std::string read;
    for (Token token; (token = oneByOne.next()) != Token::End;) {
      ASSERT_NE(token, Token::Error) << oneByOne.error().message();
      if (token == Token::StartElement || token == Token::EndElement)
        read += (token == Token::EndElement ? "/" : "") + std::string(oneByOne.name()) +
                std::to_string(oneByOne.nameId()) + " ";
    }
    EXPECT_EQ(read, want);
  }
}

TEST(Tokenizer, LongTokensCrossManyBuffers) {
  const std::string name(5000, 'n');
  const std::string text(100000, 't');
  const std::string input =
      "<" + name + " a='" + text + "'>" + text + "<!--" + text + "--></" + name + ">";
  const std::string want = "S(" + name + ") T[" + text + "] C E(" + name + ") END";
  EXPECT_EQ(tokens(input, 1000, 64), want);
  EXPECT_EQ(tokens(input, 7, 4096), want);
}

// Generated documents, valid and faulty, read by every kernel with blocks
// and reads of many sizes, one token at a time and walked, and without the
// quick ways: the same tokens, errors and lines each time.
TEST(Tokenizer, EveryKernelReadsGeneratedDocumentsAlike) {
  RandomXml generator(2026);
  for (int i = 0; i < 300; ++i) {
    const std::string xml = generator.document();
    SCOPED_TRACE(xml);
    const std::string want = tokens(xml, 1 << 20, 1 << 16, availableMaskKernels().back().kernel);
    ASSERT_EQ(tokens(xml, 1 << 20, 1 << 16, fastestMaskKernel(), Reading::generalWayOnly), want);
    for (const NamedMaskKernel& kernel : availableMaskKernels()) {
      SCOPED_TRACE(kernel.name);
      for (std::size_t block : {1, 7, 64, 4096}) {
        ASSERT_EQ(tokens(xml, 1 + i % 9, block, kernel.kernel), want);
        ASSERT_EQ(tokens(xml, 1 + i % 9, block, kernel.kernel, Reading::walked), want);
      }
    }
  }
}

}  // namespace
}  // namespace corvane
