// Every decoder over arbitrary bytes: it must never crash, must give valid
// UTF-8, and where the input is cut into calls must change neither the
// text nor whether it fails. The sniffing runs over the same bytes too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "charset/encoding.h"
#include "charset/sniff_encoding.h"
#include "text/utf8.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto id = static_cast<corvane::EncodingId>(data[0] % corvane::kEncodingCount);
  const std::size_t piece = 1 + data[1] % 7;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const Decoded whole = decode(id, input, input.size() + 1);
  if (!(decode(id, input, piece) == whole)) std::abort();
  if (id != corvane::EncodingId::utf8 && !corvane::isValidUtf8(whole.text)) std::abort();
  // The same bytes as a preview, and a label cut from their start.
  const std::string_view preview = input.substr(0, corvane::kPreviewSize);
  corvane::sniffEncoding(preview, input.substr(0, data[1] % 40));
  return 0;
}
