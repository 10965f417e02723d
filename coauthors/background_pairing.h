#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "coauthors/coauthor_index.h"
#include "coauthors/record_batch.h"
#include "parallel/background_consumer.h"

namespace corvane {

// Records are handed between threads in batches of about this many bytes
// of names: small enough to stay in cache between the two.
inline constexpr std::size_t kRecordBatchBytes = std::size_t{1} << 17;

// The records of a later part of the file, paired on the thread that reads
// them while the parts before are still read: its names are numbered in
// the order this part first meets them, and BackgroundPairing::addPart
// gives them their ids in the whole index once the parts before are in.
class PartPairing {
 public:
  template <class Names>
  void addRecord(const Names& names) {
    batch_.add(names);
    if (batch_.byteSize() >= kRecordBatchBytes) pairBatch();
  }
  CoauthorIndexBuilder& finish() {
    pairBatch();
    return builder_;
  }

 private:
  void pairBatch() {
    builder_.addRecords(batch_);
    batch_.clear();
  }
  RecordBatch batch_;
  CoauthorIndexBuilder builder_;
};

// Builds a co-author index on a thread of its own, so that looking up the
// names of one batch of records overlaps with reading the next from the
// file. Records reach the index in the order they were added, so the
// outcome is that of adding them directly.
class BackgroundPairing {
 public:
  BackgroundPairing() = default;

  template <class Names>
  void addRecord(const Names& names) {
    RecordBatch& batch = consumer_.filling();
    batch.add(names);
    if (batch.byteSize() >= kRecordBatchBytes) consumer_.handOff();
  }
  // Adds the records of `part` after those added so far. Only the names
  // new to the index are looked up one by one; the part's own lookups were
  // made on its thread.
  void addPart(PartPairing& part) {
    consumer_.drain();
    builder_.addRecordsOf(std::move(part.finish()));
  }

  // Waits until every record added has been paired, then finishes the
  // index and hands it over.
  CoauthorIndex finish() && {
    consumer_.finish();
    return std::move(builder_).finish();
  }

 private:
  struct PairBatch {
    CoauthorIndexBuilder& builder;
    void operator()(const RecordBatch& batch) const { builder.addRecords(batch); }
  };

  // Made before the thread that fills it starts, and kept until it ends.
  CoauthorIndexBuilder builder_;
  BackgroundConsumer<RecordBatch, PairBatch> consumer_{PairBatch{builder_}};
};

}  // namespace corvane
