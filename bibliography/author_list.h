#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The author names of the current record, in document order. The bytes of
// all names share one buffer that is reused from record to record.
class AuthorList {
 public:
  AuthorList() { ends_.reserve(10); }
  void clear() {
    bytes_.clear();
    ends_.clear();
  }
  void add(std::string_view name) {
    bytes_.append(name);
    ends_.push_back(bytes_.size());
  }
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

}  // namespace corvane
