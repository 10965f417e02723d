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

// Records paired into a builder on a thread of their own, so that looking
// up the names of one batch overlaps with reading the next from the file.
// Records reach the builder in the order they were added, so the outcome is
// that of adding them directly.
class PairingThread {
 public:
  template <class Names>
  void addRecord(const Names& names) {
    RecordBatch& batch = consumer_.filling();
    batch.add(names);
    if (batch.byteSize() >= kRecordBatchBytes) consumer_.handOff();
  }
  // Waits until every record added has been paired; the builder may then
  // be used here until the next record is added.
  CoauthorIndexBuilder& paired() {
    consumer_.drain();
    return builder_;
  }
  // The same, and no record is added after it.
  CoauthorIndexBuilder& finish() {
    consumer_.finish();
    return builder_;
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

// The records of a later part of the file, paired while the parts before
// are still read, as the first part's are: its names are numbered in the
// order this part first meets them, and BackgroundPairing::addPart gives
// them their ids in the whole index once the parts before are in.
class PartPairing {
 public:
  template <class Names>
  void addRecord(const Names& names) {
    pairing_.addRecord(names);
  }
  CoauthorIndexBuilder& finish() { return pairing_.finish(); }

 private:
  PairingThread pairing_;
};

// Builds a co-author index from the records of the whole file, paired on a
// thread of their own.
class BackgroundPairing {
 public:
  template <class Names>
  void addRecord(const Names& names) {
    pairing_.addRecord(names);
  }
  // Adds the records of `part` after those added so far. Only the names
  // new to the index are looked up one by one; the part's own lookups were
  // made on its thread.
  void addPart(PartPairing& part) { pairing_.paired().addRecordsOf(std::move(part.finish())); }

  // Waits until every record added has been paired, then finishes the
  // index and hands it over.
  CoauthorIndex finish() && { return std::move(pairing_.finish()).finish(); }

 private:
  PairingThread pairing_;
};

}  // namespace corvane
