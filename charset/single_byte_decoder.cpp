#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "charset/decoder_families.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace corvane {
namespace {

struct CodePage {
  EncodingId id;
  std::array<char16_t, 128> high;  // the characters of the bytes 0x80..0xFF
};

constexpr CodePage kCodePages[] = {
#include "charset/generated/single_byte_tables.inc"
};
static_assert(std::size(kCodePages) == 29, "regenerate charset/generated/single_byte_tables.inc");

// A byte's character, already in UTF-8, laid out in four bytes so that it
// is copied with one fixed-size move whatever its length; the byte after
// the character is overwritten by the next one or cut off at the end.
struct Utf8Char {
  char bytes[3];
  std::uint8_t size;
};
static_assert(sizeof(Utf8Char) == 4);
using Utf8Table = std::array<Utf8Char, 256>;

constexpr Utf8Table utf8Table(const CodePage& page) {
  Utf8Table table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    const char32_t c = b < 0x80 ? static_cast<char32_t>(b) : page.high[b - 0x80];
    char utf8[4]{};
    const char* end = writeUtf8(utf8, c);
    Utf8Char& entry = table[b];
    entry.size = static_cast<std::uint8_t>(end - utf8);
    for (std::size_t i = 0; i < entry.size; ++i) entry.bytes[i] = utf8[i];
  }
  return table;
}

constexpr auto kUtf8Tables = [] {
  std::array<Utf8Table, std::size(kCodePages)> tables{};
  for (std::size_t i = 0; i < tables.size(); ++i) tables[i] = utf8Table(kCodePages[i]);
  return tables;
}();

class SingleByteDecoder final : public Decoder {
 public:
  explicit SingleByteDecoder(const Utf8Table& table) : table_(table) {}

  // Every byte is a whole character, so nothing is held from one call to
  // the next and `last` changes nothing.
  bool decode(std::string_view bytes, bool, std::string& out) override {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end) {
      const char* const ascii = p;
      p = asciiRunEnd(p, end);
      out.append(ascii, static_cast<std::size_t>(p - ascii));
      // The bytes up to the next ASCII word go through the table, ASCII
      // ones included, so text with a short ASCII run between its other
      // characters (words of a non-Latin script) is not taken apart at
      // every space.
      char buffer[kBufferSize + sizeof(Utf8Char)];
      char* w = buffer;
      while (p != end && w < buffer + kBufferSize &&
             !(static_cast<unsigned char>(*p) < 0x80 && end - p >= 8 && isAsciiWord(p))) {
        const Utf8Char& c = table_[static_cast<unsigned char>(*p++)];
        std::memcpy(w, &c, sizeof c);
        w += c.size;
      }
      out.append(buffer, static_cast<std::size_t>(w - buffer));
    }
    return true;
  }

 private:
  static constexpr std::size_t kBufferSize = 4096;
  const Utf8Table& table_;
};

}  // namespace

// Only the ids with a table are single-byte encodings; makeDecoder sends no
// other here.
std::unique_ptr<Decoder> makeSingleByteDecoder(EncodingId id) {
  for (std::size_t i = 0; i < std::size(kCodePages); ++i) {
    if (kCodePages[i].id == id) return std::make_unique<SingleByteDecoder>(kUtf8Tables[i]);
  }
  return nullptr;
}

}  // namespace corvane
