/*
 * Turns a StreamError into the text shown for it. The kind picks the sentence, and the number,
 * limit, left and subject fields mean whatever that kind needs. Small helpers keep numbers, byte
 * counts and hex bytes in one style across the messages.
 */
#include "indexfile/stream_error.h"

#include <cstdio>
#include <limits>

#include "indexfile/profile_limits.h"
#include "indexfile/stream_format.h"

namespace corvane {
namespace {

std::string decimal(std::uint64_t value) { return std::to_string(value); }
// Signed values travel in the error's unsigned field, so the bits are read back as signed: a
// pattern of 64 one bits prints as -1, not as 18446744073709551615.
std::string signedDecimal(std::uint64_t pattern) {
  return std::to_string(static_cast<std::int64_t>(pattern));
}

std::string bytes(std::uint64_t count) { return decimal(count) + (count == 1 ? " byte" : " bytes"); }

std::string hexByte(std::uint64_t value) {
  char text[8];  // "0x" and two digits
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::string errorText(const StreamError& error) {
  // Without a default case, a kind outside the list falls through to the empty text at the end,
  // the same as no error.
  switch (error.kind) {
    case StreamErrorKind::none:
      return {};
    // Reported both when the stream ends between two messages and when an integer is asked for at
    // the very end of a body.
    case StreamErrorKind::endOfData:
      return "EOF";
    case StreamErrorKind::unexpectedEnd:
      return "unexpected EOF";
    case StreamErrorKind::readFailed:
      return std::string(error.subject);
    case StreamErrorKind::invalidLength:
      return "invalid message length";
    case StreamErrorKind::extraData:
      return "extra data in buffer";
    // The number is the raw first byte, not the count: 0xF7 is 247, so it announces 256 - 247 = 9
    // bytes.
    case StreamErrorKind::countOutOfRange:
      return "integer out of range: count byte " + hexByte(error.number) + " announces " +
             bytes(256 - error.number) + ", at most 8 are allowed";
    case StreamErrorKind::countBeyondBody:
      return "integer of " + bytes(error.number) +
             " runs past the end of its message: " + bytes(error.left) + " left";
    case StreamErrorKind::textBeyondBody:
      return "text of " + bytes(error.number) +
             " runs past the end of its message: " + bytes(error.left) + " left";
    // The id is compared as signed; taken as unsigned, a negative one would look huge and be
    // reported as defined twice.
    case StreamErrorKind::duplicateType:
      if (static_cast<std::int64_t>(error.number) < kFirstDefinableTypeId) {
        return "duplicate type: id " + signedDecimal(error.number) +
               " is predefined and cannot be defined in a stream";
      }
      return "duplicate type: id " + signedDecimal(error.number) + " is defined twice";
    case StreamErrorKind::fieldOutOfRange:
      return "descriptor field out of range: field " + decimal(error.number) + " of a " +
             std::string(error.subject) + ", whose last field is " + decimal(error.limit);
    case StreamErrorKind::typeIdOutOfRange:
      return std::string(error.subject) + " " + signedDecimal(error.number) +
             " is out of range: type ids are signed 32-bit numbers";
    // digits leaves out the sign bit, so one is added: 31 + 1 gives 32, or 63 + 1 gives 64 where
    // ArrayLength is the wider type.
    case StreamErrorKind::arrayLengthOutOfRange:
      return "array length " + signedDecimal(error.number) +
             " is out of range: it must fit in a signed " +
             decimal(std::numeric_limits<ArrayLength>::digits + 1) + "-bit number";
    case StreamErrorKind::corruptedData:
      return "corrupted data: singleton marker is " + decimal(error.number) + ", expected 0";
    case StreamErrorKind::listTooBig:
      return "list of " + decimal(error.number) + " names is too big: at most " + decimal(error.limit) +
             " names are allowed";
    case StreamErrorKind::listBeyondBody:
      return "list of " + decimal(error.number) + " names runs past the end of its message";
  }
  return {};
}

}  // namespace corvane
