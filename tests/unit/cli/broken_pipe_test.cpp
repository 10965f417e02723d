#include "cli/broken_pipe.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "cli/logger.h"
#include "cli/report.h"

namespace corvane {
namespace {

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

void blockBrokenPipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ignoreAndBlockBrokenPipe() {
  ignoreBrokenPipe();
  blockBrokenPipe();
}

// Runs INHERITED (what a parent process may leave behind), then optionally
// restores the default, then WRITE with FD as a pipe whose reader is gone.
// Returns the wait status; a child that survives exits with 0.
int writeToClosedPipe(void (*inherited)(), bool restore, int fd, void (*write)()) {
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
  close(fds[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    inherited();
    if (restore) restoreBrokenPipeSignal();
    dup2(fds[1], fd);
    write();
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

void writeReport() {
  writeCountLine("X", 1);
  writeCoauthorLine("Y");
}

void writeLog() { logPrint("Syntax:"); }

bool diedByBrokenPipe(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE; }

TEST(BrokenPipe, RestoredDefaultEndsTheProcessWhateverTheParentSet) {
  struct Case {
    std::string_view name;
    void (*inherited)();
  };
  const Case cases[] = {
      {"ignored", ignoreBrokenPipe},
      {"blocked", blockBrokenPipe},
      {"ignored and blocked", ignoreAndBlockBrokenPipe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_PRED1(diedByBrokenPipe, writeToClosedPipe(c.inherited, true, STDOUT_FILENO, writeReport));
    EXPECT_PRED1(diedByBrokenPipe, writeToClosedPipe(c.inherited, true, STDERR_FILENO, writeLog));
  }
}

// Without the restore, the failed writes are ignored like any other
// failure and the run goes on to its normal end.
TEST(BrokenPipe, IgnoredSignalLeavesTheFailedWriteWithoutEffect) {
  const int status = writeToClosedPipe(ignoreBrokenPipe, false, STDOUT_FILENO, writeReport);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BrokenPipe, OtherWriteFailuresAreIgnored) {
  const pid_t pid = fork();
  if (pid == 0) {
    restoreBrokenPipeSignal();
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    writeReport();
    writeLog();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace corvane
