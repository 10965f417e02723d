/*
 * Appends integers and texts in the stream's variable-length form; the string functions all end up
 * in encodeUnsigned(), signed values being folded first.
 */
#include "indexfile/primitives.h"

namespace corvane {

std::size_t encodeUnsigned(std::uint64_t value, unsigned char* out) {
  if (value < 0x80) {
    out[0] = static_cast<unsigned char>(value);
    return 1;
  }
  // For 300, count is 2 and the bytes are FE 01 2C; filling from the back puts the lowest byte
  // last.
  const std::size_t count = unsignedSize(value) - 1;
  out[0] = static_cast<unsigned char>(256 - count);
  for (std::size_t i = count; i > 0; --i, value >>= 8) out[i] = static_cast<unsigned char>(value);
  return count + 1;
}

void putUnsigned(std::string& buffer, std::uint64_t value) {
  unsigned char bytes[kMaxUnsignedBytes];
  buffer.append(reinterpret_cast<const char*>(bytes), encodeUnsigned(value, bytes));
}

void putSigned(std::string& buffer, std::int64_t value) { putUnsigned(buffer, foldSigned(value)); }

void putText(std::string& buffer, std::string_view bytes) {
  putUnsigned(buffer, bytes.size());
  buffer.append(bytes);
}

}  // namespace corvane
