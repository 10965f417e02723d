#pragma once
#include <cstddef>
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
  // The same for padded bytes (see ByteBuffer), as names in the tokenizer's
  // buffer are.
  std::size_t appendPadded(std::string_view bytes) { return bytes_.appendPadded(bytes); }
  std::string_view view(std::size_t offset, std::size_t size) const { return bytes_.view(offset, size); }
  void truncate(std::size_t size) { bytes_.truncate(size); }

 private:
  ByteBuffer bytes_;
};

}  // namespace corvane
