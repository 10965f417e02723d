#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/name_list.h"

namespace corvane {

// The author lists of many records, copied into one name list, so they can
// be handed to another thread as a whole and reused afterwards.
class RecordBatch {
 public:
  // One record's names, with size() and operator[] like an author list.
  class Record {
   public:
    Record(const NameList& names, std::size_t firstName, std::size_t size)
        : names_(names), first_(firstName), size_(size) {}
    std::size_t size() const { return size_; }
    std::string_view operator[](std::size_t i) const { return names_[first_ + i]; }

   private:
    const NameList& names_;
    std::size_t first_;
    std::size_t size_;
  };

  template <class Names>
  void add(const Names& names) {
    const std::size_t n = names.size();
    for (std::size_t i = 0; i < n; ++i) names_.add(names[i]);
    recordEnds_.push_back(names_.size());
  }
  std::size_t byteSize() const { return names_.byteSize(); }
  void clear() {
    names_.clear();
    recordEnds_.clear();
  }
  template <class F>
  void forEachRecord(F&& f) const {
    std::size_t first = 0;
    for (const std::size_t end : recordEnds_) {
      f(Record(names_, first, end - first));
      first = end;
    }
  }

 private:
  NameList names_;
  std::vector<std::size_t> recordEnds_;  // in names, one past each record's last
};

}  // namespace corvane
