#include "charset/multi_byte_indexes.h"

#include <algorithm>
#include <iterator>

namespace corvane::multibyte {
namespace {

constexpr std::uint32_t kBig5[] = {
#include "charset/generated/index_big5.inc"
};
constexpr std::uint16_t kEucKr[] = {
#include "charset/generated/index_euc_kr.inc"
};
constexpr std::uint16_t kGb18030[] = {
#include "charset/generated/index_gb18030.inc"
};
constexpr std::uint16_t kJis0208[] = {
#include "charset/generated/index_jis0208.inc"
};
constexpr std::uint16_t kJis0212[] = {
#include "charset/generated/index_jis0212.inc"
};

struct RangeStart {
  std::uint32_t pointer;
  std::uint32_t codePoint;
};
constexpr RangeStart kGb18030Ranges[] = {
#include "charset/generated/index_gb18030_ranges.inc"
};

// Each length is one past the largest pointer the decoders' byte ranges allow.
static_assert(std::size(kBig5) == 19782, "regenerate charset/generated/index_big5.inc");
static_assert(std::size(kEucKr) == 23940, "regenerate charset/generated/index_euc_kr.inc");
static_assert(std::size(kGb18030) == 23940, "regenerate charset/generated/index_gb18030.inc");
static_assert(std::size(kJis0208) == 11280, "regenerate charset/generated/index_jis0208.inc");
static_assert(std::size(kJis0212) == 8836, "regenerate charset/generated/index_jis0212.inc");
// The range lookup takes the last start at or below a pointer.
constexpr bool byPointer(const RangeStart& a, const RangeStart& b) { return a.pointer < b.pointer; }
static_assert(kGb18030Ranges[0].pointer == 0 &&
                  std::is_sorted(std::begin(kGb18030Ranges), std::end(kGb18030Ranges), byPointer),
              "regenerate charset/generated/index_gb18030_ranges.inc");

}  // namespace

char32_t big5CodePoint(std::uint32_t pointer) { return kBig5[pointer]; }
char32_t eucKrCodePoint(std::uint32_t pointer) { return kEucKr[pointer]; }
char32_t gb18030CodePoint(std::uint32_t pointer) { return kGb18030[pointer]; }
char32_t jis0208CodePoint(std::uint32_t pointer) { return kJis0208[pointer]; }
char32_t jis0212CodePoint(std::uint32_t pointer) { return kJis0212[pointer]; }

char32_t gb18030RangesCodePoint(std::uint32_t pointer) {
  // Past the ranges of the BMP and before U+10000, and past U+10FFFF.
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  // The ranges would give this pointer U+1E3F, which GB18030-2005 moved to
  // the two-byte code A8 BC in exchange for the private-use U+E7C7.
  if (pointer == 7457) return 0xE7C7;
  const RangeStart& start =
      std::upper_bound(std::begin(kGb18030Ranges), std::end(kGb18030Ranges), pointer,
                       [](std::uint32_t p, const RangeStart& r) { return p < r.pointer; })[-1];
  return start.codePoint + (pointer - start.pointer);
}

}  // namespace corvane::multibyte
