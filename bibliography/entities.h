#pragma once
#include <cstddef>
#include <string_view>

namespace corvane {

// The entity names the bibliography uses beyond XML's own five, each standing
// for a three-digit numeric reference ("eacute" -> "&#233;") that text
// unescaping decodes to a Latin-1 letter.
class EntityTable {
 public:
  // The replacement for NAME (case-sensitive, without '&' and ';'), or an
  // empty view when the table has no such name. Never allocates.
  std::string_view lookup(std::string_view name) const noexcept;
  // The UTF-8 letter that NAME's replacement decodes to, or an empty view.
  std::string_view letter(std::string_view name) const noexcept;
  std::size_t size() const noexcept;
};

extern const EntityTable entities;

// What the tokenizer inserts for an entity: the letter, not the reference.
// Unescaping would decode the reference to that letter wherever it stood,
// since it begins with the "&" that ends any reference before it and ends
// with its ";", so the text is the same and a name with only such
// references needs no unescaping at all.
std::string_view lookupEntity(std::string_view name);

}  // namespace corvane
