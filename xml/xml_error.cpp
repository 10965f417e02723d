/*
 * Turns an XmlError record into the one line of text a user reads. renderXmlError picks the form
 * by kind: three kinds build their whole message there, and the others get a prefix with the line
 * number, followed by the wording from syntaxMessage. Both functions only read the record and keep
 * no state between calls.
 */
#include "xml/xml_error.h"

#include <cstdio>

#include "text/quote.h"

namespace corvane {
namespace {

std::string syntaxMessage(const XmlError& e) {
  // The slots are positional, and their order for each kind is the one noted beside it in
  // XmlErrorKind. A slot left unfilled is an empty string, so it leaves a gap in the message
  // instead of failing.
  const auto& d = e.details;
  switch (e.kind) {
    case XmlErrorKind::unexpectedEof:
      return "unexpected EOF";
    case XmlErrorKind::unexpectedEofInCdata:
      return "unexpected EOF in CDATA section";
    case XmlErrorKind::expectedElementName:
      return "expected element name after <";
    case XmlErrorKind::expectedEndElementName:
      return "expected element name after </";
    case XmlErrorKind::invalidCharactersInEndTag:
      return "invalid characters between </" + d[0] + " and >";
    case XmlErrorKind::expectedTargetName:
      return "expected target name after <?";
    case XmlErrorKind::expectedAttributeName:
      return "expected attribute name in element";
    case XmlErrorKind::attributeWithoutEquals:
      return "attribute name without = in element";
    case XmlErrorKind::unquotedAttributeValue:
      return "unquoted or missing attribute value in element";
    case XmlErrorKind::expectedSlashGreater:
      return "expected /> in element";
    case XmlErrorKind::lessThanInAttributeValue:
      return "unescaped < inside quoted string";
    case XmlErrorKind::invalidBangDash:
      return "invalid sequence <!- not part of <!--";
    case XmlErrorKind::doubleHyphenInComment:
      return "invalid sequence \"--\" not allowed in comments";
    case XmlErrorKind::invalidCdataOpener:
      return "invalid <![ sequence";
    case XmlErrorKind::cdataEndInText:
      return "unescaped ]]> not in CDATA section";
    case XmlErrorKind::invalidEntity:
      return "invalid character entity " + d[0];
    case XmlErrorKind::invalidName:
      return "invalid XML name: " + d[0];
    case XmlErrorKind::invalidUtf8:
      return "invalid UTF-8";
    case XmlErrorKind::illegalCharacter: {
      char code[16];
      // Pads to at least four hex digits: 0x1 gives "U+0001", 0x1F600 gives "U+1F600". Even eight
      // digits need only 11 bytes with the prefix and the terminator, so the buffer cannot
      // truncate.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(e.codePoint));
      return std::string("illegal character code ") + code;
    }
    case XmlErrorKind::endTagWithoutElement:
      return "unexpected end element </" + d[0] + ">";
    case XmlErrorKind::endTagOfOtherElement:
      return "element <" + d[0] + "> closed by </" + d[1] + ">";
    case XmlErrorKind::endTagInOtherNamespace:
      return "element <" + d[0] + "> in space " + d[1] + " closed by </" + d[2] + "> in space " + d[3];
    // renderXmlError answers these three itself and never passes them on. Naming them instead of
    // writing a default lets a compiler that checks enum switches point out a new kind without
    // wording.
    case XmlErrorKind::unsupportedVersion:
    case XmlErrorKind::cannotOpenCharset:
    case XmlErrorKind::readFailed:
      break;
  }
  return {};
}

}  // namespace

std::string renderXmlError(const XmlError& error, std::uint64_t linesBefore) {
  switch (error.kind) {
    case XmlErrorKind::unsupportedVersion: {
      std::string message = "xml: unsupported version ";
      appendQuoted(message, error.details[0]);
      return message + "; only version 1.0 is supported";
    }
    case XmlErrorKind::cannotOpenCharset: {
      std::string message = "xml: opening charset ";
      appendQuoted(message, error.details[0]);
      return message + ": " + error.details[1];
    }
    // Passed through as it is, without the "xml: " prefix or a line.
    case XmlErrorKind::readFailed:
      return error.details[0];
    // A new kind lands here unless it gets its own case above, and so is reported with a line
    // number.
    default:
      return "XML syntax error on line " + std::to_string(error.line + linesBefore) + ": " +
             syntaxMessage(error);
  }
}

}  // namespace corvane
