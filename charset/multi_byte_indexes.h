#pragma once
#include <cstdint>

namespace corvane::multibyte {

// The code point an index gives a pointer, or 0 when it gives none (no index
// maps a pointer to U+0000). The pointer is one the decoder's byte ranges
// allow, which each index covers.
char32_t big5CodePoint(std::uint32_t pointer);
char32_t eucKrCodePoint(std::uint32_t pointer);
char32_t gb18030CodePoint(std::uint32_t pointer);
char32_t jis0208CodePoint(std::uint32_t pointer);
char32_t jis0212CodePoint(std::uint32_t pointer);
// The four-byte sequences of GB18030, which map whole ranges of pointers
// onto ranges of code points; any pointer.
char32_t gb18030RangesCodePoint(std::uint32_t pointer);

}  // namespace corvane::multibyte
