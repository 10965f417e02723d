#include "coauthors/coauthor_index.h"

#include <utility>

#include "coauthors/records_by_author.h"
#include "parallel/worker_count.h"

namespace corvane {

void CoauthorIndexBuilder::addRecords(const RecordBatch& batch) {
  const std::size_t first = recordIds_.size();
  for (const std::size_t end : batch.recordEnds()) recordEnds_.push_back(first + end);
  names_.internAll(batch.names(), recordIds_);
}

void CoauthorIndexBuilder::addRecordsOf(CoauthorIndexBuilder&& later) {
  // `later` numbered its names in the order it first met them; looked up
  // here in that order, the new ones among them get the ids they would have
  // got had their records been added here.
  std::vector<NameId> renumbered;
  renumbered.reserve(later.names_.size());
  names_.internAll(later.names_, renumbered);
  const std::size_t offset = recordIds_.size();
  recordIds_.reserve(offset + later.recordIds_.size());
  for (const NameId id : later.recordIds_) recordIds_.push_back(renumbered[id]);
  recordEnds_.reserve(recordEnds_.size() + later.recordEnds_.size());
  for (const std::size_t end : later.recordEnds_) recordEnds_.push_back(offset + end);
  later = CoauthorIndexBuilder();
}

CoauthorIndex CoauthorIndexBuilder::finish() && {
  // No name is looked up any more: the lookup's slots go before the
  // appearances are made.
  NameRecords names = std::move(names_).names();
  const std::size_t authors = names.size();
  AppearancesByAuthor byAuthor =
      sortByAuthor(recordIds_, std::move(recordEnds_), authors, workerCount());
  return CoauthorIndex(std::move(names), std::move(recordIds_), std::move(byAuthor));
}

}  // namespace corvane
