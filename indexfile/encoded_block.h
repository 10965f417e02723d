#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "indexfile/primitives.h"
#include "text/byte_buffer.h"

namespace corvane {

// A stretch of a message body, assembled at full speed: items go straight
// into a buffer that grows when it must and keeps its room when cleared, so
// a block reused for the next stretch allocates nothing.
class EncodedBlock {
 public:
  const char* data() const { return buffer_.data(); }
  std::size_t size() const { return buffer_.size(); }
  void clear() { buffer_.clear(); }

  void putUnsigned(std::uint64_t value) {
    buffer_.extend(encodeUnsignedAt(value, buffer_.room(kMaxUnsignedBytes)));
  }
  void putSigned(std::int64_t value) { putUnsigned(foldSigned(value)); }
  void putBytes(std::string_view bytes) { buffer_.append(bytes); }
  void putText(std::string_view bytes) {
    putLengthOf(bytes);
    buffer_.append(bytes);
  }
  // The same for padded bytes (see ByteBuffer).
  void putPaddedText(std::string_view bytes) {
    putLengthOf(bytes);
    buffer_.appendPadded(bytes);
  }
  // Puts every name of `names`, padded ones, as a text. A list holds
  // thousands of names, nearly all short: a short one is its one length
  // byte and a fixed-size move, with room made once for all of them; a
  // long one makes room of its own, then again for the rest.
  template <class Names>
  void putPaddedTexts(const Names& names) {
    constexpr std::size_t kShort = ByteBuffer::kReadableAfter;
    static_assert(kShort <= 0x7F, "a short name's length takes one byte");
    std::size_t left = names.size();
    char* begin = buffer_.room(left * (1 + kShort));
    char* out = begin;
    for (const auto& name : names) {
      const std::string_view bytes(name);
      --left;
      if (bytes.size() <= kShort) {
        *out++ = static_cast<char>(bytes.size());
        std::memcpy(out, bytes.data(), kShort);
        out += bytes.size();
      } else {
        buffer_.extend(static_cast<std::size_t>(out - begin));
        putPaddedText(bytes);
        begin = out = buffer_.room(left * (1 + kShort));
      }
    }
    buffer_.extend(static_cast<std::size_t>(out - begin));
  }

 private:
  // A text's length, with room made for the text itself as well.
  void putLengthOf(std::string_view bytes) {
    buffer_.extend(encodeUnsignedAt(bytes.size(), buffer_.room(kMaxUnsignedBytes + bytes.size())));
  }
  // Most lengths and counts are below 128: one byte, without a call.
  static std::size_t encodeUnsignedAt(std::uint64_t value, char* out) {
    if (value <= 0x7F) {
      *out = static_cast<char>(value);
      return 1;
    }
    return encodeUnsigned(value, reinterpret_cast<unsigned char*>(out));
  }
  ByteBuffer buffer_;
};

}  // namespace corvane
