#pragma once
#include <optional>
#include <string_view>

#include "charset/encoding.h"

namespace corvane {

// How many bytes after the XML declaration decide the encoding.
inline constexpr std::size_t kPreviewSize = 1024;

// The encoding to read the rest of a file in, from its first bytes after
// the XML declaration (the preview, at most kPreviewSize bytes) and the
// declared label read as a content type. The first rule with an answer wins:
// a byte-order mark, a charset parameter of the content type, a meta tag in
// the preview, a preview that is valid UTF-8 with a byte of 0x80 or above,
// and else windows-1252. Always gives an encoding.
const Encoding& sniffEncoding(std::string_view preview, std::string_view contentType);

// The encoding named by the first meta tag of the preview, read as HTML,
// that names one, if any: by a charset attribute, or by a content attribute
// in a tag that also says http-equiv="content-type". UTF-16 reads as UTF-8
// here, since the tag itself was found as ASCII. A tag that the end of the
// preview cuts off names nothing; no other flaw in the markup stops the scan.
const Encoding* scanMetaCharset(std::string_view preview);

// The charset name in a meta tag's content attribute ("text/html;
// charset=koi8-r" gives koi8-r), if any: after the first "charset", in any
// case, that '=' follows, blanks allowed around it; quoted, or else up to a
// ';' or blank. An unclosed quote gives none.
std::optional<std::string_view> charsetFromContent(std::string_view content);

}  // namespace corvane
