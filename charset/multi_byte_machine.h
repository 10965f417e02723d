#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "charset/decoder.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace corvane::multibyte {

constexpr bool inRange(std::uint8_t byte, std::uint8_t low, std::uint8_t high) {
  return byte >= low && byte <= high;
}

// Appends what an index gives a complete sequence: its code point, or U+FFFD
// for 0, a sequence of the right shape that the index has no character for.
inline void appendMapped(std::string& out, char32_t c) {
  if (c == 0) {
    out += kReplacementUtf8;
  } else {
    appendUtf8(out, c);
  }
}

// appendMapped for a lead and trail byte. When the index has no character
// for them and the trail is ASCII, the trail is read again on its own, as
// the character it always is, after the U+FFFD: a stray lead byte in front
// of a name costs one character, not the letter after it too.
inline void appendMappedPair(std::string& out, char32_t c, std::uint8_t trail) {
  appendMapped(out, c);
  if (c == 0 && trail < 0x80) out += static_cast<char>(trail);
}

// Appends the run of ASCII bytes from `from` on and returns where it ends.
inline std::size_t copyAscii(std::string_view bytes, std::size_t from, std::string& out) {
  const char* const run = bytes.data() + from;
  const char* const runEnd = asciiRunEnd(run, bytes.data() + bytes.size());
  out.append(run, static_cast<std::size_t>(runEnd - run));
  return static_cast<std::size_t>(runEnd - bytes.data());
}

// copyAscii for the 7-bit encodings, stopping also at a byte `special`
// reports (their shift and escape bytes).
template <class Special>
std::size_t copyAsciiUntil(std::string_view bytes, std::size_t from, std::string& out, Special special) {
  std::size_t end = from;
  while (end < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[end]);
    if (byte >= 0x80 || special(byte)) break;
    ++end;
  }
  out.append(bytes.data() + from, end - from);
  return end;
}

// A decoder as a state machine `Machine` that derives from this class and
// provides:
//   std::size_t passThrough(std::string_view bytes, std::size_t from, std::string& out)
//       appends the bytes from `from` on that stand for themselves in the
//       current state, and returns where they end (`from` for none);
//   bool step(std::uint8_t byte, std::string& out)
//       takes the next byte, false when it breaks the structure;
//   bool atBoundary() const
//       says no sequence is under way, so the input may end here.
// The state lives in the machine, so block boundaries make no difference.
template <class Machine>
class MachineDecoder : public Decoder {
 public:
  bool decode(std::string_view bytes, bool last, std::string& out) final {
    auto& machine = static_cast<Machine&>(*this);
    std::size_t next = 0;
    for (;;) {
      next = machine.passThrough(bytes, next, out);
      if (next == bytes.size()) return !last || machine.atBoundary();
      if (!machine.step(static_cast<std::uint8_t>(bytes[next++]), out)) return false;
    }
  }
};

// A decoder whose sequences are one byte or a lead and a trail byte, and
// which passes ASCII through between them. `Code` provides
//   static bool isLead(std::uint8_t byte)
//   static bool single(std::uint8_t byte, std::string& out)
//       a byte >= 0x80 that is no lead: appends its character, or returns
//       false when it may not stand alone;
//   static bool pair(std::uint8_t lead, std::uint8_t trail, std::string& out)
//       appends the pair's character, or returns false when it is broken.
template <class Code>
class PairDecoder final : public MachineDecoder<PairDecoder<Code>> {
 public:
  std::size_t passThrough(std::string_view bytes, std::size_t from, std::string& out) const {
    return lead_ == 0 ? copyAscii(bytes, from, out) : from;
  }
  bool atBoundary() const { return lead_ == 0; }
  bool step(std::uint8_t byte, std::string& out) {
    if (lead_ != 0) return Code::pair(std::exchange(lead_, 0), byte, out);
    if (!Code::isLead(byte)) return Code::single(byte, out);
    lead_ = byte;
    return true;
  }

 private:
  std::uint8_t lead_ = 0;
};

}  // namespace corvane::multibyte
