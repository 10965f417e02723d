/*
 * Frames one message: the constructor opens the gap, callers append items behind it, and send()
 * checks the body's size before writing its length against the body's first byte.
 */
#include "indexfile/message_buffer.h"

#include <cstring>

#include "indexfile/primitives.h"

namespace corvane {

std::optional<Error> checkBodySize(std::uint64_t bodySize) {
  if (bodySize < kMessageBodyLimit) return std::nullopt;
  return Error("index message too big: its body would take " + std::to_string(bodySize) +
               " bytes, the most a message can hold is " + std::to_string(kMessageBodyLimit - 1));
}

MessageBuffer::MessageBuffer(std::size_t bodyCapacity) {
  bytes_.reserve(kMaxUnsignedBytes + bodyCapacity);
  bytes_.resize(kMaxUnsignedBytes);
}

// The gap must stay in the string: if it were shorter than that, this subtraction would wrap
// around.
std::size_t MessageBuffer::bodySize() const { return bytes_.size() - kMaxUnsignedBytes; }

std::optional<Error> MessageBuffer::send(ByteSink& sink) {
  const std::size_t size = bodySize();
  if (std::optional<Error> tooBig = checkBodySize(size)) return tooBig;
  unsigned char prefix[kMaxUnsignedBytes];
  const std::size_t prefixSize = encodeUnsigned(size, prefix);
  // A 300-byte body has the 3-byte prefix FE 01 2C, placed at offsets 6 to 8, just before the body
  // at 9.
  char* start = bytes_.data() + kMaxUnsignedBytes - prefixSize;
  std::memcpy(start, prefix, prefixSize);
  return sink.write(start, prefixSize + size);
}

}  // namespace corvane
