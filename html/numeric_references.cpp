#include "html/numeric_references.h"

#include <algorithm>
#include <array>

#include "text/ascii.h"

namespace corvane {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::uint32_t kFirstC1 = 0x80;

// Pages written as windows-1252 and labelled ISO 8859-1 made references to
// C1 controls mean the windows-1252 characters. 0 marks the five bytes that
// windows-1252 leaves unassigned; those values stay as they are.
constexpr std::array<char16_t, 32> kC1AsWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88-0x8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98-0x9F
};

constexpr bool isSurrogate(std::uint32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

}  // namespace

char32_t numericReferenceCodePoint(std::uint32_t value) noexcept {
  if (value == 0 || isSurrogate(value) || value >= kBeyondUnicode) return kReplacementCharacter;
  if (value - kFirstC1 < kC1AsWindows1252.size()) {
    const char16_t meaning = kC1AsWindows1252[value - kFirstC1];
    return meaning != 0 ? meaning : value;
  }
  return value;
}

NumericReference readNumericReference(std::string_view rest) noexcept {
  // Most references are three decimal digits and a semicolon ("&#233;"):
  // read at once, without a branch per digit.
  if (rest.size() >= 6) {
    const auto digit = [&](std::size_t i) { return static_cast<unsigned>(rest[i] - '0'); };
    if (std::max({digit(2), digit(3), digit(4)}) < 10 && rest[5] == ';')
      return {6, numericReferenceCodePoint(digit(2) * 100 + digit(3) * 10 + digit(4))};
  }
  std::size_t end = 2;
  std::uint32_t base = 10;
  if (end < rest.size() && (rest[end] == 'x' || rest[end] == 'X')) {
    base = 16;
    ++end;
  }
  const std::size_t firstDigit = end;
  std::uint32_t value = 0;
  for (; end < rest.size(); ++end) {
    const int digit = asciiDigitValue(rest[end], base);
    if (digit < 0) break;
    value = std::min(value * base + static_cast<std::uint32_t>(digit), kBeyondUnicode);
  }
  if (end == firstDigit) return {0, 0};
  if (end < rest.size() && rest[end] == ';') ++end;
  return {end, numericReferenceCodePoint(value)};
}

}  // namespace corvane
