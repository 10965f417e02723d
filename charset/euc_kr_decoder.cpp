#include "charset/decoder_families.h"
#include "charset/multi_byte_indexes.h"
#include "charset/multi_byte_machine.h"

namespace corvane::multibyte {
namespace {

// ASCII, or a lead 0x81..0xFE and a trail 0x41..0xFE (the wider range of the
// Windows code page, of which EUC-KR proper is the part from 0xA1). Any other
// byte where it stands, and a lead cut off by the end, break the structure;
// a pair of that shape the index lacks is U+FFFD (and an ASCII trail).
struct EucKr {
  static bool isLead(std::uint8_t byte) { return inRange(byte, 0x81, 0xFE); }
  static bool single(std::uint8_t, std::string&) { return false; }
  static bool pair(std::uint8_t lead, std::uint8_t trail, std::string& out) {
    if (!inRange(trail, 0x41, 0xFE)) return false;
    appendMappedPair(out, eucKrCodePoint((lead - 0x81) * 190 + (trail - 0x41)), trail);
    return true;
  }
};

}  // namespace

std::unique_ptr<Decoder> makeEucKrDecoder() { return std::make_unique<PairDecoder<EucKr>>(); }

}  // namespace corvane::multibyte
