#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "indexfile/message_input.h"
#include "indexfile/profile_limits.h"
#include "indexfile/stream_error.h"

namespace corvane {

// Reads the stored co-author lists from the value message body after its
// type id, handing each entry to `visitor`:
//   reserveEntries(n)   room worth reserving for the entries
//   listFor(author)     an empty list to fill with the author's names, or
//                       nullptr to pass over them; the view dies after the call
// Every entry is checked the same way whether or not its names are kept.
template <class Visitor>
StreamError walkValue(MessageInput& input, Visitor& visitor) {
  const Decoded<std::uint64_t> marker = input.getUnsigned();
  if (!marker.ok()) return marker.error;
  if (marker.value != 0) return StreamError::corruptedData(marker.value);
  const Decoded<std::uint64_t> entries = input.getUnsigned();
  if (!entries.ok()) return entries.error;
  // An entry takes at least its author's length and its list count.
  visitor.reserveEntries(input.roomFor(entries.value, 2));
  for (std::uint64_t entry = 0; entry < entries.value; ++entry) {
    const Decoded<std::string_view> author = input.getText();
    if (!author.ok()) return author.error;
    std::vector<std::string>* names = visitor.listFor(author.value);
    const Decoded<std::uint64_t> count = input.getUnsigned();
    if (!count.ok()) return count.error;
    if (count.value > kMaxListNames) {
      return StreamError::listTooBig(count.value, kMaxListNames);
    }
    if (names) names->reserve(static_cast<std::size_t>(input.roomFor(count.value, 1)));
    for (std::uint64_t i = 0; i < count.value; ++i) {
      // Names nobody asked for are passed over in bulk while that is safe.
      if (!names) {
        i += input.skipBufferedTexts(count.value - i);
        if (i == count.value) break;
      }
      if (input.bodyLeft() == 0) return StreamError::listBeyondBody(count.value);
      const Decoded<std::string_view> name = input.getText();
      if (!name.ok()) return name.error;
      if (names) names->emplace_back(name.value);
    }
  }
  return {};
}

}  // namespace corvane
