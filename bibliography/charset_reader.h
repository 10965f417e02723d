#pragma once
#include <memory>
#include <string_view>

#include "bibliography/tokenizer.h"

namespace corvane {

// The tokenizer's hook for an XML declaration that names an encoding other
// than UTF-8: turns the rest of the input into UTF-8, or says why not.
CharsetResult charsetReader(std::string_view label, std::unique_ptr<ByteSource> input);

}  // namespace corvane
