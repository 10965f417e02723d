#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "indexfile/primitives.h"
#include "text/short_bytes.h"

namespace corvane {

// A stretch of a message body, assembled at full speed: items go straight
// into a buffer that grows when it must and keeps its room when cleared, so
// a block reused for the next stretch allocates nothing.
class EncodedBlock {
 public:
  const char* data() const { return buffer_.data(); }
  std::size_t size() const { return used_; }
  void clear() { used_ = 0; }

  void putUnsigned(std::uint64_t value) {
    makeRoom(kMaxUnsignedBytes);
    used_ += encodeUnsignedAt(value, buffer_.data() + used_);
  }
  void putSigned(std::int64_t value) { putUnsigned(foldSigned(value)); }
  void putText(std::string_view bytes) {
    makeRoom(kMaxUnsignedBytes + bytes.size());
    used_ += encodeUnsignedAt(bytes.size(), buffer_.data() + used_);
    copyBytes(buffer_.data() + used_, bytes);
    used_ += bytes.size();
  }

 private:
  // Most lengths and counts are below 128: one byte, without a call.
  static std::size_t encodeUnsignedAt(std::uint64_t value, char* out) {
    if (value <= 0x7F) {
      *out = static_cast<char>(value);
      return 1;
    }
    return encodeUnsigned(value, reinterpret_cast<unsigned char*>(out));
  }
  void makeRoom(std::size_t size) {
    if (buffer_.size() - used_ < size) buffer_.resize(2 * (used_ + size));
  }

  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace corvane
