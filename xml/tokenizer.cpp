#include "xml/tokenizer.h"

#include "xml/name_bytes.h"

namespace corvane {

Tokenizer::Tokenizer(ByteSource& source, EntityLookup entities, CharsetHook charsetHook,
                     std::size_t blockSize, MaskKernel kernel)
    : in_(source, blockSize, kernel), p_(in_.base()), entities_(entities), charsetHook_(charsetHook) {}

Tokenizer::Tokenizer(ByteSource& source, EntityLookup entities, CharsetHook charsetHook,
                     const Snapshot& before, std::size_t blockSize, MaskKernel kernel)
    : Tokenizer(source, entities, charsetHook, blockSize, kernel) {
  elements_ = before.elements;
  pendingEnd_ = before.endPending;
  in_.decodeAs(before.table, before.readableInParts);
}

// ---------------------------------------------------------------- input

bool Tokenizer::ensure(std::size_t n) {
  while (static_cast<std::size_t>(in_.end() - p_) < n) {
    if (!fill()) return false;
  }
  return true;
}

int Tokenizer::peekByte() {
  if (p_ == in_.end() && !fill()) return -1;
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
    if (p_ != in_.end() || !fill()) return;
  }
}

// ---------------------------------------------------------------- errors

Token Tokenizer::fail(XmlErrorKind kind, std::string_view detail, std::string_view detail2) {
  error_.kind = kind;
  error_.details[0] = detail;
  error_.details[1] = detail2;
  failed_ = true;
  return Token::Error;
}

Token Tokenizer::syntaxError(XmlErrorKind kind, std::string_view detail) {
  error_.line = 1 + in_.lineFeedsBefore(p_);
  return fail(kind, detail);
}

Token Tokenizer::mismatchError(XmlErrorKind kind, std::string_view a, std::string_view b,
                               std::string_view c, std::string_view d) {
  error_.details[2] = c;
  error_.details[3] = d;
  error_.line = 1 + in_.lineFeedsBefore(p_);
  return fail(kind, a, b);
}

Token Tokenizer::illegalCharacter(char32_t code) {
  error_.codePoint = code;
  return syntaxError(XmlErrorKind::illegalCharacter);
}

// The input ran out where more was required: a failed read is reported as
// the source words it, a clean end as a syntax error.
Token Tokenizer::endOfInputError() {
  if (in_.failed()) return fail(XmlErrorKind::readFailed, in_.error().message());
  return syntaxError(XmlErrorKind::unexpectedEof);
}

bool Tokenizer::failSyntax(XmlErrorKind kind, std::string_view detail) {
  syntaxError(kind, detail);
  return false;
}

bool Tokenizer::failAtInputEnd() {
  endOfInputError();
  return false;
}

// ---------------------------------------------------------------- markup

// Appends the longest run of name bytes; false if the input ends inside it
// (a name is always followed by something that must be there).
// `classesSeen` collects the classes of the bytes read.
bool Tokenizer::readNameInto(std::string& out, std::uint8_t& classesSeen) {
  for (;;) {
    char* s = scanNameBytes(p_, classesSeen);
    out.append(p_, static_cast<std::size_t>(s - p_));
    p_ = s;
    if (s != in_.end()) return true;
    if (!fill()) return false;
  }
}

// The same, without a copy when the name lies whole in the buffer: the view
// then points into the buffer and holds until the buffer is next refilled.
bool Tokenizer::scanName(std::string_view& name, std::uint8_t& classesSeen) {
  char* const start = p_;
  char* const s = scanNameBytes(p_, classesSeen);
  if (s != in_.end()) {
    p_ = s;
    name = std::string_view(start, static_cast<std::size_t>(s - start));
    return true;
  }
  nameScratch_.clear();
  if (!readNameInto(nameScratch_, classesSeen)) return false;
  name = nameScratch_;
  return true;
}

namespace {

// Stops the walk at every token: the walk one token at a time.
struct EveryToken {
  bool startElement(Tokenizer&) { return false; }
  bool endElement(Tokenizer&) { return false; }
  bool text(Tokenizer&) { return false; }
  bool otherToken(Token) { return false; }
};

}  // namespace

Token Tokenizer::next() {
  EveryToken reader;
  return walk(reader);
}

// The input has ended between tokens.
Token Tokenizer::atInputEnd() {
  if (in_.failed()) return fail(XmlErrorKind::readFailed, in_.error().message());
  if (!elements_.empty()) return syntaxError(XmlErrorKind::unexpectedEof);
  return Token::End;
}

