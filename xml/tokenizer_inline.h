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
  if (failed_) return Token::Error;
  for (;;) {
    if (pendingEnd_) [[unlikely]] {
      pendingEnd_ = false;
      closeTop();
      if (!reader.endElement(*this)) return Token::EndElement;
    }
    if constexpr (!ReadsTheGeneralWayOnly<Reader>) {
      Token declined;
      if (!walkQuickly(reader, declined)) return declined;
      if (pendingEnd_) continue;
    }
    char* const p = p_;
    if (*p == '<') {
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
    const Token token = scanText();
    if (!deliver(token, reader)) return token;
  }
}

// The quick ways read the usual shapes of tags and text in one go, with the
// read position in a register; whatever they do not cover (and every error)
// is left to the general way, at the read position. False, with the token
// in `declined`, when the reader declines one.
template <class Reader>
[[gnu::always_inline]] inline bool Tokenizer::walkQuickly(Reader& reader, Token& declined) {
  char* p = p_;
  for (;;) {
    if (*p != '<') {
      // Between two tags there is mostly a single line feed that nobody
      // keeps: passed over without a look at the masks.
      if (*p == '\n' && p[1] == '<' && !keepText_) {
        ++p;
      } else {
        // Most pieces are plain bytes ending at a "<" within the buffer: no
        // copy, nothing to check afterwards.
        char* const stop = in_.nextStop(p);
        if (*stop != '<') break;
        if (keepText_) {
          text_ = std::string_view(p, static_cast<std::size_t>(stop - p));
          textMayHoldAmpersand_ = false;
          if (!reader.text(*this)) {
            p_ = stop;
            declined = Token::Text;
            return false;
          }
        }
        p = stop;
      }
    }
    if (p[1] == '/') {
      char* const after = closeInnermost(p + 2);
      if (after == nullptr) break;
      p = after;
      if (!reader.endElement(*this)) {
        p_ = p;
        declined = Token::EndElement;
        return false;
      }
      continue;
    }
    if (!hasClass(byteAt(p + 1), kNameStart)) break;
    char* nameEnd;
    char* stop;
    in_.nextNameEndAndStop(p + 1, nameEnd, stop);
    if constexpr (TakesEveryToken<Reader>) {
      if (*nameEnd == '>' && !elements_.empty()) {
        if (char* const after = readLeafElement(p + 1, nameEnd, stop, reader)) {
          p = after;
          continue;
        }
      }
    }
    char* const after = scanPlainStartTag(p + 1, nameEnd);
    if (after == nullptr) break;
    p = after;
    if (!reader.startElement(*this)) {
      p_ = p;
      declined = Token::StartElement;
      return false;
    }
    // The end of an element written "<name/>" is the general way's.
    if (pendingEnd_) break;
  }
  p_ = p;
  return true;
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
// elements of a bibliography. `stop` is the first stop byte after the name:
// neither name bytes nor ">" are stop bytes, so it is the text's end. Its
// three tokens go to the reader at once, and it never enters the open
// elements. Gives where it ends; nothing, with nothing done, for anything
// else.
template <class Reader>
[[gnu::always_inline]] inline char* Tokenizer::readLeafElement(char* name, char* nameEnd, char* stop,
                                                               Reader& reader) {
  char* const content = nameEnd + 1;
  const auto size = static_cast<std::size_t>(nameEnd - name);
  // A name shorter than the padding may be looked at past the end of the
  // buffer: what it finds there is no ">".
  if (size >= kLongestQuickName) return nullptr;
  if (*stop == '&') return readLeafElementWithReferences(name, size, content, stop, reader);
  // The padding holds no "<", so a "<" lies within the buffer.
  if (*stop != '<') return nullptr;
  return deliverLeafElement(name, size, stop,
                            std::string_view(content, static_cast<std::size_t>(stop - content)), false,
                            reader);
}

// The same for a text with references that are read in place, assembled
// out of the walk's way.
template <class Reader>
[[gnu::noinline]] char* Tokenizer::readLeafElementWithReferences(char* name, std::size_t size,
                                                                 char* content, char* stop,
                                                                 Reader& reader) {
  char* const textEnd = readLeafTextWithReferences(content, stop);
  if (textEnd == nullptr) return nullptr;
  return deliverLeafElement(name, size, textEnd, text_, piece_.insertedAmpersand(), reader);
}

// The tokens of a leaf element whose text `text` ends at the "<" at
// `textEnd`, when the end tag that follows closes it; nothing otherwise.
template <class Reader>
[[gnu::always_inline]] inline char* Tokenizer::deliverLeafElement(char* name, std::size_t size,
                                                                  char* textEnd, std::string_view text,
                                                                  bool mayHoldAmpersand,
                                                                  Reader& reader) {
  if (textEnd[1] != '/') return nullptr;
  char* const endName = textEnd + 2;
  if (endName[size] != '>' || !samePaddedBytes(endName, name, size)) return nullptr;
  name_ = std::string_view(name, size);
  nameId_ = elements_.idOfPadded(name_);
  reader.startElement(*this);
  if (!text.empty() && keepText_) {
    text_ = text;
    textMayHoldAmpersand_ = mayHoldAmpersand;
    reader.text(*this);
  }
  reader.endElement(*this);
  return endName + size + 1;
}

// A start tag whose name, from `name` to `s`, and attribute names are plain
// (no colon, no byte of 0x80 or above), with single blanks before its
// attributes and values free of references, carriage returns and other
// stop bytes, all within the buffer and declaring no namespace. Gives where
// it ends; nothing, with nothing done, for anything else.
[[gnu::always_inline]] inline char* Tokenizer::scanPlainStartTag(char* name, char* s) {
  const std::string_view elementName(name, static_cast<std::size_t>(s - name));
  bool selfClosing = false;
  for (;;) {
    const char c = *s;
    if (c == '>') {
      ++s;
      break;
    }
    if (c == '/') {
      if (s[1] != '>') return nullptr;
      s += 2;
      selfClosing = true;
      break;
    }
    if (c != ' ') return nullptr;
    char* const attribute = s + 1;
    s = in_.nextNameEnd(attribute);
    if (s == attribute || *s != '=' || !hasClass(static_cast<unsigned char>(*attribute), kNameStart))
      return nullptr;
    // Every name that begins as a namespace declaration does (declaredBy)
    // takes the general way.
    if (s - attribute >= 5 && std::memcmp(attribute, "xmlns", 5) == 0) return nullptr;
    const char quote = s[1];
    if (quote != '"' && quote != '\'') return nullptr;
    s = in_.nextStop(s + 2);
    if (*s != quote) return nullptr;
    ++s;
  }
  pendingEnd_ = selfClosing;
  startedElement(elements_.pushPlain(elementName));
  return s;
}

// An end tag at p (after "</") that names the innermost element as it was
// written, then ">". Equal to a name already checked, it needs no check of
// its own; the same prefix with the same bindings in force means the same
// namespace. Closes the element and gives where the tag ends; nothing, with
// nothing done, for anything else.
inline char* Tokenizer::closeInnermost(char* p) {
  if (elements_.empty()) return nullptr;
  const std::string_view open = elements_.rawName(elements_.top());
  // Names in the arena are padded, and one shorter than the buffer's
  // padding may be looked at past the end of the buffer (see
  // readLeafElement).
  if (open.size() >= kLongestQuickName || p[open.size()] != '>' ||
      !samePaddedBytes(p, open.data(), open.size())) {
    return nullptr;
  }
  closeTop();
  return p + open.size() + 1;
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
