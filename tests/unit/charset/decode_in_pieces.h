#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace corvane {

// Decodes `input` with a fresh decoder, fed `piece` bytes at a time, and
// ends it with an empty last block, as the reader does at end of file.
inline std::string decodeInPieces(EncodingId id, std::string_view input, std::size_t piece) {
  auto decoder = makeDecoder(id);
  std::string out;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    EXPECT_TRUE(decoder->decode(input.substr(at, piece), false, out)) << "at byte " << at;
  }
  EXPECT_TRUE(decoder->decode({}, true, out));
  return out;
}

// Decodes `input` whole, as one last block, and checks that every other
// way of cutting it into blocks gives the same text: pieces of a few small
// sizes, and (for short inputs) two pieces split at every point, the second
// one last. Returns the text.
inline std::string decodeEveryWay(EncodingId id, std::string_view input) {
  std::string whole;
  EXPECT_TRUE(makeDecoder(id)->decode(input, true, whole));
  for (const std::size_t piece : {1, 2, 3, 5, 7}) {
    EXPECT_EQ(decodeInPieces(id, input, piece), whole) << "in pieces of " << piece;
  }
  if (input.size() <= 512) {
    for (std::size_t split = 0; split <= input.size(); ++split) {
      auto decoder = makeDecoder(id);
      std::string out;
      EXPECT_TRUE(decoder->decode(input.substr(0, split), false, out));
      EXPECT_TRUE(decoder->decode(input.substr(split), true, out));
      EXPECT_EQ(out, whole) << "split at " << split;
    }
  }
  return whole;
}

}  // namespace corvane
