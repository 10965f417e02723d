#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct HtmlAttribute {
  std::string name;   // ASCII letters in lower case
  std::string value;  // without its quotes, character references decoded
};

struct HtmlStartTag {
  std::string name;                       // ASCII letters in lower case
  std::vector<HtmlAttribute> attributes;  // as written, a repeated name included
};

// The start tags of a piece of HTML, self-closing ones included, in order,
// found the way an HTML tokenizer finds them: not in comments, DOCTYPEs,
// processing instructions, end tags or attribute values, and not in the
// text of the elements that hold raw text (script, style, title, textarea
// and the like) before their end tag; plaintext has none.
//
// The tokenizer's parse errors are all recovered from as HTML recovers from
// them; only the end of the markup stops it, and a tag it cuts off is not
// handed out. A carriage return counts as the line feed HTML turns it into;
// NUL bytes are kept rather than replaced, which no name or value the caller
// looks for can tell apart.
class HtmlStartTags {
 public:
  explicit HtmlStartTags(std::string_view markup) : markup_(markup) {}

  // The next start tag, valid until the next call, or null at the end.
  const HtmlStartTag* next();

 private:
  bool atEnd() const { return pos_ == markup_.size(); }
  void skipWhitespace();
  bool readTag();
  void readAttribute();
  std::string readAttributeValue();
  void skipEndTag();
  void skipMarkupDeclaration();
  void skipComment();
  void skipBogusComment();
  void skipRawText();
  void skipScriptText();
  bool tagAt(std::size_t at, std::string_view opening, std::string_view name) const;

  std::string_view markup_;
  std::size_t pos_ = 0;
  HtmlStartTag tag_;
};

}  // namespace corvane
