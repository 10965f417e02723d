#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "charset/decoder.h"
#include "charset/encoding.h"

namespace corvane {

// A byte's character, already in UTF-8, laid out in four bytes so that it
// is copied with one fixed-size move whatever its length; the byte after
// the character is overwritten by the next one or cut off at the end.
struct Utf8Char {
  char bytes[3];
  std::uint8_t size;
};
static_assert(sizeof(Utf8Char) == 4);

// The characters of the 256 bytes of a single-byte encoding; ASCII below 0x80.
struct SingleByteTable {
  std::array<Utf8Char, 256> chars;
};

// The table of a single-byte encoding, or null for an encoding of another kind.
const SingleByteTable* singleByteTable(EncodingId id);

// Writes the UTF-8 text of the `size` bytes at `in` to `out`, which has room
// for three bytes per input byte and one more, and returns its end. Every
// byte is a whole character, so any cut of the input decodes alike.
char* decodeSingleByte(const SingleByteTable& table, const char* in, std::size_t size, char* out);

// The same as a decoder of its own, for input that goes on through more.
std::unique_ptr<Decoder> makeSingleByteDecoder(const SingleByteTable& table);

}  // namespace corvane
