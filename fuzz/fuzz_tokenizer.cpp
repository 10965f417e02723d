// The tokenizer over arbitrary bytes: it must never crash, and neither where
// the input is cut into reads and blocks nor which mask kernel reads it may
// change a single token or error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "memory_source.h"
#include "xml/tokenizer.h"

namespace {

std::string tokens(const std::string& input, std::size_t chunk, std::size_t block,
                   corvane::MaskKernel kernel) {
  corvane::MemorySource source(input, chunk);
  corvane::Tokenizer tokenizer(source, corvane::lookupEntity, corvane::charsetReader, block, kernel);
  tokenizer.keepText(true);
  std::string out;
  for (;;) {
    const corvane::Token token = tokenizer.next();
    out += static_cast<char>('0' + static_cast<int>(token));
    switch (token) {
      case corvane::Token::StartElement:
      case corvane::Token::EndElement:
        out.append(tokenizer.name()).push_back('\0');
        break;
      case corvane::Token::Text:
        out.append(tokenizer.text()).push_back('\0');
        break;
      case corvane::Token::End:
        return out;
      case corvane::Token::Error:
        return out + tokenizer.error().message();
      default:
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t chunk = 1 + data[0] % 13;
  const auto kernels = corvane::availableMaskKernels();
  const corvane::MaskKernel portable = kernels.back().kernel;
  const corvane::MaskKernel chosen = kernels[data[0] % kernels.size()].kernel;
  if (tokens(input, input.size() + 1, 1 << 16, portable) !=
      tokens(input, chunk, 1 + data[0] % 32, chosen)) {
    std::abort();
  }
  return 0;
}
