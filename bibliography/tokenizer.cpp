#include "bibliography/tokenizer.h"

#include <cstdio>
#include <cstring>

#include "bibliography/byte_class.h"
#include "bibliography/byte_scan.h"
#include "bibliography/line_count.h"
#include "bibliography/xml_names.h"
#include "io/prefixed_source.h"
#include "text/ascii.h"
#include "text/quote.h"
#include "text/short_bytes.h"
#include "text/utf8.h"

// The few small steps every element takes; the compiler would rather call them.
#define CORVANE_ALWAYS_INLINE [[gnu::always_inline]] inline

namespace corvane {
namespace {

// Bytes after the last valid one: a zero stops every scan loop, and the
// rest keep lookahead and 16-byte blocks inside the allocation.
constexpr std::size_t kPadding = kScanPadding;
constexpr std::uint32_t kNoPrefix = 0xFFFFFFFF;
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Names are a few bytes long: a plain loop beats a library call.
inline std::size_t findColon(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':') return i;
  }
  return std::string_view::npos;
}

// Whether a scanned name is a valid XML name; an ASCII one only needs its
// first byte looked at.
inline bool validName(std::string_view name, std::uint8_t seen) {
  if (!(seen & kHighByte)) return hasClass(static_cast<unsigned char>(name[0]), kNameStart);
  return isXmlName(name);
}

inline unsigned byteAt(const char* p) { return static_cast<unsigned char>(*p); }

inline bool isXmlChar(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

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

// The value of `param="..."` (or single quotes) in a declaration's content:
// the first place where the parameter's name is directly followed by "=" and
// a quote; the value runs to the next quote of the same kind. Without such a
// place there is no value.
std::string_view declarationValue(std::string_view content, std::string_view param) {
  for (std::size_t at = content.find(param); at != std::string_view::npos; at = content.find(param, at + 1)) {
    const std::string_view rest = content.substr(at + param.size());
    if (rest.size() < 2 || rest[0] != '=' || (rest[1] != '"' && rest[1] != '\'')) continue;
    const std::size_t close = rest.find(rest[1], 2);
    if (close == std::string_view::npos) return {};
    return rest.substr(2, close - 2);
  }
  return {};
}

}  // namespace

Tokenizer::Tokenizer(ByteSource& source, EntityLookup entities, CharsetHook charsetHook,
                     std::size_t blockSize)
    : source_(&source),
      entities_(entities),
      charsetHook_(charsetHook),
      blockSize_(blockSize == 0 ? 1 : blockSize),
      buffer_(blockSize_ + kPadding, 0) {
  p_ = end_ = buffer_.data();
}

Tokenizer::~Tokenizer() = default;

// ---------------------------------------------------------------- input

// Keeps the unread bytes [p_, end_), moves them to the front and reads one
// more block after them. False when no byte could be added.
bool Tokenizer::fill() {
  char* base = buffer_.data();
  linesBefore_ += countLineFeeds(base, p_);
  const std::size_t kept = static_cast<std::size_t>(end_ - p_);
  if (kept != 0 && p_ != base) std::memmove(base, p_, kept);
  p_ = base;
  end_ = base + kept;
  if (inputEnded_) {
    std::memset(end_, 0, kPadding);  // the old bytes after the kept ones must not be scanned
    return false;
  }
  if (buffer_.size() < kept + blockSize_ + kPadding) {
    buffer_.resize(kept + blockSize_ + kPadding);
    base = buffer_.data();
    p_ = base;
    end_ = base + kept;
  }
  const std::ptrdiff_t n = source_->read(end_, blockSize_);
  if (n <= 0) {
    inputEnded_ = true;
    sourceFailed_ = n < 0;
    std::memset(end_, 0, kPadding);
    return false;
  }
  end_ += n;
  std::memset(end_, 0, kPadding);
  return true;
}

bool Tokenizer::ensure(std::size_t n) {
  while (static_cast<std::size_t>(end_ - p_) < n) {
    if (!fill()) return false;
  }
  return true;
}

int Tokenizer::peekByte() {
  if (p_ == end_ && !fill()) return -1;
  return static_cast<unsigned char>(*p_);
}

int Tokenizer::nextByte() {
  const int c = peekByte();
  if (c >= 0) ++p_;
  return c;
}

void Tokenizer::skipSpace() {
  for (;;) {
    while (hasClass(static_cast<unsigned char>(*p_), kSpace)) ++p_;
    if (p_ != end_ || !fill()) return;
  }
}

