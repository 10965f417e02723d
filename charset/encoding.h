#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "charset/decoder.h"

namespace corvane {

// Every encoding a label can name, one decoder each.
enum class EncodingId : std::uint8_t {
  utf8,
  ibm866,
  iso8859_2,
  iso8859_3,
  iso8859_4,
  iso8859_5,
  iso8859_6,
  iso8859_7,
  iso8859_8,
  iso8859_8i,
  iso8859_10,
  iso8859_13,
  iso8859_14,
  iso8859_15,
  iso8859_16,
  koi8R,
  koi8U,
  macintosh,
  windows874,
  windows1250,
  windows1251,
  windows1252,
  windows1253,
  windows1254,
  windows1255,
  windows1256,
  windows1257,
  windows1258,
  xMacCyrillic,
  gbk,
  gb18030,
  hzGb2312,
  big5,
  eucJp,
  iso2022Jp,
  shiftJis,
  eucKr,
  replacement,
  utf16be,
  utf16le,
  xUserDefined,
};
inline constexpr std::size_t kEncodingCount = 41;

struct Encoding {
  EncodingId id;
  std::string_view name;  // canonical, lower case
};

// The encoding a label names: the label with blanks (tab, line feed, form
// feed, carriage return, space) trimmed from both ends, in any letter case.
// Null when the label names none.
const Encoding* findEncoding(std::string_view label);
const Encoding& encodingOf(EncodingId id);

// A fresh decoder into UTF-8, or null for UTF-8 itself, whose bytes pass
// through unchanged.
std::unique_ptr<Decoder> makeDecoder(EncodingId id);

}  // namespace corvane
