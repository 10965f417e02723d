#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "coauthors/name_table.h"
#include "coauthors/record_batch.h"

namespace corvane {

// The co-author index: for every author that was paired with somebody, the
// set of that author's co-authors.
//
// Names are stored once and referred to by 32-bit ids. Only each record's
// ids are kept, back to back, and for every author the records it appears
// in; a set is worked out from those when it is read. No pair ever costs a
// heap node or a byte of its own, so the index stays a fraction of the size
// of the pairs it stands for, and repeated pairs cost nothing.
//
// It is made in two stages with a type each: a CoauthorIndexBuilder takes
// the records, and finishing it gives the CoauthorIndex, which is read.
// Nothing can be read before the last record is in, nor added after.
class CoauthorIndex;

// Working space for reading sets: the members found so far, and one bit
// per name to tell them apart, all clear between reads. Every thread that
// reads sets needs one of its own.
class SetWorkspace {
 public:
  explicit SetWorkspace(const CoauthorIndex& index);

 private:
  friend class CoauthorIndex;
  std::vector<NameId> members_;
  std::vector<std::uint64_t> taken_;
};

class CoauthorIndex {
 public:
  std::size_t authorCount() const { return names_.size(); }
  std::string_view name(NameId id) const { return names_[id]; }
  // Asks the processor early for where name `id` is kept, or for its bytes.
  void prefetchName(NameId id, bool bytes) const { names_.prefetch(id, bytes); }
  // The set of author `id`, in the order its members were first met. The
  // span lies in `workspace` and holds until its next use; threads may read
  // sets at the same time, each with a workspace of its own.
  std::span<const NameId> membersOf(NameId id, SetWorkspace& workspace) const;

 private:
  friend class CoauthorIndexBuilder;
  // Author a appears in the records appearances_[firstAppearance_[a] ..
  // firstAppearance_[a + 1]), once per appearance, in record order; each
  // names where the record's ids lie, so reading a set touches nothing else.
  struct Appearance {
    std::uint32_t start;
    std::uint32_t size;
  };
  CoauthorIndex(NameTable names, std::vector<NameId> recordIds, std::vector<std::size_t> firstAppearance,
                std::vector<Appearance> appearances);

  NameTable names_;
  std::vector<NameId> recordIds_;
  std::vector<std::size_t> firstAppearance_;
  std::vector<Appearance> appearances_;
};

class CoauthorIndexBuilder {
 public:
  // A record pairs every position with every other position, both ways.
  // `names` has size() and operator[] giving std::string_view.
  template <class Names>
  void addRecord(const Names& names) {
    const std::size_t n = names.size();
    if (!pairs(n)) return;
    names_.internAll(names, recordIds_);
    recordEnds_.push_back(recordIds_.size());
  }

  // Adds every record of `batch`, as addRecord would one by one. The names
  // of many records are looked up together, so their waits for memory
  // overlap.
  void addRecords(const RecordBatch& batch);

  // Lists, for every author, the records it appears in, and hands all of it
  // over to the index that is read.
  CoauthorIndex finish() &&;

 private:
  // A sole author is nobody's co-author, and is not entered.
  static bool pairs(std::size_t authors) { return authors >= 2; }

  NameTable names_;
  std::vector<NameId> recordIds_;
  std::vector<std::size_t> recordEnds_;
  std::vector<std::string_view> batchNames_;  // working space of addRecords
};

}  // namespace corvane
