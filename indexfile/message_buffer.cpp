#include "indexfile/message_buffer.h"

#include <cstring>

#include "indexfile/primitives.h"

namespace corvane {

bool checkBodySize(std::uint64_t bodySize, std::string& error) {
  if (bodySize < kMessageBodyLimit) return true;
  error = "index message too big: its body would take " + std::to_string(bodySize) +
          " bytes, the most a message can hold is " + std::to_string(kMessageBodyLimit - 1);
  return false;
}

MessageBuffer::MessageBuffer(std::size_t bodyCapacity) {
  bytes_.reserve(kMaxUnsignedBytes + bodyCapacity);
  bytes_.resize(kMaxUnsignedBytes);
}

std::size_t MessageBuffer::bodySize() const { return bytes_.size() - kMaxUnsignedBytes; }

bool MessageBuffer::send(ByteSink& sink, std::string& error) {
  const std::size_t size = bodySize();
  if (!checkBodySize(size, error)) return false;
  unsigned char prefix[kMaxUnsignedBytes];
  const std::size_t prefixSize = encodeUnsigned(size, prefix);
  char* start = bytes_.data() + kMaxUnsignedBytes - prefixSize;
  std::memcpy(start, prefix, prefixSize);
  return sink.write(start, prefixSize + size, error);
}

}  // namespace corvane