std::uint64_t Tokenizer::currentLine() const {
  return 1 + linesBefore_ + countLineFeeds(buffer_.data(), p_);
}

// ---------------------------------------------------------------- errors

Token Tokenizer::fail(Error error) {
  error_ = std::move(error);
  failed_ = true;
  return Token::Error;
}

Token Tokenizer::syntaxError(std::string_view message) {
  std::string text = "XML syntax error on line ";
  text += std::to_string(currentLine());
  text += ": ";
  text += message;
  return fail(Error(std::move(text)));
}

// The input ran out where more was required: a failed read is reported as
// the source words it, a clean end as a syntax error.
Token Tokenizer::endOfInputError() {
  if (sourceFailed_) return fail(source_->error());
  return syntaxError("unexpected EOF");
}

// ---------------------------------------------------------------- character data

void Tokenizer::beginPiece(bool keep) {
  keepPiece_ = keep;
  pieceCopied_ = false;
  flaw_ = Flaw::None;
  piece_.clear();
}

// Moves the bytes from `from` to the read position into the piece; called
// before anything that may refill the buffer or insert other bytes.
void Tokenizer::flushPiece(const char* from) {
  if (keepPiece_) piece_.append(from, static_cast<std::size_t>(p_ - from));
  pieceCopied_ = true;
}

void Tokenizer::appendPiece(std::string_view bytes) {
  if (keepPiece_) piece_.append(bytes);
  pieceCopied_ = true;
}

// Characters are checked as they are read, but a bad one is reported only
// once the whole piece is read, and only if nothing worse happened first.
void Tokenizer::noteFlaw(Flaw flaw, char32_t code) {
  if (flaw_ == Flaw::None) {
    flaw_ = flaw;
    flawCode_ = code;
  }
}

void Tokenizer::stepNonAscii(const char*& segment) {
  if (end_ - p_ < 4) {
    flushPiece(segment);
    ensure(4);
    segment = p_;
  }
  // The zero after the buffer's last byte ends a sequence cut short.
  const Utf8Sequence sequence = decodeUtf8Padded(p_);
  if (sequence.length == 0) {
    noteFlaw(Flaw::InvalidUtf8, 0);
    ++p_;
    return;
  }
  if (sequence.codePoint == 0xFFFE || sequence.codePoint == 0xFFFF) noteFlaw(Flaw::IllegalChar, sequence.codePoint);
  p_ += sequence.length;
}

// CR LF and a lone CR both become one LF.
void Tokenizer::stepCarriageReturn(const char*& segment) {
  flushPiece(segment);
  ++p_;
  appendPiece("\n");
  if (peekByte() == '\n') ++p_;
  segment = p_;
}

// Reads a reference after its '&' and appends its replacement to the piece.
bool Tokenizer::readReference() {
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
      return syntaxError("invalid character entity " + reference_), false;
    }
    ++p_;
    reference_ += ';';
    if (reference_.size() == digitsStart + 1 || tooLarge || value > 0x10FFFF) {
      return syntaxError("invalid character entity " + reference_), false;
    }
    char32_t code = static_cast<char32_t>(value);
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    if (!isXmlChar(code)) noteFlaw(Flaw::IllegalChar, code);
    if (keepPiece_) appendUtf8(piece_, code);
    pieceCopied_ = true;
    return true;
  }
  std::uint8_t seen = 0;
  if (!readNameInto(reference_, seen)) return endOfInputError(), false;
  c = peekByte();
  if (c < 0) return endOfInputError(), false;
  if (c != ';') {
    reference_ += " (no semicolon)";
    return syntaxError("invalid character entity " + reference_), false;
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
    return syntaxError("invalid character entity " + reference_), false;
  }
  appendPiece(replacement);
  return true;
}

// Ends a piece read up to `pieceEnd`; reports its first bad character, if
// any, now that the whole piece has been read.
bool Tokenizer::finishPiece(const char* segment, const char* pieceEnd) {
  if (flaw_ == Flaw::InvalidUtf8) return syntaxError("invalid UTF-8"), false;
  if (flaw_ == Flaw::IllegalChar) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(flawCode_));
    return syntaxError(std::string("illegal character code ") + code), false;
  }
  if (!pieceCopied_) {
    text_ = std::string_view(segment, static_cast<std::size_t>(pieceEnd - segment));
    return true;
  }
  if (keepPiece_) piece_.append(segment, static_cast<std::size_t>(pieceEnd - segment));
  text_ = piece_;
  return true;
}

