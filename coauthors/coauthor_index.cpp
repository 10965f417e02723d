#include "coauthors/coauthor_index.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "coauthors/records_by_author.h"
#include "coauthors/set_building.h"
#include "parallel/parallel_chunks.h"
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
  // Only the index lives on: what is needed just to build it goes when
  // this returns.
  const std::vector<NameId> recordIds = std::move(recordIds_);
  // No name is looked up any more: the lookup's slots go before the larger
  // arrays below are made.
  NameRecords names = std::move(names_).names();
  const std::size_t authors = names.size();
  const std::size_t workers = workerCount();
  const AppearancesByAuthor sorted = sortByAuthor(recordIds, std::move(recordEnds_), authors, workers);
  const std::vector<std::uint32_t>& firstAppearance = sorted.firstAppearance;
  // The sets, a piece of authors at a time on every processor.
  constexpr std::size_t kPiece = CoauthorIndex::kAuthorsPerPiece;
  const std::size_t pieces = (authors + kPiece - 1) / kPiece;
  std::vector<std::span<const NameId>> pieceSets(pieces);
  std::vector<std::uint32_t> setBegins(authors);
  std::vector<SetWorkspace> workspaces;
  std::vector<SetStore> stores(workers);
  workspaces.reserve(workers);
  for (std::size_t worker = 0; worker < workers; ++worker) workspaces.emplace_back(authors);
  const Appearance* const all = sorted.appearances.get();
  const Appearance* const allEnd = all + recordIds.size();
  forEachChunkInParallel(pieces, workers, [&](std::size_t piece, std::size_t worker) {
    SetStore& store = stores[worker];
    store.beginPiece();
    const std::size_t last = std::min(authors, (piece + 1) * kPiece);
    for (std::size_t author = piece * kPiece; author < last; ++author) {
      setBegins[author] = static_cast<std::uint32_t>(store.pieceSize());
      workspaces[worker].appendSet(static_cast<NameId>(author), all + firstAppearance[author],
                                   all + firstAppearance[author + 1], recordIds.data(), allEnd, store);
    }
    pieceSets[piece] = store.endPiece();
  });
  std::vector<std::unique_ptr<NameId[]>> storage;
  for (SetStore& store : stores) store.moveBlocksTo(storage);
  return CoauthorIndex(std::move(names), std::move(storage), std::move(pieceSets), std::move(setBegins));
}

CoauthorIndex::CoauthorIndex(NameRecords names, std::vector<std::unique_ptr<NameId[]>> storage,
                             std::vector<std::span<const NameId>> pieces,
                             std::vector<std::uint32_t> setBegins)
    : names_(std::move(names)),
      storage_(std::move(storage)),
      pieces_(std::move(pieces)),
      setBegins_(std::move(setBegins)) {}

}  // namespace corvane
