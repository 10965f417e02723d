#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/byte_source.h"
#include "text/error.h"

namespace corvane {

// Co-author lists as read back from an index file: author -> names, each
// list in the order it was stored.
using CoauthorLists = std::unordered_map<std::string, std::vector<std::string>>;

// Bytes read from the file at a time. Large blocks keep the number of read
// calls small when walking an index of hundreds of megabytes.
inline constexpr std::size_t kIndexReadBlockSize = std::size_t{1} << 20;

// Reads the co-author lists stored in the index stream of `source`: the
// type definitions, then the first value message. Nothing after that
// message is read. A later entry for the same author replaces an earlier
// one. On failure `lists` is left empty.
std::optional<Error> decodeIndex(ByteSource& source, CoauthorLists& lists,
                                 std::size_t blockSize = kIndexReadBlockSize);

// Reads the same stream with the same checks and the same errors, keeping
// only the names of the last entry stored for `author` (none when the
// author has no entry). Memory stays at about one block plus that list.
Result<std::vector<std::string>> readCoauthorList(ByteSource& source, std::string_view author,
                                                  std::size_t blockSize = kIndexReadBlockSize);

}  // namespace corvane
