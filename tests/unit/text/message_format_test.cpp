#include "text/message_format.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(FormatMessage, FillsPlaceholdersInOrder) {
  struct Case {
    std::string_view name;
    std::string_view format;
    std::initializer_list<std::string_view> args;
    std::string_view want;
  };
  const Case cases[] = {
      {"no placeholder", "Syntax:", {}, "Syntax:"},
      {"%s is unchanged",
       "Question 1: %s -name name dblp.xml",
       {"./cor\"vane"},
       "Question 1: ./cor\"vane -name name dblp.xml"},
      {"%q quotes and %v is unchanged",
       "Error while opening %q: %v\n",
       {"a\tb.idx", "open a\tb.idx: no such file or directory"},
       "Error while opening \"a\\tb.idx\": open a\tb.idx: no such file or directory\n"},
      {"%q of an ISO-8859-1 byte",
       "Error while decoding %q: %v\n",
       {"x\xeb", "e"},
       "Error while decoding \"x\\xeb\": e\n"},
      {"%v alone", "%v\n", {"open /root/x: permission denied"}, "open /root/x: permission denied\n"},
      {"%s then %v",
       "Could not open %s : %v\n",
       {"d\xeb.xml", "boom"},
       "Could not open d\xeb.xml : boom\n"},
      {"arguments are not formats", "%s|%s", {"%q", "%v"}, "%q|%v"},
      {"a percent sign without a known verb stays", "100% %d %", {"unused"}, "100% %d %"},
      {"a placeholder without an argument stays", "%s and %s", {"one"}, "one and %s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatMessage(c.format, c.args), c.want);
  }
}

}  // namespace
}  // namespace corvane
