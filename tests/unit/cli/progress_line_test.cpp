#include "cli/progress_line.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ProgressText, BytesReadOfTheSizeWhereKnownAndTheRate) {
  struct Case {
    std::uint64_t bytesRead;
    std::optional<std::uint64_t> fileSize;
    double seconds;
    std::string_view want;
  };
  const Case cases[] = {
      {243000000, 975000000, 2.0, "read 243 MB of 975 MB (24 %) at 122 MB/s"},
      {0, 975000000, 1.0, "read 0 MB of 975 MB (0 %) at 0 MB/s"},
      {975000000, 975000000, 4.0, "read 975 MB of 975 MB (100 %) at 244 MB/s"},
      // More read than the size said: the file grew, or parts of it were read twice.
      {2000000, 1000000, 1.0, "read 2 MB of 1 MB (100 %) at 2 MB/s"},
      {5100000000, std::nullopt, 10.0, "read 5100 MB at 510 MB/s"},
      {1500000, 0, 0.0, "read 1 MB at 0 MB/s"},
  };
  for (const Case& c : cases) EXPECT_EQ(progressText(c.bytesRead, c.fileSize, c.seconds), c.want);
}

}  // namespace
}  // namespace corvane
