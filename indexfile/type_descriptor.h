#pragma once
#include <cstdint>

#include "indexfile/profile_limits.h"

namespace corvane {

// The kinds of shape a type descriptor can define, numbered as its fields.
enum class ShapeKind : std::uint8_t {
  array = 0,
  list = 1,
  structure = 2,
  map = 3,
  ownEncoding = 4,
  binaryForm = 5,
  textForm = 6,
};
inline constexpr int kShapeKindCount = 7;

// What a reader keeps of a received definition: which kinds were present
// and the type ids they refer to. Names are never compared, so they are
// not kept.
struct TypeDescriptor {
  std::uint8_t presentKinds = 0;
  std::int32_t arrayElement = 0;
  ArrayLength arrayLength = 0;
  std::int32_t listElement = 0;
  std::uint64_t structureFieldCount = 0;
  std::int32_t mapKey = 0;
  std::int32_t mapElement = 0;

  bool has(ShapeKind kind) const { return presentKinds >> static_cast<int>(kind) & 1; }
  void add(ShapeKind kind) { presentKinds |= static_cast<std::uint8_t>(1 << static_cast<int>(kind)); }
  // A type that encodes itself cannot be read as a map or list.
  bool encodesItself() const {
    return has(ShapeKind::ownEncoding) || has(ShapeKind::binaryForm) || has(ShapeKind::textForm);
  }
};

}  // namespace corvane
