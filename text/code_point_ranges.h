#pragma once
#include <algorithm>
#include <span>

namespace corvane {

// One run of consecutive code points, both ends included.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// RANGES must be sorted and disjoint, as the generated tables are.
constexpr bool rangesContain(std::span<const CodePointRange> ranges, char32_t c) {
  auto it = std::lower_bound(ranges.begin(), ranges.end(), c,
                             [](const CodePointRange& r, char32_t v) { return r.last < v; });
  return it != ranges.end() && it->first <= c;
}

}  // namespace corvane
