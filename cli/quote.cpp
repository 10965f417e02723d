#include "cli/quote.h"

#include <cstddef>
#include <cstdint>

#include "cli/printable.h"

namespace corvane {
namespace {

// A well-formed UTF-8 sequence: its code point and length in bytes.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

constexpr bool isContinuation(std::uint8_t b) { return (b & 0xc0) == 0x80; }

// Decodes the sequence at the start of BYTES, or returns a length of 0
// when the bytes there are not well-formed. The second byte's range
// depends on the lead byte: that is what rules out overlong forms,
// surrogates and values above U+10FFFF.
Decoded decodeUtf8(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) return {lead, 1};

  std::size_t length;
  char32_t value;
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
    if (i >= bytes.size() || !isContinuation(at(i))) return {0, 0};
    value = (value << 6) | (at(i) & 0x3f);
  }
  return {value, length};
}

void appendHex(std::string& out, char32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xf];
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
  }
  if (c < 0x20) {
    out += "\\x";
    appendHex(out, c, 2);
  } else if (c < 0x10000) {
    out += "\\u";
    appendHex(out, c, 4);
  } else {
    out += "\\U";
    appendHex(out, c, 8);
  }
}

}  // namespace

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const Decoded d = decodeUtf8(text);
    if (d.length == 0) {
      out += "\\x";
      appendHex(out, static_cast<std::uint8_t>(text[0]), 2);
      text.remove_prefix(1);
      continue;
    }
    if (d.codePoint == '"' || d.codePoint == '\\') {
      out += '\\';
      out += static_cast<char>(d.codePoint);
    } else if (isPrintable(d.codePoint)) {
      out.append(text.substr(0, d.length));
    } else {
      appendEscaped(out, d.codePoint);
    }
    text.remove_prefix(d.length);
  }
  out += '"';
}

}  // namespace corvane
