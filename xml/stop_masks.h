#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace corvane {

// One bit per byte of the tokenizer's buffer, set where the syntax walk
// must stop and look: "<", "&", "]", the two quotes, a carriage return, a
// control other than tab and line feed (the zero after the buffer's last
// byte among them), and every byte of 0x80 or above. Everything else is
// text that needs no attention, so a piece of text, an attribute value or a
// CDATA section ends at the next set bit.
//
// A second mask marks where a plain name ends: every byte that is not an
// ASCII letter, digit, "_", "." or "-". A colon and the bytes of 0x80 and
// above end a plain name too; names that hold them take the general way.
//
// Words have the machine's own width: the i386 build scans 32-bit words
// instead of register pairs.
using MaskWord = std::uintptr_t;
inline constexpr std::size_t kMaskWordBits = sizeof(MaskWord) * 8;
// The kernels work in chunks of this many bytes.
inline constexpr std::size_t kMaskChunk = 64;

struct MaskSummary {
  std::uint64_t lineFeeds;
  bool highBytes;  // some byte is 0x80 or above
};

// Writes the stop and name-end masks of the bytes [bytes, bytes + chunks *
// kMaskChunk), word by word from the first byte, and sums up those bytes.
using MaskKernel = MaskSummary (*)(const char* bytes, std::size_t chunks, MaskWord* stops,
                                   MaskWord* nameEnds);

struct NamedMaskKernel {
  const char* name;
  MaskKernel kernel;
};

// The names of every kernel there is, the fastest first and the portable
// one last, whether or not this processor can run it.
inline constexpr const char* kMaskKernelNames[] = {"avx512", "avx2", "sse2", "scalar"};

// The kernels this processor can run, in the same order; decided once,
// from what the processor says it supports.
std::span<const NamedMaskKernel> availableMaskKernels();

inline MaskKernel fastestMaskKernel() { return availableMaskKernels().front().kernel; }

// Whether the byte needs the walk's attention; what the kernels compute.
constexpr bool isStopByte(unsigned char c) {
  if (c >= 0x80) return true;
  if (c < 0x20) return c != '\t' && c != '\n';
  return c == '<' || c == '&' || c == ']' || c == '"' || c == '\'';
}
constexpr bool isNameEndByte(unsigned char c) {
  const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '.' || c == '-';
  return !plain;
}

}  // namespace corvane
