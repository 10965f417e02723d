#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace corvane {

// Encoding labels, media types, HTML markup and reference names deal in
// ASCII only: any other byte, whatever encoding it belongs to, compares as
// it is and is never a letter, digit or blank.

constexpr bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool isAsciiAlphanumeric(char c) { return isAsciiAlpha(c) || (c >= '0' && c <= '9'); }

// The value of C as a digit in BASE, 10 or 16 (letters in either case), or -1.
constexpr int asciiDigitValue(char c, unsigned base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Tab, line feed, form feed, carriage return and space: what HTML and the
// encoding labels skip between words.
constexpr bool isAsciiWhitespace(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), asciiLower);
  return lowered;
}

inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Whether the eight bytes at P are all ASCII.
inline bool isAsciiWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080) == 0;
}

// The end of the run of ASCII bytes that starts at P, at END at the latest.
// Text in the encodings of a bibliography is mostly long ASCII runs
// (markup, and Latin text between its accents), so a run is measured eight
// bytes a step.
inline const char* asciiRunEnd(const char* p, const char* end) {
  while (end - p >= 8 && isAsciiWord(p)) p += 8;
  while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

}  // namespace corvane
