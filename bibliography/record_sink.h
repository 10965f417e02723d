#pragma once
#include <memory>
#include <vector>

#include "text/name_list.h"

namespace corvane {

// Receives the author list at the end of every `article` and
// `inproceedings` record; what it pairs is its own business (the whole
// index, or the co-authors of one author).
//
// A file read in parts hands the records of each later part to a sink of
// that part's own, made by sinkForLaterPart() and filled on another thread
// at the same time; once the parts before it are done, takeLaterPart()
// takes its records as if they had come one by one after its own. By
// default the later part keeps its records whole; a sink that keeps only
// a little of each record does better with a smaller sink of its own kind.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void record(const NameList& authors) = 0;
  virtual std::unique_ptr<RecordSink> sinkForLaterPart();
  virtual void takeLaterPart(RecordSink& later);
};

// Every record, whole: the later part of a sink without a form of its own.
class KeptRecords final : public RecordSink {
 public:
  void record(const NameList& authors) override { records_.push_back(authors); }
  void replayInto(RecordSink& sink) const {
    for (const NameList& authors : records_) sink.record(authors);
  }

 private:
  std::vector<NameList> records_;
};

inline std::unique_ptr<RecordSink> RecordSink::sinkForLaterPart() {
  return std::make_unique<KeptRecords>();
}
inline void RecordSink::takeLaterPart(RecordSink& later) {
  static_cast<KeptRecords&>(later).replayInto(*this);
}

}  // namespace corvane
