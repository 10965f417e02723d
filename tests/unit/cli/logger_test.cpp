#include "cli/logger.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include "child_process.h"

namespace corvane {
namespace {

std::tm makeTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(LogLine, HeaderIsZeroPaddedLocalTimeAndALineFeedIsAddedOnlyWhenMissing) {
  struct Case {
    std::string_view name;
    std::tm time;
    std::string_view message;
    std::string_view want;
  };
  const Case cases[] = {
      {"line feed added", makeTime(2024, 3, 5, 7, 8, 9), "Syntax:", "2024/03/05 07:08:09 Syntax:\n"},
      {"line feed kept single", makeTime(2024, 12, 31, 23, 59, 59), "done\n",
       "2024/12/31 23:59:59 done\n"},
      {"empty message", makeTime(2000, 1, 1, 0, 0, 0), "", "2000/01/01 00:00:00 \n"},
      {"inner line feed", makeTime(2000, 1, 1, 0, 0, 0), "a\nb", "2000/01/01 00:00:00 a\nb\n"},
      {"only a line feed", makeTime(2000, 1, 1, 0, 0, 0), "\n", "2000/01/01 00:00:00 \n"},
      {"carriage return is not a line end", makeTime(2000, 1, 1, 0, 0, 0), "x\r",
       "2000/01/01 00:00:00 x\r\n"},
      {"short year padded", makeTime(987, 6, 7, 1, 2, 3), "m", "0987/06/07 01:02:03 m\n"},
      {"long year kept whole", makeTime(12345, 6, 7, 1, 2, 3), "m", "12345/06/07 01:02:03 m\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logLine(c.message, c.time), c.want);
  }
}

TEST(Logger, PrintWritesEachStampedLineInOneWriteToStandardError) {
  const testing::ChildOutcome outcome = testing::runInChild([] {
    logPrint("Syntax:");
    logPrint("Question 1: ./corvane -name name dblp.xml");
  });
  ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
  EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 0);
  ASSERT_EQ(outcome.stderrWrites.size(), 2u);
  EXPECT_PRED2(testing::isLogLine, outcome.stderrWrites[0], "Syntax:\n");
  EXPECT_PRED2(testing::isLogLine, outcome.stderrWrites[1],
               "Question 1: ./corvane -name name dblp.xml\n");
  EXPECT_TRUE(outcome.stdoutWrites.empty());
}

}  // namespace
}  // namespace corvane
