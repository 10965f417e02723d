#pragma once
#include "indexfile/message_input.h"
#include "indexfile/stream_error.h"
#include "indexfile/type_descriptor.h"

namespace corvane {

// Reads a type descriptor from the rest of the current body. The body may
// end before the final end markers; that ends every open structure.
StreamError readTypeDescriptor(MessageInput& input, TypeDescriptor& descriptor);

}  // namespace corvane
