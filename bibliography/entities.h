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

// entities.lookup as a plain function, the form the tokenizer takes.
inline std::string_view lookupEntity(std::string_view name) { return entities.lookup(name); }

}  // namespace corvane
