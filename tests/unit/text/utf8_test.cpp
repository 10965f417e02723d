#include "text/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace corvane {
namespace {

// Both forms of the decoder over the same bytes: a view that ends after
// `size` bytes, and a buffer with zeros after them.
Utf8Sequence decodedFromView(const std::array<char, 8>& bytes, std::size_t size) {
  return decodeUtf8(std::string_view(bytes.data(), size));
}
Utf8Sequence decodedPadded(std::array<char, 8> bytes, std::size_t size) {
  for (std::size_t i = size; i < bytes.size(); ++i) bytes[i] = '\0';
  return decodeUtf8Padded(bytes.data());
}

TEST(Utf8, EveryScalarValueRoundTripsThroughBothForms) {
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::array<char, 8> bytes{};
    const auto size = static_cast<std::size_t>(writeUtf8(bytes.data(), c) - bytes.data());
    const Utf8Sequence view = decodedFromView(bytes, size);
    const Utf8Sequence padded = decodedPadded(bytes, size);
    ASSERT_EQ(view.codePoint, c);
    ASSERT_EQ(view.length, size);
    ASSERT_EQ(padded.codePoint, c);
    ASSERT_EQ(padded.length, size);
  }
}

// Whatever either form accepts must be the one encoding of its code point
// (so no overlong form, surrogate or value past U+10FFFF gets through), and
// both forms must agree, also on sequences cut short by the end.
TEST(Utf8, BothFormsAcceptOnlyShortestFormsAndAgree) {
  const std::uint8_t later[] = {0x00, 0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      for (std::uint8_t third : later) {
        for (std::uint8_t fourth : later) {
          const std::array<char, 8> bytes = {static_cast<char>(lead), static_cast<char>(second),
                                             static_cast<char>(third), static_cast<char>(fourth)};
          for (std::size_t size = 1; size <= 4; ++size) {
            const Utf8Sequence view = decodedFromView(bytes, size);
            const Utf8Sequence padded = decodedPadded(bytes, size);
            ASSERT_EQ(view.length, padded.length) << std::hex << lead << " " << second << " " << size;
            ASSERT_EQ(view.codePoint, padded.codePoint);
            if (view.length == 0) continue;
            char encoded[4];
            const auto encodedSize =
                static_cast<std::size_t>(writeUtf8(encoded, view.codePoint) - encoded);
            ASSERT_EQ(std::string(encoded, encodedSize), std::string(bytes.data(), view.length));
            ASSERT_FALSE(view.codePoint >= 0xD800 && view.codePoint <= 0xDFFF);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvane
