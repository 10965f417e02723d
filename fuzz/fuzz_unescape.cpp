// Author-name unescaping over arbitrary bytes: never a crash, never longer
// than its input (the decoding is done in place), and no copy without '&'.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bibliography/unescape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string scratch;
  const std::string_view out = corvane::unescapeHtml(input, scratch);
  if (out.size() > input.size()) std::abort();
  if (input.find('&') == std::string_view::npos && out.data() != input.data()) std::abort();
  return 0;
}
