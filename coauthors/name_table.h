#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <boost/unordered/unordered_flat_map.hpp>

namespace corvane {

using NameId = std::uint32_t;

// Every distinct author name stored once, numbered from 0 in the order of
// first sight. Names live in large chunks that never move, so the views
// handed out stay valid as long as the table.
class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  // Moving keeps every handed-out view valid: the chunks stay where they are.
  NameTable(NameTable&&) = default;
  NameTable& operator=(NameTable&&) = default;

  NameId intern(std::string_view name);
  std::optional<NameId> find(std::string_view name) const {
    const auto it = ids_.find(name);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
  }
  std::string_view operator[](NameId id) const { return names_[id]; }
  std::size_t size() const { return names_.size(); }

 private:
  std::string_view store(std::string_view name);

  boost::unordered_flat_map<std::string_view, NameId> ids_;
  std::vector<std::string_view> names_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* free_ = nullptr;
  std::size_t freeSize_ = 0;
};

}  // namespace corvane
