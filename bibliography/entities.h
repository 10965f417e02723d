#pragma once
#include <cstddef>
#include <string_view>

namespace corvane {

// The entity names the bibliography uses beyond XML's own five, each standing
// for a three-digit numeric reference ("eacute" -> "&#233;"). The tokenizer
// inserts the replacement as literal text; unescapeHtml decodes it later.
class EntityTable {
 public:
  // The replacement for NAME (case-sensitive, without '&' and ';'), or an
  // empty view when the table has no such name. Never allocates.
  std::string_view lookup(std::string_view name) const noexcept;
  std::size_t size() const noexcept;
};

extern const EntityTable entities;

}  // namespace corvane