// Reads character data from the read position up to what ends a piece of
// this kind, checking and (when kept) collecting it on the way.
template <Tokenizer::PieceKind Kind>
Tokenizer::PieceEnd Tokenizer::readPiece(const char*& segment, char quote) {
  for (;;) {
    if constexpr (Kind == PieceKind::Text) {
      p_ = skipPlainText(p_);
    } else {
      p_ = skipPlain<Kind == PieceKind::Attribute ? kAttrPlain : kCdataPlain>(p_);
    }
    const unsigned c = byteAt(p_);
    if (p_ == end_) {
      flushPiece(segment);
      const bool more = fill();
      segment = p_;
      if (!more) return PieceEnd::InputEnd;
      continue;
    }
    if constexpr (Kind == PieceKind::Text) {
      if (c == '<') return PieceEnd::Delimiter;
    }
    if constexpr (Kind == PieceKind::Attribute) {
      if (c == static_cast<unsigned char>(quote)) return PieceEnd::Delimiter;
      if (c == '"' || c == '\'') {
        ++p_;
        continue;
      }
      if (c == '<') {
        ++p_;
        syntaxError("unescaped < inside quoted string");
        return PieceEnd::Failed;
      }
    }
    if constexpr (Kind != PieceKind::Cdata) {
      if (c == '&') {
        flushPiece(segment);
        ++p_;
        if (!readReference()) return PieceEnd::Failed;
        segment = p_;
        continue;
      }
    }
    if constexpr (Kind != PieceKind::Attribute) {
      if (c == ']') {
        if (end_ - p_ < 3) {
          flushPiece(segment);
          ensure(3);
          segment = p_;
        }
        if (p_[1] == ']' && p_[2] == '>') {
          if constexpr (Kind == PieceKind::Cdata) return PieceEnd::Delimiter;
          p_ += 3;
          syntaxError("unescaped ]]> not in CDATA section");
          return PieceEnd::Failed;
        }
        ++p_;
        continue;
      }
    }
    if (c == '\r') {
      stepCarriageReturn(segment);
    } else if (c < 0x80) {
      noteFlaw(Flaw::IllegalChar, c);
      ++p_;
    } else {
      stepNonAscii(segment);
    }
  }
}

Token Tokenizer::scanText() {
  // Most pieces are plain bytes ending at a "<" within the buffer: no copy,
  // nothing to check afterwards.
  char* const plainEnd = skipPlainText(p_);
  if (*plainEnd == '<') {
    text_ = std::string_view(p_, static_cast<std::size_t>(plainEnd - p_));
    p_ = plainEnd;
    return Token::Text;
  }
  beginPiece(keepText_);
  const char* segment = p_;
  // A piece ended by the input is delivered; what ended it is reported next.
  if (readPiece<PieceKind::Text>(segment, 0) == PieceEnd::Failed) return Token::Error;
  if (!finishPiece(segment, p_)) return Token::Error;
  return Token::Text;
}

bool Tokenizer::scanAttributeValue(char quote, bool keep) {
  beginPiece(keep);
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
  beginPiece(keepText_);
  const char* segment = p_;
  switch (readPiece<PieceKind::Cdata>(segment, 0)) {
    case PieceEnd::Failed:
      return Token::Error;
    case PieceEnd::InputEnd:
      if (sourceFailed_) return fail(source_->error());
      return syntaxError("unexpected EOF in CDATA section");
    case PieceEnd::Delimiter:
      break;
  }
  const char* contentEnd = p_;
  p_ += 3;  // "]]>"
  if (!finishPiece(segment, contentEnd)) return Token::Error;
  return Token::Text;
}

// ---------------------------------------------------------------- markup

// Appends the longest run of name bytes; false if the input ends inside it
// (a name is always followed by something that must be there). `seen`
// collects the classes of the bytes read.
bool Tokenizer::readNameInto(std::string& out, std::uint8_t& seen) {
  for (;;) {
    char* s = p_;
    s = scanNameBytes(s, seen);
    out.append(p_, static_cast<std::size_t>(s - p_));
    p_ = s;
    if (s != end_) return true;
    if (!fill()) return false;
  }
}

// The same, without a copy when the name lies whole in the buffer: the view
// then points into the buffer and holds until the buffer is next refilled.
bool Tokenizer::scanName(std::string_view& name, std::uint8_t& seen) {
  char* const start = p_;
  char* const s = scanNameBytes(p_, seen);
  if (s != end_) {
    p_ = s;
    name = std::string_view(start, static_cast<std::size_t>(s - start));
    return true;
  }
  nameScratch_.clear();
  if (!readNameInto(nameScratch_, seen)) return false;
  name = nameScratch_;
  return true;
}

