#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "coauthors/name_table.h"
#include "coauthors/record_batch.h"

namespace corvane {

// The co-author index: for every author that was paired with somebody, the
// set of that author's co-authors.
//
// Names are stored once and referred to by 32-bit ids. While records come
// in, only each record's ids are kept, back to back, so repeated pairs cost
// nothing; finishing lists for every author the records it appears in and
// works out the sets from those once, as arrays of ids, which the writer
// then walks twice (to size the value, then to write it) without a second
// look at the records.
//
// It is made in two stages with a type each: a CoauthorIndexBuilder takes
// the records, and finishing it gives the CoauthorIndex, which is read.
// Nothing can be read before the last record is in, nor added after.
class CoauthorIndex {
 public:
  std::size_t authorCount() const { return names_.size(); }
  std::string_view name(NameId id) const { return names_[id]; }
  // Asks the processor early for name `id`.
  void prefetchName(NameId id) const { names_.prefetch(id); }
  // The set of author `id`, in the order its members were first met.
  std::span<const NameId> membersOf(NameId id) const {
    const std::span<const NameId> piece = pieces_[id / kAuthorsPerPiece];
    const std::uint32_t begin = setBegins_[id];
    const std::uint32_t end =
        id % kAuthorsPerPiece == kAuthorsPerPiece - 1 || id + 1 == setBegins_.size()
            ? static_cast<std::uint32_t>(piece.size())
            : setBegins_[id + 1];
    return piece.subspan(begin, end - begin);
  }
  // Where the sets stored from author `id`'s on end: the sets of the next
  // authors follow its own up to there, so a walk in id order may ask
  // ahead for their names.
  const NameId* storedSetsEnd(NameId id) const {
    const std::span<const NameId> piece = pieces_[id / kAuthorsPerPiece];
    return piece.data() + piece.size();
  }

 private:
  friend class CoauthorIndexBuilder;
  // The sets are worked out once, when the index is finished, a piece of
  // this many authors at a time, on every processor; each piece keeps its
  // members back to back, in blocks of memory that `storage` owns.
  static constexpr std::size_t kAuthorsPerPiece = 4096;
  CoauthorIndex(NameRecords names, std::vector<std::unique_ptr<NameId[]>> storage,
                std::vector<std::span<const NameId>> pieces, std::vector<std::uint32_t> setBegins);

  NameRecords names_;
  std::vector<std::unique_ptr<NameId[]>> storage_;
  std::vector<std::span<const NameId>> pieces_;
  std::vector<std::uint32_t> setBegins_;  // where each author's set begins in its piece
};

class CoauthorIndexBuilder {
 public:
  // A record pairs every position with every other position, both ways.
  // `names` has size() and operator[] giving std::string_view.
  template <class Names>
  void addRecord(const Names& names) {
    if (!recordPairs(names.size())) return;
    names_.internAll(names, recordIds_);
    recordEnds_.push_back(recordIds_.size());
  }

  // Adds every record of `batch`, as addRecord would one by one. The names
  // of many records are looked up together, so their waits for memory
  // overlap.
  void addRecords(const RecordBatch& batch);

  // Adds the records of `later`, a builder that took the records after
  // those of this one, as if they had been added here.
  void addRecordsOf(CoauthorIndexBuilder&& later);

  // Lists, for every author, the records it appears in, and hands all of it
  // over to the index that is read.
  CoauthorIndex finish() &&;

 private:
  NameTable names_;
  std::vector<NameId> recordIds_;
  std::vector<std::size_t> recordEnds_;
};

}  // namespace corvane
