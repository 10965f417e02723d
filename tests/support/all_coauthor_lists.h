#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "indexfile/decode_index.h"
#include "io/byte_source.h"
#include "text/error.h"

namespace corvane {

// Co-author lists as read back from an index file: author -> names, each
// list in the order it was stored.
using CoauthorListMap = std::unordered_map<std::string, std::vector<std::string>>;

// decodeIndex keeping every entry; a later entry for the same author
// replaces an earlier one. The whole index, for holding the reader's
// one-author form and the writer against.
Result<CoauthorListMap> readAllCoauthorLists(ByteSource& source,
                                             std::size_t blockSize = kIndexReadBlockSize);

}  // namespace corvane