Token Tokenizer::next() {
  if (failed_) return Token::Error;
  if (pendingEnd_) {
    pendingEnd_ = false;
    popElement();
    return Token::EndElement;
  }
  for (;;) {
    int c = peekByte();
    if (c < 0) {
      if (sourceFailed_) return fail(source_->error());
      if (!openElements_.empty()) return syntaxError("unexpected EOF");
      return Token::End;
    }
    if (c != '<') {
      // Text nobody keeps is checked and passed over without a token.
      const Token t = scanText();
      if (t == Token::Text && !keepText_) continue;
      return t;
    }
    ++p_;
    c = peekByte();
    if (c < 0) return endOfInputError();
    switch (c) {
      case '/':
        ++p_;
        return scanEndTag();
      case '?':
        ++p_;
        return scanProcInst();
      case '!': {
        ++p_;
        const Token t = scanMarkupDeclaration();
        if (t == Token::Text && !keepText_) continue;
        return t;
      }
      default:
        return scanStartTag();
    }
  }
}

Token Tokenizer::scanStartTag() {
  const std::size_t bindingsBefore = bindings_.size();
  std::string_view name;
  std::uint8_t seen = 0;
  if (!scanName(name, seen)) return endOfInputError();
  if (name.empty()) return syntaxError("expected element name after <");
  if (!validName(name, seen)) return syntaxError("invalid XML name: " + std::string(name));
  const std::size_t prefixSize = (seen & kColon) ? findColon(name) : kNoPrefix;
  const std::size_t nameOffset = names_.append(name);
  const std::size_t nameSize = name.size();
  bool selfClosing = false;
  for (;;) {
    if (*p_ == '>') {  // the usual end of a tag, without the general steps below
      ++p_;
      break;
    }
    skipSpace();
    int c = peekByte();
    if (c < 0) return endOfInputError();
    if (c == '>') {
      ++p_;
      break;
    }
    if (c == '/') {
      ++p_;
      c = nextByte();
      if (c < 0) return endOfInputError();
      if (c != '>') return syntaxError("expected /> in element");
      selfClosing = true;
      break;
    }
    std::string_view attribute;
    seen = 0;
    if (!scanName(attribute, seen)) return endOfInputError();
    if (attribute.empty()) return syntaxError("expected attribute name in element");
    if (!validName(attribute, seen)) return syntaxError("invalid XML name: " + std::string(attribute));
    // Only namespace declarations need their value; the others are checked
    // and dropped. Decided now: the name may not outlive the next refill.
    const bool declaresDefault = attribute == "xmlns";
    const bool declaresPrefix = attribute.size() > 6 && attribute.substr(0, 6) == "xmlns:";
    if (declaresPrefix) declaredPrefix_.assign(attribute.substr(6));
    skipSpace();
    c = nextByte();
    if (c < 0) return endOfInputError();
    if (c != '=') return syntaxError("attribute name without = in element");
    skipSpace();
    c = nextByte();
    if (c < 0) return endOfInputError();
    if (c != '"' && c != '\'') return syntaxError("unquoted or missing attribute value in element");
    if (!scanAttributeValue(static_cast<char>(c), declaresDefault || declaresPrefix)) return Token::Error;
    if (declaresDefault || declaresPrefix) {
      bindings_.push_back({declaresDefault ? std::string() : declaredPrefix_, std::string(text_)});
    }
  }
  pushElement(static_cast<std::uint32_t>(nameOffset), static_cast<std::uint32_t>(nameSize),
              static_cast<std::uint32_t>(prefixSize), bindingsBefore);
  pendingEnd_ = selfClosing;
  const OpenElement& f = openElements_.back();
  name_ = names_.view(f.nameOffset, f.nameSize);
  if (f.prefixSize != kNoPrefix) name_.remove_prefix(f.prefixSize + 1);
  return Token::StartElement;
}

