#pragma once
#include <string>
#include <string_view>

namespace corvane {

// Appends TEXT in double quotes, the form "%q" prints. Printable UTF-8
// passes unchanged; quotes and backslashes are escaped; other code points
// become \a-style, \xNN, \uNNNN or \UNNNNNNNN escapes; and every byte that
// does not belong to a well-formed UTF-8 sequence shows as \xNN.
void appendQuoted(std::string& out, std::string_view text);

}  // namespace corvane
