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

// A well-formed UTF-8 sequence: its code point and length in bytes. A
// length of 0 says that the bytes there are not one.
struct Utf8Sequence {
  char32_t codePoint;
  std::size_t length;
};

constexpr bool isUtf8Continuation(std::uint32_t byte) { return (byte & 0xC0) == 0x80; }

// The one UTF-8 decoder, for a lead byte of 0x80 or above; the functions
// below give it its bytes. `byteAt(i)` is the i-th byte from the lead byte
// on. Past the end of the input it must give a byte that is no continuation
// (0 will do), which makes a sequence cut short malformed. The byte after
// the lead byte is always asked for, the later ones only once those before
// them fit. The second byte's range depends on the lead byte: that is what
// rules out overlong forms, surrogates and values above U+10FFFF.
template <class ByteAt>
constexpr Utf8Sequence decodeUtf8MultiByte(ByteAt byteAt) {
  const std::uint32_t b0 = byteAt(0);
  const std::uint32_t b1 = byteAt(1);
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (!isUtf8Continuation(b1)) return {0, 0};
    return {((b0 & 0x1F) << 6) | (b1 & 0x3F), 2};
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!isUtf8Continuation(b1) || (b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return {0, 0};
    const std::uint32_t b2 = byteAt(2);
    if (!isUtf8Continuation(b2)) return {0, 0};
    return {((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F), 3};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!isUtf8Continuation(b1) || (b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) return {0, 0};
    const std::uint32_t b2 = byteAt(2);
    if (!isUtf8Continuation(b2)) return {0, 0};
    const std::uint32_t b3 = byteAt(3);
    if (!isUtf8Continuation(b3)) return {0, 0};
    return {((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F), 4};
  }
  return {0, 0};
}

// The sequence at the start of BYTES (not empty).
constexpr Utf8Sequence decodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  if (lead < 0x80) return {lead, 1};
  return decodeUtf8MultiByte([bytes](std::size_t i) -> std::uint32_t {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
  });
}

// The sequence whose lead byte, 0x80 or above, P points at: for scan loops
// over a buffer whose valid bytes are followed by a zero, which ends a
// sequence cut short, so no byte is compared with the end of the buffer.
inline Utf8Sequence decodeUtf8Padded(const char* p) {
  return decodeUtf8MultiByte(
      [p](std::size_t i) -> std::uint32_t { return static_cast<std::uint8_t>(p[i]); });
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
