#pragma once
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The list form of the co-author index: every author with its co-author
// names, in a walk order of its own. The index writer takes any type that
// offers this shape, so the full index can be written without first being
// copied into strings:
//   entryCount()                number of authors
//   forEachEntryIn(first, last, f)
//                               calls f(std::string_view author, const Names& names)
//                               for the entries [first, last) in walk order,
//                               where Names has size() and iterates
//                               std::string_view-convertible names
// The writer walks disjoint ranges on several threads at once, so a walk
// must leave the lists as they were.
template <class Lists>
concept CoauthorListsView = requires(const Lists& lists) {
  { lists.entryCount() } -> std::convertible_to<std::size_t>;
  lists.forEachEntryIn(std::size_t{0}, std::size_t{0}, [](std::string_view, const auto&) {});
};

// Lists of a symmetric relation, where b is in a's list exactly when a is in
// b's, no list names anybody twice, and every listed name has a list of its
// own (the co-author index is such a relation). They may offer
//   forEachListSizeIn(first, last, f)
//                               calls f(std::string_view author, std::size_t size)
//                               for the entries [first, last)
// which tells all that the lists' total size depends on without walking
// their names: each name stands in as many lists as its own list is long.
template <class Lists>
concept SymmetricCoauthorLists = CoauthorListsView<Lists> && requires(const Lists& lists) {
  lists.forEachListSizeIn(std::size_t{0}, std::size_t{0}, [](std::string_view, std::size_t) {});
};

// Co-author lists held as plain strings, in the order they are walked.
// Small, simple, and what tests build by hand.
struct CoauthorListEntry {
  std::string author;
  std::vector<std::string> names;
};

class CoauthorListVector {
 public:
  CoauthorListVector() = default;
  explicit CoauthorListVector(std::vector<CoauthorListEntry> entries)
      : entries_(std::move(entries)) {}

  std::size_t entryCount() const { return entries_.size(); }
  template <class F>
  void forEachEntryIn(std::size_t first, std::size_t last, F&& f) const {
    for (std::size_t i = first; i < last; ++i) f(std::string_view(entries_[i].author), entries_[i].names);
  }
  std::vector<CoauthorListEntry>& entries() { return entries_; }
  const std::vector<CoauthorListEntry>& entries() const { return entries_; }

 private:
  std::vector<CoauthorListEntry> entries_;
};

}  // namespace corvane