// After "<", for any markup.
Token Tokenizer::scanMarkup() {
  const int c = peekByte();
  if (c < 0) return endOfInputError();
  switch (c) {
    case '/':
      ++p_;
      return scanEndTag();
    case '?':
      ++p_;
      return scanProcInst();
    case '!':
      ++p_;
      return scanMarkupDeclaration();
    default:
      return scanStartTag();
  }
}

Token Tokenizer::scanStartTag() {
  std::string_view name;
  std::uint8_t classesSeen = 0;
  if (!scanName(name, classesSeen)) return endOfInputError();
  if (name.empty()) return syntaxError(XmlErrorKind::expectedElementName);
  if (!validName(name, classesSeen)) return syntaxError(XmlErrorKind::invalidName, name);
  elements_.beginStartTag(name, (classesSeen & kColon) ? findColon(name) : OpenElements::kNoPrefix);
  for (;;) {
    if (*p_ == '>') {  // the usual end of a tag, without the general steps below
      ++p_;
      return endStartTag(false);
    }
    skipSpace();
    int c = peekByte();
    if (c < 0) return endOfInputError();
    if (c == '>') {
      ++p_;
      return endStartTag(false);
    }
    if (c == '/') {
      ++p_;
      c = nextByte();
      if (c < 0) return endOfInputError();
      if (c != '>') return syntaxError(XmlErrorKind::expectedSlashGreater);
      return endStartTag(true);
    }
    if (!scanAttribute()) return Token::Error;
  }
}

Token Tokenizer::endStartTag(bool selfClosing) {
  pendingEnd_ = selfClosing;
  startedElement(elements_.endStartTag());
  return Token::StartElement;
}

// An attribute of a start tag, from its name to its closing quote.
bool Tokenizer::scanAttribute() {
  std::string_view name;
  std::uint8_t classesSeen = 0;
  if (!scanName(name, classesSeen)) return failAtInputEnd();
  if (name.empty()) return failSyntax(XmlErrorKind::expectedAttributeName);
  if (!validName(name, classesSeen)) return failSyntax(XmlErrorKind::invalidName, name);
  // Only namespace declarations need their value; the others are checked
  // and dropped. Decided now: the name may not outlive the next refill.
  const NamespaceDeclaration declaration = declaredBy(name);
  if (declaration == NamespaceDeclaration::prefix) declaredPrefix_.assign(name.substr(6));
  skipSpace();
  int c = nextByte();
  if (c < 0) return failAtInputEnd();
  if (c != '=') return failSyntax(XmlErrorKind::attributeWithoutEquals);
  skipSpace();
  c = nextByte();
  if (c < 0) return failAtInputEnd();
  if (c != '"' && c != '\'') return failSyntax(XmlErrorKind::unquotedAttributeValue);
  if (!scanAttributeValue(static_cast<char>(c), declaration != NamespaceDeclaration::none)) return false;
  if (declaration == NamespaceDeclaration::defaultNamespace) elements_.bind({}, text_);
  if (declaration == NamespaceDeclaration::prefix) elements_.bind(declaredPrefix_, text_);
  return true;
}

Token Tokenizer::scanEndTag() {
  std::string_view name;
  std::uint8_t classesSeen = 0;
  if (!scanName(name, classesSeen)) return endOfInputError();
  if (name.data() != nameScratch_.data()) nameScratch_.assign(name);  // may outlive the buffer below
  if (nameScratch_.empty()) return syntaxError(XmlErrorKind::expectedEndElementName);
  if (!validName(nameScratch_, classesSeen)) return syntaxError(XmlErrorKind::invalidName, nameScratch_);
  const std::string_view raw = nameScratch_;
  const std::size_t colon = findColon(raw);
  const std::string_view local = colon == std::string_view::npos ? raw : raw.substr(colon + 1);
  skipSpace();
  const int c = nextByte();
  if (c < 0) return endOfInputError();
  if (c != '>') return syntaxError(XmlErrorKind::invalidCharactersInEndTag, local);
  if (elements_.empty()) return syntaxError(XmlErrorKind::endTagWithoutElement, local);
  const OpenElements::Element& top = elements_.top();
  if (elements_.rawName(top) != raw) {
    const std::string_view openLocal = elements_.localName(top);
    if (openLocal != local) return mismatchError(XmlErrorKind::endTagOfOtherElement, openLocal, local);
    const std::string_view openSpace = elements_.namespaceOf(top);
    const std::string_view endSpace = elements_.namespaceOf(
        colon == std::string_view::npos ? std::string_view() : raw.substr(0, colon));
    if (openSpace != endSpace) {
      return mismatchError(XmlErrorKind::endTagInOtherNamespace, openLocal, openSpace, local, endSpace);
    }
  }
  closeTop();
  return Token::EndElement;
}

}  // namespace corvane
