#pragma once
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
#include "indexfile/value_layout.h"
#include "parallel/ordered_output.h"
#include "parallel/worker_count.h"
#include "text/error.h"

namespace corvane {

// Sends the two messages that define the stored shape: the map from text to
// list of texts, then the list of texts it refers to.
std::optional<Error> writeTypeDefinitions(ByteSink& sink);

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

// Sends the value's runs in order, the first after `length` (the encoded
// body size), each one write request, assembled on every processor while
// the ones before are sent. Returns the first error, after which nothing
// more is sent; otherwise adds the bytes sent to `sent`.
template <CoauthorListsView Lists>
std::optional<Error> sendValue(ByteSink& sink, const Lists& lists,
                               const std::vector<std::size_t>& runStarts, std::string_view length,
                               std::uint64_t& sent) {
  const std::size_t workers = workerCount();
  auto walkers = walkersFor(lists, workers);
  auto assemble = [&](std::size_t run, std::size_t worker, EncodedBlock& block) {
    block.clear();
    if (run == 0) {
      block.putBytes(length);
      block.putSigned(kCoauthorMapTypeId);
      block.putUnsigned(0);  // a top-level value has no enclosing structure
      block.putUnsigned(lists.entryCount());
    }
    walkers[worker].forEachEntryIn(runStarts[run], runStarts[run + 1],
                                   [&block](std::string_view author, const auto& names) {
                                     putNameOf<Lists>(block, author);
                                     block.putUnsigned(names.size());
                                     putNamesOf<Lists>(block, names);
                                   });
  };
  std::optional<Error> failure;
  auto send = [&](const EncodedBlock& block) {
    failure = sink.write(block.data(), block.size());
    sent += block.size();
    return !failure;
  };
  produceInOrder<EncodedBlock>(runStarts.size() - 1, workers, assemble, send);
  return failure;
}

// An unsigned integer as the stream encodes it.
inline std::string encodedUnsigned(std::uint64_t value) {
  std::string bytes;
  putUnsigned(bytes, value);
  return bytes;
}

// Sends the value with the length of its bound, fills in the exact length
// once all of it is sent, and returns the first error. Where the exact
// length takes fewer bytes than the bound's, the value is cut off and sent
// again after it. `at` is where the value begins in the sink.
template <BoundedCoauthorLists Lists>
std::optional<Error> sendValueThenLength(ByteSink& sink, const Lists& lists, const BoundedLayout& layout,
                                         std::uint64_t at) {
  const std::string bound = encodedUnsigned(layout.bodySizeBound);
  std::uint64_t sent = 0;
  if (std::optional<Error> failure = sendValue(sink, lists, layout.runStarts, bound, sent))
    return failure;
  const std::string exact = encodedUnsigned(sent - bound.size());
  if (exact.size() == bound.size()) return sink.overwrite(at, exact.data(), exact.size());
  if (std::optional<Error> failure = sink.cutBackTo(at)) return failure;
  std::uint64_t resent = 0;
  return sendValue(sink, lists, layout.runStarts, exact, resent);
}

// Writes the whole index stream for `lists`: the two definitions, one write
// request each, then the value message. The value is hundreds of megabytes
// for the full index; its runs are assembled on several threads and sent
// one write request each, in order, while the next ones are assembled, so
// it never sits in memory whole. Returns the first error, after which
// nothing more is written; what was written stays.
//
// Lists that can bound their sizes, going to a sink that can go back, are
// sent without being sized first: each list is worked out once, as it is
// written, and the length is filled in at the end (a value cut short by a
// refused write keeps the bound's length, which it falls short of, as it
// fell short of the exact one). Otherwise the value is
// sized first, so that one too big for a message is refused before any of
// it is written; bounded lists go that way too when their bound is too big.
template <CoauthorListsView Lists>
std::optional<Error> encodeIndex(ByteSink& sink, const Lists& lists) {
  if (std::optional<Error> failure = writeTypeDefinitions(sink)) return failure;
  if constexpr (BoundedCoauthorLists<Lists>) {
    if (const std::optional<std::uint64_t> at = sink.position()) {
      const BoundedLayout layout = boundedLayout(lists);
      if (!checkBodySize(layout.bodySizeBound)) return sendValueThenLength(sink, lists, layout, *at);
    }
  }
  const ValueLayout layout = valueLayout(lists);
  if (std::optional<Error> tooBig = checkBodySize(layout.bodySize)) return tooBig;
  std::uint64_t sent = 0;
  return sendValue(sink, lists, layout.runStarts, encodedUnsigned(layout.bodySize), sent);
}

}  // namespace corvane
