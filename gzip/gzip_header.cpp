#include "gzip/gzip_header.h"

#include <algorithm>
#include <cstring>

#include "gzip/inflater.h"

namespace corvane {
namespace {

constexpr std::size_t kFixedBytes = 10;
constexpr std::uint8_t kDeflate = 8;
constexpr std::uint8_t kHeaderCrcFlag = 0x02;
constexpr std::uint8_t kExtraFlag = 0x04;
constexpr std::uint8_t kNameFlag = 0x08;
constexpr std::uint8_t kCommentFlag = 0x10;
constexpr std::uint8_t kReservedFlags = 0xE0;

}  // namespace

bool startsWithGzipMagic(const void* bytes, std::size_t size) {
  return size >= sizeof kGzipMagic && std::memcmp(bytes, kGzipMagic, sizeof kGzipMagic) == 0;
}

void GzipHeaderReader::start() { *this = GzipHeaderReader(); }

GzipHeaderReader::Stage GzipHeaderReader::after(Stage from) const {
  switch (from) {
    case Stage::fixed:
      if (flags_ & kExtraFlag) return Stage::extraLength;
      [[fallthrough]];
    case Stage::extraLength:
    case Stage::extra:
      if (flags_ & kNameFlag) return Stage::name;
      [[fallthrough]];
    case Stage::name:
      if (flags_ & kCommentFlag) return Stage::comment;
      [[fallthrough]];
    case Stage::comment:
      if (flags_ & kHeaderCrcFlag) return Stage::headerCrc;
      [[fallthrough]];
    default:
      return Stage::done;
  }
}

void GzipHeaderReader::enter(Stage stage) {
  stage_ = stage;
  count_ = 0;
  stored_ = 0;
}

bool GzipHeaderReader::takeTwoBytes(const std::uint8_t*& in) {
  stored_ = static_cast<std::uint16_t>(stored_ | *in++ << (8 * count_));
  return ++count_ == 2;
}

GzipHeaderReader::Outcome GzipHeaderReader::read(const std::uint8_t*& in, const std::uint8_t* inEnd) {
  while (stage_ != Stage::done && in < inEnd) {
    const std::uint8_t* const from = in;
    const Stage stage = stage_;
    switch (stage) {
      case Stage::fixed: {
        const std::size_t n = std::min<std::size_t>(kFixedBytes - count_, inEnd - in);
        std::memcpy(fixed_ + count_, in, n);
        in += n;
        count_ += static_cast<std::uint32_t>(n);
        if (fixed_[0] != kGzipMagic[0] || (count_ > 1 && fixed_[1] != kGzipMagic[1])) {
          return Outcome::notGzip;
        }
        if (count_ == kFixedBytes) {
          if (fixed_[2] != kDeflate || (fixed_[3] & kReservedFlags) != 0) return Outcome::invalid;
          flags_ = fixed_[3];
          enter(after(Stage::fixed));
        }
        break;
      }
      case Stage::extraLength:
        if (takeTwoBytes(in)) {
          // The extra field's bytes are skipped, however many it announces.
          const std::uint16_t length = stored_;
          enter(length == 0 ? after(Stage::extra) : Stage::extra);
          count_ = length;
        }
        break;
      case Stage::extra: {
        const std::size_t n = std::min<std::size_t>(count_, inEnd - in);
        in += n;
        count_ -= static_cast<std::uint32_t>(n);
        if (count_ == 0) enter(after(Stage::extra));
        break;
      }
      case Stage::name:
      case Stage::comment: {
        // Both end at a zero byte.
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(in, 0, inEnd - in));
        in = zero == nullptr ? inEnd : zero + 1;
        if (zero != nullptr) enter(after(stage));
        break;
      }
      case Stage::headerCrc:
        if (takeTwoBytes(in)) {
          if (stored_ != (crc_ & 0xFFFF)) return Outcome::invalid;
          enter(Stage::done);
        }
        break;
      case Stage::done:
        break;
    }
    // The header's CRC covers every byte before its own two.
    if (stage != Stage::headerCrc) crc_ = crc32Update(crc_, from, static_cast<std::size_t>(in - from));
    bytesRead_ += static_cast<std::uint64_t>(in - from);
  }
  return stage_ == Stage::done ? Outcome::done : Outcome::going;
}

}  // namespace corvane
