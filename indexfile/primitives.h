#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "indexfile/stream_error.h"

namespace corvane {

// The three kinds of item every message body is made of: unsigned
// integers (one byte below 128, else a negated byte count and the
// significant bytes, big-endian), signed integers folded into unsigned
// ones, and texts (byte length, then the bytes).

inline constexpr std::size_t kMaxUnsignedBytes = 9;

// Writes `value` to `out` and returns how many bytes that took (1 to 9).
std::size_t encodeUnsigned(std::uint64_t value, unsigned char* out);

void putUnsigned(std::string& buffer, std::uint64_t value);
void putSigned(std::string& buffer, std::int64_t value);
void putText(std::string& buffer, std::string_view bytes);

// Zig-zag style folding: small magnitudes of either sign stay short.
constexpr std::uint64_t foldSigned(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  return value < 0 ? ~bits << 1 | 1 : bits << 1;
}
constexpr std::int64_t unfoldSigned(std::uint64_t folded) {
  return static_cast<std::int64_t>(folded & 1 ? ~(folded >> 1) : folded >> 1);
}

constexpr std::size_t unsignedSize(std::uint64_t value) {
  std::size_t size = 1;
  if (value >= 0x80) {
    for (; value != 0; value >>= 8) ++size;
  }
  return size;
}
constexpr std::size_t signedSize(std::int64_t value) { return unsignedSize(foldSigned(value)); }
constexpr std::uint64_t textSize(std::string_view bytes) {
  return unsignedSize(bytes.size()) + std::uint64_t{bytes.size()};
}

// The unread part of a message body held in memory.
struct BodyCursor {
  const unsigned char* pos;
  const unsigned char* end;
  std::size_t left() const { return static_cast<std::size_t>(end - pos); }
};

// An item read from a body, or why it could not be.
template <class T>
struct Decoded {
  T value{};
  StreamError error{};
  bool ok() const { return !error; }
};

// On failure the cursor has moved past what was taken: the count byte of an
// integer, the length of a text. Whatever follows stays unread, which is
// what decides whether a broken definition shows as extra data.
inline Decoded<std::uint64_t> getUnsigned(BodyCursor& cursor) {
  if (cursor.pos == cursor.end) return {0, StreamError::of(StreamErrorKind::endOfData)};
  const unsigned first = *cursor.pos++;
  if (first < 0x80) return {first, {}};
  const unsigned count = 256 - first;
  if (count > 8) return {0, StreamError::countOutOfRange(first)};
  if (count > cursor.left()) {
    return {0, StreamError::countBeyondBody(count, cursor.left())};
  }
  std::uint64_t value = 0;
  for (unsigned i = 0; i < count; ++i) value = value << 8 | *cursor.pos++;
  return {value, {}};
}

inline Decoded<std::int64_t> getSigned(BodyCursor& cursor) {
  const Decoded<std::uint64_t> folded = getUnsigned(cursor);
  return {unfoldSigned(folded.value), folded.error};
}

inline Decoded<std::string_view> getText(BodyCursor& cursor) {
  const Decoded<std::uint64_t> length = getUnsigned(cursor);
  if (!length.ok()) return {{}, length.error};
  if (length.value > cursor.left()) {
    return {{}, StreamError::textBeyondBody(length.value, cursor.left())};
  }
  const std::string_view text(reinterpret_cast<const char*>(cursor.pos), length.value);
  cursor.pos += length.value;
  return {text, {}};
}

}  // namespace corvane
