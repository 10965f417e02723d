#include "cli/flags.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

using Args = std::vector<std::string_view>;

constexpr std::string_view kInvocation = "./corvane";

FlagParseResult parse(const Args& afterInvocation) {
  Args all{kInvocation};
  all.insert(all.end(), afterInvocation.begin(), afterInvocation.end());
  return parseFlags(all);
}

TEST(UsageText, ListsTheFlagsSortedByNameUnderTheInvocationName) {
  EXPECT_EQ(usageText("./corvane"),
            "Usage of ./corvane:\n"
            "  -in string\n"
            "    \tfilename for the input file\n"
            "  -name string\n"
            "    \tname of the author\n"
            "  -out string\n"
            "    \tfilename for the output file\n");
  EXPECT_TRUE(usageText("/opt/my tools/corvane").starts_with("Usage of /opt/my tools/corvane:\n"));
}

TEST(ParseFlags, TakesValuesAndStopsWhereThePositionalArgumentsBegin) {
  struct Case {
    std::string_view name;
    Args args;
    std::string_view out, in, author;
    std::vector<std::string> positional;
  };
  const Case cases[] = {
      {"nothing", {}, "", "", "", {}},
      {"positional only", {"dblp.xml"}, "", "", "", {"dblp.xml"}},
      {"a non-flag ends the flags", {"dblp.xml", "-name", "X"}, "", "", "", {"dblp.xml", "-name", "X"}},
      {"query flags and the file",
       {"-name", "X", "-out", "saved.idx", "dblp.xml"},
       "saved.idx",
       "",
       "X",
       {"dblp.xml"}},
      {"index query with extra positionals",
       {"-name", "X", "-in", "saved.idx", "a", "b", "c"},
       "",
       "saved.idx",
       "X",
       {"a", "b", "c"}},
      {"two dashes", {"--name", "X", "--in", "i", "dblp.xml"}, "", "i", "X", {"dblp.xml"}},
      {"next argument is the value whatever it is",
       {"-name", "-out", "dblp.xml"},
       "",
       "",
       "-out",
       {"dblp.xml"}},
      {"value may be --", {"-name", "--", "f"}, "", "", "--", {"f"}},
      {"value may be empty", {"-name", "", "-out", "o"}, "o", "", "", {}},
      {"equals with empty value",
       {"-name=", "-out", "saved.idx", "dblp.xml"},
       "saved.idx",
       "",
       "",
       {"dblp.xml"}},
      {"value split at the first equals", {"-name=A=B"}, "", "", "A=B", {}},
      {"two dashes with equals", {"--out=o.idx", "--in==x"}, "o.idx", "=x", "", {}},
      {"last value wins", {"-name", "A", "-name", "B", "dblp.xml"}, "", "", "B", {"dblp.xml"}},
      {"values are kept byte for byte", {"-name", " Zo\xeb  \t"}, "", "", " Zo\xeb  \t", {}},
      {"double dash consumed", {"-name", "X", "--", "-odd.xml"}, "", "", "X", {"-odd.xml"}},
      {"only the first double dash is consumed", {"--", "--", "-in"}, "", "", "", {"--", "-in"}},
      {"single dash is positional", {"-name", "X", "-", "-in", "i"}, "", "", "X", {"-", "-in", "i"}},
      {"empty argument is positional", {"-name", "X", "", "-in", "i"}, "", "", "X", {"", "-in", "i"}},
      {"bad syntax after the flags is not looked at",
       {"f", "---x", "-=y"},
       "",
       "",
       "",
       {"f", "---x", "-=y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FlagParseResult result = parse(c.args);
    const CommandLine* line = std::get_if<CommandLine>(&result);
    ASSERT_NE(line, nullptr) << std::get<CommandLineStop>(result).diagnostics;
    EXPECT_EQ(line->out, c.out);
    EXPECT_EQ(line->in, c.in);
    EXPECT_EQ(line->name, c.author);
    EXPECT_EQ(line->positional, c.positional);
  }
}

TEST(ParseFlags, StopsAtTheFirstErrorOrHelpRequestWithExitStatusTwo) {
  struct Case {
    std::string_view name;
    Args args;
    std::string_view errorLine;  // empty for a help request: the usage text alone
  };
  const Case cases[] = {
      {"missing value", {"-name"}, "flag needs an argument: -name\n"},
      {"missing value after two dashes", {"--in"}, "flag needs an argument: -in\n"},
      {"missing value after good flags", {"-name", "X", "-out"}, "flag needs an argument: -out\n"},
      {"names are case-sensitive", {"-Name", "X", "dblp.xml"}, "flag provided but not defined: -Name\n"},
      {"undefined after two dashes", {"--nme", "X"}, "flag provided but not defined: -nme\n"},
      {"undefined name is the text before equals",
       {"-nme=a=b"},
       "flag provided but not defined: -nme\n"},
      {"undefined even as the last argument", {"-x"}, "flag provided but not defined: -x\n"},
      {"undefined stops before a later missing value",
       {"-bogus", "-name"},
       "flag provided but not defined: -bogus\n"},
      {"three dashes", {"---name", "X"}, "bad flag syntax: ---name\n"},
      {"only dashes", {"---"}, "bad flag syntax: ---\n"},
      {"equals right after the dash", {"-=x"}, "bad flag syntax: -=x\n"},
      {"equals right after two dashes", {"--="}, "bad flag syntax: --=\n"},
      {"bad syntax after good flags", {"-name", "X", "---"}, "bad flag syntax: ---\n"},
      {"-h", {"-h"}, ""},
      {"--help", {"--help"}, ""},
      {"help with a value", {"-help=yes"}, ""},
      {"h with an empty value", {"-h="}, ""},
      {"help after good flags", {"-name", "X", "-h", "dblp.xml"}, ""},
      {"help before an error", {"-help", "-bogus"}, ""},
      {"help request is case-sensitive", {"-Help"}, "flag provided but not defined: -Help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FlagParseResult result = parse(c.args);
    const CommandLineStop* stop = std::get_if<CommandLineStop>(&result);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->exitStatus, 2);
    EXPECT_EQ(stop->diagnostics, std::string(c.errorLine) + usageText(kInvocation));
  }
}

// Like a help request, a version request ends parsing where it stands, but
// writes the version line to standard output and exits with 0.
TEST(ParseFlags, AVersionRequestStopsWithTheVersionLineAndStatusZero) {
  for (const Args& args :
       {Args{"-version"}, Args{"--version=x", "dblp.xml"}, Args{"-name", "X", "-version", "-bogus"}}) {
    SCOPED_TRACE(args.size());
    const FlagParseResult result = parse(args);
    const CommandLineStop* stop = std::get_if<CommandLineStop>(&result);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->exitStatus, 0);
    EXPECT_EQ(stop->diagnostics, "");
    // The number itself is pinned by the command-line cases.
    EXPECT_TRUE(stop->output.starts_with("corvane ") && stop->output.ends_with("\n")) << stop->output;
  }
}

TEST(ParseFlags, AcceptsAnArgumentVectorWithoutAnInvocationName) {
  const FlagParseResult empty = parseFlags({});
  const CommandLine* line = std::get_if<CommandLine>(&empty);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->name.empty() && line->in.empty() && line->out.empty());
  EXPECT_TRUE(line->positional.empty());
}

}  // namespace
}  // namespace corvane
