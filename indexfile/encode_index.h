#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "coauthors/coauthor_lists.h"
#include "indexfile/byte_sink.h"
#include "indexfile/encoded_block.h"
#include "indexfile/message_buffer.h"
#include "indexfile/primitives.h"
#include "indexfile/stream_format.h"
#include "parallel/ordered_output.h"
#include "parallel/parallel_chunks.h"
#include "parallel/worker_count.h"

namespace corvane {

// Sends the two messages that define the stored shape: the map from text to
// list of texts, then the list of texts it refers to.
bool writeTypeDefinitions(ByteSink& sink, std::string& error);

// The value is sized and assembled in runs of this many entries, each on
// whichever thread is free; a run of the full index is about half a megabyte.
inline constexpr std::size_t kEntriesPerRun = 512;

inline std::size_t runCount(std::size_t entries) { return (entries + kEntriesPerRun - 1) / kEntriesPerRun; }

// The exact body size of the value message for `lists`. It does not depend
// on the walk order, so it holds for any later walk of the same lists.
template <CoauthorListsView Lists>
std::uint64_t encodedValueSize(const Lists& lists) {
  const std::size_t entries = lists.entryCount();
  std::vector<std::uint64_t> runSizes(runCount(entries), 0);
  forEachChunkInParallel(runSizes.size(), workerCount(), [&](std::size_t run, std::size_t) {
    const std::size_t first = run * kEntriesPerRun;
    const std::size_t last = std::min(entries, first + kEntriesPerRun);
    std::uint64_t size = 0;
    if constexpr (SymmetricCoauthorLists<Lists>) {
      // Every author's name is written once as a key and once in each list
      // that names it, and as many lists name it as its own list is long.
      lists.forEachListSizeIn(first, last, [&size](std::string_view author, std::size_t listSize) {
        size += textSize(author) * (1 + static_cast<std::uint64_t>(listSize)) + unsignedSize(listSize);
      });
    } else {
      lists.forEachEntryIn(first, last, [&size](std::string_view author, const auto& names) {
        size += textSize(author) + unsignedSize(names.size());
        for (const auto& name : names) size += textSize(std::string_view(name));
      });
    }
    runSizes[run] = size;
  });
  return std::accumulate(runSizes.begin(), runSizes.end(),
                         signedSize(kCoauthorMapTypeId) + unsignedSize(0) + unsignedSize(entries));
}

// Writes the whole index stream for `lists`: the two definitions, one write
// request each, then the value message. The value is hundreds of megabytes
// for the full index; its runs are assembled on several threads and sent
// one write request each, in order, while the next ones are assembled, so
// it never sits in memory whole. On failure `error` holds the first error
// and nothing more is written; what was written stays.
template <CoauthorListsView Lists>
bool encodeIndex(ByteSink& sink, const Lists& lists, std::string& error) {
  if (!writeTypeDefinitions(sink, error)) return false;
  // Sized first, so that a value too big for a message is refused before
  // any of it is written.
  const std::uint64_t bodySize = encodedValueSize(lists);
  if (!checkBodySize(bodySize, error)) return false;
  const std::size_t entries = lists.entryCount();
  auto assemble = [&](std::size_t run, EncodedBlock& block) {
    block.clear();
    if (run == 0) {
      block.putUnsigned(bodySize);
      block.putSigned(kCoauthorMapTypeId);
      block.putUnsigned(0);  // a top-level value has no enclosing structure
      block.putUnsigned(entries);
    }
    const std::size_t first = run * kEntriesPerRun;
    lists.forEachEntryIn(first, std::min(entries, first + kEntriesPerRun),
                         [&block](std::string_view author, const auto& names) {
                           block.putText(author);
                           block.putUnsigned(names.size());
                           for (const auto& name : names) block.putText(std::string_view(name));
                         });
  };
  auto send = [&](const EncodedBlock& block) { return sink.write(block.data(), block.size(), error); };
  // A value without entries still has its head: it makes one run.
  return produceInOrder<EncodedBlock>(std::max<std::size_t>(1, runCount(entries)), workerCount(), assemble, send);
}

}  // namespace corvane
