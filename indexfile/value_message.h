#pragma once
#include <optional>

#include "indexfile/message_input.h"
#include "indexfile/stream_error.h"
#include "text/error.h"

namespace corvane {

// The steps of decodeIndex around the walk of the value.

// Reads the messages up to the first value message, keeping the type
// definitions on the way, and checks that the value can be read as
// co-author lists. On success the input stands in the value's body, after
// its type id.
std::optional<Error> readUpToValue(MessageInput& input);

// How reading the value ended, given what the walk of its body gave. The
// value is judged on its whole body: a file that ends before the announced
// length fails with that, whatever the bytes read said.
std::optional<Error> finishValue(MessageInput& input, const StreamError& walked);

}  // namespace corvane
