#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

#include "text/byte_buffer.h"

namespace corvane {

// The names of the open elements, back to back. Dropping the innermost
// leaves its bytes in place, so its name stays readable until the next
// append; that is what lets an end tag hand out the closed element's name
// without a copy.
class NameArena {
 public:
  std::size_t size() const { return bytes_.size(); }
  std::size_t append(std::string_view bytes) { return bytes_.append(bytes); }
  // The same for bytes followed by at least kSlack readable bytes, as
  // names in the tokenizer's buffer are: a short name is then moved whole
  // with one fixed-size copy.
  static constexpr std::size_t kSlack = 16;
  std::size_t appendWithSlack(std::string_view bytes) {
    const std::size_t at = bytes_.size();
    char* const out = bytes_.room(bytes.size() + kSlack);
    // Two calls, so that the usual one has a fixed size and is no call.
    if (bytes.size() <= kSlack) {
      std::memcpy(out, bytes.data(), kSlack);
    } else {
      std::memcpy(out, bytes.data(), bytes.size());
    }
    bytes_.extend(bytes.size());
    return at;
  }
  std::string_view view(std::size_t offset, std::size_t size) const { return bytes_.view(offset, size); }
  void truncate(std::size_t size) { bytes_.truncate(size); }

 private:
  ByteBuffer bytes_;
};

}  // namespace corvane
