#pragma once
#include <memory>

#include "charset/decoder.h"

namespace corvane::multibyte {

// The multi-byte decoders (GBK, GB18030, HZ-GB-2312, Big5, EUC-JP,
// ISO-2022-JP, Shift_JIS, EUC-KR), one file per family.
std::unique_ptr<Decoder> makeGb18030Decoder();
std::unique_ptr<Decoder> makeHzGb2312Decoder();
std::unique_ptr<Decoder> makeBig5Decoder();
std::unique_ptr<Decoder> makeEucJpDecoder();
std::unique_ptr<Decoder> makeIso2022JpDecoder();
std::unique_ptr<Decoder> makeShiftJisDecoder();
std::unique_ptr<Decoder> makeEucKrDecoder();

}  // namespace corvane::multibyte
