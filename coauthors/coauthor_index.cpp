#include "coauthors/coauthor_index.h"

namespace corvane {

CoauthorIndex autToCoaut;

void CoauthorIndex::addRecords(const RecordBatch& batch) {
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

void CoauthorIndex::finish() {
  const std::size_t authors = names_.size();
  // A counting sort of the records by the authors in them.
  firstAppearance_.assign(authors + 1, 0);
  for (NameId id : recordIds_) ++firstAppearance_[id + 1];
  for (std::size_t a = 0; a < authors; ++a) firstAppearance_[a + 1] += firstAppearance_[a];
  appearances_.resize(recordIds_.size());
  std::vector<std::size_t> next(firstAppearance_.begin(), firstAppearance_.end() - 1);
  std::size_t begin = 0;
  for (const std::size_t end : recordEnds_) {
    const Appearance record{static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)};
    for (std::size_t i = begin; i < end; ++i) appearances_[next[recordIds_[i]]++] = record;
    begin = end;
  }
  std::vector<std::size_t>().swap(recordEnds_);
}

std::span<const NameId> CoauthorIndex::membersOf(NameId author) const {
  // Working space of each thread: one bit per name for the set being built,
  // small enough to stay in cache, and all clear between calls. It only
  // ever grows, so it fits every index.
  thread_local std::vector<NameId> members;
  thread_local std::vector<std::uint64_t> taken;
  const std::size_t words = (names_.size() + 63) / 64;
  if (taken.size() < words) taken.resize(words, 0);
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

std::size_t CoauthorIndex::setSize(std::string_view author) const {
  const std::optional<NameId> id = names_.find(author);
  return id ? membersOf(*id).size() : 0;
}

}  // namespace corvane
