#pragma once
#include <string_view>

namespace corvane {

// What the decoders put in place of bytes that stand for no character.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// Writes the UTF-8 form of `c` (a Unicode scalar value) at `w`, which has
// room for four bytes, and returns the end of what it wrote. Constexpr so
// the code-page tables can be encoded once, at compile time.
constexpr char* writeUtf8(char* w, char32_t c) {
  const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
  if (c < 0x80) {
    *w++ = byte(c);
  } else if (c < 0x800) {
    *w++ = byte(0xC0 | (c >> 6));
    *w++ = byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *w++ = byte(0xE0 | (c >> 12));
    *w++ = byte(0x80 | ((c >> 6) & 0x3F));
    *w++ = byte(0x80 | (c & 0x3F));
  } else {
    *w++ = byte(0xF0 | (c >> 18));
    *w++ = byte(0x80 | ((c >> 12) & 0x3F));
    *w++ = byte(0x80 | ((c >> 6) & 0x3F));
    *w++ = byte(0x80 | (c & 0x3F));
  }
  return w;
}

}  // namespace corvane
