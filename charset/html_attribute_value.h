#pragma once
#include <string>
#include <string_view>

namespace corvane {

// An HTML attribute value as written between its quotes (or unquoted) with
// its character references decoded as HTML decodes them there: numeric
// references, and the named references of the HTML table. A legacy name
// written without its ';' stays as it is when a letter, digit or '=' follows
// it, so that query strings such as "?a=1&copy=2" survive. Every other byte
// passes unchanged.
std::string decodeAttributeValue(std::string_view raw);

}  // namespace corvane
