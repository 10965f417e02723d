#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "indexfile/type_descriptor.h"
#include "text/error.h"

namespace corvane {

// The definitions received so far in one stream, by type id.
class TypeTable {
 public:
  bool isDefined(std::int32_t id) const { return types_.contains(id); }
  void define(std::int32_t id, const TypeDescriptor& descriptor) { types_.emplace(id, descriptor); }

  // Nothing when a value of type `valueId` can be read as co-author lists:
  // a map from text to a list of texts, neither of which encodes itself.
  // Names, the ids inside headers and the order of definitions do not
  // matter. Otherwise the type-mismatch error, naming both shapes.
  std::optional<Error> mismatchWithCoauthorLists(std::int32_t valueId) const;

 private:
  const TypeDescriptor* find(std::int32_t id) const;
  // The shape of `id` in words, following element types `depth` levels
  // deep (definitions may refer to each other in a cycle).
  std::string describe(std::int32_t id, bool plural, int depth) const;

  std::unordered_map<std::int32_t, TypeDescriptor> types_;
};

}  // namespace corvane
