#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/byte_buffer.h"

namespace corvane {

// Names back to back in one buffer, each ending where the next begins. Once
// its buffers have grown, adding a name allocates nothing, and clearing the
// list keeps their room for the next use.
class NameList {
 public:
  void reserve(std::size_t names) { ends_.reserve(names); }
  void add(std::string_view name) {
    bytes_.append(name);
    ends_.push_back(bytes_.size());
  }
  // The same for a padded name (see ByteBuffer).
  void addPadded(std::string_view name) {
    bytes_.appendPadded(name);
    ends_.push_back(bytes_.size());
  }
  // Appends every name of `other`, with one copy of all their bytes.
  void addAll(const NameList& other) {
    const std::size_t base = bytes_.size();
    bytes_.append(other.bytes_.view());
    for (const std::size_t end : other.ends_) ends_.push_back(base + end);
  }
  void clear() {
    bytes_.clear();
    ends_.clear();
  }

  std::size_t size() const { return ends_.size(); }
  // Every name lies in the buffer, which keeps ByteBuffer::kReadableAfter
  // readable bytes past its end, so each is followed by at least as many.
  static constexpr bool kPaddedNames = true;
  // The bytes of all names together.
  std::size_t byteSize() const { return bytes_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return bytes_.view(begin, ends_[i] - begin);
  }

 private:
  ByteBuffer bytes_;
  std::vector<std::size_t> ends_;
};

}  // namespace corvane
