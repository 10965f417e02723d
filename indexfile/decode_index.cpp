#include "indexfile/decode_index.h"

#include <cstdint>
#include <optional>

#include "indexfile/descriptor_reader.h"
#include "indexfile/message_input.h"
#include "indexfile/stream_format.h"
#include "indexfile/type_table.h"
#include "indexfile/value_walk.h"

namespace corvane {
namespace {

// Keeps every entry.
class ListsBuilder {
 public:
  explicit ListsBuilder(CoauthorLists& lists) : lists_(lists) {}
  void reserveEntries(std::uint64_t count) { lists_.reserve(static_cast<std::size_t>(count)); }
  std::vector<std::string>* listFor(std::string_view author) {
    std::vector<std::string>& names = lists_[std::string(author)];
    names.clear();
    return &names;
  }

 private:
  CoauthorLists& lists_;
};

// Keeps the names of one author only.
class ListPicker {
 public:
  ListPicker(std::string_view author, std::vector<std::string>& names)
      : author_(author), names_(names) {}
  void reserveEntries(std::uint64_t) {}
  std::vector<std::string>* listFor(std::string_view author) {
    if (author != author_) return nullptr;
    names_.clear();
    return &names_;
  }

 private:
  std::string_view author_;
  std::vector<std::string>& names_;
};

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

// Reads definitions up to the first value message, checks the value's type
// and walks the value with `visitor`.
template <class Visitor>
std::optional<Error> readIndex(ByteSource& source, std::size_t blockSize, Visitor& visitor) {
  MessageInput input(source, blockSize);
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
    return failureOf(finishBody(input, walkValue(input, visitor)));
  }
}

}  // namespace

std::optional<Error> decodeIndex(ByteSource& source, CoauthorLists& lists, std::size_t blockSize) {
  lists.clear();
  ListsBuilder builder(lists);
  std::optional<Error> failure = readIndex(source, blockSize, builder);
  if (failure) lists.clear();
  return failure;
}

Result<std::vector<std::string>> readCoauthorList(ByteSource& source, std::string_view author,
                                                  std::size_t blockSize) {
  std::vector<std::string> names;
  ListPicker picker(author, names);
  if (std::optional<Error> failure = readIndex(source, blockSize, picker)) return std::move(*failure);
  return names;
}

}  // namespace corvane
