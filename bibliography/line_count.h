#pragma once
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

// Number of line feeds in [begin, end). Line numbers are only needed for
// error messages, so the tokenizer counts them in bulk over the bytes it
// drops from its buffer instead of per byte as it scans.
inline std::uint64_t countLineFeeds(const char* begin, const char* end) {
  std::uint64_t count = 0;
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  while (end - begin >= 16) {
    // Per-byte counters in one register; a match subtracts -1. They are
    // summed before any can pass 255.
    __m128i counters = _mm_setzero_si128();
    for (int i = 0; i < 255 && end - begin >= 16; ++i, begin += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, lineFeed));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  while (end - begin >= 8) {
    std::uint64_t word;
    std::memcpy(&word, begin, 8);
    const std::uint64_t x = word ^ (kOnes * '\n');
    // High bit set exactly in the bytes of x that are zero; then summed.
    const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    count += ((zero >> 7) * kOnes) >> 56;
    begin += 8;
  }
#endif
  for (; begin < end; ++begin) count += *begin == '\n';
  return count;
}

}  // namespace corvane
