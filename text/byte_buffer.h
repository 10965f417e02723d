#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/short_bytes.h"

namespace corvane {

// Bytes appended back to back, at full speed: the buffer grows when it
// must and keeps its room when emptied, so reusing it allocates nothing,
// and short appends are fixed-size moves rather than a library call each.
class ByteBuffer {
 public:
  const char* data() const { return bytes_.data(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(bytes_.data(), size_); }
  std::string_view view(std::size_t offset, std::size_t size) const {
    return std::string_view(bytes_.data() + offset, size);
  }

  // At least this many bytes past the content may always be read (what
  // they hold means nothing), so a view of the content counts as padded:
  // it may be compared or copied on with fixed-size moves.
  static constexpr std::size_t kReadableAfter = 32;

  // Appends `bytes`; returns where they begin.
  std::size_t append(std::string_view bytes) {
    const std::size_t at = size_;
    copyBytes(room(bytes.size()), bytes);
    size_ += bytes.size();
    return at;
  }
  // The same for padded bytes, followed by at least kReadableAfter readable
  // bytes of their own: anything up to that long is moved with one
  // fixed-size copy, whatever its length, so the length costs no branch.
  std::size_t appendPadded(std::string_view bytes) {
    const std::size_t at = size_;
    char* const out = room(bytes.size());
    // A 32-bit machine moves four bytes at a time, and most names take
    // half the fixed-size move.
    if (sizeof(void*) < 8 && bytes.size() <= kReadableAfter / 2) {
      std::memcpy(out, bytes.data(), kReadableAfter / 2);
    } else if (bytes.size() <= kReadableAfter) {
      std::memcpy(out, bytes.data(), kReadableAfter);
    } else {
      std::memcpy(out, bytes.data(), bytes.size());
    }
    size_ += bytes.size();
    return at;
  }
  // Where at least `bytes` more bytes may be written, for a writer of its
  // own; extend() then takes in what it wrote.
  char* room(std::size_t bytes) {
    if (bytes_.size() - size_ < bytes + kReadableAfter) bytes_.resize(2 * bytes_.size() + bytes + 64);
    return bytes_.data() + size_;
  }
  void extend(std::size_t written) { size_ += written; }

  void truncate(std::size_t size) { size_ = size; }
  void clear() { size_ = 0; }

 private:
  std::vector<char> bytes_;  // the first size_ of them are the content
  std::size_t size_ = 0;
};

}  // namespace corvane
