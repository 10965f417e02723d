#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "coauthors/coauthor_lists.h"
#include "indexfile/byte_sink.h"
#include "indexfile/message_buffer.h"
#include "indexfile/primitives.h"
#include "indexfile/stream_format.h"
#include "indexfile/streamed_message.h"

namespace corvane {

// Sends the two messages that define the stored shape: the map from text to
// list of texts, then the list of texts it refers to.
bool writeTypeDefinitions(ByteSink& sink, std::string& error);

// The exact body size of the value message for `lists`. It does not depend
// on the walk order, so it holds for any later walk of the same lists.
template <CoauthorListsView Lists>
std::uint64_t encodedValueSize(const Lists& lists) {
  std::uint64_t size = signedSize(kCoauthorMapTypeId) + unsignedSize(0) +
                       unsignedSize(lists.entryCount());
  if constexpr (SymmetricCoauthorLists<Lists>) {
    // Every author's name is written once as a key and once in each list
    // that names it, and as many lists name it as its own list is long.
    lists.forEachListSize([&size](std::string_view author, std::size_t listSize) {
      size += textSize(author) * (1 + static_cast<std::uint64_t>(listSize)) + unsignedSize(listSize);
    });
  } else {
    lists.forEachEntry([&size](std::string_view author, const auto& names) {
      size += textSize(author) + unsignedSize(names.size());
      for (const auto& name : names) size += textSize(std::string_view(name));
    });
  }
  return size;
}

// Writes the whole index stream for `lists`: the two definitions, one write
// request each, then the value message in large blocks. On failure `error` holds the
// first error and nothing more is written; what was written stays.
template <CoauthorListsView Lists>
bool encodeIndex(ByteSink& sink, const Lists& lists, std::string& error) {
  if (!writeTypeDefinitions(sink, error)) return false;
  // The value holds the whole index; size it first so that a value too big
  // for a message is refused before anything is allocated for it.
  const std::uint64_t bodySize = encodedValueSize(lists);
  if (!checkBodySize(bodySize, error)) return false;
  StreamedMessage message(sink, bodySize);
  message.putSigned(kCoauthorMapTypeId);
  message.putUnsigned(0);  // a top-level value has no enclosing structure
  message.putUnsigned(lists.entryCount());
  lists.forEachEntry([&message](std::string_view author, const auto& names) {
    message.putText(author);
    message.putUnsigned(names.size());
    for (const auto& name : names) message.putText(std::string_view(name));
  });
  return message.finish(error);
}

}  // namespace corvane
