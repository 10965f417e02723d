// The tokenizer over arbitrary bytes: it must never crash, and neither where
// the input is cut into reads and blocks, nor which mask kernel reads it,
// nor whether the walk's quick ways read it, may change a single token or
// error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "memory_source.h"
#include "xml/tokenizer.h"

namespace {

// One token as the streams below write it; whether the token ends them.
bool record(corvane::Token token, const corvane::Tokenizer& tokenizer, std::string& out) {
  out += static_cast<char>('0' + static_cast<int>(token));
  switch (token) {
    case corvane::Token::StartElement:
    case corvane::Token::EndElement:
      out.append(tokenizer.name()).push_back('\0');
      return false;
    case corvane::Token::Text:
      // A text that holds an "&" must say it may: a reader skips the
      // unescaping of one that says it holds none.
      if (!tokenizer.textMayHoldAmpersand() && tokenizer.text().find('&') != std::string_view::npos)
        std::abort();
      out.append(tokenizer.text()).push_back('\0');
      return false;
    case corvane::Token::End:
      return true;
    case corvane::Token::Error:
      out += tokenizer.error().message();
      return true;
    default:
      return false;
  }
}

// Takes every token, so the walk reads simple elements by its quick ways and
// hands their tokens over at once.
struct Recorder {
  static constexpr bool kTakesEveryToken = true;
  std::string& out;
  bool startElement(corvane::Tokenizer& tokenizer) {
    return !record(corvane::Token::StartElement, tokenizer, out);
  }
  bool endElement(corvane::Tokenizer& tokenizer) {
    return !record(corvane::Token::EndElement, tokenizer, out);
  }
  bool text(corvane::Tokenizer& tokenizer) { return !record(corvane::Token::Text, tokenizer, out); }
  bool otherToken(corvane::Token token) {
    out += static_cast<char>('0' + static_cast<int>(token));
    return true;
  }
};

enum class Reading { oneAtATime, walked };

std::string tokens(const std::string& input, std::size_t chunk, std::size_t block,
                   corvane::MaskKernel kernel, Reading reading) {
  corvane::MemorySource source(input, chunk);
  corvane::Tokenizer tokenizer(source, corvane::lookupEntity, corvane::charsetReader, block, kernel);
  tokenizer.keepText(true);
  std::string out;
  if (reading == Reading::walked) {
    Recorder recorder{out};
    record(tokenizer.walk(recorder), tokenizer, out);
    return out;
  }
  while (!record(tokenizer.next(), tokenizer, out)) {
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t chunk = 1 + data[0] % 13;
  const auto kernels = corvane::availableMaskKernels();
  const corvane::MaskKernel portable = kernels.back().kernel;
  const corvane::MaskKernel chosen = kernels[data[0] % kernels.size()].kernel;
  const std::string whole = tokens(input, input.size() + 1, 1 << 16, portable, Reading::oneAtATime);
  if (whole != tokens(input, chunk, 1 + data[0] % 32, chosen, Reading::oneAtATime)) std::abort();
  // The quick ways stop at the end of the buffer: a large one lets them
  // read most of the input, a small one cuts them short everywhere.
  const std::size_t walkedBlock = data[0] & 1 ? std::size_t{1} << 16 : 1 + data[0] % 32;
  if (whole != tokens(input, chunk, walkedBlock, chosen, Reading::walked)) std::abort();
  return 0;
}
