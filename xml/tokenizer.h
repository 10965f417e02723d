#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charset/single_byte_table.h"
#include "io/byte_source.h"
#include "text/byte_buffer.h"
#include "text/error.h"
#include "xml/input_stage.h"
#include "xml/open_elements.h"
#include "xml/text_piece.h"
#include "xml/xml_error.h"

namespace corvane {

// What a declared encoding turns the rest of the input into: a source of
// UTF-8, or of a single-byte encoding's bytes that the tokenizer translates
// with `table` itself.
struct DecodedInput {
  std::unique_ptr<ByteSource> source;
  const SingleByteTable* table = nullptr;
  // The source passes the rest of the file's bytes on as they are (UTF-8,
  // or for `table`), so the rest may also be read in parts.
  bool readableInParts = false;
};
// Called with the encoding label as the declaration writes it and the input
// that follows the declaration; gives the decoded input, or the reason
// there is none.
using CharsetHook = Result<DecodedInput> (*)(std::string_view label, std::unique_ptr<ByteSource> input);
// Replacement text of an entity name other than XML's five, or an empty view.
using EntityLookup = std::string_view (*)(std::string_view name);

// A reader whose members always return true says so with
// `static constexpr bool kTakesEveryToken = true;`: the walk may then hand
// it the tokens of a simple element in one go.
template <class Reader>
concept TakesEveryToken = requires {
  requires Reader::kTakesEveryToken;
};

// A reader that says `static constexpr bool kGeneralWayOnly = true;` has
// every token read the general way, without the walk's quick ways: for a
// test that they agree.
template <class Reader>
concept ReadsTheGeneralWayOnly = requires {
  requires Reader::kGeneralWayOnly;
};

enum class Token : std::uint8_t {
  StartElement,
  EndElement,
  Text,  // one text piece: running character data, or one CDATA section
  Comment,
  ProcInst,
  Directive,
  End,    // the input ended with no element open
  Error,  // error() says what; every later call gives Error again
  // The source stands at a limit (see ByteSource), between two tokens;
  // passBoundary() goes on.
  Boundary,
};

// A strict streaming XML tokenizer. The input stage reads and decodes the
// bytes and marks where the syntax needs a look; the walk here jumps from
// mark to mark. Nothing is allocated per token: names and kept text live in
// buffers that are reused, and a text piece that lies whole in the buffer
// without references or carriage returns is handed out in place.
class Tokenizer {
 public:
  static constexpr std::size_t kDefaultBlock = std::size_t{1} << 17;

  Tokenizer(ByteSource& source, EntityLookup entities, CharsetHook charsetHook,
            std::size_t blockSize = kDefaultBlock, MaskKernel kernel = fastestMaskKernel());
  // Everything the tokenizer carries from one token to the next: the
  // elements open with the bindings in force, an end still to deliver, the
  // decoding. Two tokenizers with equal snapshots read what follows alike.
  struct Snapshot {
    OpenElements elements;
    bool endPending = false;
    const SingleByteTable* table = nullptr;
    bool readableInParts = true;
    bool operator==(const Snapshot&) const = default;
  };
  // Taken between two tokens.
  Snapshot snapshot() const { return {elements_, pendingEnd_, in_.table(), in_.readableInParts()}; }
  // A tokenizer that reads on from where `before` was taken.
  Tokenizer(ByteSource& source, EntityLookup entities, CharsetHook charsetHook, const Snapshot& before,
            std::size_t blockSize = kDefaultBlock, MaskKernel kernel = fastestMaskKernel());
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // The next token, one at a time.
  Token next();

  // Reads tokens and hands each to `reader` until it declines one or the
  // input ends or fails; returns the token it declined, End or Error. The
  // reader's members startElement(Tokenizer&), endElement(Tokenizer&),
  // text(Tokenizer&) (kept text only) and otherToken(Token) (comments,
  // processing instructions, declarations) return whether to go on. The
  // usual tokens are read inline here, so a reader pays no call per token.
  template <class Reader>
  Token walk(Reader& reader);

  // Local names that nameId() recognises: the i-th gets id i + 1. Decided
  // once per start tag, so a reader that asks about a few names compares no
  // strings per token.
  void watchNames(const std::vector<std::string>& names) { elements_.watch(names); }

  // Local name of the element of a StartElement or EndElement token, and
  // its id among the watched names (0 for any other).
  std::string_view name() const { return name_; }
  std::uint8_t nameId() const { return nameId_; }
  // Content of a Text token, when text is being kept; valid until next().
  // It is padded as a ByteBuffer's content is: it lies in the buffer,
  // before its padding, or in the piece's own ByteBuffer.
  std::string_view text() const { return text_; }
  static_assert(InputStage::kPadding >= ByteBuffer::kReadableAfter);
  // False when the text holds no "&": running text whose references put
  // none there. A CDATA section may hold any.
  bool textMayHoldAmpersand() const { return textMayHoldAmpersand_; }
  // Text pieces are checked whether or not they are kept; only kept ones
  // are assembled, and a piece nobody keeps is passed over without a token.
  void keepText(bool keep) { keepText_ = keep; }
  // Why the last token was Error; `linesBefore` line feeds came before
  // this tokenizer's input.
  Error error(std::uint64_t linesBefore = 0) const { return Error(renderXmlError(error_, linesBefore)); }
  const XmlError& xmlError() const { return error_; }

