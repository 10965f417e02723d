#pragma once
#include <array>
#include <cstdint>

namespace corvane {

// One table classifies every byte for all of the tokenizer's scan loops, so
// each loop step is a single load and test. Byte 0 belongs to no class: the
// tokenizer puts it after the last valid byte of its buffer to stop the
// loops without a bounds check.
enum ByteClass : std::uint8_t {
  kTextPlain = 1 << 0,   // running text that needs no attention: not < & ] CR, controls or >= 0x80
  kAttrPlain = 1 << 1,   // attribute value bytes that need no attention: not < & quotes CR ...
  kCdataPlain = 1 << 2,  // CDATA bytes that need no attention: not ] CR, controls or >= 0x80
  kNameByte = 1 << 3,    // ASCII letters, digits, _ : . - and every byte >= 0x80
  kSpace = 1 << 4,       // space, tab, CR, LF
  kNameStart = 1 << 5,   // ASCII bytes that may begin a name: letters, _ and :
  kColon = 1 << 6,       // ':', which splits a prefixed name
  kHighByte = 1 << 7,    // >= 0x80: part of a multi-byte character
};

constexpr std::array<std::uint8_t, 256> makeByteClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t v = 0;
    const bool ordinary = (c >= 0x20 && c < 0x80) || c == '\t' || c == '\n';
    if (ordinary && c != '<' && c != '&' && c != ']') v |= kTextPlain;
    if (ordinary && c != '<' && c != '&' && c != '"' && c != '\'') v |= kAttrPlain;
    if (ordinary && c != ']') v |= kCdataPlain;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        c == ':' || c == '.' || c == '-' || c >= 0x80)
      v |= kNameByte;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') v |= kSpace;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':') v |= kNameStart;
    if (c == ':') v |= kColon;
    if (c >= 0x80) v |= kHighByte;
    t[static_cast<std::size_t>(c)] = v;
  }
  return t;
}

inline constexpr std::array<std::uint8_t, 256> kByteClass = makeByteClasses();

inline bool hasClass(unsigned char c, ByteClass cls) { return (kByteClass[c] & cls) != 0; }

}  // namespace corvane
