#include "coauthors/name_table.h"

#include <cstring>

namespace corvane {
namespace {
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
}

NameTable::NameTable() : store_(std::make_unique<Store>()) {}

NameId NameTable::intern(std::string_view name) {
  const Probe probe{name, static_cast<std::uint32_t>(hashName(name))};
  const auto found = ids_.find(probe);
  if (found != ids_.end()) return found->id;
  const auto id = static_cast<NameId>(store_->names.size());
  const std::string_view kept = store_->keep(name);
  store_->names.push_back(kept);
  ids_.insert(Entry{kept, id, probe.hash});
  return id;
}

std::optional<NameId> NameTable::find(std::string_view name) const {
  const auto found = ids_.find(Probe{name, static_cast<std::uint32_t>(hashName(name))});
  if (found == ids_.end()) return std::nullopt;
  return found->id;
}

std::string_view NameTable::Store::keep(std::string_view name) {
  if (name.empty()) return std::string_view();
  if (name.size() > freeSize) {
    // A name larger than a quarter chunk gets a chunk of its own.
    const std::size_t size = name.size() > kChunkSize / 4 ? name.size() : kChunkSize;
    chunks.push_back(std::make_unique<char[]>(size));
    if (size == name.size()) {
      std::memcpy(chunks.back().get(), name.data(), name.size());
      return std::string_view(chunks.back().get(), name.size());
    }
    free = chunks.back().get();
    freeSize = size;
  }
  std::memcpy(free, name.data(), name.size());
  const std::string_view kept(free, name.size());
  free += name.size();
  freeSize -= name.size();
  return kept;
}

}  // namespace corvane
