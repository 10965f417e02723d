#include "coauthors/coauthor_index.h"

#include <utility>

namespace corvane {

void CoauthorIndexBuilder::addRecords(const RecordBatch& batch) {
  batchNames_.clear();
  const std::size_t first = recordIds_.size();
  batch.forEachRecord([&](const RecordBatch::Record& record) {
    const std::size_t n = record.size();
    if (!pairs(n)) return;
    for (std::size_t i = 0; i < n; ++i) batchNames_.push_back(record[i]);
    recordEnds_.push_back(first + batchNames_.size());
  });
  names_.internAll(batchNames_, recordIds_);
}

CoauthorIndex CoauthorIndexBuilder::finish() && {
  using Appearance = CoauthorIndex::Appearance;
  // Only the index lives on: what is needed just to build it goes when
  // this returns.
  const std::vector<std::size_t> recordEnds = std::move(recordEnds_);
  std::vector<std::string_view>().swap(batchNames_);
  const std::size_t authors = names_.size();
  // A counting sort of the records by the authors in them.
  std::vector<std::size_t> firstAppearance(authors + 1, 0);
  for (NameId id : recordIds_) ++firstAppearance[id + 1];
  for (std::size_t a = 0; a < authors; ++a) firstAppearance[a + 1] += firstAppearance[a];
  std::vector<Appearance> appearances(recordIds_.size());
  std::vector<std::size_t> next(firstAppearance.begin(), firstAppearance.end() - 1);
  std::size_t begin = 0;
  for (const std::size_t end : recordEnds) {
    const Appearance record{static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)};
    for (std::size_t i = begin; i < end; ++i) appearances[next[recordIds_[i]]++] = record;
    begin = end;
  }
  return CoauthorIndex(std::move(names_), std::move(recordIds_), std::move(firstAppearance), std::move(appearances));
}

CoauthorIndex::CoauthorIndex(NameTable names, std::vector<NameId> recordIds, std::vector<std::size_t> firstAppearance,
                             std::vector<Appearance> appearances)
    : names_(std::move(names)),
      recordIds_(std::move(recordIds)),
      firstAppearance_(std::move(firstAppearance)),
      appearances_(std::move(appearances)) {}

// One bit per name: small enough to stay in cache while sets are read.
SetWorkspace::SetWorkspace(const CoauthorIndex& index) : taken_((index.authorCount() + 63) / 64, 0) {}

std::span<const NameId> CoauthorIndex::membersOf(NameId author, SetWorkspace& workspace) const {
  std::vector<NameId>& members = workspace.members_;
  std::uint64_t* const taken = workspace.taken_.data();
  members.clear();
  bool listedTwice = false;
  const Appearance* const first = appearances_.data() + firstAppearance_[author];
  const Appearance* const last = appearances_.data() + firstAppearance_[author + 1];
  // The records lie all over memory; ask for the next ones early, across
  // authors too, since sets are mostly read in id order.
  const Appearance* const ahead = appearances_.data() + appearances_.size();
  for (const Appearance* it = first; it != last; ++it) {
    if (ahead - it > 4) __builtin_prefetch(recordIds_.data() + it[4].start);
    // Pairing goes by position: a record that names the author twice pairs
    // the author with itself.
    if (it != first && it->start == it[-1].start) {
      listedTwice = true;
      continue;
    }
    const NameId* ids = recordIds_.data() + it->start;
    for (std::uint32_t i = 0; i < it->size; ++i) {
      const NameId other = ids[i];
      std::uint64_t& word = taken[other / 64];
      const std::uint64_t bit = std::uint64_t{1} << (other % 64);
      if (other != author && !(word & bit)) {
        word |= bit;
        members.push_back(other);
      }
    }
  }
  for (NameId m : members) taken[m / 64] &= ~(std::uint64_t{1} << (m % 64));
  if (listedTwice) members.push_back(author);
  return members;
}

}  // namespace corvane
