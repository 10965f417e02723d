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
// while a label with a space in it does not parse. Blanks may surround the
// type and each ';' and '=', but not the '/', and one ';' may end the text.
// A parameter without '=' or a name given twice fails the whole parse.
//
// The extended and continued parameter forms (name*=, name*0=) parse like
// any other parameter, under those names, neither decoded nor joined: only a
// plain `name=` answers NAME. An encoding label needs neither form, and
// leaving them be keeps a plain parameter from being shadowed by one.
std::optional<std::string> contentTypeParameter(std::string_view text, std::string_view name);

}  // namespace corvane
