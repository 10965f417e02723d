#include "charset/decoder_families.h"
#include "charset/multi_byte_indexes.h"
#include "charset/multi_byte_machine.h"

namespace corvane::multibyte {
namespace {

// GB18030: ASCII; 0x80 for the euro sign; a lead 0x81..0xFE and a trail
// 0x40..0x7E or 0x80..0xFE; or four bytes 0x81..0xFE, 0x30..0x39, 0x81..0xFE,
// 0x30..0x39. Any other byte where it stands, and a sequence cut off by the
// end, break the structure; a four-byte sequence whose pointer no range
// covers is U+FFFD, and so would be a pair the index lacked (it lacks none).
class Gb18030Decoder final : public MachineDecoder<Gb18030Decoder> {
 public:
  std::size_t passThrough(std::string_view bytes, std::size_t from, std::string& out) const {
    return first_ == 0 ? copyAscii(bytes, from, out) : from;
  }
  bool atBoundary() const { return first_ == 0; }
  bool step(std::uint8_t byte, std::string& out) {
    if (first_ == 0) return start(byte, out);
    if (second_ == 0) return afterFirst(byte, out);
    if (third_ == 0) {
      third_ = byte;
      return inRange(byte, 0x81, 0xFE);
    }
    if (!inRange(byte, 0x30, 0x39)) return false;
    const std::uint32_t pointer =
        (((first_ - 0x81) * 10 + (second_ - 0x30)) * 126 + (third_ - 0x81)) * 10 + (byte - 0x30);
    first_ = second_ = third_ = 0;
    appendMapped(out, gb18030RangesCodePoint(pointer));
    return true;
  }

 private:
  // Past passThrough, so not ASCII.
  bool start(std::uint8_t byte, std::string& out) {
    if (byte == 0x80) {
      appendUtf8(out, 0x20AC);
      return true;
    }
    first_ = byte;
    return byte != 0xFF;
  }

  bool afterFirst(std::uint8_t byte, std::string& out) {
    if (inRange(byte, 0x30, 0x39)) {
      second_ = byte;
      return true;
    }
    const std::uint8_t lead = std::exchange(first_, 0);
    if (!inRange(byte, 0x40, 0x7E) && !inRange(byte, 0x80, 0xFE)) return false;
    appendMapped(out, gb18030CodePoint((lead - 0x81) * 190 + (byte - (byte < 0x7F ? 0x40 : 0x41))));
    return true;
  }

  // The bytes of the sequence under way, 0 for those not yet read.
  std::uint8_t first_ = 0;
  std::uint8_t second_ = 0;
  std::uint8_t third_ = 0;
};

// HZ: ASCII, where "~~" stands for "~", "~\n" for nothing (a line continued)
// and "~{" switches to GB2312, whose characters are written as pairs of bytes
// 0x21..0x7E (the EUC-CN bytes less 0x80) until "~}" switches back. Anything
// else breaks the structure: another byte after "~" in ASCII, a byte above
// 0x7F, in GB2312 a byte outside 0x21..0x7E or "~" and any byte but "}" (no
// row of GB2312 starts with it), and a pair or escape cut off by the end. A
// pair the index lacked would be U+FFFD (it lacks none).
class HzGb2312Decoder final : public MachineDecoder<HzGb2312Decoder> {
 public:
  std::size_t passThrough(std::string_view bytes, std::size_t from, std::string& out) const {
    if (gb2312_ || pending_ != 0) return from;
    return copyAsciiUntil(bytes, from, out, [](std::uint8_t byte) { return byte == '~'; });
  }
  bool atBoundary() const { return pending_ == 0; }
  bool step(std::uint8_t byte, std::string& out) {
    return gb2312_ ? stepGb2312(byte, out) : stepAscii(byte, out);
  }

 private:
  // Past passThrough, so "~" or a byte above 0x7F, or what follows "~".
  bool stepAscii(std::uint8_t byte, std::string& out) {
    if (pending_ == 0) {
      pending_ = byte;
      return byte == '~';
    }
    pending_ = 0;
    switch (byte) {
      case '~':
        out += '~';
        return true;
      case '\n':
        return true;
      case '{':
        gb2312_ = true;
        return true;
      default:
        return false;
    }
  }

  bool stepGb2312(std::uint8_t byte, std::string& out) {
    if (!inRange(byte, 0x21, 0x7E)) return false;
    if (pending_ == 0) {
      pending_ = byte;
      return true;
    }
    const std::uint8_t lead = std::exchange(pending_, 0);
    if (lead == '~') {
      gb2312_ = byte != '}';
      return !gb2312_;
    }
    appendMapped(out, gb18030CodePoint((lead + 0x80 - 0x81) * 190 + (byte + 0x80 - 0x41)));
    return true;
  }

  bool gb2312_ = false;
  // In ASCII a "~" read, in GB2312 the first byte of a pair; 0 for none.
  std::uint8_t pending_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> makeGb18030Decoder() { return std::make_unique<Gb18030Decoder>(); }
std::unique_ptr<Decoder> makeHzGb2312Decoder() { return std::make_unique<HzGb2312Decoder>(); }

}  // namespace corvane::multibyte
