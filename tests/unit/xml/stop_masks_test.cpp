#include "xml/stop_masks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {
namespace {

bool bitAt(const std::vector<MaskWord>& masks, std::size_t i) {
  return (masks[i / kMaskWordBits] >> (i % kMaskWordBits)) & 1;
}

// Every kernel marks exactly the bytes the definitions name, counts the
// line feeds and notices a byte of 0x80 or above, on every byte value in
// every position of a chunk.
TEST(MaskKernels, MarkWhatTheDefinitionsSay) {
  std::string bytes;
  for (int round = 0; round < 2; ++round) {
    for (unsigned c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  }
  std::mt19937 random(7);
  const std::string_view mix = "<&]\"'\r\n\t a-:.\x80\xff\x01Z_";
  for (int i = 0; i < 4096; ++i) bytes += mix[random() % mix.size()];
  bytes.resize((bytes.size() / kMaskChunk + 1) * kMaskChunk, 'x');
  const std::size_t chunks = bytes.size() / kMaskChunk;
  for (const NamedMaskKernel& kernel : availableMaskKernels()) {
    SCOPED_TRACE(kernel.name);
    // Every start within a chunk, so no lane of a vector is left out.
    for (std::size_t shift = 0; shift < kMaskChunk; shift += 7) {
      const std::string part = bytes.substr(shift, (chunks - 1) * kMaskChunk);
      std::vector<MaskWord> stops(part.size() / kMaskWordBits), nameEnds(stops.size());
      const MaskSummary summary = kernel.kernel(part.data(), chunks - 1, stops.data(), nameEnds.data());
      std::uint64_t lineFeeds = 0;
      bool high = false;
      for (std::size_t i = 0; i < part.size(); ++i) {
        const auto b = static_cast<unsigned char>(part[i]);
        ASSERT_EQ(bitAt(stops, i), isStopByte(b)) << "byte " << unsigned(b) << " at " << i;
        ASSERT_EQ(bitAt(nameEnds, i), isNameEndByte(b)) << "byte " << unsigned(b) << " at " << i;
        lineFeeds += b == '\n';
        high |= b >= 0x80;
      }
      EXPECT_EQ(summary.lineFeeds, lineFeeds);
      EXPECT_EQ(summary.highBytes, high);
    }
  }
}

TEST(MaskKernels, ThePortableOneIsAlwaysThere) {
  EXPECT_STREQ(availableMaskKernels().back().name, "scalar");
}

}  // namespace
}  // namespace corvane
