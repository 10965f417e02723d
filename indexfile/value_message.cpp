#include "indexfile/value_message.h"

#include <cstdint>

#include "indexfile/descriptor_reader.h"
#include "indexfile/stream_format.h"
#include "indexfile/type_table.h"

namespace corvane {
namespace {

// A message is judged on its whole body: if the file ends before the
// announced length, that is the error, whatever the bytes read said.
StreamError finishBody(MessageInput& input, const StreamError& result) {
  if (result.isInputFailure()) return result;
  if (StreamError failure = input.skipBody()) return failure;
  return result;
}

StreamError readDefinition(MessageInput& input, TypeTable& types, std::int32_t typeId) {
  // Negating the lowest id wraps back to it, and so counts as predefined.
  const auto defined = static_cast<std::int32_t>(-std::int64_t{typeId});
  StreamError result;
  if (defined < kFirstDefinableTypeId || types.isDefined(defined)) {
    result = StreamError::duplicateType(defined);
  } else {
    TypeDescriptor descriptor;
    result = readTypeDescriptor(input, descriptor);
    if (!result) types.define(defined, descriptor);
  }
  if (result.isInputFailure()) return result;
  // A definition must use its whole body; any failure that leaves bytes
  // unread shows as that, not as its own error.
  if (input.bodyLeft() != 0) result = StreamError::of(StreamErrorKind::extraData);
  return finishBody(input, result);
}

std::optional<Error> failureOf(const StreamError& result) {
  if (!result) return std::nullopt;
  return Error(errorText(result));
}

}  // namespace

std::optional<Error> readUpToValue(MessageInput& input) {
  TypeTable types;
  for (;;) {
    if (StreamError failure = input.beginMessage()) return failureOf(failure);
    const Decoded<std::int64_t> id = input.getSigned();
    if (!id.ok()) {
      StreamError failure = finishBody(input, id.error);
      // Every body opens with its type id: one cut short is an early end.
      if (failure.kind == StreamErrorKind::countBeyondBody) {
        failure = StreamError::of(StreamErrorKind::unexpectedEnd);
      }
      return failureOf(failure);
    }
    // Type ids are 32-bit; a longer one counts by its low half.
    const auto typeId = static_cast<std::int32_t>(id.value);
    if (typeId < 0) {
      if (StreamError failure = readDefinition(input, types, typeId)) return failureOf(failure);
      continue;
    }
    if (std::optional<Error> mismatch = types.mismatchWithCoauthorLists(typeId)) {
      if (StreamError failure = input.skipBody()) return failureOf(failure);
      return mismatch;
    }
    return std::nullopt;
  }
}

std::optional<Error> finishValue(MessageInput& input, const StreamError& walked) {
  return failureOf(finishBody(input, walked));
}

}  // namespace corvane
