#pragma once
#include <cstdint>

namespace corvane {

// Digits beyond Unicode need not be read exactly: any value from here up
// decodes alike, so readers may stop growing the value at this bound.
inline constexpr std::uint32_t kBeyondUnicode = 0x110000;

// The character that a numeric reference with VALUE stands for in HTML text:
// U+FFFD for 0, surrogates and values beyond Unicode, the windows-1252
// meaning for most of 0x80 to 0x9F, VALUE itself otherwise.
char32_t numericReferenceCodePoint(std::uint32_t value) noexcept;

}  // namespace corvane
