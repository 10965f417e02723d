#include "html/named_references.h"

#include <algorithm>
#include <iterator>

namespace corvane {
namespace {

constexpr NamedReference kRows[] = {
#include "html/generated/html_entities.inc"
};

constexpr bool legacyKeysWithinBounds() {
  return std::ranges::all_of(kRows, [](const NamedReference& r) {
    return r.key.ends_with(';') ||
           (r.key.size() >= kShortestLegacyKey && r.key.size() <= kLongestLegacyKey);
  });
}

static_assert(std::size(kRows) == 2229, "regenerate html/generated/html_entities.inc");
static_assert(std::ranges::is_sorted(kRows, {}, &NamedReference::key),
              "binary search needs the rows sorted by key");
static_assert(legacyKeysWithinBounds(), "the prefix search relies on these bounds");

}  // namespace

std::string_view findNamedReference(std::string_view key) noexcept {
  const auto* row = std::ranges::lower_bound(kRows, key, {}, &NamedReference::key);
  return row != std::end(kRows) && row->key == key ? row->replacement : std::string_view{};
}

std::span<const NamedReference> namedReferences() noexcept { return kRows; }

}  // namespace corvane
