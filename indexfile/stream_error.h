#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Why reading an index stream stopped. Errors are plain values carrying the
// numbers they are about; the text is built only once a read has failed.
enum class StreamErrorKind : std::uint8_t {
  none,
  endOfData,              // nothing left where an item or a message should begin
  unexpectedEnd,          // the input ends inside a message length, a body or a type id
  readFailed,             // the file system refused a read; `subject` holds its text
  invalidLength,          // message length of 2^30 or more
  extraData,              // a definition message has bytes left after its descriptor
  countOutOfRange,        // integer count byte 0x80..0xF7; `number` is the byte
  countBeyondBody,        // count byte announces `number` bytes, `left` remain
  textBeyondBody,         // text length `number`, `left` bytes remain
  duplicateType,          // definition of a predefined or already defined id `number`
  fieldOutOfRange,        // field `number` beyond the last field `limit` of the structure `subject`
  typeIdOutOfRange,       // the type id field `subject` holds `number`, beyond 32 bits
  arrayLengthOutOfRange,  // array length `number` beyond the deliverable's word
  corruptedData,          // singleton marker `number` instead of 0
  listTooBig,             // list count `number` above the deliverable's limit `limit`
  listBeyondBody,         // list of `number` names, the body ended before one of them
};

struct StreamError {
  StreamErrorKind kind = StreamErrorKind::none;
  // Signed values (type ids, array lengths) are kept as their 64-bit pattern.
  std::uint64_t number = 0;
  std::uint64_t left = 0;
  std::uint64_t limit = 0;
  std::string_view subject;

  explicit operator bool() const { return kind != StreamErrorKind::none; }
  // Failures of the input itself rather than of the bytes read: they end a
  // read at once, whatever the message being decoded.
  bool isInputFailure() const {
    return kind == StreamErrorKind::unexpectedEnd || kind == StreamErrorKind::readFailed;
  }

  static StreamError of(StreamErrorKind kind) {
    StreamError error;
    error.kind = kind;
    return error;
  }
  static StreamError readFailed(std::string_view text) {
    StreamError error = of(StreamErrorKind::readFailed);
    error.subject = text;
    return error;
  }
  static StreamError countOutOfRange(unsigned countByte) {
    return withNumbers(StreamErrorKind::countOutOfRange, countByte);
  }
  static StreamError countBeyondBody(std::uint64_t count, std::uint64_t left) {
    return withNumbers(StreamErrorKind::countBeyondBody, count, left);
  }
  static StreamError textBeyondBody(std::uint64_t length, std::uint64_t left) {
    return withNumbers(StreamErrorKind::textBeyondBody, length, left);
  }
  static StreamError duplicateType(std::int32_t id) {
    return withNumbers(StreamErrorKind::duplicateType, static_cast<std::uint64_t>(std::int64_t{id}));
  }
  static StreamError fieldOutOfRange(std::string_view structure, std::uint64_t field,
                                     std::uint64_t lastField) {
    StreamError error = withNumbers(StreamErrorKind::fieldOutOfRange, field, 0, lastField);
    error.subject = structure;
    return error;
  }
  static StreamError typeIdOutOfRange(std::string_view field, std::int64_t id) {
    StreamError error = withNumbers(StreamErrorKind::typeIdOutOfRange, static_cast<std::uint64_t>(id));
    error.subject = field;
    return error;
  }
  static StreamError arrayLengthOutOfRange(std::int64_t length) {
    return withNumbers(StreamErrorKind::arrayLengthOutOfRange, static_cast<std::uint64_t>(length));
  }
  static StreamError corruptedData(std::uint64_t marker) {
    return withNumbers(StreamErrorKind::corruptedData, marker);
  }
  static StreamError listTooBig(std::uint64_t count, std::uint64_t limit) {
    return withNumbers(StreamErrorKind::listTooBig, count, 0, limit);
  }
  static StreamError listBeyondBody(std::uint64_t count) {
    return withNumbers(StreamErrorKind::listBeyondBody, count);
  }

 private:
  static StreamError withNumbers(StreamErrorKind kind, std::uint64_t number, std::uint64_t left = 0,
                                 std::uint64_t limit = 0) {
    StreamError error = of(kind);
    error.number = number;
    error.left = left;
    error.limit = limit;
    return error;
  }
};

std::string errorText(const StreamError& error);

}  // namespace corvane
