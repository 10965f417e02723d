#include "charset/decoder_families.h"
#include "charset/multi_byte_indexes.h"
#include "charset/multi_byte_machine.h"

namespace corvane::multibyte {
namespace {

constexpr char32_t halfWidthKatakana(std::uint8_t offsetFromFirst) { return 0xFF61 + offsetFromFirst; }

// A JIS X 0208 or 0212 character by its row and cell bytes, each 0x21..0x7E
// or, in EUC-JP, the same plus 0x80.
constexpr std::uint32_t jisPointer(std::uint8_t row, std::uint8_t cell, std::uint8_t first) {
  return (row - first) * 94 + (cell - first);
}

// Shift_JIS: ASCII and 0x80 stand for themselves, 0xA1..0xDF for half-width
// katakana; a lead 0x81..0x9F or 0xE0..0xFC takes a trail 0x40..0x7E or
// 0x80..0xFC. Any other byte where it stands, and a lead cut off by the end,
// break the structure; a pair of that shape the index lacks is U+FFFD (and
// an ASCII trail). Leads 0xF0..0xF9 are the private use area.
struct ShiftJis {
  static bool isLead(std::uint8_t byte) {
    return inRange(byte, 0x81, 0x9F) || inRange(byte, 0xE0, 0xFC);
  }
  static bool single(std::uint8_t byte, std::string& out) {
    if (byte == 0x80) {
      appendUtf8(out, byte);
      return true;
    }
    if (!inRange(byte, 0xA1, 0xDF)) return false;
    appendUtf8(out, halfWidthKatakana(byte - 0xA1));
    return true;
  }
  static bool pair(std::uint8_t lead, std::uint8_t trail, std::string& out) {
    if (!inRange(trail, 0x40, 0x7E) && !inRange(trail, 0x80, 0xFC)) return false;
    const std::uint32_t pointer =
        (lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + (trail - (trail < 0x7F ? 0x40 : 0x41));
    constexpr std::uint32_t kPrivateUseFirst = 8836, kPrivateUseLast = 10715;
    if (pointer >= kPrivateUseFirst && pointer <= kPrivateUseLast) {
      appendUtf8(out, 0xE000 + (pointer - kPrivateUseFirst));
      return true;
    }
    appendMappedPair(out, jis0208CodePoint(pointer), trail);
    return true;
  }
};

// EUC-JP: ASCII; 0x8E and a byte 0xA1..0xDF for half-width katakana; a pair
// of bytes 0xA1..0xFE for JIS X 0208, and 0x8F and such a pair for JIS X
// 0212. Any other byte where it stands, and a sequence cut off by the end,
// break the structure; a pair the index lacks is U+FFFD.
class EucJpDecoder final : public MachineDecoder<EucJpDecoder> {
 public:
  std::size_t passThrough(std::string_view bytes, std::size_t from, std::string& out) const {
    return lead_ == 0 ? copyAscii(bytes, from, out) : from;
  }
  bool atBoundary() const { return lead_ == 0; }
  bool step(std::uint8_t byte, std::string& out) {
    if (lead_ == 0) {
      lead_ = byte;
      return byte == 0x8E || byte == 0x8F || inRange(byte, 0xA1, 0xFE);
    }
    if (lead_ == 0x8E) {
      lead_ = 0;
      if (!inRange(byte, 0xA1, 0xDF)) return false;
      appendUtf8(out, halfWidthKatakana(byte - 0xA1));
      return true;
    }
    if (!inRange(byte, 0xA1, 0xFE)) return false;
    if (lead_ == 0x8F) {
      jis0212_ = true;
      lead_ = byte;
      return true;
    }
    const std::uint32_t pointer = jisPointer(std::exchange(lead_, 0), byte, 0xA1);
    appendMapped(out,
                 std::exchange(jis0212_, false) ? jis0212CodePoint(pointer) : jis0208CodePoint(pointer));
    return true;
  }

