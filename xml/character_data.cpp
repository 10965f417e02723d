// Character data: running text, attribute values and CDATA sections, read
// into pieces and checked character by character, with their references.
#include <cstring>

#include "text/ascii.h"
#include "text/utf8.h"
#include "xml/name_bytes.h"
#include "xml/tokenizer.h"

namespace corvane {
namespace {

std::string_view predefinedEntity(std::string_view name) {
  switch (name.size()) {
    case 2:
      if (name == "lt") return "<";
      if (name == "gt") return ">";
      break;
    case 3:
      if (name == "amp") return "&";
      break;
    case 4:
      if (name == "apos") return "'";
      if (name == "quot") return "\"";
      break;
  }
  return {};
}

}  // namespace

// Moves the bytes from `from` to the read position into the piece; called
// before anything that may refill the buffer or insert other bytes.
void Tokenizer::flushPiece(const char* from) { piece_.append(from, p_); }

void Tokenizer::stepNonAscii(const char*& segment) {
  if (in_.end() - p_ < 4) {
    flushPiece(segment);
    ensure(4);
    segment = p_;
  }
  const Utf8Sequence sequence = decodeUtf8Padded(p_);
  if (sequence.length == 0) {
    piece_.noteFlaw(TextPiece::Flaw::invalidUtf8, 0);
    ++p_;
    return;
  }
  const char32_t code = sequence.codePoint;
  if (code == 0xFFFE || code == 0xFFFF) piece_.noteFlaw(TextPiece::Flaw::illegalCharacter, code);
  p_ += sequence.length;
}

// CR LF and a lone CR both become one LF.
void Tokenizer::stepCarriageReturn(const char*& segment) {
  flushPiece(segment);
  ++p_;
  piece_.append("\n");
  if (peekByte() == '\n') ++p_;
  segment = p_;
}

// The character of a numeric reference, known to be at most U+10FFFF.
void Tokenizer::appendReferencedCharacter(std::uint32_t value) {
  char32_t code = value;
  if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
  if (!isXmlChar(code)) piece_.noteFlaw(TextPiece::Flaw::illegalCharacter, code);
  piece_.appendCharacter(code);
}

// Reads a reference after its '&' and appends its replacement to the piece.
bool Tokenizer::readReference() {
  // Most references are a known ASCII name with its ';' in the buffer:
  // looked up where they stand. Anything else takes the long way, which
  // also words the errors.
  if (hasClass(byteAt(p_), kNameStart)) {
    // A plain name (ASCII, no colon) ends at its name-end mark; the zero
    // after the buffer is no ";".
    char* const nameEnd = in_.nextNameEnd(p_);
    if (*nameEnd == ';') {
      const std::string_view name(p_, static_cast<std::size_t>(nameEnd - p_));
      std::string_view replacement = predefinedEntity(name);
      if (replacement.empty()) replacement = entities_(name);
      if (!replacement.empty()) {
        p_ = nameEnd + 1;
        piece_.append(replacement);
        return true;
      }
    }
  }
  if (*p_ == '#') {
    // A decimal reference with its ";" in the buffer, read in place; seven
    // digits hold any character, and anything else (errors included)
    // takes the long way. The zero after the buffer is neither digit nor
    // ";".
    char* const digits = p_ + 1;
    char* q = digits;
    std::uint32_t value = 0;
    for (int d; q - digits < 7 && (d = asciiDigitValue(*q, 10)) >= 0; ++q)
      value = value * 10 + static_cast<std::uint32_t>(d);
    if (q != digits && *q == ';' && value <= 0x10FFFF) {
      p_ = q + 1;
      appendReferencedCharacter(value);
      return true;
    }
  }
  reference_.assign("&");
  int c = peekByte();
  if (c < 0) return endOfInputError(), false;
  if (c == '#') {
    ++p_;
    reference_ += '#';
    c = peekByte();
    unsigned base = 10;
    if (c == 'x') {
      ++p_;
      reference_ += 'x';
      base = 16;
      c = peekByte();
    }
    const std::size_t digitsStart = reference_.size();
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (;;) {
      if (c < 0) return endOfInputError(), false;
      const int d = asciiDigitValue(static_cast<char>(c), base);
      if (d < 0) break;
      reference_ += static_cast<char>(c);
      if (value > (UINT64_MAX - static_cast<unsigned>(d)) / base) tooLarge = true;
      value = value * base + static_cast<unsigned>(d);
      ++p_;
      c = peekByte();
    }
    if (c != ';') {
      reference_ += " (no semicolon)";
      return syntaxError(XmlErrorKind::invalidEntity, reference_), false;
    }
    ++p_;
    reference_ += ';';
    if (reference_.size() == digitsStart + 1 || tooLarge || value > 0x10FFFF) {
      return syntaxError(XmlErrorKind::invalidEntity, reference_), false;
    }
    appendReferencedCharacter(static_cast<std::uint32_t>(value));
    return true;
  }
  std::uint8_t seen = 0;
  if (!readNameInto(reference_, seen)) return endOfInputError(), false;
  c = peekByte();
  if (c < 0) return endOfInputError(), false;
  if (c != ';') {
    reference_ += " (no semicolon)";
    return syntaxError(XmlErrorKind::invalidEntity, reference_), false;
  }
  ++p_;
  const std::string_view name = std::string_view(reference_).substr(1);
  std::string_view replacement;
  if (!name.empty() && validName(name, seen)) {
    replacement = predefinedEntity(name);
    if (replacement.empty()) replacement = entities_(name);
  }
  if (replacement.empty()) {
    reference_ += ';';
    return syntaxError(XmlErrorKind::invalidEntity, reference_), false;
  }
  piece_.append(replacement);
  return true;
}

// Ends a piece read up to `pieceEnd`; reports its first bad character, if
// any, now that the whole piece has been read.
bool Tokenizer::finishPiece(const char* segment, const char* pieceEnd) {
  if (piece_.flaw() == TextPiece::Flaw::invalidUtf8)
    return syntaxError(XmlErrorKind::invalidUtf8), false;
  if (piece_.flaw() == TextPiece::Flaw::illegalCharacter)
    return illegalCharacter(piece_.flawCodePoint()), false;
  text_ = piece_.finish(segment, pieceEnd);
  return true;
}

// Reads character data from the read position up to what ends a piece of
// this kind, checking and (when kept) collecting it on the way. Only the
// bytes with a stop bit need a look; the others are passed over whole.
template <Tokenizer::PieceKind Kind>
Tokenizer::PieceEnd Tokenizer::readPiece(const char*& segment, char quote) {
  for (;;) {
    p_ = in_.nextStop(p_);
    const unsigned c = byteAt(p_);
    if (p_ == in_.end()) {
      flushPiece(segment);
      // A file read in parts is cut just before a "<", so running text
      // ends at a limit as it would at that "<".
      const bool more = Kind == PieceKind::Text ? fillBetweenTokens() : fill();
      segment = p_;
      if (!more) return PieceEnd::InputEnd;
      continue;
    }
    if (c == '"' || c == '\'') {
      if constexpr (Kind == PieceKind::Attribute) {
        if (c == static_cast<unsigned char>(quote)) return PieceEnd::Delimiter;
      }
      ++p_;
      continue;
    }
    if (c == '<') {
      if constexpr (Kind == PieceKind::Text) return PieceEnd::Delimiter;
      if constexpr (Kind == PieceKind::Attribute) {
        ++p_;
        syntaxError(XmlErrorKind::lessThanInAttributeValue);
        return PieceEnd::Failed;
      }
      ++p_;
      continue;
    }
    if (c == '&') {
      if constexpr (Kind != PieceKind::Cdata) {
        flushPiece(segment);
        ++p_;
        if (!readReference()) return PieceEnd::Failed;
        segment = p_;
      } else {
        ++p_;
      }
      continue;
    }
    if (c == ']') {
      if constexpr (Kind != PieceKind::Attribute) {
        if (in_.end() - p_ < 3) {
          flushPiece(segment);
          ensure(3);
          segment = p_;
        }
        if (p_[1] == ']' && p_[2] == '>') {
          if constexpr (Kind == PieceKind::Cdata) return PieceEnd::Delimiter;
          p_ += 3;
          syntaxError(XmlErrorKind::cdataEndInText);
          return PieceEnd::Failed;
        }
      }
      ++p_;
      continue;
    }
    if (c == '\r') {
      stepCarriageReturn(segment);
    } else if (c < 0x80) {
      piece_.noteFlaw(TextPiece::Flaw::illegalCharacter, c);
      ++p_;
    } else {
      stepNonAscii(segment);
    }
  }
}

Token Tokenizer::scanText() {
  piece_.begin(keepText_);
  const char* segment = p_;
  // A piece ended by the input is delivered; what ended it is reported next.
  if (readPiece<PieceKind::Text>(segment, 0) == PieceEnd::Failed) return Token::Error;
  if (!finishPiece(segment, p_)) return Token::Error;
  return Token::Text;
}

bool Tokenizer::scanAttributeValue(char quote, bool keep) {
  piece_.begin(keep);
  const char* segment = p_;
  switch (readPiece<PieceKind::Attribute>(segment, quote)) {
    case PieceEnd::Failed:
      return false;
    case PieceEnd::InputEnd:
      return endOfInputError(), false;
    case PieceEnd::Delimiter:
      break;
  }
  const char* valueEnd = p_;
  ++p_;  // the closing quote
  return finishPiece(segment, valueEnd);
}

Token Tokenizer::scanCdata() {
  piece_.begin(keepText_);
  const char* segment = p_;
  switch (readPiece<PieceKind::Cdata>(segment, 0)) {
    case PieceEnd::Failed:
      return Token::Error;
    case PieceEnd::InputEnd:
      if (in_.failed()) return fail(XmlErrorKind::readFailed, in_.error().message());
      return syntaxError(XmlErrorKind::unexpectedEofInCdata);
    case PieceEnd::Delimiter:
      break;
  }
  const char* contentEnd = p_;
  p_ += 3;  // "]]>"
  if (!finishPiece(segment, contentEnd)) return Token::Error;
  return Token::Text;
}

}  // namespace corvane
