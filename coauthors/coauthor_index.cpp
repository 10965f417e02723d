#include "coauthors/coauthor_index.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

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

namespace {

// Where an author appears: the stretch of the record ids that holds one of
// its records.
struct Appearance {
  std::uint32_t start;
  std::uint32_t size;
};

// Where one thread keeps the sets it works out: large blocks, each filled
// with the pieces of sets one after the other. A piece that outgrows the
// room left in its block moves to a new one, once; no set moves later, and
// the memory comes in a few large blocks rather than one per piece.
class SetStore {
 public:
  void beginPiece() { piece_ = at_; }
  // How many members the piece under way has so far.
  std::size_t pieceSize() const { return static_cast<std::size_t>(at_ - piece_); }
  const NameId* piece() const { return piece_; }
  void push(NameId id) {
    *room(1) = id;
    ++at_;
  }
  // Where `n` more members may be written; extendTo(end) takes in those
  // written up to `end`.
  NameId* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) moveToNewBlock(n);
    return at_;
  }
  void extendTo(NameId* end) { at_ = end; }
  std::span<const NameId> endPiece() const { return {piece_, at_}; }
  // Hands the blocks over to `owner`.
  void moveBlocksTo(std::vector<std::unique_ptr<NameId[]>>& owner) {
    for (std::unique_ptr<NameId[]>& block : blocks_) owner.push_back(std::move(block));
    blocks_.clear();
  }

 private:
  static constexpr std::size_t kBlockIds = std::size_t{1} << 22;

  void moveToNewBlock(std::size_t more) {
    const std::size_t kept = pieceSize();
    const std::size_t size = std::max(kBlockIds, 2 * kept + more);
    std::unique_ptr<NameId[]> block = std::make_unique_for_overwrite<NameId[]>(size);
    std::copy(piece_, at_, block.get());
    // A block that held nothing but this piece is of no more use.
    if (!blocks_.empty() && piece_ == blocks_.back().get()) blocks_.pop_back();
    piece_ = block.get();
    at_ = piece_ + kept;
    end_ = piece_ + size;
    blocks_.push_back(std::move(block));
  }

  std::vector<std::unique_ptr<NameId[]>> blocks_;
  NameId* piece_ = nullptr;
  NameId* at_ = nullptr;
  NameId* end_ = nullptr;
};

// Working space for working out sets: one bit per name, to tell the
// members found so far apart; clear between sets.
class SetWorkspace {
 public:
  explicit SetWorkspace(std::size_t authors) : taken_((authors + 63) / 64, 0) {}

  // Adds the set of `author` to the piece under way in `store`: the other
  // names of every record it appears in, each once, in the order first met.
  void appendSet(NameId author, const Appearance* first, const Appearance* last, const NameId* recordIds,
                 const Appearance* allEnd, SetStore& store) {
    std::uint64_t* const taken = taken_.data();
    const std::size_t begin = store.pieceSize();
    // Marked as met from the start, the author is no member of its own set
    // through the other names of a record.
    taken[author / 64] |= std::uint64_t{1} << (author % 64);
    bool listedTwice = false;
    for (const Appearance* it = first; it != last; ++it) {
      // The records lie all over memory; ask for the next ones early,
      // across authors too, since sets are worked out in id order.
      if (allEnd - it > 4) __builtin_prefetch(recordIds + it[4].start);
      // Pairing goes by position: a record that names the author twice
      // pairs the author with itself.
      if (it != first && it->start == it[-1].start) {
        listedTwice = true;
        continue;
      }
      // Whether a name was met before follows no pattern: every name is
      // written, and only a new one is kept, without a branch.
      const NameId* ids = recordIds + it->start;
      NameId* out = store.room(it->size);
      for (std::uint32_t i = 0; i < it->size; ++i) {
        const NameId other = ids[i];
        const std::uint64_t word = taken[other / 64];
        const std::uint64_t bit = std::uint64_t{1} << (other % 64);
        taken[other / 64] = word | bit;
        *out = other;
        out += (word & bit) == 0;
      }
      store.extendTo(out);
    }
    const NameId* members = store.piece();
    for (std::size_t i = begin; i < store.pieceSize(); ++i)
      taken[members[i] / 64] &= ~(std::uint64_t{1} << (members[i] % 64));
    taken[author / 64] &= ~(std::uint64_t{1} << (author % 64));
    if (listedTwice) store.push(author);
  }

