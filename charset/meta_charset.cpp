// The meta tag scan of sniffEncoding, and the charset in a content
// attribute, declared in sniff_encoding.h.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charset/html_start_tags.h"
#include "charset/sniff_encoding.h"
#include "text/ascii.h"

namespace corvane {
namespace {

// Whether the encoding a meta tag names counts: a content attribute names
// one only in a tag that also says http-equiv="content-type", a charset
// attribute by itself, and a tag with neither names none.
enum class PragmaNeed : std::uint8_t { undecided, needed, notNeeded };

const Encoding* metaTagEncoding(const HtmlStartTag& tag) {
  const Encoding* encoding = nullptr;
  PragmaNeed need = PragmaNeed::undecided;
  bool gotPragma = false;
  const auto& attributes = tag.attributes;
  for (auto attribute = attributes.begin(); attribute != attributes.end(); ++attribute) {
    const auto sameName = [&](const HtmlAttribute& earlier) { return earlier.name == attribute->name; };
    if (std::any_of(attributes.begin(), attribute, sameName)) continue;
    const std::string value = asciiLowered(attribute->value);
    if (attribute->name == "http-equiv") {
      if (value == "content-type") gotPragma = true;
    } else if (attribute->name == "content" && encoding == nullptr) {
      const std::optional<std::string_view> charset = charsetFromContent(value);
      encoding = charset ? findEncoding(*charset) : nullptr;
      if (encoding != nullptr) need = PragmaNeed::needed;
    } else if (attribute->name == "charset") {
      // A charset attribute overrides a content attribute before it, even
      // with a label that names nothing.
      encoding = findEncoding(value);
      need = PragmaNeed::notNeeded;
    }
  }
  if (need == PragmaNeed::undecided || (need == PragmaNeed::needed && !gotPragma)) return nullptr;
  // Bytes that were read as ASCII to find the tag cannot be UTF-16.
  if (encoding != nullptr && encoding->name.starts_with("utf-16")) return &encodingOf(EncodingId::utf8);
  return encoding;
}

std::size_t skipWhitespace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isAsciiWhitespace(text[pos])) ++pos;
  return pos;
}

std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view word, std::size_t from) {
  for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
    if (equalsIgnoringAsciiCase(text.substr(at, word.size()), word)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

const Encoding* scanMetaCharset(std::string_view preview) {
  HtmlStartTags tags(preview);
  while (const HtmlStartTag* tag = tags.next()) {
    if (tag->name != "meta") continue;
    if (const Encoding* encoding = metaTagEncoding(*tag)) return encoding;
  }
  return nullptr;
}

std::optional<std::string_view> charsetFromContent(std::string_view content) {
  constexpr std::string_view kCharset = "charset";
  // A "charset" without '=' after it is part of something else.
  std::size_t pos = 0;
  do {
    const std::size_t found = findIgnoringAsciiCase(content, kCharset, pos);
    if (found == std::string_view::npos) return std::nullopt;
    pos = skipWhitespace(content, found + kCharset.size());
  } while (pos == content.size() || content[pos] != '=');
  pos = skipWhitespace(content, pos + 1);
  if (pos == content.size()) return std::nullopt;
  const char quote = content[pos];
  if (quote == '"' || quote == '\'') {
    const std::size_t close = content.find(quote, pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return content.substr(pos + 1, close - pos - 1);
  }
  const std::size_t end = std::min(content.find_first_of("; \t\n\f\r", pos), content.size());
  return content.substr(pos, end - pos);
}

}  // namespace corvane
