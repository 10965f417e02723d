#include "stream_bytes.h"

#include <cstdio>
#include <stdexcept>

#include "indexfile/primitives.h"

namespace corvane::testing {

std::string hexBytes(std::string_view hex) {
  std::string bytes;
  std::string digits;
  for (char c : hex) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  if (!digits.empty()) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

std::string toHex(std::string_view bytes) {
  std::string hex;
  for (unsigned char b : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", b);
    if (!hex.empty()) hex += ' ';
    hex += digits;
  }
  return hex;
}

std::string message(std::string_view body) {
  std::string bytes;
  putUnsigned(bytes, body.size());
  bytes.append(body);
  return bytes;
}

}  // namespace corvane::testing
