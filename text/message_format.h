#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace corvane {

// Fills the placeholders of FORMAT with ARGS, in order: "%s" and "%v" put
// the argument's bytes in unchanged (for "%v" that is an error's message
// text), "%q" puts in its quoted form. Any other text is copied, so the
// formats can be written exactly as the messages read.
std::string formatMessage(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace corvane
