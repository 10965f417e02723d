#include "bibliography/charset/sniff_encoding.h"

#include <algorithm>

#include "bibliography/charset/content_type.h"

namespace corvane {
namespace {

struct ByteOrderMark {
  std::string_view bytes;
  EncodingId encoding;
};

constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xFE\xFF", EncodingId::utf16be},
    {"\xFF\xFE", EncodingId::utf16le},
    {"\xEF\xBB\xBF", EncodingId::utf8},
};

unsigned char byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond
// U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = byteAt(bytes, i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The second byte's range is what rules out overlong forms, surrogates
    // and values beyond U+10FFFF; later bytes are plain continuations.
    std::size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) secondLow = 0xA0;
      if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) secondLow = 0x90;
      if (lead == 0xF4) secondHigh = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    if (byteAt(bytes, i + 1) < secondLow || byteAt(bytes, i + 1) > secondHigh) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((byteAt(bytes, i + k) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The preview ends wherever the file's first kPreviewSize bytes end, maybe
// inside a character. Up to three trailing bytes of 0x80 or above are taken
// back to a lead byte (0xC0 or above), which goes with them. That cannot
// tell a whole last character from a split one, so it drops either.
std::string_view withoutSplitLastCharacter(std::string_view preview) {
  for (std::size_t back = 1; back <= 3 && back <= preview.size(); ++back) {
    const unsigned char byte = byteAt(preview, preview.size() - back);
    if (byte < 0x80) break;
    if (byte >= 0xC0) return preview.substr(0, preview.size() - back);
  }
  return preview;
}

bool hasHighByte(std::string_view bytes) {
  return std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

const Encoding& sniffEncoding(std::string_view preview, std::string_view contentType) {
  for (const ByteOrderMark& mark : kByteOrderMarks) {
    if (preview.starts_with(mark.bytes)) return encodingOf(mark.encoding);
  }
  if (const std::optional<std::string> charset = contentTypeParameter(contentType, "charset")) {
    if (const Encoding* encoding = findEncoding(*charset)) return *encoding;
  }
  if (!preview.empty()) {
    if (const Encoding* encoding = scanMetaCharset(preview)) return *encoding;
  }
  const std::string_view whole = withoutSplitLastCharacter(preview);
  if (hasHighByte(whole) && isValidUtf8(whole)) return encodingOf(EncodingId::utf8);
  return encodingOf(EncodingId::windows1252);
}

}  // namespace corvane
