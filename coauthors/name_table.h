#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "coauthors/name_hash.h"
#include "coauthors/name_records.h"
#include "text/short_bytes.h"

namespace corvane {

// Every distinct author name stored once, numbered from 0 in the order of
// first sight, with a way to find a name's id.
//
// The lookup is an open-addressing table of its own rather than a library
// map, because the names of one record are looked up together: their
// memory accesses are started all at once, and the waits, which are most of
// the cost for a table of a million names, overlap.
//
// Names added by appendDistinct are found only once a later lookup needs
// them: where none follows, as after the last part of a file, the slots
// never grow to hold them.
class NameTable {
 public:
  NameTable() : slots_(kFirstSlots) {}

  NameId intern(std::string_view name) {
    enterUnfound();
    return intern<false>(name, hashOf(name));
  }
  // Interns every name of `names` (size() and operator[] giving
  // std::string_view) and appends their ids to `ids` (push_back), in order.
  template <class Names, class Ids>
  void internAll(const Names& names, Ids& ids) {
    // No name to look up needs no slot entered, as when the last batch of
    // the records turns out empty.
    if (names.size() == 0) return;
    enterUnfound();
    lookUpAll<true>(names, ids);
  }
  // The same for names that are distinct from one another, as those of
  // another table: the new ones get their ids without entering a slot yet.
  template <class Names, class Ids>
  void appendDistinct(const Names& names, Ids& ids) {
    enterUnfound();
    lookUpAll<false>(names, ids);
  }
  std::optional<NameId> find(std::string_view name);

  std::string_view operator[](NameId id) const { return names_[id]; }
  std::size_t size() const { return names_.size(); }
  // The names without the means to find them, for a table that is done
  // with finding: the slots go at once.
  NameRecords names() && {
    std::vector<Slot>().swap(slots_);
    return std::move(names_);
  }

 private:
  // A slot holds the name's hash, to rule out most other names without
  // touching them, and its id plus one (0 for an empty slot).
  struct Slot {
    std::uint32_t hash;
    std::uint32_t idPlusOne;
  };
  static constexpr std::size_t kFirstSlots = 1024;
  static constexpr std::size_t kBatch = 32;

  static std::uint32_t hashOf(std::string_view name) {
    return static_cast<std::uint32_t>(hashName(name));
  }
  std::size_t home(std::uint32_t hash) const { return hash & (slots_.size() - 1); }
  // The slot that holds `name`, or the empty one where it would go. With
  // kPadded, `name` is followed by at least ByteBuffer::kReadableAfter
  // readable bytes, as the table's own names are, and the two are compared
  // with fixed-size loads up to 32 bytes.
  template <bool kPadded>
  std::size_t slotFor(std::string_view name, std::uint32_t hash) const;
  template <bool kPadded>
  NameId intern(std::string_view name, std::uint32_t hash);
  // With kEnter, interns; without, as appendDistinct.
  template <bool kEnter, class Names, class Ids>
  void lookUpAll(const Names& names, Ids& ids);
  // The id of `name`, or that of `name` added without a slot when no slot
  // holds it.
  template <bool kPadded>
  NameId findOrAppend(std::string_view name, std::uint32_t hash);
  // Enters the slots of the names appended without one.
  void enterUnfound() {
    if (entered_ != names_.size()) enterFrom(entered_);
  }
  void enterFrom(std::size_t first);
  void enter(Slot slot);
  void grow();

  std::vector<Slot> slots_;  // a power of two, never more than half full
  NameRecords names_;
  std::size_t entered_ = 0;  // names_ [0, entered_) have their slots
};

template <bool kEnter, class Names, class Ids>
void NameTable::lookUpAll(const Names& names, Ids& ids) {
  const std::size_t n = names.size();
  std::uint32_t hashes[kBatch];
  for (std::size_t first = 0; first < n; first += kBatch) {
    const std::size_t count = std::min(kBatch, n - first);
    // Ask for each name's home slot, then for the record of the name the
    // slot points to, before any of them is needed.
    for (std::size_t i = 0; i < count; ++i) {
      hashes[i] = hashOf(names[first + i]);
      __builtin_prefetch(&slots_[home(hashes[i])]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Slot slot = slots_[home(hashes[i])];
      if (slot.idPlusOne != 0 && slot.hash == hashes[i]) names_.prefetch(slot.idPlusOne - 1);
    }
    constexpr bool kPadded = requires { requires Names::kPaddedNames; };
    for (std::size_t i = 0; i < count; ++i) {
      if constexpr (kEnter) {
        ids.push_back(intern<kPadded>(names[first + i], hashes[i]));
      } else {
        ids.push_back(findOrAppend<kPadded>(names[first + i], hashes[i]));
      }
    }
  }
}

}  // namespace corvane
