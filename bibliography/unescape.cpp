#include "bibliography/unescape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "html/named_references.h"
#include "html/numeric_references.h"
#include "text/byte_buffer.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace corvane {
namespace {

// A reference that starts at an '&': how many input bytes it replaces ('&'
// included; 0 when nothing decodes there) and the UTF-8 bytes it decodes to.
// The output fits in the size of the input because the bytes never
// outnumber the input they replace.
struct Reference {
  std::size_t length = 0;
  std::string_view utf8;
};

using Utf8Buffer = std::array<char, 4>;

std::string_view encodeUtf8(char32_t cp, Utf8Buffer& out) {
  return {out.data(), static_cast<std::size_t>(writeUtf8(out.data(), cp) - out.data())};
}

// REST starts with "&#".
Reference numericReference(std::string_view rest, Utf8Buffer& out) {
  const NumericReference ref = readNumericReference(rest);
  if (ref.length == 0) return {};
  return {ref.length, encodeUtf8(ref.codePoint, out)};
}

// REST starts with '&' not followed by '#'. The name runs over ASCII letters
// and digits plus a directly following ';'. Failing an exact match, a legacy
// key may match a leading part of it, longest first, leaving the rest as
// text ("&notit;" decodes as "&not" followed by "it;").
Reference namedReference(std::string_view rest) {
  std::size_t end = 1;
  while (end < rest.size() && isAsciiAlphanumeric(rest[end])) ++end;
  if (end < rest.size() && rest[end] == ';') ++end;
  const std::string_view name = rest.substr(1, end - 1);
  if (const std::string_view utf8 = findNamedReference(name); !utf8.empty())
    return {1 + name.size(), utf8};

  const std::size_t longestPrefix = std::min(kLongestLegacyKey, name.empty() ? 0 : name.size() - 1);
  for (std::size_t length = longestPrefix; length >= kShortestLegacyKey; --length) {
    if (const std::string_view utf8 = findNamedReference(name.substr(0, length)); !utf8.empty()) {
      return {1 + length, utf8};
    }
  }
  return {};
}

}  // namespace

std::string_view unescapeHtml(std::string_view text, std::string& scratch) {
  const std::size_t firstAmpersand = text.find('&');
  if (firstAmpersand == std::string_view::npos) return text;

  // The decoded text is never longer than the text, and a name is a few
  // bytes between references: a byte loop copies it for less than a call.
  // Grown, never shrunk: a resize to each text's size would clear the
  // bytes first. The room past the text keeps the result padded.
  const std::size_t room = text.size() + ByteBuffer::kReadableAfter;
  if (scratch.size() < room) scratch.resize(room);
  char* const out = scratch.data();
  std::memcpy(out, text.data(), firstAmpersand);
  const std::size_t size = text.size();
  std::size_t read = firstAmpersand;
  std::size_t write = firstAmpersand;
  Utf8Buffer numericUtf8;
  while (read < size) {
    const std::string_view rest = text.substr(read);
    const Reference ref =
        rest.size() > 1 && rest[1] == '#' ? numericReference(rest, numericUtf8) : namedReference(rest);
    if (ref.length == 0) {
      out[write++] = '&';
      ++read;
    } else {
      for (const char c : ref.utf8) out[write++] = c;
      read += ref.length;
    }
    while (read < size && text[read] != '&') out[write++] = text[read++];
  }
  return std::string_view(out, write);
}

std::string unescapeHtml(std::string_view text) {
  std::string scratch;
  return std::string(unescapeHtml(text, scratch));
}

}  // namespace corvane
