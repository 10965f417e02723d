#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "indexfile/primitives.h"
#include "text/byte_buffer.h"

namespace corvane {

// A stretch of a message body, assembled at full speed: items go straight
// into a buffer that grows when it must and keeps its room when cleared, so
// a block reused for the next stretch allocates nothing.
class EncodedBlock {
 public:
  const char* data() const { return buffer_.data(); }
  std::size_t size() const { return buffer_.size(); }
  void clear() { buffer_.clear(); }

  void putUnsigned(std::uint64_t value) {
    buffer_.extend(encodeUnsignedAt(value, buffer_.room(kMaxUnsignedBytes)));
  }
  void putSigned(std::int64_t value) { putUnsigned(foldSigned(value)); }
  void putText(std::string_view bytes) {
    putLengthOf(bytes);
    buffer_.append(bytes);
  }
  // The same for padded bytes (see ByteBuffer).
  void putPaddedText(std::string_view bytes) {
    putLengthOf(bytes);
    buffer_.appendPadded(bytes);
  }

 private:
  // A text's length, with room made for the text itself as well.
  void putLengthOf(std::string_view bytes) {
    buffer_.extend(encodeUnsignedAt(bytes.size(), buffer_.room(kMaxUnsignedBytes + bytes.size())));
  }
  // Most lengths and counts are below 128: one byte, without a call.
  static std::size_t encodeUnsignedAt(std::uint64_t value, char* out) {
    if (value <= 0x7F) {
      *out = static_cast<char>(value);
      return 1;
    }
    return encodeUnsigned(value, reinterpret_cast<unsigned char*>(out));
  }
  ByteBuffer buffer_;
};

}  // namespace corvane
