#pragma once
#include <array>
#include <cstdint>

namespace corvane {

// The classes of bytes that the scans of names and blanks look at; the
// stop masks cover everything else. Byte 0 belongs to no class, so the zero
// padding after the input stage's buffer ends those scans without a bounds
// check.
enum ByteClass : std::uint8_t {
  kNameByte = 1 << 0,   // ASCII letters, digits, _ : . - and every byte >= 0x80
  kSpace = 1 << 1,      // space, tab, CR, LF
  kNameStart = 1 << 2,  // ASCII bytes that may begin a name: letters, _ and :
  kColon = 1 << 3,      // ':', which splits a prefixed name
  kHighByte = 1 << 4,   // >= 0x80: part of a multi-byte character
};

constexpr std::array<std::uint8_t, 256> makeByteClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t v = 0;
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
