#include "indexfile/streamed_message.h"

#include <algorithm>
#include <cstring>

#include "indexfile/primitives.h"

namespace corvane {

StreamedMessage::StreamedMessage(ByteSink& sink, std::uint64_t bodySize, std::size_t blockSize)
    : sink_(sink), buffer_(std::max<std::size_t>(blockSize, 64) + kSlack) {
  putUnsigned(bodySize);
}

std::size_t StreamedMessage::encodeUnsignedAt(std::uint64_t value, char* out) {
  if (value <= 0x7F) {
    *out = static_cast<char>(value);
    return 1;
  }
  return encodeUnsigned(value, reinterpret_cast<unsigned char*>(out));
}

void StreamedMessage::putSigned(std::int64_t value) { putUnsigned(foldSigned(value)); }

void StreamedMessage::putLongText(std::string_view bytes) {
  putUnsigned(bytes.size());
  while (!bytes.empty()) {
    if (free() == 0) flush();
    const std::size_t n = std::min(free(), bytes.size());
    std::memcpy(buffer_.data() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void StreamedMessage::flush() {
  send(buffer_.data(), used_);
  used_ = 0;
}

void StreamedMessage::send(const char* data, std::size_t size) {
  if (failed_ || size == 0) return;
  failed_ = !sink_.write(data, size, error_);
}

bool StreamedMessage::finish(std::string& error) {
  flush();
  if (failed_) error = error_;
  return !failed_;
}

}  // namespace corvane
