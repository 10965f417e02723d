#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#include "xml/stop_masks.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define CORVANE_X86 1
#endif

namespace corvane {
namespace {

constexpr std::size_t kWordsPerChunk = kMaskChunk / kMaskWordBits;

// Stores the 64 bits of one chunk as the machine's words.
inline void storeChunk(MaskWord* masks, std::uint64_t bits) {
  masks[0] = static_cast<MaskWord>(bits);
  if constexpr (kWordsPerChunk == 2) masks[1] = static_cast<MaskWord>(bits >> 32);
}

// Bit 0: stop byte; bit 1: name-end byte.
constexpr std::array<std::uint8_t, 256> kByteMarks = [] {
  std::array<std::uint8_t, 256> t{};
  for (unsigned c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    t[c] = static_cast<std::uint8_t>((isStopByte(b) ? 1 : 0) | (isNameEndByte(b) ? 2 : 0));
  }
  return t;
}();

MaskSummary scalarKernel(const char* bytes, std::size_t chunks, MaskWord* stops, MaskWord* nameEnds) {
  std::uint64_t lineFeeds = 0;
  unsigned high = 0;
  for (std::size_t c = 0; c < chunks; ++c, bytes += kMaskChunk) {
    std::uint64_t stop = 0, nameEnd = 0;
    for (std::size_t i = 0; i < kMaskChunk; ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      stop |= static_cast<std::uint64_t>(kByteMarks[b] & 1) << i;
      nameEnd |= static_cast<std::uint64_t>(kByteMarks[b] >> 1) << i;
      lineFeeds += b == '\n';
      high |= b;
    }
    storeChunk(stops + c * kWordsPerChunk, stop);
    storeChunk(nameEnds + c * kWordsPerChunk, nameEnd);
  }
  return {lineFeeds, high >= 0x80};
}

#if CORVANE_X86

// Bytes v with lo <= v <= hi (unsigned): SSE2 has no unsigned compare, but
// a saturating subtraction is zero exactly for the bytes in range.
__attribute__((target("sse2"))) inline __m128i inRange(__m128i v, char lo, char hi) {
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(lo));
  return _mm_cmpeq_epi8(_mm_subs_epu8(offset, _mm_set1_epi8(static_cast<char>(hi - lo))),
                        _mm_setzero_si128());
}

// SSE2 has no byte shuffle, so each kind of byte is a compare of its own.
__attribute__((target("sse2"))) MaskSummary sse2Kernel(const char* bytes, std::size_t chunks,
                                                       MaskWord* stops, MaskWord* nameEnds) {
  const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), bracket = _mm_set1_epi8(']');
  const __m128i dquote = _mm_set1_epi8('"'), squote = _mm_set1_epi8('\''), cr = _mm_set1_epi8('\r');
  const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), space = _mm_set1_epi8(0x20);
  const __m128i caseBit = _mm_set1_epi8(0x20), slash = _mm_set1_epi8('/'),
                underscore = _mm_set1_epi8('_');
  std::uint64_t lineFeeds = 0;
  __m128i anyHigh = _mm_setzero_si128();
  for (std::size_t c = 0; c < chunks; ++c, bytes += kMaskChunk) {
    std::uint64_t stop = 0, nameEnd = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
      anyHigh = _mm_or_si128(anyHigh, v);
      const __m128i isLf = _mm_cmpeq_epi8(v, lf);
      // Signed compare: below 0x20 holds the controls and every byte >= 0x80.
      const __m128i control =
          _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), isLf), _mm_cmplt_epi8(v, space));
      const __m128i marks =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                       _mm_or_si128(_mm_cmpeq_epi8(v, bracket), _mm_cmpeq_epi8(v, cr)));
      const __m128i quotes = _mm_or_si128(_mm_cmpeq_epi8(v, dquote), _mm_cmpeq_epi8(v, squote));
      const __m128i isStop = _mm_or_si128(_mm_or_si128(marks, quotes), control);
      // "-", ".", the digits (0x2D to 0x39 but "/"), letters in either case, "_".
      const __m128i digitsAndMarks = _mm_andnot_si128(_mm_cmpeq_epi8(v, slash), inRange(v, '-', '9'));
      const __m128i letters = inRange(_mm_or_si128(v, caseBit), 'a', 'z');
      const __m128i plainName =
          _mm_or_si128(_mm_or_si128(digitsAndMarks, letters), _mm_cmpeq_epi8(v, underscore));
      stop |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(isStop)))
              << (16 * i);
      nameEnd |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(~_mm_movemask_epi8(plainName)))
                 << (16 * i);
      lineFeeds += static_cast<unsigned>(std::popcount(static_cast<unsigned>(_mm_movemask_epi8(isLf))));
    }
    storeChunk(stops + c * kWordsPerChunk, stop);
    storeChunk(nameEnds + c * kWordsPerChunk, nameEnd);
  }
  return {lineFeeds, _mm_movemask_epi8(anyHigh) != 0};
}

