// Markup other than tags: processing instructions and the XML declaration
// with its switch of decoding, comments, and declarations such as the
// document type.
#include <cstring>
#include <string>

#include "text/ascii.h"
#include "xml/name_bytes.h"
#include "xml/tokenizer.h"

namespace corvane {
namespace {

// The value of `param="..."` (or single quotes) in a declaration's content:
// the first place where the parameter's name is directly followed by "=" and
// a quote; the value runs to the next quote of the same kind. Without such a
// place there is no value.
std::string_view declarationValue(std::string_view content, std::string_view param) {
  for (std::size_t at = content.find(param); at != std::string_view::npos;
       at = content.find(param, at + 1)) {
    const std::string_view rest = content.substr(at + param.size());
    if (rest.size() < 2 || rest[0] != '=' || (rest[1] != '"' && rest[1] != '\'')) continue;
    const std::size_t close = rest.find(rest[1], 2);
    if (close == std::string_view::npos) return {};
    return rest.substr(2, close - 2);
  }
  return {};
}

}  // namespace

Token Tokenizer::scanProcInst() {
  nameScratch_.clear();
  std::uint8_t classesSeen = 0;
  if (!readNameInto(nameScratch_, classesSeen)) return endOfInputError();
  if (nameScratch_.empty()) return syntaxError(XmlErrorKind::expectedTargetName);
  if (!validName(nameScratch_, classesSeen)) return syntaxError(XmlErrorKind::invalidName, nameScratch_);
  const bool declaration = nameScratch_ == "xml";
  skipSpace();
  // Only a declaration's content is looked at; other instructions are skipped.
  piece_.begin(declaration);
  const char* segment = p_;
  for (;;) {
    char* q = static_cast<char*>(std::memchr(p_, '?', static_cast<std::size_t>(in_.end() - p_)));
    if (q == nullptr) {
      p_ = in_.end();
      flushPiece(segment);
      if (!fill()) return endOfInputError();
      segment = p_;
      continue;
    }
    p_ = q;
    if (in_.end() - p_ < 2) {
      flushPiece(segment);
      if (!ensure(2)) {
        p_ = in_.end();
        return endOfInputError();
      }
      segment = p_;
    }
    if (p_[1] == '>') break;
    ++p_;
  }
  const std::string_view content = piece_.finish(segment, p_);
  p_ += 2;
  if (declaration) return handleXmlDeclaration(content);
  return Token::ProcInst;
}

Token Tokenizer::handleXmlDeclaration(std::string_view content) {
  const std::string_view version = declarationValue(content, "version");
  if (!version.empty() && version != "1.0") return fail(XmlErrorKind::unsupportedVersion, version);
  const std::string_view label = declarationValue(content, "encoding");
  if (!label.empty() && !equalsIgnoringAsciiCase(label, "utf-8")) {
    if (!switchCharset(label)) return Token::Error;
  }
  return Token::ProcInst;
}

// From here on the input is whatever the hook makes of the rest of the file.
bool Tokenizer::switchCharset(std::string_view label) {
  const std::string labelCopy(label);
  std::unique_ptr<ByteSource> rest = in_.takeRest(p_);
  p_ = in_.base();
  Result<DecodedInput> decoded = charsetHook_(labelCopy, std::move(rest));
  if (!decoded) {
    fail(XmlErrorKind::cannotOpenCharset, labelCopy, decoded.error().message());
    return false;
  }
  in_.decodeFrom(std::move(decoded->source), decoded->table, decoded->readableInParts);
  return true;
}

// After "<!": a comment, a CDATA section, or a declaration such as the
// document type.
Token Tokenizer::scanMarkupDeclaration() {
  const int c = peekByte();
  if (c < 0) return endOfInputError();
  if (c == '-') {
    ++p_;
    const int d = nextByte();
    if (d < 0) return endOfInputError();
    if (d != '-') return syntaxError(XmlErrorKind::invalidBangDash);
    return scanComment();
  }
  if (c == '[') {
    ++p_;
    for (const char expected : std::string_view("CDATA[")) {
      const int d = nextByte();
      if (d < 0) return endOfInputError();
      if (d != expected) return syntaxError(XmlErrorKind::invalidCdataOpener);
    }
    return scanCdata();
  }
  return scanDirective();
}

// Moves the read position to the next "--" and makes the byte after it
// readable (or the padding, at the end of input); false when the input
// ends before a "--".
bool Tokenizer::skipToDoubleHyphen() {
  for (;;) {
    char* q = static_cast<char*>(std::memchr(p_, '-', static_cast<std::size_t>(in_.end() - p_)));
    if (q == nullptr) {
      p_ = in_.end();
      if (!fill()) return false;
      continue;
    }
    p_ = q;
    ensureOrPadding(3);
    if (p_[1] == '-') return true;
    ++p_;
  }
}

// After "<!--": everything up to the first "--", which must be followed by ">".
Token Tokenizer::scanComment() {
  if (!skipToDoubleHyphen()) return endOfInputError();
  if (in_.end() - p_ < 3) {
    p_ = in_.end();
    return endOfInputError();
  }
  p_ += 3;
  if (p_[-1] != '>') return syntaxError(XmlErrorKind::doubleHyphenInComment);
  return Token::Comment;
}

// A document type declaration or any other "<!" construct: read over up to
// its closing ">", with nested "<...>" pairs, quoted text and comments.
Token Tokenizer::scanDirective() {
  int depth = 0;
  int quote = 0;
  for (;;) {
    const int c = nextByte();
    if (c < 0) return endOfInputError();
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      if (depth == 0) return Token::Directive;
      --depth;
    } else if (c == '<') {
      ensureOrPadding(3);
      if (p_[0] == '!' && p_[1] == '-' && p_[2] == '-') {
        p_ += 3;
        if (!skipCommentInDirective()) return endOfInputError();
      } else {
        ++depth;
      }
    }
  }
}

// A comment inside a declaration, after its "<!--": everything up to the
// first "-->".
bool Tokenizer::skipCommentInDirective() {
  for (;;) {
    if (!skipToDoubleHyphen()) return false;
    if (p_[2] == '>') {
      p_ += 3;
      return true;
    }
    ++p_;
  }
}

}  // namespace corvane
