#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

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

// Every kernel this processor runs can be named; a name of no kernel, or
// of one it cannot run, is an error that says which names would do.
TEST(MaskKernelSetting, NamesAKernelThisProcessorRuns) {
  ::unsetenv("CORVANE_KERNEL");
  EXPECT_EQ(*maskKernelFromEnvironment(), fastestMaskKernel());
  ::setenv("CORVANE_KERNEL", "", 1);
  EXPECT_EQ(*maskKernelFromEnvironment(), fastestMaskKernel());
  const auto available = availableMaskKernels();
  for (const NamedMaskKernel& kernel : available) {
    ::setenv("CORVANE_KERNEL", kernel.name, 1);
    EXPECT_EQ(*maskKernelFromEnvironment(), kernel.kernel) << kernel.name;
  }
  for (const char* name : kMaskKernelNames) {
    if (std::any_of(available.begin(), available.end(),
                    [&](const NamedMaskKernel& k) { return std::string_view(k.name) == name; }))
      continue;
    ::setenv("CORVANE_KERNEL", name, 1);
    const Result<MaskKernel> refused = maskKernelFromEnvironment();
    ASSERT_FALSE(refused);
    const std::string message = refused.error().message();
    const std::string opening = "CORVANE_KERNEL: this processor cannot run the " + std::string(name) +
                                " kernel; it runs " + available.front().name;
    EXPECT_EQ(message.substr(0, opening.size()), opening);
    EXPECT_EQ(message.substr(message.size() - 7), "scalar\n");
  }
  for (const char* name : {"AVX2", "avx", " scalar", "scalar "}) {
    ::setenv("CORVANE_KERNEL", name, 1);
    const Result<MaskKernel> refused = maskKernelFromEnvironment();
    ASSERT_FALSE(refused) << name;
    EXPECT_EQ(refused.error().message(), "CORVANE_KERNEL names no kernel: \"" + std::string(name) +
                                             "\"; the kernels are avx512, avx2, sse2 and scalar\n");
  }
  ::unsetenv("CORVANE_KERNEL");
}

}  // namespace
}  // namespace corvane
