#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "coauthors/name_table.h"

namespace corvane {

// The co-author index: for every author that was paired with somebody, the
// set of that author's co-authors. Names are stored once and referred to by
// id; a set is a vector of ids that is kept free of repeats by sorting, so
// no pair costs a heap node.
class CoauthorIndex {
 public:
  // Pairs every position of the record with every other position, in both
  // directions. `names` has size() and operator[] giving std::string_view.
  template <class Names>
  void addRecord(const Names& names) {
    const std::size_t n = names.size();
    if (n < 2) return;
    recordIds_.clear();
    for (std::size_t i = 0; i < n; ++i) recordIds_.push_back(idOf(names[i]));
    addRecordIds(recordIds_);
  }

  // Squeezes the last repeats out of every set. Call it once the last
  // record has been added, before reading the index.
  void finish();

  std::size_t authorCount() const { return members_.size(); }
  std::size_t setSize(std::string_view author) const;
  template <class F>
  void visitMembers(std::string_view author, F&& action) const {
    const auto id = lookup(author);
    if (!id) return;
    for (NameId m : membersOf(*id)) action(names_[m]);
  }
  std::string_view name(NameId id) const { return names_[id]; }
  std::span<const NameId> membersOf(NameId id) const;

 private:
  NameId idOf(std::string_view name);
  std::optional<NameId> lookup(std::string_view name) const;
  void addRecordIds(std::span<const NameId> ids);

  NameTable names_;
  // Indexed by id. `settled_` counts the leading members known to be sorted
  // and distinct; a set is tidied again whenever it has doubled since.
  std::vector<std::vector<NameId>> members_;
  std::vector<std::uint32_t> settled_;
  std::vector<NameId> recordIds_;
};

// The process-wide index that an index build fills.
extern CoauthorIndex autToCoaut;

}  // namespace corvane
