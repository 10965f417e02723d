#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// UTF-8 as every part of the program writes and checks it.

// What stands in for bytes or references that mean no character.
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

inline void appendUtf8(std::string& out, char32_t c) {
  char utf8[4];
  out.append(utf8, writeUtf8(utf8, c));
}

// A well-formed UTF-8 sequence: its code point and length in bytes.
struct Utf8Sequence {
  char32_t codePoint;
  std::size_t length;
};

// Decodes the sequence at the start of BYTES (not empty), or returns a
// length of 0 when the bytes there are not well-formed. The second byte's
// range depends on the lead byte: that is what rules out overlong forms,
// surrogates and values above U+10FFFF.
constexpr Utf8Sequence decodeUtf8(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  char32_t value = 0;
  std::uint8_t secondMin = 0x80;
  std::uint8_t secondMax = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    value = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    value = lead & 0x0f;
    if (lead == 0xe0) secondMin = 0xa0;
    if (lead == 0xed) secondMax = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xf0) secondMin = 0x90;
    if (lead == 0xf4) secondMax = 0x8f;
  } else {
    return {0, 0};
  }

  if (bytes.size() < 2 || at(1) < secondMin || at(1) > secondMax) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size() || (at(i) & 0xc0) != 0x80) return {0, 0};
    value = (value << 6) | (at(i) & 0x3f);
  }
  return {value, length};
}

// Well-formed UTF-8 throughout, no sequence cut short.
constexpr bool isValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = decodeUtf8(bytes).length;
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

}  // namespace corvane
