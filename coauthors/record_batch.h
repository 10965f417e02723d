#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The author lists of many records, copied into one byte buffer, so they
// can be handed to another thread as a whole and reused afterwards.
class RecordBatch {
 public:
  // One record's names, with size() and operator[] like an author list.
  class Record {
   public:
    Record(const RecordBatch& batch, std::size_t firstName, std::size_t size)
        : batch_(batch), first_(firstName), size_(size) {}
    std::size_t size() const { return size_; }
    std::string_view operator[](std::size_t i) const { return batch_.name(first_ + i); }

   private:
    const RecordBatch& batch_;
    std::size_t first_;
    std::size_t size_;
  };

  template <class Names>
  void add(const Names& names) {
    const std::size_t n = names.size();
    for (std::size_t i = 0; i < n; ++i) {
      bytes_.append(names[i]);
      nameEnds_.push_back(bytes_.size());
    }
    recordEnds_.push_back(nameEnds_.size());
  }
  std::size_t byteSize() const { return bytes_.size(); }
  void clear() {
    bytes_.clear();
    nameEnds_.clear();
    recordEnds_.clear();
  }
  template <class F>
  void forEachRecord(F&& f) const {
    std::size_t first = 0;
    for (const std::size_t end : recordEnds_) {
      f(Record(*this, first, end - first));
      first = end;
    }
  }

 private:
  std::string_view name(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : nameEnds_[i - 1];
    return std::string_view(bytes_).substr(begin, nameEnds_[i] - begin);
  }

  std::string bytes_;
  std::vector<std::size_t> nameEnds_;
  std::vector<std::size_t> recordEnds_;
};

}  // namespace corvane
