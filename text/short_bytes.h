#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvane {

// Names (of elements, of authors) are a few bytes long, and comparing or
// copying them is on every hot path. A library call per name costs more
// than the work; two overlapping fixed-size loads cover any length from 4
// to 16 bytes without one, three byte loads any shorter length, and none
// touches a byte outside the names.

inline bool sameBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8 && n <= 16) {
    std::uint64_t x0, x1, y0, y1;
    std::memcpy(&x0, x, 8);
    std::memcpy(&y0, y, 8);
    std::memcpy(&x1, x + n - 8, 8);
    std::memcpy(&y1, y + n - 8, 8);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  if (n >= 4 && n < 8) {
    std::uint32_t x0, x1, y0, y1;
    std::memcpy(&x0, x, 4);
    std::memcpy(&y0, y, 4);
    std::memcpy(&x1, x + n - 4, 4);
    std::memcpy(&y1, y + n - 4, 4);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  if (n < 4) {
    // The first, middle and last bytes are every byte of 1 to 3.
    return n == 0 || ((x[0] ^ y[0]) | (x[n / 2] ^ y[n / 2]) | (x[n - 1] ^ y[n - 1])) == 0;
  }
  return std::memcmp(x, y, n) == 0;
}

namespace short_bytes_detail {
// Words of the machine's own width: a 32-bit machine handles a 64-bit
// word as two halves, so it compares in halves from the start.
using Word = std::uintptr_t;
inline constexpr std::size_t kWordsIn16 = 16 / sizeof(Word);
// The low n bytes of 16 bytes as words, for each n up to 16.
struct LowBytes {
  Word words[17][kWordsIn16];
};
constexpr LowBytes makeLowBytes() {
  LowBytes masks{};
  for (std::size_t n = 0; n <= 16; ++n) {
    for (std::size_t i = 0; i < n; ++i)
      masks.words[n][i / sizeof(Word)] |= Word{0xFF} << (8 * (i % sizeof(Word)));
  }
  return masks;
}
inline constexpr LowBytes kLowBytes = makeLowBytes();
}  // namespace short_bytes_detail

// The same for two names of n bytes that are each followed by at least 16
// readable bytes, as names in the tokenizer's buffer are: up to 16 bytes
// the bytes past the names are loaded and masked off, so a name takes a
// word at a time and no per-byte branch. Most element names fit in the
// first word or two.
inline bool samePaddedBytes(const char* x, const char* y, std::size_t n) {
  using short_bytes_detail::Word;
  if (n > 16) return std::memcmp(x, y, n) == 0;
  const Word* mask = short_bytes_detail::kLowBytes.words[n];
  Word difference = 0;
  for (std::size_t i = 0; i < short_bytes_detail::kWordsIn16; ++i) {
    Word a, b;
    std::memcpy(&a, x + i * sizeof(Word), sizeof(Word));
    std::memcpy(&b, y + i * sizeof(Word), sizeof(Word));
    difference |= (a ^ b) & mask[i];
    if (n <= (i + 1) * sizeof(Word)) break;
  }
  return difference == 0;
}

// The same for names of any length, each followed by at least 16 readable
// bytes: up to 32 bytes two such halves, so no name of a usual length takes
// a library call.
inline bool samePaddedNames(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n <= 16) return samePaddedBytes(a.data(), b.data(), n);
  if (n <= 32) {
    return samePaddedBytes(a.data(), b.data(), 16) &&
           samePaddedBytes(a.data() + 16, b.data() + 16, n - 16);
  }
  return std::memcmp(a.data(), b.data(), n) == 0;
}

inline void copyBytes(char* out, std::string_view bytes) {
  const std::size_t n = bytes.size();
  const char* in = bytes.data();
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
  } else {
    std::memcpy(out, in, n);
  }
}

}  // namespace corvane
