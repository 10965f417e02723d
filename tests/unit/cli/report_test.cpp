#include "cli/report.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include "child_process.h"

namespace corvane {
namespace {

TEST(Report, CountLineQuotesTheNameAndGivesTheCountInDecimal) {
  struct Case {
    std::string_view name;
    std::string_view author;
    std::size_t count;
    std::string_view want;
  };
  const Case cases[] = {
      {"accented name", "Zo\xc3\xab Smith", 12, "\"Zo\xc3\xab Smith\" has 12 coauthors:\n"},
      {"absent author", "Nobody", 0, "\"Nobody\" has 0 coauthors:\n"},
      {"empty name", "", 1, "\"\" has 1 coauthors:\n"},
      {"ISO-8859-1 byte", "Zo\xeb", 3, "\"Zo\\xeb\" has 3 coauthors:\n"},
      {"quote, backslash, tab", "a\"b\\c\td", 7, "\"a\\\"b\\\\c\\td\" has 7 coauthors:\n"},
      {"large count", "X", 4000000000u, "\"X\" has 4000000000 coauthors:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(countLine(c.author, c.count), c.want);
  }
}

TEST(Report, CoauthorLineWritesTheNameBytesUnchanged) {
  const std::string_view names[] = {"Ada Lovelace", "Zo\xeb", "a\"b\\c\td", "", "\x01\xff\n"};
  for (std::string_view name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(coauthorLine(name), "- " + std::string(name) + "\n");
  }
}

TEST(Report, EachLineIsOneWriteToStandardOutput) {
  const testing::ChildOutcome outcome = testing::runInChild([] {
    writeCountLine("Zo\xeb", 2);
    writeCoauthorLine("A");
    writeCoauthorLine("B");
  });
  ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
  EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 0);
  EXPECT_EQ(outcome.stdoutWrites,
            (std::vector<std::string>{"\"Zo\\xeb\" has 2 coauthors:\n", "- A\n", "- B\n"}));
  EXPECT_TRUE(outcome.stderrWrites.empty());
}

}  // namespace
}  // namespace corvane
