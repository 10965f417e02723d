#include "coauthors/coauthor_index.h"

#include <algorithm>

namespace corvane {

CoauthorIndex autToCoaut;

namespace {

// Sorts a set's members and drops repeats.
void tidy(std::vector<NameId>& members) {
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
}

constexpr std::size_t kTidyFloor = 32;

}  // namespace

NameId CoauthorIndex::idOf(std::string_view name) {
  const NameId id = names_.intern(name);
  if (id == members_.size()) {
    members_.emplace_back();
    settled_.push_back(0);
  }
  return id;
}

std::optional<NameId> CoauthorIndex::lookup(std::string_view name) const { return names_.find(name); }

void CoauthorIndex::addRecordIds(std::span<const NameId> ids) {
  const std::size_t n = ids.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<NameId>& set = members_[ids[i]];
    // Positions, not names, are paired: a name listed twice becomes its own
    // co-author through its other position.
    set.insert(set.end(), ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i));
    set.insert(set.end(), ids.begin() + static_cast<std::ptrdiff_t>(i) + 1, ids.end());
    // Repeats are squeezed out as a set doubles, so a file that pairs the
    // same names over and over cannot grow memory beyond twice the set.
    const std::size_t settled = settled_[ids[i]];
    if (set.size() >= kTidyFloor && set.size() >= 2 * settled) {
      tidy(set);
      settled_[ids[i]] = static_cast<std::uint32_t>(set.size());
    }
  }
}

void CoauthorIndex::finish() {
  for (std::size_t id = 0; id < members_.size(); ++id) {
    if (settled_[id] != members_[id].size()) {
      tidy(members_[id]);
      settled_[id] = static_cast<std::uint32_t>(members_[id].size());
    }
  }
}

std::size_t CoauthorIndex::setSize(std::string_view author) const {
  const auto id = lookup(author);
  return id ? membersOf(*id).size() : 0;
}

std::span<const NameId> CoauthorIndex::membersOf(NameId id) const { return members_[id]; }

}  // namespace corvane
