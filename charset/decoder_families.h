#pragma once
#include <memory>

#include "charset/decoder.h"
#include "charset/encoding.h"

namespace corvane {

// The decoder families makeDecoder picks from, one file per family.

// A table of 256 entries, ASCII below 0x80: the code pages, and
// x-user-defined. Never fails.
std::unique_ptr<Decoder> makeSingleByteDecoder(EncodingId id);
// UTF-16 of a fixed byte order; a byte-order mark decodes as U+FEFF like any
// other code unit. Never fails.
std::unique_ptr<Decoder> makeUtf16Decoder(bool bigEndian);
// The whole input becomes one U+FFFD at its end. Never fails.
std::unique_ptr<Decoder> makeReplacementDecoder();

}  // namespace corvane

namespace corvane::multibyte {

// The multi-byte encodings (GBK, GB18030, HZ-GB-2312, Big5, EUC-JP,
// ISO-2022-JP, Shift_JIS, EUC-KR), built on multi_byte_machine.h.
std::unique_ptr<Decoder> makeGb18030Decoder();
std::unique_ptr<Decoder> makeHzGb2312Decoder();
std::unique_ptr<Decoder> makeBig5Decoder();
std::unique_ptr<Decoder> makeEucJpDecoder();
std::unique_ptr<Decoder> makeIso2022JpDecoder();
std::unique_ptr<Decoder> makeShiftJisDecoder();
std::unique_ptr<Decoder> makeEucKrDecoder();

}  // namespace corvane::multibyte
