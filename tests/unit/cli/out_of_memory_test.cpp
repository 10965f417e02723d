#include "cli/out_of_memory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "child_process.h"

namespace corvane {
namespace {

// An exception that nobody catches, thrown on the thread that runs the
// body (where the test framework would catch it but for the noexcept), or
// on `threads` threads of its own at about the same time.
void throwUncaught(const std::function<void()>& raise, int threads) noexcept {
  endRunWhenMemoryRunsOut();
  if (threads == 0) raise();
  std::atomic<int> ready{0};
  std::vector<std::thread> running;
  for (int i = 0; i < threads; ++i) {
    running.emplace_back([&] {
      ++ready;
      while (ready < threads) {
      }
      raise();
    });
  }
  for (std::thread& thread : running) thread.join();
}

TEST(OutOfMemory, EndsTheRunWithOneLogLineOnWhicheverThread) {
  for (const int threads : {0, 1, 16}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads of its own");
    const testing::ChildOutcome outcome =
        testing::runInChild([&] { throwUncaught([] { throw std::bad_alloc(); }, threads); });
    ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 1);
    EXPECT_TRUE(outcome.stdoutWrites.empty());
    ASSERT_EQ(outcome.stderrWrites.size(), 1u);
    EXPECT_TRUE(testing::isLogLine(outcome.stderrWrites[0], "Out of memory\n"))
        << outcome.stderrWrites[0];
  }
}

// Any other exception is a fault, and still aborts.
TEST(OutOfMemory, OtherUncaughtExceptionsStillAbort) {
  const testing::ChildOutcome outcome =
      testing::runInChild([] { throwUncaught([] { throw std::logic_error("a fault"); }, 1); });
  ASSERT_TRUE(WIFSIGNALED(outcome.waitStatus));
  EXPECT_EQ(WTERMSIG(outcome.waitStatus), SIGABRT);
}

}  // namespace
}  // namespace corvane
