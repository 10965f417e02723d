#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The value of parameter NAME (any letter case) of TEXT read as a MIME media
// type with parameters, `type/subtype; name=value; ...`, of which nothing
// when TEXT does not parse or has no such parameter.
//
// Names, the type and the subtype are tokens; a value is a token or a quoted
// string, which comes back unquoted. The type may stand alone, without a
// slash and subtype, so a bare encoding label parses, with no parameters,
// while a label with a space in it does not parse. Blanks and comments in
// parentheses may surround the type and each ';' and '=', but not the '/',
// and one ';' may end the text. A parameter without '=' or a name given
// twice fails the whole parse.
//
// The extended form `name*=charset'language'text`, with %XX escapes in the
// text, answers NAME with the text, ahead of a plain `name=`; one that is
// not of that form is passed over. Continued parameters (name*0=,
// name*1*=, ...) are parameters of those names, not joined: an encoding
// label is never long enough to be split.
std::optional<std::string> contentTypeParameter(std::string_view text, std::string_view name);

}  // namespace corvane
