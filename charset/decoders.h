#pragma once
#include <memory>

#include "charset/decoder.h"
#include "charset/encoding.h"

namespace corvane {

// The decoder families behind makeDecoder.

// A table of 256 entries, ASCII below 0x80: the code pages, and
// x-user-defined. Never fails.
std::unique_ptr<Decoder> makeSingleByteDecoder(EncodingId id);
// UTF-16 of a fixed byte order; a byte-order mark decodes as U+FEFF like any
// other code unit. Never fails.
std::unique_ptr<Decoder> makeUtf16Decoder(bool bigEndian);
// The whole input becomes one U+FFFD at its end. Never fails.
std::unique_ptr<Decoder> makeReplacementDecoder();

}  // namespace corvane
