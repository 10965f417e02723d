#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bibliography/record_sink.h"
#include "io/read_progress.h"
#include "text/error.h"
#include "xml/tokenizer.h"

namespace corvane {

// Where a file of `size` bytes may be cut for `parts` readers: the "<" of
// an `article` or `inproceedings` start tag at the start of a line, the
// first one at or after each even share of the file. Fewer cuts where the
// file shows none nearby.
std::vector<std::uint64_t> chooseSplits(int fd, std::uint64_t size, std::size_t parts);

// The record scan over the open regular file `fd`, its parts read at the
// same time. The first part reads the head of the file up to the root
// element's start tag on its own; then each part from `splits` on is read
// on a thread of its own, assuming what a reader from the start would find
// there: only that root element open, nothing of a token begun, no author
// text being kept, the same decoding. Each part checks that assumption
// where the next one begins; where it does not hold, or the next part
// could not start, it reads on into the next part itself. So the records,
// the error and its line number are those of one reader from start to end:
// the earliest error in the file wins. A declared encoding other than
// UTF-8 or a single-byte one reads the whole file in one part.
// Gives the tokenizer's error, as it reads there. Every part adds what it
// reads to `progress`, when there is one.
[[nodiscard]] std::optional<Error> scanInParts(int fd, const std::string& path,
                                               const std::vector<std::uint64_t>& splits,
                                               RecordSink& sink,
                                               std::size_t blockSize = Tokenizer::kDefaultBlock,
                                               MaskKernel kernel = fastestMaskKernel(),
                                               ReadProgress* progress = nullptr);

}  // namespace corvane
