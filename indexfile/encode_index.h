#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indexfile/byte_sink.h"
#include "indexfile/coauthor_lists_view.h"
#include "indexfile/encoded_block.h"
#include "indexfile/message_buffer.h"
#include "indexfile/primitives.h"
#include "indexfile/stream_format.h"
#include "parallel/ordered_output.h"
#include "parallel/parallel_chunks.h"
#include "parallel/worker_count.h"
#include "text/error.h"

namespace corvane {

// Sends the two messages that define the stored shape: the map from text to
// list of texts, then the list of texts it refers to.
std::optional<Error> writeTypeDefinitions(ByteSink& sink);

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
inline constexpr std::uint64_t kRunBytes = std::uint64_t{1} << 19;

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

template <CoauthorListsView Lists>
ValueLayout valueLayout(const Lists& lists) {
  const std::size_t entries = lists.entryCount();
  std::vector<std::uint64_t> entrySizes(entries);
  const std::size_t pieces = (entries + kEntriesPerPiece - 1) / kEntriesPerPiece;
  const std::size_t workers = workerCount();
  auto walkers = walkersFor(lists, workers);
  forEachChunkInParallel(pieces, workers, [&](std::size_t piece, std::size_t worker) {
    const std::size_t first = piece * kEntriesPerPiece;
    const std::size_t last = std::min(entries, first + kEntriesPerPiece);
    std::uint64_t* size = entrySizes.data() + first;
    if constexpr (SymmetricCoauthorLists<Lists>) {
      // Every author's name is written once as a key and once in each list
      // that names it, and as many lists name it as its own list is long.
      walkers[worker].forEachListSizeIn(
          first, last, [&size](std::string_view author, std::size_t listSize) {
            *size++ =
                textSize(author) * (1 + static_cast<std::uint64_t>(listSize)) + unsignedSize(listSize);
          });
    } else {
      walkers[worker].forEachEntryIn(first, last, [&size](std::string_view author, const auto& names) {
        std::uint64_t entry = textSize(author) + unsignedSize(names.size());
        for (const auto& name : names) entry += textSize(std::string_view(name));
        *size++ = entry;
      });
    }
  });
  ValueLayout layout{signedSize(kCoauthorMapTypeId) + unsignedSize(0) + unsignedSize(entries), {0}};
  std::uint64_t inRun = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    layout.bodySize += entrySizes[i];
    inRun += entrySizes[i];
    if (inRun >= kRunBytes && i + 1 < entries) {
      layout.runStarts.push_back(i + 1);
      inRun = 0;
    }
  }
  // A value without entries still has its head: it makes one run.
  layout.runStarts.push_back(entries);
  return layout;
}

// One name of `Lists` into `block`, with a fixed-size move where the lists'
// names are padded.
template <CoauthorListsView Lists>
void putNameOf(EncodedBlock& block, std::string_view name) {
  if constexpr (PaddedCoauthorLists<Lists>) {
    block.putPaddedText(name);
  } else {
    block.putText(name);
  }
}

// The names of one list of `Lists` into `block`, the same way; padded ones
// with room made once for the whole list.
template <CoauthorListsView Lists, class Names>
void putNamesOf(EncodedBlock& block, const Names& names) {
  if constexpr (PaddedCoauthorLists<Lists>) {
    block.putPaddedTexts(names);
  } else {
    for (const auto& name : names) block.putText(std::string_view(name));
  }
}

// Writes the whole index stream for `lists`: the two definitions, one write
// request each, then the value message. The value is hundreds of megabytes
// for the full index; its runs are assembled on several threads and sent
// one write request each, in order, while the next ones are assembled, so
// it never sits in memory whole. Returns the first error, after which
// nothing more is written; what was written stays.
template <CoauthorListsView Lists>
std::optional<Error> encodeIndex(ByteSink& sink, const Lists& lists) {
  if (std::optional<Error> failure = writeTypeDefinitions(sink)) return failure;
  // Sized first, so that a value too big for a message is refused before
  // any of it is written.
  const ValueLayout layout = valueLayout(lists);
  if (std::optional<Error> tooBig = checkBodySize(layout.bodySize)) return tooBig;
  const std::size_t workers = workerCount();
  auto walkers = walkersFor(lists, workers);
  auto assemble = [&](std::size_t run, std::size_t worker, EncodedBlock& block) {
    block.clear();
    if (run == 0) {
      block.putUnsigned(layout.bodySize);
      block.putSigned(kCoauthorMapTypeId);
      block.putUnsigned(0);  // a top-level value has no enclosing structure
      block.putUnsigned(lists.entryCount());
    }
    walkers[worker].forEachEntryIn(layout.runStarts[run], layout.runStarts[run + 1],
                                   [&block](std::string_view author, const auto& names) {
                                     putNameOf<Lists>(block, author);
                                     block.putUnsigned(names.size());
                                     putNamesOf<Lists>(block, names);
                                   });
  };
  std::optional<Error> failure;
  auto send = [&](const EncodedBlock& block) {
    failure = sink.write(block.data(), block.size());
    return !failure;
  };
  produceInOrder<EncodedBlock>(layout.runCount(), workers, assemble, send);
  return failure;
}

}  // namespace corvane
