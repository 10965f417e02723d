#include "html/named_references.h"

#include <algorithm>
#include <iterator>

namespace corvane {
namespace {

constexpr NamedReference kRows[] = {
#include "html/generated/html_entities.inc"
};

constexpr bool legacyKeysWithinBounds() {
  return std::all_of(std::begin(kRows), std::end(kRows), [](const NamedReference& r) {
    return r.key.ends_with(';') ||
           (r.key.size() >= kShortestLegacyKey && r.key.size() <= kLongestLegacyKey);
  });
}

static_assert(std::size(kRows) == 2229, "regenerate html/generated/html_entities.inc");
constexpr bool byKey(const NamedReference& a, const NamedReference& b) { return a.key < b.key; }

static_assert(std::is_sorted(std::begin(kRows), std::end(kRows), byKey),
              "binary search needs the rows sorted by key");
static_assert(legacyKeysWithinBounds(), "the prefix search relies on these bounds");

}  // namespace

std::string_view findNamedReference(std::string_view key) noexcept {
  const auto* row =
      std::lower_bound(std::begin(kRows), std::end(kRows), key,
                       [](const NamedReference& r, std::string_view k) { return r.key < k; });
  return row != std::end(kRows) && row->key == key ? row->replacement : std::string_view{};
}

}  // namespace corvane
