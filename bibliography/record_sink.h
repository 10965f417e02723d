#pragma once
#include <memory>
#include <vector>

#include "text/name_list.h"

namespace corvane {

class PartSink;

// Receives the author list at the end of every `article` and
// `inproceedings` record; what it pairs is its own business (the whole
// index, or the co-authors of one author).
//
// A file read in parts hands the records of each later part to a sink of
// that part's own, made by sinkForLaterPart() and filled on another thread
// at the same time. By default the later part keeps its records whole; a
// sink that keeps only a little of each record does better with a part sink
// of its own.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void addRecord(const NameList& authors) = 0;
  virtual std::unique_ptr<PartSink> sinkForLaterPart();
};

// The records of a later part of the file. Once the parts before it are
// done, handOver() gives them to the sink that made it, as if they had come
// one by one after that sink's own.
class PartSink : public RecordSink {
 public:
  virtual void handOver() = 0;
};

// Every record, whole: the later part of a sink without a part sink of its own.
class KeptRecords final : public PartSink {
 public:
  explicit KeptRecords(RecordSink& whole) : whole_(whole) {}
  void addRecord(const NameList& authors) override { records_.push_back(authors); }
  void handOver() override {
    for (const NameList& authors : records_) whole_.addRecord(authors);
  }

 private:
  RecordSink& whole_;
  std::vector<NameList> records_;
};

inline std::unique_ptr<PartSink> RecordSink::sinkForLaterPart() {
  return std::make_unique<KeptRecords>(*this);
}

}  // namespace corvane