  // walk() stops with Boundary where the source stands at a limit between
  // two tokens; within a token, a limit is passed without a word.
  void passBoundary() { in_.passLimit(); }
  // Line feeds read so far.
  std::uint64_t lineFeedsRead() const { return in_.lineFeedsBefore(p_); }

 private:
  enum class PieceKind : std::uint8_t { Text, Attribute, Cdata };
  // Running text ends at "<", an attribute value at its quote, CDATA at "]]>".
  enum class PieceEnd : std::uint8_t { Delimiter, InputEnd, Failed };

  // Input. The buffer ends in the input stage's padding (see InputStage).
  bool fill() { return in_.fill(p_); }
  bool fillBetweenTokens() { return in_.fill(p_, true); }
  // Makes `n` bytes from the read position readable; false when the input
  // ends or fails first.
  [[nodiscard]] bool ensure(std::size_t n);
  // The same where an input too short is no error yet: the bytes it lacks
  // read as the padding, which no lookahead takes for a delimiter, and the
  // scan meets the end of input where it reads next.
  void ensureOrPadding(std::size_t n) { static_cast<void>(ensure(n)); }
  int peekByte();
  int nextByte();
  void skipSpace();

  // Errors. Each notes the error and gives Token::Error; the fail...
  // forms are for steps that give whether they went well, and give false.
  Token fail(XmlErrorKind kind, std::string_view detail = {}, std::string_view detail2 = {});
  Token syntaxError(XmlErrorKind kind, std::string_view detail = {});
  Token mismatchError(XmlErrorKind kind, std::string_view a, std::string_view b, std::string_view c = {},
                      std::string_view d = {});
  Token illegalCharacter(char32_t code);
  Token endOfInputError();
  bool failSyntax(XmlErrorKind kind, std::string_view detail = {});
  bool failAtInputEnd();
  bool failReference(std::string_view ending);

  // Pieces of character data
  void flushPiece(const char* from);
  void stepNonAscii(const char*& segment);
  void stepCarriageReturn(const char*& segment);
  void stepOther(unsigned c, const char*& segment);
  bool stepReference(const char*& segment);
  char* readReferenceInPlace(char* reference);
  bool readReferenceInPlace();
  char* readLeafTextWithReferences(char* content, char* stop);
  bool readReferenceCarefully();
  bool readCharacterReference();
  bool readEntityReference();
  void appendReferencedCharacter(std::uint32_t value);
  bool atCdataEnd(const char*& segment);
  bool finishPiece(const char* segment, const char* pieceEnd);
  bool failFlawedPiece();
  template <PieceKind Kind>
  PieceEnd readPiece(const char*& segment, char quote);

  // Constructs
  template <class Reader>
  bool walkQuickly(Reader& reader, Token& declined);
  // The quick ways take names shorter than this: with the "</" before and
  // the ">" after, they stay within the padding of the buffer and of the
  // names of the open elements.
  static constexpr std::size_t kLongestQuickName = ByteBuffer::kReadableAfter - 2;
  char* scanPlainStartTag(char* name, char* nameEnd);
  template <class Reader>
  char* readLeafElement(char* name, char* nameEnd, char* stop, Reader& reader);
  template <class Reader>
  char* readLeafElementWithReferences(char* name, std::size_t size, char* content, char* stop,
                                      Reader& reader);
  template <class Reader>
  char* deliverLeafElement(char* name, std::size_t size, char* textEnd, std::string_view text,
                           bool mayHoldAmpersand, Reader& reader);
  char* closeInnermost(char* p);
  Token scanMarkup();
  Token atInputEnd();
  template <class Reader>
  bool deliver(Token token, Reader& reader);
  Token scanText();
  Token scanStartTag();
  Token endStartTag(bool selfClosing);
  bool scanAttribute();
  bool scanAttributeValue(char quote, bool keep);
  Token scanEndTag();
  Token scanProcInst();
  Token scanMarkupDeclaration();
  bool skipToDoubleHyphen();
  Token scanComment();
  bool skipCommentInDirective();
  Token scanCdata();
  Token scanDirective();
  bool readNameInto(std::string& out, std::uint8_t& classesSeen);
  bool scanName(std::string_view& name, std::uint8_t& classesSeen);
  Token handleXmlDeclaration(std::string_view content);
  bool switchCharset(std::string_view label);
  void closeTop();
  void startedElement(const OpenElements::Element& element);

  InputStage in_;
  char* p_;
  EntityLookup entities_;
  CharsetHook charsetHook_;
  OpenElements elements_;

  bool failed_ = false;
  bool pendingEnd_ = false;
  bool keepText_ = false;
  XmlError error_;

  TextPiece piece_;
  std::string reference_;
  std::string nameScratch_;
  std::string declaredPrefix_;

  std::string_view name_;
  std::uint8_t nameId_ = 0;
  std::string_view text_;
  bool textMayHoldAmpersand_ = true;
};

}  // namespace corvane

#include "xml/tokenizer_inline.h"
