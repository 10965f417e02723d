#include "charset/html_attribute_value.h"

#include <algorithm>
#include <cstdint>

#include "html/named_references.h"
#include "html/numeric_references.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace corvane {
namespace {

// Each reader gets the value from an '&' that may start a reference of its
// kind. It appends what the reference decodes to and returns how many bytes
// it took, or returns 0 and appends nothing.

// REST starts with "&#".
std::size_t appendNumericReference(std::string_view rest, std::string& out) {
  const NumericReference ref = readNumericReference(rest);
  if (ref.length == 0) return 0;
  appendUtf8(out, ref.codePoint);
  return ref.length;
}

// The longest key of the table that REST continues after its '&': the whole
// run of letters and digits with a ';' after it, or else a legacy key (one
// without ';') that begins the run.
std::size_t appendNamedReference(std::string_view rest, std::string& out) {
  const std::size_t runEnd =
      std::find_if_not(rest.begin() + 1, rest.end(), isAsciiAlphanumeric) - rest.begin();
  const std::string_view run = rest.substr(1, runEnd - 1);
  if (runEnd < rest.size() && rest[runEnd] == ';') {
    if (const std::string_view utf8 = findNamedReference(rest.substr(1, run.size() + 1));
        !utf8.empty()) {
      out += utf8;
      return runEnd + 1;
    }
  }
  for (std::size_t length = std::min(kLongestLegacyKey, run.size()); length >= kShortestLegacyKey;
       --length) {
    const std::string_view utf8 = findNamedReference(run.substr(0, length));
    if (utf8.empty()) continue;
    const std::size_t end = 1 + length;
    if (end < rest.size() && (isAsciiAlphanumeric(rest[end]) || rest[end] == '=')) return 0;
    out += utf8;
    return end;
  }
  return 0;
}

}  // namespace

std::string decodeAttributeValue(std::string_view raw) {
  std::string value;
  value.reserve(raw.size());  // no reference is shorter than what it decodes to
  std::size_t read = 0;
  while (read < raw.size()) {
    const std::size_t ampersand = std::min(raw.find('&', read), raw.size());
    value.append(raw, read, ampersand - read);
    if (ampersand == raw.size()) break;
    const std::string_view rest = raw.substr(ampersand);
    const std::size_t taken = rest.size() > 1 && rest[1] == '#' ? appendNumericReference(rest, value)
                                                                : appendNamedReference(rest, value);
    if (taken == 0) value += '&';
    read = ampersand + std::max<std::size_t>(taken, 1);
  }
  return value;
}

}  // namespace corvane
