#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

// Digits beyond Unicode need not be read exactly: any value from here up
// decodes alike, so readers may stop growing the value at this bound.
inline constexpr std::uint32_t kBeyondUnicode = 0x110000;

// The character that a numeric reference with VALUE stands for in HTML text:
// U+FFFD for 0, surrogates and values beyond Unicode, the windows-1252
// meaning for most of 0x80 to 0x9F, VALUE itself otherwise.
char32_t numericReferenceCodePoint(std::uint32_t value) noexcept;

// A numeric reference at the start of REST, which starts with "&#": the
// bytes it takes (0 when no digit follows) and the character it stands for.
// The semicolon is optional, and digits past the end of Unicode are read
// without overflow since they all decode to U+FFFD.
struct NumericReference {
  std::size_t length;
  char32_t codePoint;
};
NumericReference readNumericReference(std::string_view rest) noexcept;

}  // namespace corvane
