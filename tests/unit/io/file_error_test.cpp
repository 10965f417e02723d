#include "io/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;

class FileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corvane-io-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string path(std::string_view name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(FileErrors, OpeningAMissingFileSaysNoSuchFile) {
  const std::string missing = path("missing.idx");
  std::string error;
  EXPECT_EQ(openForReading(missing, error), -1);
  EXPECT_EQ(error, "open " + missing + ": no such file or directory");

  const std::string inMissingDir = path("no/such/dir.idx");
  EXPECT_EQ(createForWriting(inMissingDir, error), -1);
  EXPECT_EQ(error, "open " + inMissingDir + ": no such file or directory");
}

TEST_F(FileErrors, CreatingOverADirectorySaysIsADirectory) {
  std::string error;
  EXPECT_EQ(createForWriting(dir_.string(), error), -1);
  EXPECT_EQ(error, "open " + dir_.string() + ": is a directory");
}

TEST_F(FileErrors, ReadingADirectorySaysReadIsADirectory) {
  std::string error;
  const int fd = openForReading(dir_.string(), error);
  ASSERT_GE(fd, 0) << error;
  FileSource source(fd, dir_.string());
  char buffer[16];
  EXPECT_EQ(source.read(buffer, sizeof buffer), -1);
  EXPECT_EQ(source.errorText(), "read " + dir_.string() + ": is a directory");
  close(fd);
}

TEST_F(FileErrors, WritingToAReadOnlyDescriptorSaysWrite) {
  const std::string file = path("read-only.idx");
  std::ofstream(file) << "x";
  std::string error;
  const int fd = openForReading(file, error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_FALSE(writeAll(fd, "abc", 3, file, error));
  EXPECT_EQ(error, "write " + file + ": bad file descriptor");
  close(fd);
}

// Root passes every permission check, so the open is tried as an
// unprivileged user in a child process.
TEST_F(FileErrors, OpeningWithoutPermissionSaysPermissionDenied) {
  const std::string file = path("secret.idx");
  std::ofstream(file) << "x";
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  const std::string want = "open " + file + ": permission denied";

  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    std::string error;
    _exit(openForReading(file, error) == -1 && error == want ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "expected: " << want;
}

TEST_F(FileErrors, CreatingEmptiesAnExistingFileAndAppliesTheMask) {
  const std::string existing = path("old.idx");
  std::ofstream(existing) << "old contents";
  const std::string fresh = path("new.idx");
  const mode_t previousMask = umask(027);
  std::string error;
  const int existingFd = createForWriting(existing, error);
  const int freshFd = createForWriting(fresh, error);
  umask(previousMask);
  ASSERT_GE(existingFd, 0) << error;
  ASSERT_GE(freshFd, 0) << error;
  close(existingFd);
  close(freshFd);

  EXPECT_EQ(fs::file_size(existing), 0u);
  struct stat info {};
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace corvane
