#pragma once
#include <cstddef>
#include <cstdint>

namespace corvane {

// The two bytes every gzip member starts with.
inline constexpr std::uint8_t kGzipMagic[2] = {0x1F, 0x8B};

// Whether `bytes` start with the gzip magic.
bool startsWithGzipMagic(const void* bytes, std::size_t size);

// Reads a gzip member's header, byte by byte as it arrives: the magic, the
// method (deflate), the flags and what they announce (extra field, name,
// comment, the header's own CRC, which is checked). Nothing of it is kept,
// so a name of any length costs no memory.
class GzipHeaderReader {
 public:
  enum class Outcome : std::uint8_t {
    going,    // input ran out inside the header
    done,     // the header is whole; input stops right after it
    notGzip,  // the first two bytes are not the magic
    invalid,  // an unknown method, reserved flags, or a header CRC that does not match
  };

  void start();
  Outcome read(const std::uint8_t*& in, const std::uint8_t* inEnd);
  // How many of the header's bytes were read so far.
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  enum class Stage : std::uint8_t { fixed, extraLength, extra, name, comment, headerCrc, done };
  // The stage after `from`, as the flags say.
  Stage after(Stage from) const;
  void enter(Stage stage);
  // Adds a byte to a two-byte field; true once it is whole, in stored_.
  bool takeTwoBytes(const std::uint8_t*& in);

  Stage stage_ = Stage::fixed;
  std::uint8_t fixed_[10] = {};
  std::uint8_t flags_ = 0;
  std::uint32_t count_ = 0;  // bytes of the current stage read so far, or still to skip
  std::uint16_t stored_ = 0;
  std::uint32_t crc_ = 0;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace corvane