 private:
  // The last byte read of the sequence under way, 0 for none.
  std::uint8_t lead_ = 0;
  // The sequence began with 0x8F.
  bool jis0212_ = false;
};

// ISO-2022-JP: escapes switch between ASCII (ESC ( B), JIS-Roman (ESC ( J,
// ASCII with a yen sign and an overline), half-width katakana (ESC ( I, bytes
// 0x21..0x5F) and JIS X 0208 (ESC $ @ or ESC $ B, pairs of bytes 0x21..0x7E).
// These break the structure: a byte the current set has no place for (SO, SI
// and bytes above 0x7F in the ASCII sets, any other outside the ranges), an
// escape that is unknown or cut off, a pair cut off by an escape or the end,
// and an escape straight after another, which no encoder writes and which
// can slip text past checks that look at the bytes. A pair the index lacks
// is U+FFFD.
class Iso2022JpDecoder final : public MachineDecoder<Iso2022JpDecoder> {
 public:
  std::size_t passThrough(std::string_view bytes, std::size_t from, std::string& out) {
    if (set_ != Set::ascii || escape_ != 0) return from;
    const std::size_t end = copyAsciiUntil(bytes, from, out, isShift);
    if (end != from) justSwitched_ = false;
    return end;
  }
  bool atBoundary() const { return escape_ == 0 && lead_ == 0; }
  bool step(std::uint8_t byte, std::string& out) {
    if (escape_ != 0) return stepEscape(byte);
    if (byte == kEsc) {
      escape_ = byte;
      return lead_ == 0;
    }
    if (!appendFromSet(byte, out)) return false;
    justSwitched_ = false;
    return true;
  }

 private:
  enum class Set : std::uint8_t { ascii, roman, katakana, jis0208 };
  static constexpr std::uint8_t kEsc = 0x1B;

  static bool isShift(std::uint8_t byte) { return byte == kEsc || byte == 0x0E || byte == 0x0F; }

  bool stepEscape(std::uint8_t byte) {
    if (escape_ == kEsc) {
      escape_ = byte;
      return byte == '(' || byte == '$';
    }
    const bool single = std::exchange(escape_, 0) == '(';
    if (single && byte == 'B') {
      set_ = Set::ascii;
    } else if (single && byte == 'J') {
      set_ = Set::roman;
    } else if (single && byte == 'I') {
      set_ = Set::katakana;
    } else if (!single && (byte == '@' || byte == 'B')) {
      set_ = Set::jis0208;
    } else {
      return false;
    }
    return !std::exchange(justSwitched_, true);
  }

  // A byte other than ESC in the current set; false when it has no place there.
  bool appendFromSet(std::uint8_t byte, std::string& out) {
    if (set_ == Set::katakana) {
      if (!inRange(byte, 0x21, 0x5F)) return false;
      appendUtf8(out, halfWidthKatakana(byte - 0x21));
    } else if (set_ == Set::jis0208) {
      if (!inRange(byte, 0x21, 0x7E)) return false;
      if (lead_ == 0) {
        lead_ = byte;
      } else {
        appendMapped(out, jis0208CodePoint(jisPointer(std::exchange(lead_, 0), byte, 0x21)));
      }
    } else {
      if (byte >= 0x80 || isShift(byte)) return false;
      appendUtf8(out, set_ == Set::roman ? romanCodePoint(byte) : byte);
    }
    return true;
  }

  static char32_t romanCodePoint(std::uint8_t byte) {
    switch (byte) {
      case 0x5C:
        return 0x00A5;  // YEN SIGN
      case 0x7E:
        return 0x203E;  // OVERLINE
      default:
        return byte;
    }
  }

  Set set_ = Set::ascii;
  // ESC, or ESC and the byte after it ('(' or '$'), read; 0 for none.
  std::uint8_t escape_ = 0;
  // The first byte of a JIS X 0208 pair; 0 for none.
  std::uint8_t lead_ = 0;
  // Nothing has been decoded since the last escape.
  bool justSwitched_ = false;
};

}  // namespace

std::unique_ptr<Decoder> makeShiftJisDecoder() { return std::make_unique<PairDecoder<ShiftJis>>(); }
std::unique_ptr<Decoder> makeEucJpDecoder() { return std::make_unique<EucJpDecoder>(); }
std::unique_ptr<Decoder> makeIso2022JpDecoder() { return std::make_unique<Iso2022JpDecoder>(); }

}  // namespace corvane::multibyte
