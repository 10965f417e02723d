#pragma once
#include <string>
#include <string_view>

namespace corvane {

// Decodes the HTML character references in TEXT the way HTML decodes them in
// element text (not in attribute values). A reference that does not decode
// stays as written; every other byte, valid UTF-8 or not, passes unchanged.
//
// Returns TEXT itself when it holds no '&'. Otherwise decodes into SCRATCH,
// reusing its room, and returns a view of the decoded bytes there that
// holds until SCRATCH next changes, padded as a ByteBuffer's content is
// (as TEXT may be itself).
std::string_view unescapeHtml(std::string_view text, std::string& scratch);

// The same, for callers that keep the result.
std::string unescapeHtml(std::string_view text);

}  // namespace corvane
