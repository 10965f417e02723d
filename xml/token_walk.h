#pragma once
// The token loop, inline so that the usual tokens cost a reader no call.
// Included by tokenizer.h.
#include <cstring>

#include "text/short_bytes.h"
#include "xml/byte_class.h"

namespace corvane {

template <class Reader>
Token Tokenizer::walk(Reader& reader) {
  if (failed_) return Token::Error;
  for (;;) {
    if (pendingEnd_) [[unlikely]] {
      pendingEnd_ = false;
      closeTop();
      if (!reader.endElement(*this)) return Token::EndElement;
      continue;
    }
    char* const p = p_;
    if (*p == '<') {
      // The usual shapes of tags are read here, in one go; whatever they
      // do not cover (and every error) takes the general way.
      if (p[1] == '/') {
        if (closesInnermost(p + 2)) {
          if (!reader.endElement(*this)) return Token::EndElement;
          continue;
        }
      } else if (hasClass(static_cast<unsigned char>(p[1]), kNameStart) && scanPlainStartTag(p)) {
        if (!reader.startElement(*this)) return Token::StartElement;
        continue;
      }
      p_ = p + 1;
      textMayHoldAmpersand_ = true;
      const Token token = scanMarkup();
      if (!deliver(token, reader)) return token;
      continue;
    }
    if (p == in_.end()) {
      if (fillBetweenTokens()) continue;
      if (in_.atLimit()) return Token::Boundary;
      return atInputEnd();
    }
    // Most pieces are plain bytes ending at a "<" within the buffer: no
    // copy, nothing to check afterwards.
    char* const stop = in_.nextStop(p);
    if (*stop == '<') {
      p_ = stop;
      if (!keepText_) continue;
      text_ = std::string_view(p, static_cast<std::size_t>(stop - p));
      textMayHoldAmpersand_ = false;
      if (!reader.text(*this)) return Token::Text;
      continue;
    }
    textMayHoldAmpersand_ = true;
    const Token token = scanText();
    if (!deliver(token, reader)) return token;
  }
}

// Hands a token read the general way to the reader; whether the walk goes on.
template <class Reader>
bool Tokenizer::deliver(Token token, Reader& reader) {
  switch (token) {
    case Token::StartElement:
      return reader.startElement(*this);
    case Token::EndElement:
      return reader.endElement(*this);
    case Token::Text:
      return !keepText_ || reader.text(*this);
    case Token::Comment:
    case Token::ProcInst:
    case Token::Directive:
      return reader.otherToken(token);
    case Token::End:
    case Token::Error:
    case Token::Boundary:
      break;
  }
  return false;
}

// A start tag at p whose name and attribute names are plain (no colon, no
// byte of 0x80 or above), with single blanks before its attributes and
// values free of references, carriage returns and other stop bytes, all
// within the buffer and declaring no namespace. False, with nothing done,
// for anything else.
[[gnu::always_inline]] inline bool Tokenizer::scanPlainStartTag(char* p) {
  char* const name = p + 1;
  char* s = in_.nextNameEnd(name);
  const std::string_view elementName(name, static_cast<std::size_t>(s - name));
  bool selfClosing = false;
  for (;;) {
    const char c = *s;
    if (c == '>') {
      ++s;
      break;
    }
    if (c == '/') {
      if (s[1] != '>') return false;
      s += 2;
      selfClosing = true;
      break;
    }
    if (c != ' ') return false;
    char* const attribute = s + 1;
    s = in_.nextNameEnd(attribute);
    if (s == attribute || *s != '=' || !hasClass(static_cast<unsigned char>(*attribute), kNameStart))
      return false;
    if (s - attribute >= 5 && std::memcmp(attribute, "xmlns", 5) == 0) return false;
    const char quote = s[1];
    if (quote != '"' && quote != '\'') return false;
    s = in_.nextStop(s + 2);
    if (*s != quote) return false;
    ++s;
  }
  p_ = s;
  pendingEnd_ = selfClosing;
  startedElement(elements_.pushPlain(elementName));
  return true;
}

// An end tag at p (after "</") that names the innermost element as it was
// written, then ">". Equal to a name already checked, it needs no check of
// its own; the same prefix with the same bindings in force means the same
// namespace.
inline bool Tokenizer::closesInnermost(char* p) {
  if (elements_.empty()) return false;
  const std::string_view open = elements_.rawName(elements_.top());
  if (static_cast<std::size_t>(in_.end() - p) <= open.size() || p[open.size()] != '>' ||
      !sameBytes(std::string_view(p, open.size()), open)) {
    return false;
  }
  p_ = p + open.size() + 1;
  closeTop();
  return true;
}

inline void Tokenizer::startedElement(const OpenElements::Element& element) {
  name_ = elements_.localName(element);
  nameId_ = element.id;
}

inline void Tokenizer::closeTop() {
  const OpenElements::Element& top = elements_.top();
  // The arena keeps the bytes of a dropped name until the next start tag.
  name_ = elements_.localName(top);
  nameId_ = top.id;
  elements_.pop();
}

}  // namespace corvane
