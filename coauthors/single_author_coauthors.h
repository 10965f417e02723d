#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "coauthors/name_table.h"
#include "text/short_bytes.h"

namespace corvane {

// The co-author set of one author, gathered record by record. It holds what
// the full index would hold for that author and nothing else, which is all
// a query of the bibliography needs.
class SingleAuthorCoauthors {
 public:
  explicit SingleAuthorCoauthors(std::string author) : author_(std::move(author)) {}

  // Same pairing as the full index, seen from the one author: every other
  // position of a record the author is in, the author included when listed
  // twice.
  template <class Names>
  void addRecord(const Names& names) {
    const std::size_t n = names.size();
    std::size_t occurrences = 0;
    for (std::size_t i = 0; i < n; ++i) occurrences += sameBytes(names[i], author_);
    if (occurrences == 0 || n < 2) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (!sameBytes(names[i], author_)) members_.intern(names[i]);
    }
    if (occurrences >= 2) members_.intern(author_);
  }

  const std::string& author() const { return author_; }
  // Takes the co-authors gathered from later records, as if those records
  // had come after this one's: the order of first appearance stays.
  void takeAfter(const SingleAuthorCoauthors& later) {
    later.visitMembers([this](std::string_view name) { members_.intern(name); });
  }

  std::size_t setSize() const { return members_.size(); }
  template <class F>
  void visitMembers(F&& action) const {
    for (NameId id = 0; id < members_.size(); ++id) action(members_[id]);
  }

 private:
  std::string author_;
  NameTable members_;
};

}  // namespace corvane