Token Tokenizer::scanEndTag() {
  std::string_view name;
  std::uint8_t seen = 0;
  if (!scanName(name, seen)) return endOfInputError();
  // The common case: the innermost element's name, then ">", with no
  // namespace declarations in force. Equal to a name already checked, it
  // needs no check of its own.
  if (*p_ == '>' && p_ != end_ && bindings_.empty() && !openElements_.empty()) {
    const OpenElement& top = openElements_.back();
    if (sameBytes(names_.view(top.nameOffset, top.nameSize), name)) {
      ++p_;
      popElement();
      return Token::EndElement;
    }
  }
  if (name.data() != nameScratch_.data()) nameScratch_.assign(name);  // may outlive the buffer below
  if (nameScratch_.empty()) return syntaxError("expected element name after </");
  if (!validName(nameScratch_, seen)) return syntaxError("invalid XML name: " + nameScratch_);
  const std::string_view raw = nameScratch_;
  const std::size_t colon = findColon(raw);
  const std::string_view local = colon == std::string_view::npos ? raw : raw.substr(colon + 1);
  skipSpace();
  const int c = nextByte();
  if (c < 0) return endOfInputError();
  if (c != '>') {
    return syntaxError("invalid characters between </" + std::string(local) + " and >");
  }
  if (openElements_.empty()) return syntaxError("unexpected end element </" + std::string(local) + ">");
  const OpenElement& top = openElements_.back();
  const std::string_view openRaw = names_.view(top.nameOffset, top.nameSize);
  // Without namespace declarations equal raw names mean equal namespaces.
  if (!(bindings_.empty() && openRaw == raw)) {
    const std::string_view openLocal =
        top.prefixSize == kNoPrefix ? openRaw : openRaw.substr(top.prefixSize + 1);
    if (openLocal != local) {
      return syntaxError("element <" + std::string(openLocal) + "> closed by </" + std::string(local) + ">");
    }
    const std::string_view openSpace = namespaceOfElement(top);
    const std::string_view endSpace =
        namespaceOf(colon == std::string_view::npos ? std::string_view() : raw.substr(0, colon));
    if (openSpace != endSpace) {
      return syntaxError("element <" + std::string(openLocal) + "> in space " + std::string(openSpace) +
                         " closed by </" + std::string(local) + "> in space " + std::string(endSpace));
    }
  }
  popElement();
  return Token::EndElement;
}

Token Tokenizer::scanProcInst() {
  nameScratch_.clear();
  std::uint8_t seen = 0;
  if (!readNameInto(nameScratch_, seen)) return endOfInputError();
  if (nameScratch_.empty()) return syntaxError("expected target name after <?");
  if (!validName(nameScratch_, seen)) return syntaxError("invalid XML name: " + nameScratch_);
  const bool declaration = nameScratch_ == "xml";
  skipSpace();
  // Only a declaration's content is looked at; other instructions are skipped.
  beginPiece(declaration);
  const char* segment = p_;
  for (;;) {
    char* q = static_cast<char*>(std::memchr(p_, '?', static_cast<std::size_t>(end_ - p_)));
    if (q == nullptr) {
      p_ = end_;
      flushPiece(segment);
      if (!fill()) return endOfInputError();
      segment = p_;
      continue;
    }
    p_ = q;
    if (end_ - p_ < 2) {
      flushPiece(segment);
      if (!ensure(2)) {
        p_ = end_;
        return endOfInputError();
      }
      segment = p_;
    }
    if (p_[1] == '>') break;
    ++p_;
  }
  flushPiece(segment);
  p_ += 2;
  if (declaration) return handleXmlDeclaration(piece_);
  return Token::ProcInst;
}

Token Tokenizer::handleXmlDeclaration(std::string_view content) {
  const std::string_view version = declarationValue(content, "version");
  if (!version.empty() && version != "1.0") {
    std::string message = "xml: unsupported version ";
    appendQuoted(message, version);
    message += "; only version 1.0 is supported";
    return fail(Error(std::move(message)));
  }
  const std::string_view label = declarationValue(content, "encoding");
  if (!label.empty() && !equalsIgnoringAsciiCase(label, "utf-8")) {
    if (!switchCharset(label)) return Token::Error;
  }
  return Token::ProcInst;
}

