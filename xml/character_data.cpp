// Character data: running text, attribute values and CDATA sections, read
// into pieces and checked character by character, with their references.
#include <cstring>

#include "text/ascii.h"
#include "text/utf8.h"
#include "xml/name_bytes.h"
#include "xml/tokenizer.h"

namespace corvane {
namespace {

[[gnu::always_inline]] inline std::string_view predefinedEntity(std::string_view name) {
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
    ensureOrPadding(4);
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

// A stop byte in a piece that is neither a delimiter, a quote nor "&":
// a line end, a control or the first byte of a multi-byte character.
void Tokenizer::stepOther(unsigned c, const char*& segment) {
  if (c == '\r') {
    stepCarriageReturn(segment);
  } else if (c < 0x80) {
    piece_.noteFlaw(TextPiece::Flaw::illegalCharacter, c);
    ++p_;
  } else {
    stepNonAscii(segment);
  }
}

// The character of a numeric reference, known to be at most U+10FFFF.
void Tokenizer::appendReferencedCharacter(std::uint32_t value) {
  char32_t code = value;
  if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
  if (!isXmlChar(code)) piece_.noteFlaw(TextPiece::Flaw::illegalCharacter, code);
  piece_.appendCharacter(code);
}

// A reference from its "&" on, the bytes before it moved into the piece.
bool Tokenizer::stepReference(const char*& segment) {
  flushPiece(segment);
  ++p_;
  if (!readReferenceInPlace() && !readReferenceCarefully()) return false;
  segment = p_;
  return true;
}

// Most references are a known ASCII name or a decimal number with its ";"
// in the buffer: read where they stand, from just after the "&" at
// `reference`, and their end given. Nothing, with nothing done, for any
// other, which takes the careful way.
char* Tokenizer::readReferenceInPlace(char* reference) {
  if (hasClass(byteAt(reference), kNameStart)) {
    // A plain name (ASCII, no colon) ends at its name-end mark; the padding
    // is no ";".
    char* const nameEnd = in_.nextNameEnd(reference);
    if (*nameEnd != ';') return nullptr;
    const std::string_view name(reference, static_cast<std::size_t>(nameEnd - reference));
    std::string_view replacement = predefinedEntity(name);
    if (replacement.empty()) replacement = entities_(name);
    if (replacement.empty()) return nullptr;
    piece_.appendReplacement(replacement);
    return nameEnd + 1;
  }
  if (*reference != '#') return nullptr;
  // Seven digits hold any character; more, and errors, take the careful
  // way. The padding is neither digit nor ";".
  char* const digits = reference + 1;
  char* q = digits;
  std::uint32_t value = 0;
  for (int d; q - digits < 7 && (d = asciiDigitValue(*q, 10)) >= 0; ++q)
    value = value * 10 + static_cast<std::uint32_t>(d);
  if (q == digits || *q != ';' || value > 0x10FFFF) return nullptr;
  appendReferencedCharacter(value);
  return q + 1;
}

bool Tokenizer::readReferenceInPlace() {
  char* const end = readReferenceInPlace(p_);
  if (end == nullptr) return false;
  p_ = end;
  return true;
}

// The text of an element written "<name>text</name>" whose first stop byte,
// at `stop`, is a "&" (most names with an accent): when every stop byte up
// to the next "<" starts a reference read in place, and no character is
// flawed, the text is assembled in the piece, kept or not (whether it is
// kept is known only once the start tag is delivered), it becomes text(),
// and its end is given. Nothing, with nothing done that the general way
// does not do again, for any other text.
char* Tokenizer::readLeafTextWithReferences(char* content, char* stop) {
  piece_.begin(true);
  const char* segment = content;
  char* p = stop;
  do {
    piece_.append(segment, p);
    p = readReferenceInPlace(p + 1);
    if (p == nullptr) return nullptr;
    segment = p;
    p = in_.nextStop(p);
  } while (*p == '&');
  // The padding holds no "<", so one lies within the buffer.
  if (*p != '<' || piece_.flaw() != TextPiece::Flaw::none) return nullptr;
  text_ = piece_.finish(segment, p);
  return p;
}

// A reference after its "&", byte by byte across refills, with the
// reference as read kept for the error.
bool Tokenizer::readReferenceCarefully() {
  reference_.assign("&");
  const int c = peekByte();
  if (c < 0) return failAtInputEnd();
  if (c != '#') return readEntityReference();
  ++p_;
  reference_ += '#';
  return readCharacterReference();
}

// After "&#": decimal digits, or "x" and hexadecimal ones, then ";".
bool Tokenizer::readCharacterReference() {
  int c = peekByte();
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
    if (c < 0) return failAtInputEnd();
    const int d = asciiDigitValue(static_cast<char>(c), base);
    if (d < 0) break;
    reference_ += static_cast<char>(c);
    if (value > (UINT64_MAX - static_cast<unsigned>(d)) / base) tooLarge = true;
    value = value * base + static_cast<unsigned>(d);
    ++p_;
    c = peekByte();
  }
  if (c != ';') return failReference(" (no semicolon)");
  ++p_;
  if (reference_.size() == digitsStart || tooLarge || value > 0x10FFFF) return failReference(";");
  appendReferencedCharacter(static_cast<std::uint32_t>(value));
  return true;
}

// After "&": a name, then ";".
bool Tokenizer::readEntityReference() {
  std::uint8_t classesSeen = 0;
  if (!readNameInto(reference_, classesSeen)) return failAtInputEnd();
  const int c = peekByte();
  if (c < 0) return failAtInputEnd();
  if (c != ';') return failReference(" (no semicolon)");
  ++p_;
  const std::string_view name = std::string_view(reference_).substr(1);
  std::string_view replacement;
  if (!name.empty() && validName(name, classesSeen)) {
    replacement = predefinedEntity(name);
    if (replacement.empty()) replacement = entities_(name);
  }
  if (replacement.empty()) return failReference(";");
  piece_.appendReplacement(replacement);
  return true;
}

// A reference that does not resolve, worded as read with `ending` after it.
bool Tokenizer::failReference(std::string_view ending) {
  reference_ += ending;
  return failSyntax(XmlErrorKind::invalidEntity, reference_);
}

// Ends a piece read up to `pieceEnd`; reports its first bad character, if
// any, now that the whole piece has been read.
bool Tokenizer::finishPiece(const char* segment, const char* pieceEnd) {
  if (piece_.flaw() != TextPiece::Flaw::none) [[unlikely]]
    return failFlawedPiece();
  text_ = piece_.finish(segment, pieceEnd);
  return true;
}

bool Tokenizer::failFlawedPiece() {
  if (piece_.flaw() == TextPiece::Flaw::invalidUtf8) return failSyntax(XmlErrorKind::invalidUtf8);
  illegalCharacter(piece_.flawCodePoint());
  return false;
}

// Whether "]]>" stands at the read position; where the buffer must be
// refilled to tell, the bytes before it are moved into the piece first.
bool Tokenizer::atCdataEnd(const char*& segment) {
  if (in_.end() - p_ < 3) {
    flushPiece(segment);
    ensureOrPadding(3);
    segment = p_;
  }
  return p_[1] == ']' && p_[2] == '>';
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
    } else if (c == '"' || c == '\'') {
      if (Kind == PieceKind::Attribute && c == static_cast<unsigned char>(quote))
        return PieceEnd::Delimiter;
      ++p_;
    } else if (c == '<') {
      if constexpr (Kind == PieceKind::Text) return PieceEnd::Delimiter;
      ++p_;
      if (Kind == PieceKind::Attribute) {
        syntaxError(XmlErrorKind::lessThanInAttributeValue);
        return PieceEnd::Failed;
      }
    } else if (c == '&' && Kind != PieceKind::Cdata) {
      if (!stepReference(segment)) return PieceEnd::Failed;
    } else if (c == '&' || c == ']') {
      if (Kind != PieceKind::Attribute && c == ']' && atCdataEnd(segment)) {
        if constexpr (Kind == PieceKind::Cdata) return PieceEnd::Delimiter;
        p_ += 3;
        syntaxError(XmlErrorKind::cdataEndInText);
        return PieceEnd::Failed;
      }
      ++p_;
    } else {
      stepOther(c, segment);
    }
  }
}

Token Tokenizer::scanText() {
  piece_.begin(keepText_);
  const char* segment = p_;
  // A piece ended by the input is delivered; what ended it is reported next.
  if (readPiece<PieceKind::Text>(segment, 0) == PieceEnd::Failed) return Token::Error;
  if (!finishPiece(segment, p_)) return Token::Error;
  // Every "&" written in running text starts a reference, so only one that
  // a reference put there can remain.
  textMayHoldAmpersand_ = piece_.insertedAmpersand();
  return Token::Text;
}

bool Tokenizer::scanAttributeValue(char quote, bool keep) {
  piece_.begin(keep);
  const char* segment = p_;
  switch (readPiece<PieceKind::Attribute>(segment, quote)) {
    case PieceEnd::Failed:
      return false;
    case PieceEnd::InputEnd:
      return failAtInputEnd();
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
