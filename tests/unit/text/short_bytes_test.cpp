#include "text/short_bytes.h"

#include "text/byte_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace corvane {
namespace {

// Every length the fixed-size paths split on, and a differing byte at
// every position of each: a path that skips a byte lets one through.
TEST(ShortBytes, SameBytesSeesEveryByteOfEveryLength) {
  for (std::size_t n = 0; n <= 20; ++n) {
    const std::string a(n, 'a');
    EXPECT_TRUE(sameBytes(a, std::string(n, 'a'))) << n;
    EXPECT_FALSE(sameBytes(a, std::string(n + 1, 'a'))) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string b = a;
      b[at] = 'b';
      EXPECT_FALSE(sameBytes(a, b)) << n << " at " << at;
    }
  }
}

TEST(ShortBytes, CopyBytesWritesExactlyTheName) {
  for (std::size_t n = 0; n <= 20; ++n) {
    std::string name;
    for (std::size_t i = 0; i < n; ++i) name += static_cast<char>('A' + i);
    std::string out(n + 2, '.');
    copyBytes(out.data() + 1, name);
    EXPECT_EQ(out, "." + name + ".") << n;
  }
}

// Lengths on both sides of the padded comparisons' and copy's fixed
// sizes, the bytes past each name differing from the other side's.
TEST(ShortBytes, PaddedComparisonsSeeOnlyTheNames) {
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string a(n, 'a');
    a.append(32, 'x');
    std::string b(n, 'a');
    b.append(32, 'y');
    const auto name = [n](const std::string& padded) { return std::string_view(padded.data(), n); };
    EXPECT_TRUE(samePaddedBytes(a.data(), b.data(), n)) << n;
    EXPECT_TRUE(samePaddedNames(name(a), name(b))) << n;
    EXPECT_FALSE(samePaddedNames(name(a), std::string_view(b.data(), n + 1))) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string c = b;
      c[at] = 'b';
      EXPECT_FALSE(samePaddedBytes(a.data(), c.data(), n)) << n << " at " << at;
      EXPECT_FALSE(samePaddedNames(name(a), name(c))) << n << " at " << at;
    }
  }
}

TEST(ShortBytes, PaddedAppendsKeepExactlyTheirBytes) {
  ByteBuffer buffer;
  std::string want;
  for (std::size_t n = 0; n <= 70; ++n) {
    std::string source;
    for (std::size_t i = 0; i < n; ++i) source += static_cast<char>('a' + (n + i) % 26);
    want += source;
    source.append(ByteBuffer::kReadableAfter, '#');
    EXPECT_EQ(buffer.appendPadded(std::string_view(source.data(), n)), want.size() - n);
  }
  EXPECT_EQ(buffer.view(), want);
}

}  // namespace
}  // namespace corvane
