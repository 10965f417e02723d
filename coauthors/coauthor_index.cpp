#include "coauthors/coauthor_index.h"

#include <utility>
#include <vector>

#include "coauthors/records_by_author.h"
#include "parallel/worker_count.h"

namespace corvane {

namespace {

// Takes the ids of a batch's names as they are looked up and puts them in
// the records, each record's number of names before its first id.
class RecordsOfBatch {
 public:
  RecordsOfBatch(RecordIds& records, const std::vector<std::size_t>& recordEnds)
      : records_(records), end_(recordEnds.begin()) {}
  void push_back(NameId id) {
    if (taken_ == begin_) {
      records_.push_back(static_cast<NameId>(*end_ - begin_));
      begin_ = *end_++;
    }
    records_.push_back(id);
    ++taken_;
  }

 private:
  RecordIds& records_;
  std::vector<std::size_t>::const_iterator end_;  // of the next record to begin
  std::size_t begin_ = 0;                         // where that record begins
  std::size_t taken_ = 0;
};

}  // namespace

void CoauthorIndexBuilder::addRecords(const RecordBatch& batch) {
  RecordsOfBatch records(records_, batch.recordEnds());
  names_.internAll(batch.names(), records);
}

void CoauthorIndexBuilder::addRecordsOf(CoauthorIndexBuilder&& later) {
  // `later` numbered its names in the order it first met them; looked up
  // here in that order, the new ones among them get the ids they would have
  // got had their records been added here. They are distinct, so the new
  // ones take no slot until another lookup follows: after the last part,
  // none does. Its own lookup is done with, and its names are once looked
  // up here: both go before its records are copied, which is when the build
  // holds the most.
  std::vector<NameId> renumbered;
  {
    const NameRecords laterNames = std::move(later.names_).names();
    renumbered.reserve(laterNames.size());
    names_.appendDistinct(laterNames, renumbered);
  }
  // Room for all at once, filled as the later records are renumbered.
  records_.reserve(records_.size() + later.records_.size());
  const NameId* at = later.records_.data();
  const NameId* const end = at + later.records_.size();
  while (at != end) {
    const NameId names = *at++;
    records_.push_back(names);
    for (const NameId* const recordEnd = at + names; at != recordEnd; ++at)
      records_.push_back(renumbered[*at]);
  }
  later = CoauthorIndexBuilder();
}

CoauthorIndex CoauthorIndexBuilder::finish() && {
  // No name is looked up any more: the lookup's slots go before the
  // appearances are made.
  NameRecords names = std::move(names_).names();
  const std::size_t authors = names.size();
  AppearancesByAuthor byAuthor = sortByAuthor(records_, authors, workerCount());
  return CoauthorIndex(std::move(names), std::move(records_), std::move(byAuthor));
}

}  // namespace corvane
