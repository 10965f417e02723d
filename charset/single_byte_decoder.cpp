#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "charset/decoder_families.h"
#include "charset/single_byte_table.h"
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

constexpr SingleByteTable utf8Table(const CodePage& page) {
  SingleByteTable table{};
  for (std::size_t b = 0; b < table.chars.size(); ++b) {
    const char32_t c = b < 0x80 ? static_cast<char32_t>(b) : page.high[b - 0x80];
    char utf8[4]{};
    const char* end = writeUtf8(utf8, c);
    Utf8Char& entry = table.chars[b];
    entry.size = static_cast<std::uint8_t>(end - utf8);
    for (std::size_t i = 0; i < entry.size; ++i) entry.bytes[i] = utf8[i];
  }
  return table;
}

constexpr auto kTables = [] {
  std::array<SingleByteTable, std::size(kCodePages)> tables{};
  for (std::size_t i = 0; i < tables.size(); ++i) tables[i] = utf8Table(kCodePages[i]);
  return tables;
}();

class SingleByteDecoder final : public Decoder {
 public:
  explicit SingleByteDecoder(const SingleByteTable& table) : table_(table) {}

  // Every byte is a whole character, so nothing is held from one call to
  // the next and `last` changes nothing.
  bool decode(std::string_view bytes, bool, std::string& out) override {
    const std::size_t at = out.size();
    out.resize(at + 3 * bytes.size() + 1);
    const char* end = decodeSingleByte(table_, bytes.data(), bytes.size(), out.data() + at);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return true;
  }

 private:
  const SingleByteTable& table_;
};

}  // namespace

const SingleByteTable* singleByteTable(EncodingId id) {
  for (std::size_t i = 0; i < std::size(kCodePages); ++i) {
    if (kCodePages[i].id == id) return &kTables[i];
  }
  return nullptr;
}

char* decodeSingleByte(const SingleByteTable& table, const char* in, std::size_t size, char* out) {
  const char* p = in;
  const char* const end = p + size;
  while (p != end) {
    // An ASCII run is copied as it stands; the bytes up to the next ASCII
    // word go through the table, ASCII ones included, so text with a short
    // ASCII run between its other characters (words of a non-Latin script)
    // is not taken apart at every space.
    const char* const ascii = p;
    p = asciiRunEnd(p, end);
    std::memmove(out, ascii, static_cast<std::size_t>(p - ascii));
    out += p - ascii;
    while (p != end && !(static_cast<unsigned char>(*p) < 0x80 && end - p >= 8 && isAsciiWord(p))) {
      const Utf8Char& c = table.chars[static_cast<unsigned char>(*p++)];
      std::memcpy(out, &c, sizeof c);
      out += c.size;
    }
  }
  return out;
}

std::unique_ptr<Decoder> makeSingleByteDecoder(const SingleByteTable& table) {
  return std::make_unique<SingleByteDecoder>(table);
}

// Only the ids with a table are single-byte encodings; makeDecoder sends no
// other here.
std::unique_ptr<Decoder> makeSingleByteDecoder(EncodingId id) {
  const SingleByteTable* table = singleByteTable(id);
  if (table == nullptr) return nullptr;
  return makeSingleByteDecoder(*table);
}

}  // namespace corvane
