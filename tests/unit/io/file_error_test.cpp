#include "io/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

// The message of the error an open must have failed with.
std::string openError(const Result<OpenFile>& opened) {
  return opened ? "opened" : opened.error().message();
}

TEST_F(FileErrors, OpeningAMissingFileSaysNoSuchFile) {
  const std::string missing = path("missing.idx");
  EXPECT_EQ(openError(openForReading(missing)), "open " + missing + ": no such file or directory");

  const std::string inMissingDir = path("no/such/dir.idx");
  EXPECT_EQ(openError(createForWriting(inMissingDir)),
            "open " + inMissingDir + ": no such file or directory");
}

TEST_F(FileErrors, CreatingOverADirectorySaysIsADirectory) {
  EXPECT_EQ(openError(createForWriting(dir_.string())), "open " + dir_.string() + ": is a directory");
}

TEST_F(FileErrors, ReadingADirectorySaysReadIsADirectory) {
  const Result<OpenFile> directory = openForReading(dir_.string());
  ASSERT_TRUE(directory) << openError(directory);
  FileSource source(directory->descriptor(), dir_.string());
  char buffer[16];
  EXPECT_EQ(source.read(buffer, sizeof buffer), -1);
  EXPECT_EQ(source.error().message(), "read " + dir_.string() + ": is a directory");
}

TEST_F(FileErrors, WritingToAReadOnlyDescriptorSaysWrite) {
  const std::string file = path("read-only.idx");
  std::ofstream(file) << "x";
  const Result<OpenFile> readOnly = openForReading(file);
  ASSERT_TRUE(readOnly) << openError(readOnly);
  const std::optional<Error> error = writeAll(readOnly->descriptor(), "abc", 3, file);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "write " + file + ": bad file descriptor");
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
    _exit(openError(openForReading(file)) == want ? 0 : 1);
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
  const Result<OpenFile> existingFile = createForWriting(existing);
  const Result<OpenFile> freshFile = createForWriting(fresh);
  umask(previousMask);
  ASSERT_TRUE(existingFile) << openError(existingFile);
  ASSERT_TRUE(freshFile) << openError(freshFile);

  EXPECT_EQ(fs::file_size(existing), 0u);
  struct stat info {};
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Only a regular file can be gone back over: its offset, a block written
// over earlier bytes, and a cut after which writing carries on.
TEST_F(FileErrors, ARegularFileCanBeGoneBackOverAndAPipeCannot) {
  const std::string file = path("back.idx");
  const Result<OpenFile> created = createForWriting(file);
  ASSERT_TRUE(created) << openError(created);
  const int fd = created->descriptor();
  EXPECT_EQ(regularFileOffset(fd), std::optional<std::uint64_t>(0));
  ASSERT_EQ(writeAll(fd, "abcdef", 6, file), std::nullopt);
  EXPECT_EQ(regularFileOffset(fd), std::optional<std::uint64_t>(6));
  ASSERT_EQ(writeAllAt(fd, "XY", 2, 1, file), std::nullopt);
  EXPECT_EQ(regularFileOffset(fd), std::optional<std::uint64_t>(6));
  ASSERT_EQ(cutBackTo(fd, 3, file), std::nullopt);
  ASSERT_EQ(writeAll(fd, "Z", 1, file), std::nullopt);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "aXYZ");

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(regularFileOffset(ends[1]), std::nullopt);
  close(ends[0]);
  close(ends[1]);

  const Result<OpenFile> readOnly = openForReading(file);
  ASSERT_TRUE(readOnly) << openError(readOnly);
  const std::optional<Error> error = writeAllAt(readOnly->descriptor(), "Q", 1, 0, file);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "write " + file + ": bad file descriptor");
}

}  // namespace
}  // namespace corvane
