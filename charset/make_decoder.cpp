/*
 * Maps an encoding id to a newly made decoder: the multi-byte, UTF-16 and replacement encodings
 * have cases of their own, and the rest fall through to the single-byte factory.
 */
#include "charset/decoder_families.h"

namespace corvane {

std::unique_ptr<Decoder> makeDecoder(EncodingId id) {
  switch (id) {
    case EncodingId::utf8:
      // Null means no decoder for UTF-8, so the caller has to test the result before using it.
      return nullptr;
    // GBK's codes are a subset of GB18030's, and files labelled GBK use the
    // rest too.
    case EncodingId::gbk:
    case EncodingId::gb18030:
      return multibyte::makeGb18030Decoder();
    case EncodingId::hzGb2312:
      return multibyte::makeHzGb2312Decoder();
    case EncodingId::big5:
      return multibyte::makeBig5Decoder();
    case EncodingId::eucJp:
      return multibyte::makeEucJpDecoder();
    case EncodingId::iso2022Jp:
      return multibyte::makeIso2022JpDecoder();
    case EncodingId::shiftJis:
      return multibyte::makeShiftJisDecoder();
    case EncodingId::eucKr:
      return multibyte::makeEucKrDecoder();
    case EncodingId::replacement:
      return makeReplacementDecoder();
    case EncodingId::utf16be:
      return makeUtf16Decoder(true);
    case EncodingId::utf16le:
      return makeUtf16Decoder(false);
    // An id added without its own case lands here with no compiler warning, so a new multi-byte
    // encoding needs a case above.
    default:
      return makeSingleByteDecoder(id);
  }
}

}  // namespace corvane
