#include "text/short_bytes.h"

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

}  // namespace
}  // namespace corvane
