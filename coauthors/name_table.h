#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <boost/unordered/unordered_flat_set.hpp>

#include "coauthors/name_hash.h"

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
  std::size_t size() const { return store_->names.size(); }

 private:
  struct Store {
    std::vector<std::string_view> names;
    // Kept per name so that growing the hash table never hashes a name again.
    std::vector<std::size_t> hashes;
    std::vector<std::unique_ptr<char[]>> chunks;
    char* free = nullptr;
    std::size_t freeSize = 0;
    std::string_view keep(std::string_view name);
  };
  struct Probe {
    std::string_view name;
    std::size_t hash;
  };
  // The set holds ids; hashing and comparing look the names up in the store.
  struct Hash {
    using is_transparent = void;
    const Store* store;
    std::size_t operator()(NameId id) const { return store->hashes[id]; }
    std::size_t operator()(const Probe& p) const { return p.hash; }
  };
  struct Equal {
    using is_transparent = void;
    const Store* store;
    bool operator()(NameId a, NameId b) const { return a == b; }
    bool operator()(const Probe& p, NameId id) const {
      return store->hashes[id] == p.hash && store->names[id] == p.name;
    }
    bool operator()(NameId id, const Probe& p) const { return (*this)(p, id); }
  };

  std::unique_ptr<Store> store_;
  boost::unordered_flat_set<NameId, Hash, Equal> ids_;
};

}  // namespace corvane
