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

// Records kept in batches, for BackgroundPairing::addBatches: those of a
// later part of the file, read while the parts before it are paired.
class RecordBatches {
 public:
  template <class Names>
  void addRecord(const Names& names) {
    if (batches_.empty() || batches_.back().byteSize() >= kRecordBatchBytes) batches_.emplace_back();
    batches_.back().add(names);
  }
  std::vector<RecordBatch>& batches() { return batches_; }

 private:
  std::vector<RecordBatch> batches_;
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
  // Pairs the records of `batches` after those added so far.
  void addBatches(std::vector<RecordBatch>& batches) {
    for (RecordBatch& batch : batches) {
      consumer_.handOff();
      std::swap(consumer_.filling(), batch);
    }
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