// From here on the input is whatever the hook makes of the rest of the file.
bool Tokenizer::switchCharset(std::string_view label) {
  const std::string labelCopy(label);
  linesBefore_ += countLineFeeds(buffer_.data(), p_);
  std::string buffered(p_, static_cast<std::size_t>(end_ - p_));
  p_ = end_ = buffer_.data();
  std::memset(end_, 0, kPadding);
  // The hook gets the bytes already buffered, then whatever the original
  // source still holds.
  const auto rest = sourceFailed_ ? PrefixedSource::Rest::failed
                    : inputEnded_ ? PrefixedSource::Rest::ended
                                  : PrefixedSource::Rest::open;
  auto input = std::make_unique<PrefixedSource>(std::move(buffered), *source_, rest);
  Result<std::unique_ptr<ByteSource>> decoded = charsetHook_(labelCopy, std::move(input));
  if (!decoded) {
    std::string message = "xml: opening charset ";
    appendQuoted(message, labelCopy);
    message += ": ";
    message += decoded.error().message();
    fail(Error(std::move(message)));
    return false;
  }
  ownedSources_.push_back(std::move(*decoded));
  source_ = ownedSources_.back().get();
  inputEnded_ = false;
  sourceFailed_ = false;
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
    if (d != '-') return syntaxError("invalid sequence <!- not part of <!--");
    return scanComment();
  }
  if (c == '[') {
    ++p_;
    for (const char expected : std::string_view("CDATA[")) {
      const int d = nextByte();
      if (d < 0) return endOfInputError();
      if (d != expected) return syntaxError("invalid <![ sequence");
    }
    return scanCdata();
  }
  return scanDirective();
}

// After "<!--": everything up to the first "--", which must be followed by ">".
Token Tokenizer::scanComment() {
  for (;;) {
    char* q = static_cast<char*>(std::memchr(p_, '-', static_cast<std::size_t>(end_ - p_)));
    if (q == nullptr) {
      p_ = end_;
      if (!fill()) return endOfInputError();
      continue;
    }
    p_ = q;
    ensure(3);
    if (p_[1] != '-') {
      ++p_;
      continue;
    }
    if (end_ - p_ < 3) {
      p_ = end_;
      return endOfInputError();
    }
    p_ += 3;
    if (p_[-1] != '>') return syntaxError("invalid sequence \"--\" not allowed in comments");
    return Token::Comment;
  }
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
      ensure(3);
      if (p_[0] == '!' && p_[1] == '-' && p_[2] == '-') {
        p_ += 3;
        // Skip the comment up to "-->".
        for (;;) {
          const int d = nextByte();
          if (d < 0) return endOfInputError();
          if (d != '-') continue;
          ensure(2);
          if (p_[0] == '-' && p_[1] == '>') {
            p_ += 2;
            break;
          }
        }
      } else {
        ++depth;
      }
    }
  }
}

// ---------------------------------------------------------------- elements

CORVANE_ALWAYS_INLINE void Tokenizer::pushElement(std::uint32_t nameOffset, std::uint32_t nameSize, std::uint32_t prefixSize,
                            std::size_t bindingsBefore) {
  OpenElement& f = openElements_.emplace_back();
  f.nameOffset = nameOffset;
  f.nameSize = nameSize;
  f.prefixSize = prefixSize;
  f.bindingsBefore = static_cast<std::uint32_t>(bindingsBefore);
  f.hasNamespace = !bindings_.empty();
  if (f.hasNamespace) {
    const std::string_view raw = names_.view(nameOffset, nameSize);
    const std::string ns(namespaceOf(prefixSize == kNoPrefix ? std::string_view() : raw.substr(0, prefixSize)));
    f.nsSize = static_cast<std::uint32_t>(ns.size());
    f.nsOffset = static_cast<std::uint32_t>(names_.append(ns));
  }
}

CORVANE_ALWAYS_INLINE void Tokenizer::popElement() {
  const OpenElement& f = openElements_.back();
  name_ = names_.view(f.nameOffset, f.nameSize);
  if (f.prefixSize != kNoPrefix) name_.remove_prefix(f.prefixSize + 1);
  names_.truncate(f.nameOffset);
  if (bindings_.size() != f.bindingsBefore) bindings_.resize(f.bindingsBefore);
  openElements_.pop_back();
}

// An empty prefix stands for an unprefixed name, which takes the default namespace.
std::string_view Tokenizer::namespaceOf(std::string_view prefix) const {
  if (prefix == "xml") return kXmlNamespace;
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
    if (it->prefix == prefix) return it->value;
  }
  return prefix;
}

std::string_view Tokenizer::namespaceOfElement(const OpenElement& f) const {
  if (f.hasNamespace) return names_.view(f.nsOffset, f.nsSize);
  const std::string_view raw = names_.view(f.nameOffset, f.nameSize);
  if (f.prefixSize == kNoPrefix) return {};
  const std::string_view prefix = raw.substr(0, f.prefixSize);
  return prefix == "xml" ? kXmlNamespace : prefix;
}

}  // namespace corvane
