#pragma once

namespace corvane {

// Whether C stands for itself in a quoted text: U+0020 or a letter, mark,
// number, punctuation or symbol. The macos profile judges by Unicode 9.0.0,
// the linux profile by Unicode 10.0.0.
bool isPrintable(char32_t c);

}  // namespace corvane
