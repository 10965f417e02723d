#include "indexfile/type_table.h"

#include <array>
#include <string_view>

#include "indexfile/stream_format.h"

namespace corvane {
namespace {

struct ShapeWords {
  std::string_view singular;
  std::string_view plural;
};

// The predefined shapes, by id (1 to 8).
constexpr std::array<ShapeWords, 8> kPredefinedShapes{{
    {"boolean", "booleans"},
    {"signed integer", "signed integers"},
    {"unsigned integer", "unsigned integers"},
    {"floating-point number", "floating-point numbers"},
    {"byte string", "byte strings"},
    {"text", "texts"},
    {"complex number", "complex numbers"},
    {"dynamically typed value", "dynamically typed values"},
}};

constexpr int kDescribedDepth = 4;

std::string typeNumber(std::int32_t id, bool plural, std::string_view remark) {
  std::string text = plural ? "values of type " : "type ";
  text += std::to_string(id);
  if (!remark.empty()) text.append(" (").append(remark).append(")");
  return text;
}

}  // namespace

const TypeDescriptor* TypeTable::find(std::int32_t id) const {
  const auto found = types_.find(id);
  return found == types_.end() ? nullptr : &found->second;
}

std::optional<Error> TypeTable::mismatchWithCoauthorLists(std::int32_t valueId) const {
  const TypeDescriptor* map = find(valueId);
  if (map && map->has(ShapeKind::map) && !map->encodesItself() && map->mapKey == kTextTypeId) {
    const TypeDescriptor* list = find(map->mapElement);
    if (list && list->has(ShapeKind::list) && !list->encodesItself() &&
        list->listElement == kTextTypeId) {
      return std::nullopt;
    }
  }
  return Error("type mismatch: expected map from text to list of texts, received " +
               describe(valueId, false, kDescribedDepth));
}

std::string TypeTable::describe(std::int32_t id, bool plural, int depth) const {
  if (id >= 1 && id <= static_cast<std::int32_t>(kPredefinedShapes.size())) {
    const ShapeWords& words = kPredefinedShapes[static_cast<std::size_t>(id - 1)];
    return std::string(plural ? words.plural : words.singular);
  }
  const TypeDescriptor* d = find(id);
  if (!d)
    return typeNumber(id, plural, id > 0 && id < kFirstDefinableTypeId ? "reserved" : "not defined");
  if (depth == 0) return typeNumber(id, plural, {});
  if (d->has(ShapeKind::ownEncoding)) return typeNumber(id, plural, "own encoding");
  if (d->has(ShapeKind::binaryForm)) return typeNumber(id, plural, "own binary form");
  if (d->has(ShapeKind::textForm)) return typeNumber(id, plural, "own text form");
  if (d->has(ShapeKind::map)) {
    return std::string(plural ? "maps from " : "map from ") + describe(d->mapKey, false, depth - 1) +
           " to " + describe(d->mapElement, false, depth - 1);
  }
  if (d->has(ShapeKind::list)) {
    return std::string(plural ? "lists of " : "list of ") + describe(d->listElement, true, depth - 1);
  }
  if (d->has(ShapeKind::array)) {
    return std::string(plural ? "arrays of " : "array of ") + std::to_string(d->arrayLength) + " " +
           describe(d->arrayElement, true, depth - 1);
  }
  if (d->has(ShapeKind::structure)) {
    return std::string(plural ? "structures with " : "structure with ") +
           std::to_string(d->structureFieldCount) + " fields";
  }
  return typeNumber(id, plural, "empty definition");
}

}  // namespace corvane
