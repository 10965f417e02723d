#include "text/printable.h"

#include <array>
#include <cstdint>

#include "text/code_point_ranges.h"

#if CORVANE_PROFILE_MACOS
#include "text/generated/printable_unicode_9.inc"
namespace corvane {
namespace printableTable = unicode9;
}
#else
#include "text/generated/printable_unicode_10.inc"
namespace corvane {
namespace printableTable = unicode10;
}
#endif

namespace corvane {
namespace {

// Author names are mostly Latin-1 text, so its code points are answered by
// a bit set, derived from the same table at compile time.
constexpr char32_t kLatin1End = 0x100;
using Latin1Bits = std::array<std::uint64_t, kLatin1End / 64>;

constexpr Latin1Bits latin1Printable() {
  Latin1Bits bits{};
  for (char32_t c = 0; c < kLatin1End; ++c) {
    if (rangesContain(printableTable::kPrintable, c)) bits[c / 64] |= std::uint64_t{1} << (c % 64);
  }
  return bits;
}

constexpr Latin1Bits kLatin1Printable = latin1Printable();

}  // namespace

bool isPrintable(char32_t c) {
  if (c < kLatin1End) return (kLatin1Printable[c / 64] >> (c % 64)) & 1;
  return rangesContain(printableTable::kPrintable, c);
}

}  // namespace corvane
