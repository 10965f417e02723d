#include "stream_bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

std::ptrdiff_t ChunkedSource::read(char* dst, std::size_t capacity) {
  const std::size_t count = std::min({capacity, chunk_, bytes_.size() - pos_});
  std::memcpy(dst, bytes_.data() + pos_, count);
  pos_ += count;
  return static_cast<std::ptrdiff_t>(count);
}

std::ptrdiff_t FailingSource::read(char* dst, std::size_t capacity) {
  if (pos_ == bytes_.size()) return -1;
  const std::size_t count = std::min(capacity, bytes_.size() - pos_);
  std::memcpy(dst, bytes_.data() + pos_, count);
  pos_ += count;
  return static_cast<std::ptrdiff_t>(count);
}

}  // namespace corvane::testing
