#include <optional>

#include "charset/decoder_families.h"
#include "text/utf8.h"

namespace corvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

constexpr bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Characters are gathered on the stack and appended a block at a time, so
// the string is not grown once per character.
class Utf8Batch {
 public:
  explicit Utf8Batch(std::string& out) : out_(out) {}
  void put(char32_t c) {
    if (w_ >= buffer_ + kSize) flush();
    w_ = writeUtf8(w_, c);
  }
  void flush() {
    out_.append(buffer_, static_cast<std::size_t>(w_ - buffer_));
    w_ = buffer_;
  }

 private:
  static constexpr std::size_t kSize = 4096;
  std::string& out_;
  char buffer_[kSize + 4];  // room for one more character once kSize is reached
  char* w_ = buffer_;
};

class Utf16Decoder final : public Decoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

  bool decode(std::string_view bytes, bool last, std::string& out) override {
    Utf8Batch batch(out);
    std::size_t i = 0;
    if (heldByte_ && !bytes.empty()) {
      unit(*heldByte_, static_cast<unsigned char>(bytes[0]), batch);
      heldByte_.reset();
      i = 1;
    }
    for (; bytes.size() - i >= 2; i += 2) {
      unit(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]), batch);
    }
    if (i < bytes.size()) heldByte_ = static_cast<unsigned char>(bytes[i]);
    if (last) {
      // In input order: a high surrogate comes before a lone byte after it.
      if (highSurrogate_) batch.put(kReplacement);
      if (heldByte_) batch.put(kReplacement);
    }
    batch.flush();
    return true;
  }

 private:
  void unit(unsigned char first, unsigned char second, Utf8Batch& batch) {
    const auto u = static_cast<char16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
    if (highSurrogate_) {
      const char16_t high = *highSurrogate_;
      highSurrogate_.reset();
      if (isLowSurrogate(u)) {
        batch.put(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (u - 0xDC00));
        return;
      }
      batch.put(kReplacement);
    }
    if (isHighSurrogate(u)) {
      highSurrogate_ = u;
    } else {
      batch.put(isLowSurrogate(u) ? kReplacement : u);
    }
  }

  bool bigEndian_;
  // What the previous block ended inside of: half a code unit, a surrogate
  // pair whose second half is still to come, or both.
  std::optional<unsigned char> heldByte_;
  std::optional<char16_t> highSurrogate_;
};

}  // namespace

std::unique_ptr<Decoder> makeUtf16Decoder(bool bigEndian) {
  return std::make_unique<Utf16Decoder>(bigEndian);
}

}  // namespace corvane
