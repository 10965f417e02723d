#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::testing {

// The two definition messages every index stream starts with (29 bytes):
// the map from text to list of texts (66), then the list of texts (65).
inline constexpr std::string_view kMapDefinitionBody = "FF 83 04 01 02 FF 84 00 01 0C 01 FF 82 00 00";
inline constexpr std::string_view kListDefinitionBody = "FF 81 02 01 02 FF 82 00 01 0C 00 00";
inline constexpr std::string_view kDefinitionsHex =
    "0F FF 83 04 01 02 FF 84 00 01 0C 01 FF 82 00 00 "
    "0C FF 81 02 01 02 FF 82 00 01 0C 00 00";
// The value message of A -> [B], B -> [A], walked with A first.
inline constexpr std::string_view kExampleValueHex = "0E FF 84 00 02 01 41 01 01 42 01 42 01 01 41";

// "0F FF 83" -> the three bytes; spaces are ignored.
std::string hexBytes(std::string_view hex);

// The bytes as spaced upper-case hex, for readable failure output.
std::string toHex(std::string_view bytes);

// A message: the body's length as an unsigned integer, then the body.
std::string message(std::string_view body);

}  // namespace corvane::testing
