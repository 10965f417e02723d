#pragma once
#include <cstdint>

#include "bibliography/byte_class.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

// The two loops that see most of the input: plain running text, and names.
// Both rely on a zero byte after the last valid one; the text loop also on
// at least 16 readable bytes after that, so its 16-byte blocks never need a
// bounds check.
inline constexpr std::size_t kScanPadding = 64;

// The first byte at or after s that running text must look at: < & ] CR,
// a control other than tab and line feed, or a byte >= 0x80.
inline char* skipPlainText(char* s) {
  if (!hasClass(static_cast<unsigned char>(s[0]), kTextPlain)) return s;
  ++s;
#if defined(__SSE2__)
  const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), bracket = _mm_set1_epi8(']');
  const __m128i space = _mm_set1_epi8(0x20);
  for (;;) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    // Signed compare: below 0x20 catches the controls, and every byte >= 0x80 too.
    const __m128i attention = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, bracket), _mm_cmplt_epi8(v, space)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(attention));
    if (mask == 0) {
      s += 16;
      continue;
    }
    s += __builtin_ctz(mask);
    // Tab and line feed are plain after all.
    if (!hasClass(static_cast<unsigned char>(*s), kTextPlain)) return s;
    ++s;
  }
#else
  while (hasClass(static_cast<unsigned char>(*s), kTextPlain)) ++s;
  return s;
#endif
}

// The first byte at or after s outside class Cls, four bytes a step: for
// attribute values and CDATA, shorter and rarer than running text.
template <ByteClass Cls>
inline char* skipPlain(char* s) {
  for (;;) {
    if (!hasClass(static_cast<unsigned char>(s[0]), Cls)) return s;
    if (!hasClass(static_cast<unsigned char>(s[1]), Cls)) return s + 1;
    if (!hasClass(static_cast<unsigned char>(s[2]), Cls)) return s + 2;
    if (!hasClass(static_cast<unsigned char>(s[3]), Cls)) return s + 3;
    s += 4;
  }
}

// The end of the run of name bytes at s; `seen` gathers the classes of the
// bytes in it (a colon, bytes >= 0x80). Names are short: a plain loop beats
// 16-byte blocks here.
inline char* scanNameBytes(char* s, std::uint8_t& seen) {
  for (std::uint8_t cls; (cls = kByteClass[static_cast<unsigned char>(*s)]) & kNameByte; ++s) seen |= cls;
  return s;
}

}  // namespace corvane
