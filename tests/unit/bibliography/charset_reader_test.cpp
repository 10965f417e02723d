#include "bibliography/charset_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "charset/single_byte_table.h"
#include "memory_source.h"

namespace corvane {
namespace {

// Everything a source delivers, a few bytes at a time, then how it ended.
std::string drain(ByteSource& source) {
  std::string text;
  char block[3];
  for (;;) {
    const std::ptrdiff_t n = source.read(block, sizeof block);
    if (n == 0) return text + "|end";
    if (n < 0) return text + "|failed: " + source.error().message();
    text.append(block, static_cast<std::size_t>(n));
  }
}

// An empty FAILURE: the bytes end cleanly.
std::string decoded(std::string_view label, std::string bytes, std::size_t chunk,
                    const std::string& failure) {
  std::optional<Error> readFailure;
  if (!failure.empty()) readFailure = Error(failure);
  const Result<DecodedInput> decoded =
      charsetReader(label, std::make_unique<MemorySource>(std::move(bytes), chunk, readFailure));
  if (!decoded) return "no source: " + decoded.error().message();
  const std::string text = drain(*decoded->source);
  if (decoded->table == nullptr) return text;
  // A single-byte encoding comes back as it is, with the table that the
  // tokenizer translates it by.
  const std::size_t ending = text.rfind('|');
  std::string utf8(3 * ending + 1, '\0');
  utf8.resize(static_cast<std::size_t>(
      decodeSingleByte(*decoded->table, text.data(), ending, utf8.data()) - utf8.data()));
  return utf8 + text.substr(ending);
}

TEST(CharsetReader, DeliversThePreviewAgainAndEndsLikeItsInput) {
  const std::string ascii(3000, 'a');
  const std::string shiftJis = "text/xml; charset=shift_jis";
  struct Case {
    const char* name;
    std::string_view label;
    std::string bytes;
    std::string failure;
    std::string want;
  };
  const Case cases[] = {
      {"windows-1252, longer than the preview", "ISO-8859-1", ascii + "\xE9", "",
       ascii + "\xC3\xA9|end"},
      {"UTF-8 passes through", "ISO-8859-1", "\xC3\xA9z", "", "\xC3\xA9z|end"},
      {"nothing left", "ISO-8859-1", "", "", "no source: EOF"},
      {"a read error while the preview fills", "ISO-8859-1", "ab", "read x: I/O error",
       "no source: read x: I/O error"},
      {"a read error after the preview", "ISO-8859-1", ascii, "read x: I/O error",
       ascii + "|failed: read x: I/O error"},
      {"malformed input after the text before it", shiftJis, "AB\x93\xFA\xFF", "",
       "AB\xE6\x97\xA5|failed: input is not valid shift_jis"},
      {"a sequence cut off by the end", shiftJis, "AB\x93", "",
       "AB|failed: input is not valid shift_jis"},
      {"a read error wins over the cut-off sequence", shiftJis, ascii + "AB\x93", "read x: I/O error",
       ascii + "AB|failed: read x: I/O error"},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{1000}, std::size_t{100000}}) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      EXPECT_EQ(decoded(c.label, c.bytes, chunk, c.failure), c.want);
    }
  }
}

}  // namespace
}  // namespace corvane
