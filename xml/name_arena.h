#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/short_bytes.h"

namespace corvane {

// The names of the open elements, back to back. Dropping the innermost
// leaves its bytes in place, so its name stays readable until the next
// append; that is what lets an end tag hand out the closed element's name
// without a copy.
class NameArena {
 public:
  std::size_t size() const { return size_; }
  std::size_t append(std::string_view bytes) {
    const std::size_t at = size_;
    reserve(bytes.size());
    copyBytes(bytes_.data() + size_, bytes);
    size_ += bytes.size();
    return at;
  }
  // The same for bytes followed by at least kSlack readable bytes, as
  // names in the tokenizer's buffer are: a short name is then moved whole
  // with one fixed-size copy.
  static constexpr std::size_t kSlack = 16;
  std::size_t appendWithSlack(std::string_view bytes) {
    const std::size_t at = size_;
    reserve(bytes.size() + kSlack);
    if (bytes.size() <= kSlack) {
      std::memcpy(bytes_.data() + size_, bytes.data(), kSlack);
    } else {
      std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
    }
    size_ += bytes.size();
    return at;
  }
  std::string_view view(std::size_t offset, std::size_t size) const {
    return std::string_view(bytes_.data() + offset, size);
  }
  void truncate(std::size_t size) { size_ = size; }

 private:
  void reserve(std::size_t more) {
    if (bytes_.size() - size_ < more) bytes_.resize(2 * bytes_.size() + more + 64);
  }

  std::vector<char> bytes_;
  std::size_t size_ = 0;
};

}  // namespace corvane
