#pragma once
#include "coauthors/record_batch.h"
#include "parallel/background_consumer.h"

namespace corvane {

// Pairs records on a thread of its own, so that looking up the names of
// one batch of records overlaps with reading the next from the file.
// Records reach `pairing` in the order they were added, so the outcome is
// that of adding them directly.
template <class Pairing>
class BackgroundPairing {
 public:
  explicit BackgroundPairing(Pairing& pairing) : consumer_(PairBatch{pairing}) {}

  template <class Names>
  void addRecord(const Names& names) {
    RecordBatch& batch = consumer_.filling();
    batch.add(names);
    if (batch.byteSize() >= kBatchBytes) consumer_.handOff();
  }
  // Returns once every record added has been paired.
  void finish() { consumer_.finish(); }

 private:
  // Small enough to stay in cache between the two threads.
  static constexpr std::size_t kBatchBytes = std::size_t{1} << 17;
  struct PairBatch {
    Pairing& pairing;
    void operator()(const RecordBatch& batch) const {
      pairing.addRecords(batch);
    }
  };
  BackgroundConsumer<RecordBatch, PairBatch> consumer_;
};

}  // namespace corvane