// With a byte shuffle, one lookup by the low and one by the high half of
// each byte classify it: the byte belongs to a class when both lookups
// share a bit.
//
// Stop bytes. Bit 0: 0x00-0x0F other than tab and line feed (carriage
// return among them); bit 1: 0x10-0x1F and 0x80-0xFF; bit 2: '"' '&' '\'';
// bit 3: '<'; bit 4: ']'.
constexpr std::uint8_t kStopLow[16] = {0x03, 0x03, 0x07, 0x03, 0x03, 0x03, 0x07, 0x07,
                                       0x03, 0x02, 0x02, 0x03, 0x0B, 0x13, 0x03, 0x03};
constexpr std::uint8_t kStopHigh[16] = {0x01, 0x02, 0x04, 0x08, 0x00, 0x10, 0x00, 0x00,
                                        0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02};
// Plain name bytes. Bit 0: "-" "."; bit 1: digits; bit 2: 0x41-0x4F and
// 0x61-0x6F; bit 3: 0x50-0x5A and "_"; bit 4: 0x70-0x7A.
constexpr std::uint8_t kNameLow[16] = {0x1A, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E,
                                       0x1E, 0x1E, 0x1C, 0x04, 0x04, 0x05, 0x05, 0x0C};
constexpr std::uint8_t kNameHigh[16] = {0x00, 0x00, 0x01, 0x02, 0x04, 0x08, 0x04, 0x10,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Whether the two lookups of every byte share a bit exactly where `inClass`
// says; the compiler checks the tables above against the definitions.
constexpr bool lookupsShareBitFor(const std::uint8_t (&low)[16], const std::uint8_t (&high)[16],
                                  bool (*inClass)(unsigned char)) {
  for (unsigned c = 0; c < 256; ++c) {
    const bool shared = (low[c & 0x0F] & high[c >> 4]) != 0;
    if (shared != inClass(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
static_assert(lookupsShareBitFor(kStopLow, kStopHigh, isStopByte));
static_assert(lookupsShareBitFor(kNameLow, kNameHigh,
                                 [](unsigned char c) { return !isNameEndByte(c); }));

// A shuffle looks up within each 16-byte lane, so a wider register holds
// one copy of the table per lane.
constexpr std::array<std::uint8_t, 64> perLane(const std::uint8_t (&table)[16]) {
  std::array<std::uint8_t, 64> lanes{};
  for (std::size_t i = 0; i < lanes.size(); ++i) lanes[i] = table[i % 16];
  return lanes;
}
alignas(64) constexpr auto kStopLowLanes = perLane(kStopLow);
alignas(64) constexpr auto kStopHighLanes = perLane(kStopHigh);
alignas(64) constexpr auto kNameLowLanes = perLane(kNameLow);
alignas(64) constexpr auto kNameHighLanes = perLane(kNameHigh);

// The nibble tables of both masks, one copy per lane.
struct Avx2Tables {
  __m256i stopLow, stopHigh, nameLow, nameHigh;
};

// The masks of 32 bytes as 32-bit halves, their line feeds counted per
// lane and their high bits gathered.
__attribute__((target("avx2"), always_inline)) inline void maskHalfChunk(
    const char* bytes, const Avx2Tables& tables, char* stopHalf, char* nameEndHalf,
    __m256i& lineFeedsPerLane, __m256i& anyHigh) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  // Added with saturation, it carries any bit set into the byte's top bit.
  const __m256i anyBitUp = _mm256_set1_epi8(0x7F);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  anyHigh = _mm256_or_si256(anyHigh, v);
  const __m256i low = _mm256_and_si256(v, nibble);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
  const __m256i stopBits = _mm256_and_si256(_mm256_shuffle_epi8(tables.stopLow, low),
                                            _mm256_shuffle_epi8(tables.stopHigh, high));
  const __m256i nameBits = _mm256_and_si256(_mm256_shuffle_epi8(tables.nameLow, low),
                                            _mm256_shuffle_epi8(tables.nameHigh, high));
  const auto stop =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_adds_epu8(stopBits, anyBitUp)));
  const auto nameEnd = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(nameBits, _mm256_setzero_si256())));
  // A line feed compares as -1.
  lineFeedsPerLane = _mm256_sub_epi8(lineFeedsPerLane, _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')));
  std::memcpy(stopHalf, &stop, 4);
  std::memcpy(nameEndHalf, &nameEnd, 4);
}

// A chunk in two halves, whose masks are the low and high halves of a
// 64-bit word (little-endian). Line feeds are counted in a byte per lane,
// summed every 127 chunks, and the high bit of every byte is gathered in a
// register, so a chunk takes no scalar work beyond its masks.
__attribute__((target("avx2"))) MaskSummary avx2Kernel(const char* bytes, std::size_t chunks,
                                                       MaskWord* stops, MaskWord* nameEnds) {
  const Avx2Tables tables{_mm256_load_si256(reinterpret_cast<const __m256i*>(kStopLowLanes.data())),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(kStopHighLanes.data())),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(kNameLowLanes.data())),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(kNameHighLanes.data()))};
  std::uint64_t lineFeeds = 0;
  __m256i anyHigh = _mm256_setzero_si256();
  auto* stopHalves = reinterpret_cast<char*>(stops);
  auto* nameEndHalves = reinterpret_cast<char*>(nameEnds);
  for (std::size_t chunk = 0; chunk < chunks;) {
    const std::size_t batchEnd = std::min(chunks, chunk + 127);
    __m256i lineFeedsPerLane = _mm256_setzero_si256();
    for (; chunk < batchEnd; ++chunk, bytes += kMaskChunk) {
      char* const stopWord = stopHalves + 8 * chunk;
      char* const nameEndWord = nameEndHalves + 8 * chunk;
      maskHalfChunk(bytes, tables, stopWord, nameEndWord, lineFeedsPerLane, anyHigh);
      maskHalfChunk(bytes + 32, tables, stopWord + 4, nameEndWord + 4, lineFeedsPerLane, anyHigh);
    }
    // Four sums of eight lanes, each well within 32 bits.
    const __m256i sums = _mm256_sad_epu8(lineFeedsPerLane, _mm256_setzero_si256());
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    sum = _mm_add_epi32(sum, _mm_unpackhi_epi64(sum, sum));
    lineFeeds += static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
  }
  return {lineFeeds, _mm256_movemask_epi8(anyHigh) != 0};
}

