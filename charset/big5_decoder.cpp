#include <array>

#include "charset/decoder_families.h"
#include "charset/multi_byte_indexes.h"
#include "charset/multi_byte_machine.h"

namespace corvane::multibyte {
namespace {

// ASCII, or a lead 0x81..0xFE and a trail 0x40..0x7E or 0xA1..0xFE. Any other
// byte where it stands, and a lead cut off by the end, break the structure; a
// pair of that shape the index lacks is U+FFFD (and an ASCII trail).
struct Big5 {
  static bool isLead(std::uint8_t byte) { return inRange(byte, 0x81, 0xFE); }
  static bool single(std::uint8_t, std::string&) { return false; }
  static bool pair(std::uint8_t lead, std::uint8_t trail, std::string& out) {
    if (!inRange(trail, 0x40, 0x7E) && !inRange(trail, 0xA1, 0xFE)) return false;
    const std::uint32_t pointer = (lead - 0x81) * 157 + (trail - (trail < 0x7F ? 0x40 : 0x62));
    // Four codes stand for a letter and a combining mark, which the index,
    // one code point a pointer, leaves out.
    struct Composed {
      std::uint32_t pointer;
      std::string_view utf8;
    };
    static constexpr std::array<Composed, 4> kComposed = {{
        {1133, "\xC3\x8A\xCC\x84"},  // U+00CA U+0304
        {1135, "\xC3\x8A\xCC\x8C"},  // U+00CA U+030C
        {1164, "\xC3\xAA\xCC\x84"},  // U+00EA U+0304
        {1166, "\xC3\xAA\xCC\x8C"},  // U+00EA U+030C
    }};
    for (const Composed& c : kComposed) {
      if (c.pointer == pointer) {
        out += c.utf8;
        return true;
      }
    }
    appendMappedPair(out, big5CodePoint(pointer), trail);
    return true;
  }
};

}  // namespace

std::unique_ptr<Decoder> makeBig5Decoder() { return std::make_unique<PairDecoder<Big5>>(); }

}  // namespace corvane::multibyte