 private:
  std::vector<std::uint64_t> taken_;
};

// Every author's appearances, the authors one after the other:
// firstAppearance[a] is where author a's begin, firstAppearance[a + 1] where
// they end, and each author's are in the order of the records.
struct AppearancesByAuthor {
  std::vector<std::size_t> firstAppearance;
  std::unique_ptr<Appearance[]> appearances;
};

// A counting sort of the records by the authors in them, on every
// processor: each stretch of the records counts its authors' appearances,
// and once all are counted puts them in place, after those of the
// stretches before it.
AppearancesByAuthor sortByAuthor(const std::vector<NameId>& recordIds,
                                 const std::vector<std::size_t>& recordEnds, std::size_t authors,
                                 std::size_t workers) {
  const std::size_t records = recordEnds.size();
  const std::size_t stretches = std::max<std::size_t>(1, std::min(workers, records));
  // Stretches of about as many names each, cut between records.
  std::vector<std::size_t> firstRecord(stretches + 1, records);
  for (std::size_t s = 0; s < stretches; ++s) {
    const std::size_t names = recordIds.size() / stretches * s;
    firstRecord[s] = static_cast<std::size_t>(
        std::upper_bound(recordEnds.begin(), recordEnds.end(), names) - recordEnds.begin());
  }
  firstRecord[0] = 0;
  const auto firstName = [&](std::size_t record) { return record == 0 ? 0 : recordEnds[record - 1]; };

  // Counted per stretch, then turned into where the stretch's next
  // appearance of each author goes.
  std::vector<std::vector<std::uint32_t>> next(stretches, std::vector<std::uint32_t>(authors, 0));
  forEachChunkInParallel(stretches, workers, [&](std::size_t s, std::size_t) {
    std::uint32_t* const count = next[s].data();
    const std::size_t end = firstName(firstRecord[s + 1]);
    for (std::size_t i = firstName(firstRecord[s]); i < end; ++i) ++count[recordIds[i]];
  });
  AppearancesByAuthor sorted{std::vector<std::size_t>(authors + 1),
                             std::make_unique_for_overwrite<Appearance[]>(recordIds.size())};
  std::size_t at = 0;
  for (std::size_t a = 0; a < authors; ++a) {
    sorted.firstAppearance[a] = at;
    for (std::vector<std::uint32_t>& stretch : next) {
      const std::uint32_t count = stretch[a];
      stretch[a] = static_cast<std::uint32_t>(at);
      at += count;
    }
  }
  sorted.firstAppearance[authors] = at;
  forEachChunkInParallel(stretches, workers, [&](std::size_t s, std::size_t) {
    std::uint32_t* const place = next[s].data();
    Appearance* const appearances = sorted.appearances.get();
    std::size_t begin = firstName(firstRecord[s]);
    for (std::size_t r = firstRecord[s]; r < firstRecord[s + 1]; ++r) {
      const std::size_t end = recordEnds[r];
      const Appearance record{static_cast<std::uint32_t>(begin),
                              static_cast<std::uint32_t>(end - begin)};
      for (std::size_t i = begin; i < end; ++i) appearances[place[recordIds[i]]++] = record;
      begin = end;
    }
  });
  return sorted;
}

}  // namespace

CoauthorIndex CoauthorIndexBuilder::finish() && {
  // Only the index lives on: what is needed just to build it goes when
  // this returns.
  const std::vector<std::size_t> recordEnds = std::move(recordEnds_);
  const std::vector<NameId> recordIds = std::move(recordIds_);
  const std::size_t authors = names_.size();
  const std::size_t workers = workerCount();
  const AppearancesByAuthor sorted = sortByAuthor(recordIds, recordEnds, authors, workers);
  const std::vector<std::size_t>& firstAppearance = sorted.firstAppearance;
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
  return CoauthorIndex(std::move(names_), std::move(storage), std::move(pieceSets),
                       std::move(setBegins));
}

CoauthorIndex::CoauthorIndex(NameTable names, std::vector<std::unique_ptr<NameId[]>> storage,
                             std::vector<std::span<const NameId>> pieces,
                             std::vector<std::uint32_t> setBegins)
    : names_(std::move(names)),
      storage_(std::move(storage)),
      pieces_(std::move(pieces)),
      setBegins_(std::move(setBegins)) {}

}  // namespace corvane
