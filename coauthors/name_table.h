#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "coauthors/name_hash.h"
#include "text/byte_buffer.h"
#include "text/short_bytes.h"

namespace corvane {

using NameId = std::uint32_t;

// Every distinct author name stored once, numbered from 0 in the order of
// first sight. Names live in large chunks that never move, so the views
// handed out stay valid as long as the table, also when it is moved. Each
// name's length is kept just before its bytes, so one pointer leads to the
// whole name.
//
// The lookup is an open-addressing table of its own rather than a library
// map, because the names of one record are looked up together: their
// memory accesses are started all at once, and the waits, which are most of
// the cost for a table of a million names, overlap.
class NameTable {
 public:
  NameTable() : slots_(kFirstSlots) {}

  NameId intern(std::string_view name) { return intern(name, hashOf(name)); }
  // Interns every name of `names` (size() and operator[] giving
  // std::string_view) and appends their ids to `ids`, in order.
  template <class Names>
  void internAll(const Names& names, std::vector<NameId>& ids);
  std::optional<NameId> find(std::string_view name) const;

  std::string_view operator[](NameId id) const { return nameAt(names_[id]); }
  // Every name handed out is followed by at least ByteBuffer::kReadableAfter
  // readable bytes, so it may be copied on with a fixed-size move.
  static constexpr bool kPaddedNames = true;
  void prefetch(NameId id, bool bytes) const {
    if (bytes) {
      __builtin_prefetch(keptAt(names_[id]));
    } else {
      __builtin_prefetch(&names_[id]);
    }
  }
  std::size_t size() const { return names_.size(); }

 private:
  // A slot holds the name's hash, to rule out most other names without
  // touching them, and its id plus one (0 for an empty slot).
  struct Slot {
    std::uint32_t hash;
    std::uint32_t idPlusOne;
  };
  static constexpr std::size_t kFirstSlots = 1024;
  // Name chunks grow from small, for the short tables of a query, to large,
  // so that a big table's names lie on few pages (huge ones, where the
  // program asks for those).
  static constexpr std::size_t kFirstChunk = std::size_t{1} << 16;
  static constexpr std::size_t kLargestChunk = std::size_t{1} << 22;
  static constexpr std::size_t kBatch = 32;

  static std::uint32_t hashOf(std::string_view name) {
    return static_cast<std::uint32_t>(hashName(name));
  }
  // A name is kept as its length, these many bytes, then its bytes.
  static constexpr std::size_t kLengthBytes = sizeof(std::size_t);
  // Where the name whose bytes begin at `bytes` is kept: at its length.
  static const char* keptAt(const char* bytes) { return bytes - kLengthBytes; }
  static std::string_view nameAt(const char* bytes) {
    std::size_t size;
    std::memcpy(&size, keptAt(bytes), kLengthBytes);
    return std::string_view(bytes, size);
  }
  std::size_t home(std::uint32_t hash) const { return hash & (slots_.size() - 1); }
  // The slot that holds `name`, or the empty one where it would go.
  std::size_t slotFor(std::string_view name, std::uint32_t hash) const;
  NameId intern(std::string_view name, std::uint32_t hash);
  const char* keep(std::string_view name);
  void grow();

  std::vector<Slot> slots_;  // a power of two, never more than half full
  // Each name's bytes, by id: a pointer is half a view, so more of these
  // stay in cache during lookups and writing.
  std::vector<const char*> names_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* free_ = nullptr;
  std::size_t freeSize_ = 0;
  std::size_t nextChunk_ = kFirstChunk;
};

template <class Names>
void NameTable::internAll(const Names& names, std::vector<NameId>& ids) {
  const std::size_t n = names.size();
  std::uint32_t hashes[kBatch];
  for (std::size_t first = 0; first < n; first += kBatch) {
    const std::size_t count = std::min(kBatch, n - first);
    // Ask for each name's home slot, then for where the name the slot
    // points to is kept, then for that name, before any of them is needed.
    for (std::size_t i = 0; i < count; ++i) {
      hashes[i] = hashOf(names[first + i]);
      __builtin_prefetch(&slots_[home(hashes[i])]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Slot slot = slots_[home(hashes[i])];
      if (slot.idPlusOne != 0) __builtin_prefetch(&names_[slot.idPlusOne - 1]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Slot slot = slots_[home(hashes[i])];
      if (slot.idPlusOne != 0 && slot.hash == hashes[i])
        __builtin_prefetch(keptAt(names_[slot.idPlusOne - 1]));
    }
    for (std::size_t i = 0; i < count; ++i) ids.push_back(intern(names[first + i], hashes[i]));
  }
}

}  // namespace corvane
