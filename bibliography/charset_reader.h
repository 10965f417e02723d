#pragma once
#include <memory>
#include <string_view>

#include "xml/tokenizer.h"

namespace corvane {

// The tokenizer's hook for an XML declaration that names an encoding other
// than UTF-8: turns the rest of the input into UTF-8, or says why not. The
// label is not simply obeyed: the first bytes after the declaration decide
// the encoding, as a web browser would, with the label read as a content
// type. It fails only when the input ends right after the declaration or
// cannot be read; a decoder's complaint about malformed input comes later,
// as a read error of the returned source, after the text before it.
Result<DecodedInput> charsetReader(std::string_view label, std::unique_ptr<ByteSource> input);

}  // namespace corvane
