#pragma once
#include <cstddef>

#include "coauthors/coauthor_index.h"
#include "coauthors/record_batch.h"
#include "parallel/background_consumer.h"

namespace corvane {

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
    if (batch.byteSize() >= kBatchBytes) consumer_.handOff();
  }

  // Waits until every record added has been paired, then finishes the
  // index and hands it over.
  CoauthorIndex finish() && {
    consumer_.finish();
    return std::move(builder_).finish();
  }

 private:
  // Small enough to stay in cache between the two threads.
  static constexpr std::size_t kBatchBytes = std::size_t{1} << 17;
  struct PairBatch {
    CoauthorIndexBuilder& builder;
    void operator()(const RecordBatch& batch) const { builder.addRecords(batch); }
  };

  // Made before the thread that fills it starts, and kept until it ends.
  CoauthorIndexBuilder builder_;
  BackgroundConsumer<RecordBatch, PairBatch> consumer_{PairBatch{builder_}};
};

}  // namespace corvane
