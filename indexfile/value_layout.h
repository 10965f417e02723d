#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "indexfile/coauthor_lists_view.h"
#include "indexfile/primitives.h"
#include "indexfile/stream_format.h"
#include "parallel/parallel_chunks.h"
#include "parallel/worker_count.h"

namespace corvane {

// How the value message is laid out: its exact body size, which does not
// depend on the walk order, and the runs it is assembled and sent in, each
// [runStarts[r], runStarts[r + 1]) of the entries. A run closes once it
// holds kRunBytes, so it is never larger than that plus its last entry,
// whatever the shape of the lists, and memory per run stays bounded.
struct ValueLayout {
  std::uint64_t bodySize;
  std::vector<std::size_t> runStarts;
  std::size_t runCount() const { return runStarts.size() - 1; }
};
// A quarter of a megabyte: a run's buffer, one of a ring of them, then
// mostly stays below the size that the program puts on a huge page of its
// own, which would hold 2 MiB for each.
inline constexpr std::uint64_t kRunBytes = std::uint64_t{1} << 18;

// Entries are sized in pieces of this many, each on whichever thread is free.
inline constexpr std::size_t kEntriesPerPiece = 512;

// A walker of `lists` for each of `workers` threads.
template <CoauthorListsView Lists>
auto walkersFor(const Lists& lists, std::size_t workers) {
  std::vector<decltype(lists.walker())> walkers;
  walkers.reserve(workers);
  for (std::size_t worker = 0; worker < workers; ++worker) walkers.push_back(lists.walker());
  return walkers;
}

// How many pieces `entries` entries make.
constexpr std::size_t pieceCount(std::size_t entries) {
  return (entries + kEntriesPerPiece - 1) / kEntriesPerPiece;
}

// Calls f(walker, piece, first, last) for every piece [first, last) of the
// entries of `lists`, each on whichever thread is free, with a walker of
// that thread's own.
template <CoauthorListsView Lists, class F>
void forEachPieceOfEntries(const Lists& lists, F&& f) {
  const std::size_t entries = lists.entryCount();
  const std::size_t workers = workerCount();
  auto walkers = walkersFor(lists, workers);
  forEachChunkInParallel(pieceCount(entries), workers, [&](std::size_t piece, std::size_t worker) {
    const std::size_t first = piece * kEntriesPerPiece;
    f(walkers[worker], piece, first, std::min(entries, first + kEntriesPerPiece));
  });
}

// What comes before the entries in the value's body.
inline std::uint64_t valueHeadSize(std::size_t entries) {
  return signedSize(kCoauthorMapTypeId) + unsignedSize(0) + unsignedSize(entries);
}

// Cuts the entries into runs: one closes once the weights of its entries
// reach `full`.
inline std::vector<std::size_t> runStartsFor(const std::vector<std::uint64_t>& weights,
                                             std::uint64_t full) {
  std::vector<std::size_t> runStarts{0};
  std::uint64_t inRun = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    inRun += weights[i];
    if (inRun >= full && i + 1 < weights.size()) {
      runStarts.push_back(i + 1);
      inRun = 0;
    }
  }
  // A value without entries still has its head: it makes one run.
  runStarts.push_back(weights.size());
  return runStarts;
}

template <CoauthorListsView Lists>
ValueLayout valueLayout(const Lists& lists) {
  const std::size_t entries = lists.entryCount();
  std::vector<std::uint64_t> entrySizes(entries);
  forEachPieceOfEntries(lists, [&](auto& walker, std::size_t, std::size_t first, std::size_t last) {
    std::uint64_t* size = entrySizes.data() + first;
    if constexpr (SymmetricCoauthorLists<Lists>) {
      // Every author's name is written once as a key and once in each list
      // that names it, and as many lists name it as its own list is long.
      walker.forEachListSizeIn(first, last, [&size](std::string_view author, std::size_t listSize) {
        *size++ = textSize(author) * (1 + static_cast<std::uint64_t>(listSize)) + unsignedSize(listSize);
      });
    } else {
      walker.forEachEntryIn(first, last, [&size](std::string_view author, const auto& names) {
        std::uint64_t entry = textSize(author) + unsignedSize(names.size());
        for (const auto& name : names) entry += textSize(std::string_view(name));
        *size++ = entry;
      });
    }
  });
  ValueLayout layout{valueHeadSize(entries), runStartsFor(entrySizes, kRunBytes)};
  for (const std::uint64_t size : entrySizes) layout.bodySize += size;
  return layout;
}

// The same laid out from bounds of the list sizes, without working out a
// list: a body size at least the exact one, or kMessageBodyLimit where
// that is reached (the sum stops there, so no product or sum overflows),
// and runs that close once their lists may hold kRunNames names.
struct BoundedLayout {
  std::uint64_t bodySizeBound;
  std::vector<std::size_t> runStarts;
};
inline constexpr std::uint64_t kRunNames = kRunBytes / 16;

// `a` + `b` * `c`, saturating at kMessageBodyLimit.
inline std::uint64_t saturatingMultiplyAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  std::uint64_t product;
  if (__builtin_mul_overflow(b, c, &product) || product >= kMessageBodyLimit) return kMessageBodyLimit;
  return std::min(a + product, kMessageBodyLimit);
}

template <BoundedCoauthorLists Lists>
BoundedLayout boundedLayout(const Lists& lists) {
  const std::size_t entries = lists.entryCount();
  std::vector<std::uint64_t> bounds(entries);
  std::vector<std::uint64_t> pieceSizes(pieceCount(entries));
  forEachPieceOfEntries(lists, [&](auto& walker, std::size_t piece, std::size_t first,
                                   std::size_t last) {
    std::uint64_t* bound = bounds.data() + first;
    std::uint64_t size = 0;
    // As in valueLayout, with each list's size bounded.
    walker.forEachListSizeBoundIn(first, last, [&](std::string_view author, std::uint64_t listBound) {
      *bound++ = listBound;
      size = saturatingMultiplyAdd(size, textSize(author), 1 + std::min(listBound, kMessageBodyLimit));
      size = saturatingMultiplyAdd(size, 1, unsignedSize(listBound));
    });
    pieceSizes[piece] = size;
  });
  BoundedLayout layout{valueHeadSize(entries), runStartsFor(bounds, kRunNames)};
  for (const std::uint64_t size : pieceSizes)
    layout.bodySizeBound = saturatingMultiplyAdd(layout.bodySizeBound, 1, size);
  return layout;
}

}  // namespace corvane
