#include "cli/run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "cli/flags.h"

namespace corvane {
namespace {

// The run in a child, which exits with the status run() returns.
testing::ChildOutcome runWith(std::vector<std::string_view> arguments) {
  return testing::runInChild([&arguments] { _exit(run(parseFlags(arguments))); });
}

int exitStatusOf(const testing::ChildOutcome& outcome) {
  return WIFEXITED(outcome.waitStatus) ? WEXITSTATUS(outcome.waitStatus) : -1;
}

// A failure climbs out of its mode as a value; run() alone logs it, once,
// and turns it into the exit status.
TEST(Run, AFailedModeGivesOneLogLineAndStatusOne) {
  const testing::ChildOutcome outcome =
      runWith({"./corvane", "-name", "A", "-in", "/nonexistent/x.idx"});
  EXPECT_EQ(exitStatusOf(outcome), 1);
  ASSERT_EQ(outcome.stderrWrites.size(), 1u);
  EXPECT_PRED2(
      testing::isLogLine, outcome.stderrWrites[0],
      "Error while opening \"/nonexistent/x.idx\": open /nonexistent/x.idx: no such file or directory\n");
  EXPECT_TRUE(outcome.stdoutWrites.empty());
}

TEST(Run, WithoutAModeTheSyntaxLinesEndTheRunWithStatusOne) {
  // A mode that reads the bibliography file needs one after the flags.
  for (const auto& arguments :
       {std::vector<std::string_view>{"./c"}, std::vector<std::string_view>{"./c", "-out", "x"},
        std::vector<std::string_view>{"./c", "-name", "A"}}) {
    SCOPED_TRACE(arguments.size());
    const testing::ChildOutcome outcome = runWith(arguments);
    EXPECT_EQ(exitStatusOf(outcome), 1);
    ASSERT_EQ(outcome.stderrWrites.size(), 4u);
    EXPECT_PRED2(testing::isLogLine, outcome.stderrWrites[0], "Syntax:\n");
    EXPECT_PRED2(testing::isLogLine, outcome.stderrWrites[3],
                 "Question 2b: ./c -name name -in file.gob\n");
  }
}

TEST(Run, ACommandLineStopWritesTheDiagnosticsAsTheyAre) {
  const testing::ChildOutcome outcome = runWith({"./c", "-h"});
  EXPECT_EQ(exitStatusOf(outcome), 2);
  ASSERT_EQ(outcome.stderrWrites.size(), 1u);
  EXPECT_EQ(outcome.stderrWrites[0], usageText("./c"));
}

}  // namespace
}  // namespace corvane
