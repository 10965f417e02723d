#pragma once
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "text/name_list.h"

namespace corvane {

// A record pairs every position with every other one; a sole author is
// nobody's co-author, and such a record is not entered.
inline bool recordPairs(std::size_t authors) { return authors >= 2; }

// The author lists of many records that pair, copied into one name list, so
// they can be handed to another thread as a whole and reused afterwards.
class RecordBatch {
 public:
  // `names` has size() and operator[] giving std::string_view. A record
  // that pairs nobody is left out.
  template <class Names>
  void add(const Names& names) {
    const std::size_t n = names.size();
    if (!recordPairs(n)) return;
    if constexpr (std::is_same_v<Names, NameList>) {
      // A record as the scan hands it over: its names' bytes are back to
      // back already.
      names_.addAll(names);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        if constexpr (requires { requires Names::kPaddedNames; }) {
          names_.addPadded(names[i]);
        } else {
          names_.add(names[i]);
        }
      }
    }
    recordEnds_.push_back(names_.size());
  }
  std::size_t byteSize() const { return names_.byteSize(); }
  void clear() {
    names_.clear();
    recordEnds_.clear();
  }
  // Every name of every record, the records one after the other.
  const NameList& names() const { return names_; }
  // Where each record ends in names(): one past its last name.
  const std::vector<std::size_t>& recordEnds() const { return recordEnds_; }

 private:
  NameList names_;
  std::vector<std::size_t> recordEnds_;
};

}  // namespace corvane
