#pragma once
#include <string_view>

namespace corvane {

// Whether a run of name bytes (ASCII letters, digits, "_:.-" and bytes of
// 0x80 and above) is a valid XML 1.0 name. Bytes that are not well-formed
// UTF-8 make it invalid.
bool isXmlName(std::string_view name);

}  // namespace corvane
