#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "coauthors/name_table.h"
#include "coauthors/record_batch.h"
#include "coauthors/records_by_author.h"

namespace corvane {

// The co-author index: for every author that was paired with somebody, the
// set of that author's co-authors.
//
// Names are stored once and referred to by 32-bit ids. While records come
// in, only each record's ids are kept, back to back behind their number
// (RecordIds), so repeated pairs cost nothing; finishing lists for every
// author where its records begin.
// The sets themselves are never stored: a reader works out those of a range
// of authors when it needs them (AuthorSets), which costs about what
// reading stored ones would, and keeps the build's memory to the records.
//
// It is made in two stages with a type each: a CoauthorIndexBuilder takes
// the records, and finishing it gives the CoauthorIndex, which is read.
// Nothing can be read before the last record is in, nor added after.
class CoauthorIndex {
 public:
  std::size_t authorCount() const { return names_.size(); }
  std::string_view name(NameId id) const { return names_[id]; }
  // Reads names; for a loop that stores bytes (see NameRecords::Reader).
  NameRecords::Reader nameReader() const { return names_.reader(); }
  // Where author `id` appears, in the order of the records.
  const Appearance* appearancesBegin(NameId id) const { return appearancesAt(id); }
  const Appearance* appearancesEnd(NameId id) const { return appearancesAt(id + 1); }
  // Where the appearances of the last author end.
  const Appearance* allAppearancesEnd() const {
    return appearancesAt(static_cast<NameId>(authorCount()));
  }
  // The records (RecordIds), which an appearance points into.
  const NameId* records() const { return records_.data(); }
  // At least the size of author `id`'s set, read off its records alone:
  // each of them may pair it with all its other positions.
  std::uint64_t setSizeBound(NameId id) const { return byAuthor_.setSizeBounds[id]; }

 private:
  friend class CoauthorIndexBuilder;
  CoauthorIndex(NameRecords names, RecordIds records, AppearancesByAuthor byAuthor)
      : names_(std::move(names)), records_(std::move(records)), byAuthor_(std::move(byAuthor)) {}
  const Appearance* appearancesAt(NameId id) const {
    return byAuthor_.appearances.get() + byAuthor_.firstAppearance[id];
  }

  NameRecords names_;
  RecordIds records_;
  AppearancesByAuthor byAuthor_;
};

class CoauthorIndexBuilder {
 public:
  // A record pairs every position with every other position, both ways.
  // `names` has size() and operator[] giving std::string_view.
  template <class Names>
  void addRecord(const Names& names) {
    if (!recordPairs(names.size())) return;
    records_.push_back(static_cast<NameId>(names.size()));
    names_.internAll(names, records_);
  }

  // Adds every record of `batch`, as addRecord would one by one. The names
  // of many records are looked up together, so their waits for memory
  // overlap.
  void addRecords(const RecordBatch& batch);

  // Adds the records of `later`, a builder that took the records after
  // those of this one, as if they had been added here.
  void addRecordsOf(CoauthorIndexBuilder&& later);

  // Lists, for every author, the records it appears in, and hands them over
  // to the index that is read.
  CoauthorIndex finish() &&;

 private:
  NameTable names_;
  RecordIds records_;
};

}  // namespace corvane
