#include "charset/html_start_tags.h"

#include <algorithm>
#include <cstdint>

#include "charset/html_attribute_value.h"
#include "text/ascii.h"

namespace corvane {
namespace {

// What ends a tag name, and with '=' an attribute name.
bool endsName(char c) { return isAsciiWhitespace(c) || c == '/' || c == '>'; }

// Elements whose text runs to their own end tag, tags in it unseen.
constexpr std::string_view kRawTextElements[] = {
    "iframe", "noembed", "noframes", "noscript", "script", "style", "textarea", "title", "xmp",
};
// Of them, the one whose text knows escapes.
constexpr std::string_view kScriptElement = "script";
// The same, except that nothing ends it.
constexpr std::string_view kPlaintextElement = "plaintext";

}  // namespace

const HtmlStartTag* HtmlStartTags::next() {
  while (!atEnd()) {
    const std::size_t open = markup_.find('<', pos_);
    if (open == std::string_view::npos) break;
    pos_ = open + 1;
    if (atEnd()) break;
    const char c = markup_[pos_];
    if (isAsciiAlpha(c)) {
      if (!readTag()) break;
      skipRawText();
      return &tag_;
    }
    if (c == '/') {
      skipEndTag();
    } else if (c == '!') {
      ++pos_;
      skipMarkupDeclaration();
    } else if (c == '?') {
      skipBogusComment();
    }
    // Otherwise the '<' was text, and what follows it is read afresh.
  }
  pos_ = markup_.size();
  return nullptr;
}

void HtmlStartTags::skipWhitespace() {
  while (!atEnd() && isAsciiWhitespace(markup_[pos_])) ++pos_;
}

// From the first letter of the name through the '>'. Whatever cuts the tag
// off leaves pos_ at the end.
bool HtmlStartTags::readTag() {
  const std::size_t nameEnd =
      std::find_if(markup_.begin() + pos_, markup_.end(), endsName) - markup_.begin();
  tag_.name = asciiLowered(markup_.substr(pos_, nameEnd - pos_));
  tag_.attributes.clear();
  pos_ = nameEnd;
  while (true) {
    skipWhitespace();
    if (atEnd()) return false;
    if (markup_[pos_] == '>') {
      ++pos_;
      return true;
    }
    // A '/' marks the tag self-closing when '>' follows, and is passed over
    // otherwise; either way it takes no part in the attributes.
    if (markup_[pos_] == '/') {
      ++pos_;
      continue;
    }
    readAttribute();
  }
}

// The first byte always belongs to the name, even an '=' or a quote.
void HtmlStartTags::readAttribute() {
  const auto nameEnd = std::find_if(markup_.begin() + pos_ + 1, markup_.end(),
                                    [](char c) { return endsName(c) || c == '='; });
  const std::size_t start = pos_;
  pos_ = nameEnd - markup_.begin();
  HtmlAttribute& attribute = tag_.attributes.emplace_back();
  attribute.name = asciiLowered(markup_.substr(start, pos_ - start));
  skipWhitespace();
  if (atEnd() || markup_[pos_] != '=') return;
  ++pos_;
  skipWhitespace();
  attribute.value = readAttributeValue();
}

// An attribute value missing before the '>' is empty. After a quoted value,
// whatever comes next starts a new attribute, space or not.
std::string HtmlStartTags::readAttributeValue() {
  if (atEnd()) return {};
  const char quote = markup_[pos_];
  if (quote == '"' || quote == '\'') {
    const std::size_t close = markup_.find(quote, pos_ + 1);
    if (close == std::string_view::npos) {
      pos_ = markup_.size();
      return {};
    }
    const std::string_view raw = markup_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return decodeAttributeValue(raw);
  }
  const std::size_t start = pos_;
  const auto isDelimiter = [](char c) { return isAsciiWhitespace(c) || c == '>'; };
  pos_ = std::find_if(markup_.begin() + pos_, markup_.end(), isDelimiter) - markup_.begin();
  return decodeAttributeValue(markup_.substr(start, pos_ - start));
}

// From the '/' after '<'. An end tag is read like a start tag, so that a '>'
// in a quoted attribute value does not end it, and dropped. "</>" is
// nothing; a '/' followed by anything but a letter starts a bogus comment.
void HtmlStartTags::skipEndTag() {
  ++pos_;
  if (atEnd()) return;
  if (isAsciiAlpha(markup_[pos_])) {
    readTag();
  } else if (markup_[pos_] == '>') {
    ++pos_;
  } else {
    skipBogusComment();
  }
}

// From just after "<!". Besides comments, DOCTYPEs and CDATA sections (which
// HTML content does not have) end at the first '>', quoted or not, just as a
// bogus comment does.
void HtmlStartTags::skipMarkupDeclaration() {
  if (markup_.substr(pos_).starts_with("--")) {
    pos_ += 2;
    skipComment();
  } else {
    skipBogusComment();
  }
}

// From just after "<!--" through the "-->" or "--!>" that closes the
// comment; "<!-->" and "<!--->" are whole empty comments. Only where the
// comment ends matters here, so the states that HTML has for text
// within it collapse into one.
void HtmlStartTags::skipComment() {
  enum class State : std::uint8_t { start, startDash, text, endDash, end, endBang };
  State state = State::start;
  while (!atEnd()) {
    const char c = markup_[pos_++];
    if (c == '>') {
      if (state != State::text && state != State::endDash) return;
      state = State::text;
    } else if (c == '-') {
      switch (state) {
        case State::start:
          state = State::startDash;
          break;
        case State::text:
        case State::endBang:
          state = State::endDash;
          break;
        case State::startDash:
        case State::endDash:
        case State::end:
          state = State::end;
          break;
      }
    } else {
      state = c == '!' && state == State::end ? State::endBang : State::text;
    }
  }
}

void HtmlStartTags::skipBogusComment() {
  const std::size_t close = markup_.find('>', pos_);
  pos_ = close == std::string_view::npos ? markup_.size() : close + 1;
}

// Whether OPENING ("<" or "</") and NAME, in any case, stand at AT, followed
// by whitespace, '/' or '>': a tag with that name, as raw text sees one.
bool HtmlStartTags::tagAt(std::size_t at, std::string_view opening, std::string_view name) const {
  const std::size_t nameAt = at + opening.size();
  const std::size_t after = nameAt + name.size();
  return after < markup_.size() && markup_.compare(at, opening.size(), opening) == 0 &&
         equalsIgnoringAsciiCase(markup_.substr(nameAt, name.size()), name) && endsName(markup_[after]);
}

// From just after the start tag. The text of a raw text element ends at its
// end tag, which is where tokenizing goes on.
void HtmlStartTags::skipRawText() {
  if (tag_.name == kPlaintextElement) {
    pos_ = markup_.size();
    return;
  }
  if (tag_.name == kScriptElement) {
    skipScriptText();
    return;
  }
  if (std::find(std::begin(kRawTextElements), std::end(kRawTextElements), tag_.name) ==
      std::end(kRawTextElements)) {
    return;
  }
  for (std::size_t at = markup_.find("</", pos_); at != std::string_view::npos;
       at = markup_.find("</", at + 1)) {
    if (tagAt(at, "</", tag_.name)) {
      pos_ = at;
      return;
    }
  }
  pos_ = markup_.size();
}

// Script text has escapes of its own: after "<!--", a "<script" followed by
// whitespace, '/' or '>' opens a stretch in which "</script>" does not end
// the element but only that stretch; "-->" ends both, back to plain script
// text, where "</script>" ends the element. A tag of another name is only
// text here, and so is the "<" of one that is not there, so both are passed
// over a byte at a time.
void HtmlStartTags::skipScriptText() {
  enum class State { plain, escaped, doublyEscaped };
  State state = State::plain;
  int dashes = 0;  // hyphens in a row just before, while escaped
  // The length of "<script" or "</script" with the byte that ends the name.
  constexpr std::size_t kStartTagSize = 1 + kScriptElement.size() + 1;
  constexpr std::size_t kEndTagSize = 2 + kScriptElement.size() + 1;
  for (std::size_t i = pos_; i < markup_.size();) {
    if (state == State::plain) {
      i = markup_.find('<', i);
      if (i == std::string_view::npos) break;
      if (tagAt(i, "</", kScriptElement)) {
        pos_ = i;
        return;
      }
      if (markup_.compare(i + 1, 3, "!--") == 0) {
        state = State::escaped;
        dashes = 2;
        i += 4;
      } else {
        ++i;
      }
      continue;
    }
    const char c = markup_[i];
    if (c == '-') {
      ++dashes;
      ++i;
      continue;
    }
    const bool closesComment = c == '>' && dashes >= 2;
    dashes = 0;
    if (closesComment) {
      state = State::plain;
      ++i;
    } else if (state == State::escaped && tagAt(i, "</", kScriptElement)) {
      pos_ = i;
      return;
    } else if (state == State::escaped && tagAt(i, "<", kScriptElement)) {
      state = State::doublyEscaped;
      i += kStartTagSize;
    } else if (state == State::doublyEscaped && tagAt(i, "</", kScriptElement)) {
      state = State::escaped;
      i += kEndTagSize;
    } else {
      ++i;
    }
  }
  pos_ = markup_.size();
}

}  // namespace corvane