__attribute__((target("avx512f,avx512bw,popcnt"))) MaskSummary avx512Kernel(const char* bytes,
                                                                            std::size_t chunks,
                                                                            MaskWord* stops,
                                                                            MaskWord* nameEnds) {
  const __m512i stopLow = _mm512_load_si512(kStopLowLanes.data()),
                stopHigh = _mm512_load_si512(kStopHighLanes.data());
  const __m512i nameLow = _mm512_load_si512(kNameLowLanes.data()),
                nameHigh = _mm512_load_si512(kNameHighLanes.data());
  const __m512i nibble = _mm512_set1_epi8(0x0F), lf = _mm512_set1_epi8('\n');
  std::uint64_t lineFeeds = 0;
  __m512i anyHigh = _mm512_setzero_si512();
  for (std::size_t c = 0; c < chunks; ++c, bytes += kMaskChunk) {
    const __m512i v = _mm512_loadu_si512(bytes);
    anyHigh = _mm512_or_si512(anyHigh, v);
    const __m512i low = _mm512_and_si512(v, nibble);
    const __m512i high = _mm512_and_si512(_mm512_srli_epi16(v, 4), nibble);
    const std::uint64_t stop =
        _mm512_test_epi8_mask(_mm512_shuffle_epi8(stopLow, low), _mm512_shuffle_epi8(stopHigh, high));
    const std::uint64_t nameEnd =
        _mm512_testn_epi8_mask(_mm512_shuffle_epi8(nameLow, low), _mm512_shuffle_epi8(nameHigh, high));
    storeChunk(stops + c * kWordsPerChunk, stop);
    storeChunk(nameEnds + c * kWordsPerChunk, nameEnd);
    lineFeeds +=
        static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(_mm512_cmpeq_epi8_mask(v, lf))));
  }
  return {lineFeeds, _mm512_movepi8_mask(anyHigh) != 0};
}

#endif

std::span<const NamedMaskKernel> detectKernels() {
  static NamedMaskKernel found[std::size(kMaskKernelNames)];
  std::size_t n = 0;
#if CORVANE_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f") &&
      __builtin_cpu_supports("popcnt")) {
    found[n++] = {kMaskKernelNames[0], avx512Kernel};
  }
  if (__builtin_cpu_supports("avx2")) found[n++] = {kMaskKernelNames[1], avx2Kernel};
  if (__builtin_cpu_supports("sse2")) found[n++] = {kMaskKernelNames[2], sse2Kernel};
#endif
  found[n++] = {kMaskKernelNames[3], scalarKernel};
  return {found, n};
}

}  // namespace

std::span<const NamedMaskKernel> availableMaskKernels() {
  static const std::span<const NamedMaskKernel> kernels = detectKernels();
  return kernels;
}

}  // namespace corvane
