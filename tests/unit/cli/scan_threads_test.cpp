#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/modes.h"
#include "parallel/worker_count.h"

namespace corvane {
namespace {

// Anything but a plain positive number means "every processor"; a sign or a
// blank must not turn into a number of its own.
TEST(ScanThreads, ComeFromTheEnvironmentOnlyAsAPlainPositiveNumber) {
  const struct {
    const char* setting;
    std::size_t threads;
  } cases[] = {
      {"1", 1},
      {"3", 3},
      {"007", 7},
      {"100000", kMostScanThreads},
      {"0", workerCount()},
      {"-1", workerCount()},
      {"+2", workerCount()},
      {" 2", workerCount()},
      {"2 ", workerCount()},
      {"2x", workerCount()},
      {"", workerCount()},
      {"99999999999999999999999", workerCount()},
  };
  for (const auto& c : cases) {
    ::setenv("CORVANE_THREADS", c.setting, 1);
    EXPECT_EQ(scanThreadsFromEnvironment(), c.threads) << '"' << c.setting << '"';
  }
  ::unsetenv("CORVANE_THREADS");
  EXPECT_EQ(scanThreadsFromEnvironment(), workerCount());
}

}  // namespace
}  // namespace corvane
