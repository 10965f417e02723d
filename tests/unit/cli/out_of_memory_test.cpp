#include "cli/out_of_memory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

#include "child_process.h"

namespace corvane {
namespace {

// An exception that nobody catches, thrown on the thread that runs the
// body (where the test framework would catch it but for the noexcept) or
// on one of its own.
void throwUncaught(const std::function<void()>& raise, bool onAnotherThread) noexcept {
  endRunWhenMemoryRunsOut();
  if (onAnotherThread) {
    std::thread(raise).join();
  } else {
    raise();
  }
}

TEST(OutOfMemory, EndsTheRunWithALogLineOnWhicheverThread) {
  for (const bool onAnotherThread : {false, true}) {
    SCOPED_TRACE(onAnotherThread ? "another thread" : "the first thread");
    const testing::ChildOutcome outcome =
        testing::runInChild([&] { throwUncaught([] { throw std::bad_alloc(); }, onAnotherThread); });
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
      testing::runInChild([] { throwUncaught([] { throw std::logic_error("a fault"); }, true); });
  ASSERT_TRUE(WIFSIGNALED(outcome.waitStatus));
  EXPECT_EQ(WTERMSIG(outcome.waitStatus), SIGABRT);
}

}  // namespace
}  // namespace corvane
