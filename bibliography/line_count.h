#pragma once
#include <cstdint>
#include <cstring>

namespace corvane {

// Number of line feeds in [begin, end). Line numbers are only needed for
// error messages, so the tokenizer counts them in bulk over the bytes it
// drops from its buffer instead of per byte as it scans.
inline std::uint64_t countLineFeeds(const char* begin, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t count = 0;
  while (end - begin >= 8) {
    std::uint64_t word;
    std::memcpy(&word, begin, 8);
    const std::uint64_t x = word ^ (kOnes * '\n');
    // High bit set exactly in the bytes of x that are zero.
    const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    count += static_cast<std::uint64_t>(__builtin_popcountll(zero));
    begin += 8;
  }
  for (; begin < end; ++begin) count += *begin == '\n';
  return count;
}

}  // namespace corvane
