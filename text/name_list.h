#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/short_bytes.h"

namespace corvane {

// Names back to back in one buffer, each ending where the next begins. Once
// its buffers have grown, adding a name allocates nothing, and clearing the
// list keeps their room for the next use.
class NameList {
 public:
  void reserve(std::size_t names) { ends_.reserve(names); }
  void add(std::string_view name) {
    // Names are short: a fixed-size copy beats a library call per name.
    if (bytes_.size() - size_ < name.size()) bytes_.resize(2 * bytes_.size() + name.size() + 64);
    copyBytes(bytes_.data() + size_, name);
    size_ += name.size();
    ends_.push_back(size_);
  }
  void clear() {
    size_ = 0;
    ends_.clear();
  }

  std::size_t size() const { return ends_.size(); }
  // The bytes of all names together.
  std::size_t byteSize() const { return size_; }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_.data() + begin, ends_[i] - begin);
  }

 private:
  std::vector<char> bytes_;  // the first size_ of them hold the names
  std::size_t size_ = 0;
  std::vector<std::size_t> ends_;
};

}  // namespace corvane
