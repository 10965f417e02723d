#include "bibliography/charset/decoders.h"

namespace corvane {

std::unique_ptr<Decoder> makeDecoder(EncodingId id) {
  switch (id) {
    case EncodingId::utf8:
      return nullptr;
    case EncodingId::gbk:
    case EncodingId::gb18030:
    case EncodingId::hzGb2312:
    case EncodingId::big5:
    case EncodingId::eucJp:
    case EncodingId::iso2022Jp:
    case EncodingId::shiftJis:
    case EncodingId::eucKr:
      return makeMultiByteDecoder(id);
    case EncodingId::replacement:
      return makeReplacementDecoder();
    case EncodingId::utf16be:
      return makeUtf16Decoder(true);
    case EncodingId::utf16le:
      return makeUtf16Decoder(false);
    default:
      return makeSingleByteDecoder(id);
  }
}

}  // namespace corvane
