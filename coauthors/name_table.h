#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <boost/unordered/unordered_flat_set.hpp>

#include "coauthors/name_hash.h"
#include "io/short_bytes.h"

namespace corvane {

using NameId = std::uint32_t;

// Every distinct author name stored once, numbered from 0 in the order of
// first sight. Names live in large chunks that never move, so the views
// handed out stay valid as long as the table, also when it is moved.
class NameTable {
 public:
  NameTable();
  NameTable(NameTable&&) = default;
  NameTable& operator=(NameTable&&) = default;

  NameId intern(std::string_view name);
  std::optional<NameId> find(std::string_view name) const;
  std::string_view operator[](NameId id) const { return store_->names[id]; }
  void prefetch(NameId id, bool bytes) const {
    if (bytes) {
      __builtin_prefetch(store_->names[id].data());
    } else {
      __builtin_prefetch(&store_->names[id]);
    }
  }
  std::size_t size() const { return store_->names.size(); }

 private:
  struct Store {
    std::vector<std::string_view> names;
    std::vector<std::unique_ptr<char[]>> chunks;
    char* free = nullptr;
    std::size_t freeSize = 0;
    std::string_view keep(std::string_view name);
  };
  // What the hash set holds: the name itself and its hash, so a lookup
  // reads nothing else, and growing the set never hashes a name again.
  struct Entry {
    std::string_view name;
    NameId id;
    std::uint32_t hash;
  };
  struct Probe {
    std::string_view name;
    std::uint32_t hash;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const Entry& e) const { return e.hash; }
    std::size_t operator()(const Probe& p) const { return p.hash; }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const Entry& a, const Entry& b) const { return a.id == b.id; }
    bool operator()(const Probe& p, const Entry& e) const { return e.hash == p.hash && sameBytes(e.name, p.name); }
    bool operator()(const Entry& e, const Probe& p) const { return (*this)(p, e); }
  };

  std::unique_ptr<Store> store_;
  boost::unordered_flat_set<Entry, Hash, Equal> ids_;
};

}  // namespace corvane
