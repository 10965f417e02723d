#include "charset/sniff_encoding.h"

#include <algorithm>

#include "charset/content_type.h"
#include "text/utf8.h"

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
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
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
