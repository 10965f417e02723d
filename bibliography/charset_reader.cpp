#include "bibliography/charset_reader.h"

#include <string>

#include "charset/decoding_source.h"
#include "charset/encoding.h"
#include "charset/single_byte_table.h"
#include "charset/sniff_encoding.h"
#include "io/prefixed_source.h"

namespace corvane {

Result<DecodedInput> charsetReader(std::string_view label, std::unique_ptr<ByteSource> input) {
  // The encoding is chosen once, from the first bytes after the declaration.
  std::string preview(kPreviewSize, '\0');
  std::size_t filled = 0;
  bool ended = false;
  while (filled < preview.size()) {
    const std::ptrdiff_t n = input->read(preview.data() + filled, preview.size() - filled);
    if (n < 0) return input->error();
    if (n == 0) {
      ended = true;
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled == 0) return Error("EOF");
  preview.resize(filled);

  const Encoding& encoding = sniffEncoding(preview, label);
  // The preview is read again, ahead of the rest.
  auto rest =
      std::make_unique<PrefixedSource>(std::move(preview), std::move(input),
                                       ended ? PrefixedSource::Rest::ended : PrefixedSource::Rest::open);
  // A single-byte encoding is translated by the tokenizer itself, in its
  // own buffer and only where a byte needs it.
  if (const SingleByteTable* table = singleByteTable(encoding.id))
    return DecodedInput{std::move(rest), table, true};
  std::unique_ptr<Decoder> decoder = makeDecoder(encoding.id);
  if (!decoder) return DecodedInput{std::move(rest), nullptr, true};  // UTF-8 passes through unchanged
  return DecodedInput{
      std::make_unique<DecodingSource>(std::move(rest), std::move(decoder), encoding.name), nullptr,
      false};
}

}  // namespace corvane
