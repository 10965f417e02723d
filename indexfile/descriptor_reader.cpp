#include "indexfile/descriptor_reader.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace corvane {
namespace {

// Reads one structure: field deltas from the previous field number (which
// starts before field 0), each followed by the field's value, until a zero
// delta or the end of the body. `readField(number)` reads one value.
template <class ReadField>
StreamError readStructure(MessageInput& input, std::string_view name, int fieldCount,
                          ReadField&& readField) {
  const auto lastField = static_cast<std::uint64_t>(fieldCount - 1);
  std::uint64_t next = 0;  // lowest field number the next delta can reach
  while (input.bodyLeft() != 0) {
    const Decoded<std::uint64_t> delta = input.getUnsigned();
    if (!delta.ok()) return delta.error;
    if (delta.value == 0) return {};
    const std::uint64_t step = delta.value - 1;
    if (next > lastField || step > lastField - next) {
      constexpr std::uint64_t kHighest = std::numeric_limits<std::uint64_t>::max();
      return StreamError::fieldOutOfRange(name, step > kHighest - next ? kHighest : next + step,
                                          lastField);
    }
    const std::uint64_t field = next + step;
    if (StreamError failure = readField(static_cast<int>(field))) return failure;
    next = field + 1;
  }
  return {};
}

Decoded<std::int32_t> readTypeId(MessageInput& input, std::string_view field) {
  const Decoded<std::int64_t> id = input.getSigned();
  if (!id.ok()) return {0, id.error};
  if (!std::in_range<std::int32_t>(id.value)) {
    return {0, StreamError::typeIdOutOfRange(field, id.value)};
  }
  return {static_cast<std::int32_t>(id.value), {}};
}

StreamError readTypeIdInto(MessageInput& input, std::string_view field, std::int32_t& id) {
  const Decoded<std::int32_t> read = readTypeId(input, field);
  id = read.value;
  return read.error;
}

// Name (text) and the type's own id; neither is compared by readers.
StreamError readCommonHeader(MessageInput& input) {
  return readStructure(input, "common header", 2, [&input](int field) -> StreamError {
    if (field == 0) return input.getText().error;
    return readTypeId(input, "common header id").error;
  });
}

StreamError readArray(MessageInput& input, TypeDescriptor& d) {
  return readStructure(input, "array descriptor", 3, [&](int field) -> StreamError {
    if (field == 0) return readCommonHeader(input);
    if (field == 1) return readTypeIdInto(input, "array element type id", d.arrayElement);
    const Decoded<std::int64_t> length = input.getSigned();
    if (!length.ok()) return length.error;
    if (!std::in_range<ArrayLength>(length.value)) {
      return StreamError::arrayLengthOutOfRange(length.value);
    }
    d.arrayLength = static_cast<ArrayLength>(length.value);
    return {};
  });
}

StreamError readList(MessageInput& input, TypeDescriptor& d) {
  return readStructure(input, "list descriptor", 2, [&](int field) -> StreamError {
    if (field == 0) return readCommonHeader(input);
    return readTypeIdInto(input, "list element type id", d.listElement);
  });
}

StreamError readFieldEntry(MessageInput& input) {
  return readStructure(input, "field entry", 2, [&input](int field) -> StreamError {
    if (field == 0) return input.getText().error;
    return readTypeId(input, "field entry type id").error;
  });
}

StreamError readStructureDescriptor(MessageInput& input, TypeDescriptor& d) {
  return readStructure(input, "structure descriptor", 2, [&](int field) -> StreamError {
    if (field == 0) return readCommonHeader(input);
    const Decoded<std::uint64_t> count = input.getUnsigned();
    if (!count.ok()) return count.error;
    d.structureFieldCount = count.value;
    // Entries that the body has no bytes left for are empty structures, like
    // any structure cut short by the end of the body.
    for (std::uint64_t i = 0; i < count.value && input.bodyLeft() != 0; ++i) {
      if (StreamError failure = readFieldEntry(input)) return failure;
    }
    return {};
  });
}

StreamError readMap(MessageInput& input, TypeDescriptor& d) {
  return readStructure(input, "map descriptor", 3, [&](int field) -> StreamError {
    if (field == 0) return readCommonHeader(input);
    if (field == 1) return readTypeIdInto(input, "map key type id", d.mapKey);
    return readTypeIdInto(input, "map element type id", d.mapElement);
  });
}

// Types that encode themselves carry nothing but their common header.
StreamError readSelfEncoding(MessageInput& input, std::string_view name) {
  return readStructure(input, name, 1, [&input](int) { return readCommonHeader(input); });
}

}  // namespace

StreamError readTypeDescriptor(MessageInput& input, TypeDescriptor& d) {
  return readStructure(input, "type descriptor", kShapeKindCount, [&](int field) -> StreamError {
    const auto kind = static_cast<ShapeKind>(field);
    d.add(kind);
    switch (kind) {
      case ShapeKind::array:
        return readArray(input, d);
      case ShapeKind::list:
        return readList(input, d);
      case ShapeKind::structure:
        return readStructureDescriptor(input, d);
      case ShapeKind::map:
        return readMap(input, d);
      case ShapeKind::ownEncoding:
        return readSelfEncoding(input, "own-encoding descriptor");
      case ShapeKind::binaryForm:
        return readSelfEncoding(input, "binary-form descriptor");
      case ShapeKind::textForm:
        return readSelfEncoding(input, "text-form descriptor");
    }
    return {};
  });
}

}  // namespace corvane
