#include "coauthors/name_table.h"

#include <cstring>

namespace corvane {
namespace {
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
}

NameId NameTable::intern(std::string_view name) {
  const auto found = ids_.find(name);
  if (found != ids_.end()) return found->second;
  const auto id = static_cast<NameId>(names_.size());
  const std::string_view stored = store(name);
  ids_.emplace(stored, id);
  names_.push_back(stored);
  return id;
}

std::string_view NameTable::store(std::string_view name) {
  if (name.empty()) return std::string_view();
  if (name.size() > freeSize_) {
    // A name larger than a chunk gets a chunk of its own.
    const std::size_t size = name.size() > kChunkSize / 4 ? name.size() : kChunkSize;
    chunks_.push_back(std::make_unique<char[]>(size));
    if (size == name.size()) {
      std::memcpy(chunks_.back().get(), name.data(), name.size());
      return std::string_view(chunks_.back().get(), name.size());
    }
    free_ = chunks_.back().get();
    freeSize_ = size;
  }
  std::memcpy(free_, name.data(), name.size());
  const std::string_view stored(free_, name.size());
  free_ += name.size();
  freeSize_ -= name.size();
  return stored;
}

}  // namespace corvane
