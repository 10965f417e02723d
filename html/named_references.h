#pragma once
#include <cstddef>
#include <string_view>

namespace corvane {

// One named character reference of HTML: the key as written after '&' (with
// its ';', except for the legacy names also accepted without one) and the
// UTF-8 bytes it stands for, never more bytes than '&' plus the key.
struct NamedReference {
  std::string_view key;
  std::string_view replacement;
};

// Length bounds of the legacy keys, the only ones without a ';'.
inline constexpr std::size_t kShortestLegacyKey = 2;
inline constexpr std::size_t kLongestLegacyKey = 6;

// The replacement for KEY (case-sensitive), or an empty view when the table
// has no such key.
std::string_view findNamedReference(std::string_view key) noexcept;

}  // namespace corvane
