#include "text/quote.h"

#include <cstddef>
#include <cstdint>

#include "text/printable.h"
#include "text/utf8.h"

namespace corvane {
namespace {

void appendHex(std::string& out, char32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xf];
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\v':
      out += "\\v";
      return;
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
    const Utf8Sequence d = decodeUtf8(text);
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
