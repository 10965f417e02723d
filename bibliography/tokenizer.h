#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bibliography/name_arena.h"
#include "io/byte_source.h"
#include "text/error.h"

namespace corvane {

// What a declared encoding turns the rest of the input into: a source of
// UTF-8, or the reason there is none. Called with the encoding label as the
// declaration writes it and the input that follows the declaration.
using CharsetHook = Result<std::unique_ptr<ByteSource>> (*)(std::string_view label,
                                                            std::unique_ptr<ByteSource> input);
// Replacement text of an entity name other than XML's five, or an empty view.
using EntityLookup = std::string_view (*)(std::string_view name);

enum class Token : std::uint8_t {
  StartElement,
  EndElement,
  Text,  // one text piece: running character data, or one CDATA section
  Comment,
  ProcInst,
  Directive,
  End,    // the input ended with no element open
  Error,  // error() says what; every later call gives Error again
};

// A strict streaming XML tokenizer over a byte source, read in large blocks.
// Nothing is allocated per token: names and kept text live in buffers that
// are reused, and a text piece that lies whole in the read buffer without
// references or carriage returns is handed out in place.
class Tokenizer {
 public:
  static constexpr std::size_t kDefaultBlock = std::size_t{1} << 20;

  Tokenizer(ByteSource& source, EntityLookup entities, CharsetHook charsetHook,
            std::size_t blockSize = kDefaultBlock);
  ~Tokenizer();
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  Token next();

  // Local name of the element of a StartElement or EndElement token.
  std::string_view name() const { return name_; }
  // Content of a Text token, when text is being kept; valid until next().
  std::string_view text() const { return text_; }
  // Text pieces are checked whether or not they are kept; only kept ones
  // are assembled, so text nobody reads costs no copying.
  void keepText(bool keep) { keepText_ = keep; }
  // Why the last token was Error.
  const Error& error() const { return error_; }

 private:
  struct OpenElement {
    std::uint32_t nameOffset;     // raw name in names_
    std::uint32_t nameSize;
    std::uint32_t prefixSize;     // bytes before the first ':', or kNoPrefix
    std::uint32_t nsOffset;       // resolved namespace in names_, when hasNamespace
    std::uint32_t nsSize;
    std::uint32_t bindingsBefore; // bindings_.size() before this element's declarations
    bool hasNamespace;            // false: the namespace follows from the prefix alone
  };
  struct Binding {
    std::string prefix;  // empty for the default namespace
    std::string value;
  };
  enum class Flaw : std::uint8_t { None, InvalidUtf8, IllegalChar };
  enum class PieceKind : std::uint8_t { Text, Attribute, Cdata };
  // Running text ends at "<", an attribute value at its quote, CDATA at "]]>".
  enum class PieceEnd : std::uint8_t { Delimiter, InputEnd, Failed };

  // Input
  bool fill();
  bool ensure(std::size_t n);
  int peekByte();
  int nextByte();
  void skipSpace();
  std::uint64_t currentLine() const;

  // Errors
  Token fail(Error error);
  Token syntaxError(std::string_view message);
  Token endOfInputError();

  // Pieces of character data
  void beginPiece(bool keep);
  void flushPiece(const char* from);
  void appendPiece(std::string_view bytes);
  void noteFlaw(Flaw flaw, char32_t code);
  void stepNonAscii(const char*& segment);
  void stepCarriageReturn(const char*& segment);
  bool readReference();
  bool finishPiece(const char* segment, const char* pieceEnd);
  template <PieceKind Kind>
  PieceEnd readPiece(const char*& segment, char quote);

  // Constructs
  Token scanText();
  Token scanStartTag();
  Token scanEndTag();
  Token scanProcInst();
  Token scanMarkupDeclaration();
  Token scanComment();
  Token scanCdata();
  Token scanDirective();
  bool scanAttributeValue(char quote, bool keep);
  bool readNameInto(std::string& out, std::uint8_t& seen);
  bool scanName(std::string_view& name, std::uint8_t& seen);
  Token handleXmlDeclaration(std::string_view content);
  bool switchCharset(std::string_view label);

  // Elements and namespaces
  void pushElement(std::uint32_t nameOffset, std::uint32_t nameSize, std::uint32_t prefixSize,
                   std::size_t bindingsBefore);
  void popElement();
  std::string_view namespaceOf(std::string_view prefix) const;
  std::string_view namespaceOfElement(const OpenElement& f) const;

  ByteSource* source_;
  std::vector<std::unique_ptr<ByteSource>> ownedSources_;
  EntityLookup entities_;
  CharsetHook charsetHook_;
  std::size_t blockSize_;
  std::vector<char> buffer_;
  char* p_ = nullptr;
  char* end_ = nullptr;
  bool inputEnded_ = false;
  bool sourceFailed_ = false;
  std::uint64_t linesBefore_ = 0;  // line feeds in input already dropped from the buffer

  bool failed_ = false;
  bool pendingEnd_ = false;
  bool keepText_ = false;
  Error error_{std::string()};  // empty until the first failure

  bool keepPiece_ = false;
  bool pieceCopied_ = false;
  Flaw flaw_ = Flaw::None;
  char32_t flawCode_ = 0;
  std::string piece_;
  std::string reference_;
  std::string nameScratch_;
  std::string declaredPrefix_;
  NameArena names_;
  std::vector<OpenElement> openElements_;
  std::vector<Binding> bindings_;

  std::string_view name_;
  std::string_view text_;
};

}  // namespace corvane
