#include "io/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

namespace corvane {
namespace {

TEST(OsErrorText, IsOperationPathAndLowerCaseDescription) {
  struct Case {
    std::string_view operation;
    std::string_view path;
    int errorNumber;
    std::string_view want;
  };
  const Case cases[] = {
      {"open", "x", ENOENT, "open x: no such file or directory"},
      {"open", "/root/secret.idx", EACCES, "open /root/secret.idx: permission denied"},
      {"read", "dblp", EISDIR, "read dblp: is a directory"},
      {"write", "out.idx", ENOSPC, "write out.idx: no space left on device"},
      {"open", "my dir/Zo\xeb \"x\".xml", ENOENT,
       "open my dir/Zo\xeb \"x\".xml: no such file or directory"},
      {"open", "", ENOENT, "open : no such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(osErrorText(c.operation, c.path, c.errorNumber), c.want);
  }
}

TEST(OsErrorDescription, LowerCasesOnlyTheFirstLetter) {
  EXPECT_EQ(osErrorDescription(EPERM), "operation not permitted");
  EXPECT_EQ(osErrorDescription(EBADF), "bad file descriptor");
  EXPECT_EQ(osErrorDescription(ENAMETOOLONG), "file name too long");
  EXPECT_EQ(osErrorDescription(ENOEXEC), "exec format error");
}

}  // namespace
}  // namespace corvane
