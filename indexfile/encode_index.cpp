#include "indexfile/encode_index.h"

namespace corvane {
namespace {

// Descriptors are structures: each present field is introduced by the
// distance from the previous field's number (starting before field 0), and
// a zero ends the structure. Zero ids and empty names are left out.
constexpr std::uint64_t kEndOfStructure = 0;

// Field numbers within a type descriptor and the nested structures.
constexpr std::int64_t kListDescriptorField = 1;
constexpr std::int64_t kMapDescriptorField = 3;
constexpr std::int64_t kHeaderIdField = 1;

void putField(std::string& out, std::int64_t& lastField, std::int64_t field) {
  putUnsigned(out, static_cast<std::uint64_t>(field - lastField));
  lastField = field;
}

// A common header holding only an id: the shapes written here are unnamed.
void putUnnamedHeader(std::string& out, std::int32_t id) {
  std::int64_t last = -1;
  putField(out, last, kHeaderIdField);
  putSigned(out, id);
  putUnsigned(out, kEndOfStructure);
}

// A type descriptor with one nested descriptor whose fields are the common
// header followed by the given type ids.
template <std::size_t N>
std::optional<Error> sendDefinition(ByteSink& sink, std::int32_t id, std::int64_t descriptorField,
                                    const std::int32_t (&typeIds)[N]) {
  MessageBuffer message(32);
  std::string& out = message.bytes();
  putSigned(out, -std::int64_t{id});
  std::int64_t outer = -1;
  putField(out, outer, descriptorField);
  std::int64_t inner = -1;
  putField(out, inner, 0);
  putUnnamedHeader(out, id);
  for (std::int32_t typeId : typeIds) {
    putField(out, inner, inner + 1);
    putSigned(out, typeId);
  }
  putUnsigned(out, kEndOfStructure);
  putUnsigned(out, kEndOfStructure);
  return message.send(sink);
}

}  // namespace

std::optional<Error> writeTypeDefinitions(ByteSink& sink) {
  // A shape is defined before the first value that needs it, and a map's
  // definition is followed by those of its key and element: the key is a
  // predefined text, so only the list follows.
  const std::int32_t mapKeyAndElement[] = {kTextTypeId, kNameListTypeId};
  const std::int32_t listElement[] = {kTextTypeId};
  if (std::optional<Error> failure =
          sendDefinition(sink, kCoauthorMapTypeId, kMapDescriptorField, mapKeyAndElement)) {
    return failure;
  }
  return sendDefinition(sink, kNameListTypeId, kListDescriptorField, listElement);
}

}  // namespace corvane
