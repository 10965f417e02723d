#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

// The co-author lists as the index writer reads them: every author with its
// co-author names, in a walk order of their own. The writer takes any type
// that offers this shape, so the full index can be written without first
// being copied into strings:
//   entryCount()                number of authors
//   walker()                    a walker, which offers
//     forEachEntryIn(first, last, f)
//                               calls f(std::string_view author, const Names& names)
//                               for the entries [first, last) in walk order,
//                               where Names has size() and iterates
//                               std::string_view-convertible names
// The writer walks disjoint ranges on several threads at once, each with a
// walker of its own, which may keep working space for the walk; a walk must
// leave the lists as they were.
template <class Lists>
concept CoauthorListsView = requires(const Lists& lists) {
  { lists.entryCount() } -> std::convertible_to<std::size_t>;
  lists.walker().forEachEntryIn(std::size_t{0}, std::size_t{0}, [](std::string_view, const auto&) {});
};

// Lists whose names, authors and co-authors alike, are each followed by at
// least ByteBuffer::kReadableAfter readable bytes say so with
// `static constexpr bool kPaddedNames = true;`: the writer then copies a
// name with one fixed-size move, whatever its length.
template <class Lists>
concept PaddedCoauthorLists = CoauthorListsView<Lists> && requires {
  requires Lists::kPaddedNames;
};

// Lists of a symmetric relation, where b is in a's list exactly when a is in
// b's, no list names anybody twice, and every listed name has a list of its
// own (the co-author index is such a relation). Their walkers may offer
//   forEachListSizeIn(first, last, f)
//                               calls f(std::string_view author, std::size_t size)
//                               for the entries [first, last)
// which tells all that the lists' total size depends on without walking
// their names: each name stands in as many lists as its own list is long.
template <class Lists>
concept SymmetricCoauthorLists = CoauthorListsView<Lists> && requires(const Lists& lists) {
  lists.walker().forEachListSizeIn(std::size_t{0}, std::size_t{0}, [](std::string_view, std::size_t) {});
};

// Symmetric lists whose walkers can also bound each list's size without
// working the list out:
//   forEachListSizeBoundIn(first, last, f)
//                               calls f(std::string_view author, std::uint64_t bound)
//                               for the entries [first, last), bound >= the list's size
// which bounds the value's size at the cost of a glance at each entry.
template <class Lists>
concept BoundedCoauthorLists = SymmetricCoauthorLists<Lists> && requires(const Lists& lists) {
  lists.walker().forEachListSizeBoundIn(std::size_t{0}, std::size_t{0},
                                        [](std::string_view, std::uint64_t) {});
};

}  // namespace corvane
