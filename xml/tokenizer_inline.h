#pragma once
// The inline part of tokenizer.h, which includes it at its end: the token
// loop, inline so that the usual tokens cost a reader no call. Not to be
// included on its own.
#include <cstring>

#include "text/short_bytes.h"
#include "xml/byte_class.h"
#include "xml/name_bytes.h"

namespace corvane {

template <class Reader>
Token Tokenizer::walk(Reader& reader) {
  // The quick ways read the usual shapes of tags and text in one go;
  // whatever they do not cover (and every error) takes the general way.
  constexpr bool kQuick = !ReadsTheGeneralWayOnly<Reader>;
  if (failed_) return Token::Error;
  for (;;) {
    if (pendingEnd_) [[unlikely]] {
      pendingEnd_ = false;
      closeTop();
      if (!reader.endElement(*this)) return Token::EndElement;
      continue;
    }
    char* p = p_;
    // Between two tags there is mostly a single line feed that nobody
    // keeps: passed over without a look at the masks.
    if (kQuick && *p == '\n' && p[1] == '<' && !keepText_) p_ = ++p;
    if (*p == '<') {
      if constexpr (kQuick) {
        if (p[1] == '/') {
          if (closesInnermost(p + 2)) {
            if (!reader.endElement(*this)) return Token::EndElement;
            continue;
          }
        } else if (hasClass(byteAt(p + 1), kNameStart)) {
          char* const nameEnd = in_.nextNameEnd(p + 1);
          if constexpr (TakesEveryToken<Reader>) {
            if (*nameEnd == '>' && !elements_.empty() && readLeafElement(p + 1, nameEnd, reader))
              continue;
          }
          if (scanPlainStartTag(p + 1, nameEnd)) {
            if (!reader.startElement(*this)) return Token::StartElement;
            continue;
          }
        }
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
    if (char* const stop = in_.nextStop(p); kQuick && *stop == '<') {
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

// An element inside another that is written "<name>text</name>", its name
// plain and its text free of stop bytes, all within the buffer: most
// elements of a bibliography. Its three tokens go to the reader at once,
// and it never enters the open elements. False, with nothing done, for
// anything else.
template <class Reader>
[[gnu::always_inline]] inline bool Tokenizer::readLeafElement(char* name, char* nameEnd,
                                                              Reader& reader) {
  char* const content = nameEnd + 1;
  // Neither name bytes nor ">" are stop bytes, so the text's end is looked
  // for from the name on: that look does not wait for the name's end.
  char* const stop = in_.nextStop(name);
  const auto size = static_cast<std::size_t>(nameEnd - name);
  // The padding holds no "<", so a "<" lies within the buffer.
  if (*stop != '<' || stop[1] != '/') return false;
  char* const endName = stop + 2;
  if (static_cast<std::size_t>(in_.end() - endName) <= size || endName[size] != '>' ||
      !samePaddedBytes(endName, name, size)) {
    return false;
  }
  name_ = std::string_view(name, size);
  nameId_ = elements_.idOfPadded(name_);
  reader.startElement(*this);
  if (stop != content && keepText_) {
    text_ = std::string_view(content, static_cast<std::size_t>(stop - content));
    textMayHoldAmpersand_ = false;
    reader.text(*this);
  }
  p_ = endName + size + 1;
  reader.endElement(*this);
  return true;
}

// A start tag whose name, from `name` to `s`, and attribute names are plain
// (no colon, no byte of 0x80 or above), with single blanks before its
// attributes and values free of references, carriage returns and other
// stop bytes, all within the buffer and declaring no namespace. False, with
// nothing done, for anything else.
[[gnu::always_inline]] inline bool Tokenizer::scanPlainStartTag(char* name, char* s) {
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
    // Every name that begins as a namespace declaration does (declaredBy)
    // takes the general way.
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
