#pragma once
#include <memory>

#include "bibliography/charset/decoder.h"

namespace corvane::multibyte {

// The decoders makeMultiByteDecoder chooses from, one file per family.
std::unique_ptr<Decoder> makeGb18030Decoder();
std::unique_ptr<Decoder> makeHzGb2312Decoder();
std::unique_ptr<Decoder> makeBig5Decoder();
std::unique_ptr<Decoder> makeEucJpDecoder();
std::unique_ptr<Decoder> makeIso2022JpDecoder();
std::unique_ptr<Decoder> makeShiftJisDecoder();
std::unique_ptr<Decoder> makeEucKrDecoder();

}  // namespace corvane::multibyte
