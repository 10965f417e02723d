#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indexfile/message_input.h"
#include "indexfile/value_message.h"
#include "indexfile/value_walk.h"
#include "io/byte_source.h"
#include "text/error.h"

namespace corvane {

// Bytes read from the file at a time. Large blocks keep the number of read
// calls small when walking an index of hundreds of megabytes.
inline constexpr std::size_t kIndexReadBlockSize = std::size_t{1} << 20;

// Reads the co-author lists stored in the index stream of `source`: the
// type definitions, then the first value message, whose entries go to
// `visitor` one by one, as walkValue describes. Nothing after that message
// is read. The visitor decides what is kept: all of it, or one list.
template <class Visitor>
std::optional<Error> decodeIndex(ByteSource& source, Visitor& visitor,
                                 std::size_t blockSize = kIndexReadBlockSize) {
  MessageInput input(source, blockSize);
  if (std::optional<Error> failure = readUpToValue(input)) return failure;
  return finishValue(input, walkValue(input, visitor));
}

// decodeIndex keeping only the names of the last entry stored for `author`
// (none when the author has no entry), which is all an index query needs.
// Memory stays at about one block plus that list.
Result<std::vector<std::string>> readCoauthorList(ByteSource& source, std::string_view author,
                                                  std::size_t blockSize = kIndexReadBlockSize);

}  // namespace corvane
