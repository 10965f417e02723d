#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Everything the tokenizer can complain about. The syntax errors carry the
// line where they were found; the declaration's errors and a failed read
// stand on their own.
enum class XmlErrorKind : std::uint8_t {
  unexpectedEof,
  unexpectedEofInCdata,
  expectedElementName,
  expectedEndElementName,
  invalidCharactersInEndTag,  // local name
  expectedTargetName,
  expectedAttributeName,
  attributeWithoutEquals,
  unquotedAttributeValue,
  expectedSlashGreater,
  lessThanInAttributeValue,
  invalidBangDash,
  doubleHyphenInComment,
  invalidCdataOpener,
  cdataEndInText,
  invalidEntity,  // the reference as read
  invalidName,    // the name
  invalidUtf8,
  illegalCharacter,        // code point
  endTagWithoutElement,    // local name
  endTagOfOtherElement,    // open local name, end tag's local name
  endTagInOtherNamespace,  // open local name, its namespace, end tag's local name, its namespace
  // Not syntax errors: no line number.
  unsupportedVersion,  // the version
  cannotOpenCharset,   // the label, the hook's reason
  readFailed,          // the source's own text
};

struct XmlError {
  XmlErrorKind kind = XmlErrorKind::unexpectedEof;
  std::uint64_t line = 0;  // counted from the first line of the input the tokenizer read
  char32_t codePoint = 0;
  std::array<std::string, 4> details;
};

// The error's text as the user reads it. `linesBefore` line feeds precede
// the tokenizer's input, for a tokenizer that started in the middle of a file.
std::string renderXmlError(const XmlError& error, std::uint64_t linesBefore = 0);

}  // namespace corvane
