// Every decoder over arbitrary bytes: it must never crash, must give valid
// UTF-8, and where the input is cut into calls must change neither the
// text nor whether it fails. The sniffing runs over the same bytes too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bibliography/charset/encoding.h"
#include "bibliography/charset/sniff_encoding.h"

namespace {

struct Decoded {
  std::string text;
  bool ok;
  bool operator==(const Decoded&) const = default;
};

Decoded decode(corvane::EncodingId id, std::string_view input, std::size_t piece) {
  auto decoder = corvane::makeDecoder(id);
  Decoded out{{}, true};
  if (!decoder) return {std::string(input), true};
  while (out.ok) {
    const std::string_view part = input.substr(0, piece);
    input.remove_prefix(part.size());
    out.ok = decoder->decode(part, input.empty(), out.text);
    if (input.empty()) break;
  }
  return out;
}

bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = c << 6 | (t & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto id = static_cast<corvane::EncodingId>(data[0] % corvane::kEncodingCount);
  const std::size_t piece = 1 + data[1] % 7;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const Decoded whole = decode(id, input, input.size() + 1);
  if (!(decode(id, input, piece) == whole)) std::abort();
  if (id != corvane::EncodingId::utf8 && !isUtf8(whole.text)) std::abort();
  // The same bytes as a preview, and a label cut from their start.
  const std::string_view preview = input.substr(0, corvane::kPreviewSize);
  corvane::sniffEncoding(preview, input.substr(0, data[1] % 40));
  return 0;
}
