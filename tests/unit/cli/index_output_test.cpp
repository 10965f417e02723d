#include "cli/index_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <string_view>

#include "child_process.h"
#include "cli/out_of_memory.h"
#include "io/file.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOldIndex = "the index that was there before";
constexpr std::string_view kNewIndex = "the index this run writes, longer than the old one";

#ifdef O_TMPFILE
constexpr bool kUnnamedOffered = true;
#else
constexpr bool kUnnamedOffered = false;
#endif
using Naming = ReplacementFile::Naming;

class IndexOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corvane-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Open to the unprivileged user some tests run as.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string path(std::string_view name) const { return (dir_ / name).string(); }
  void put(std::string_view name, std::string_view content, mode_t mode) const {
    std::ofstream(path(name), std::ios::binary) << content;
    ASSERT_EQ(chmod(path(name).c_str(), mode), 0);
  }
  std::string contentOf(std::string_view name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every name in the directory, hidden ones included.
  std::set<std::string> listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_))
      names.insert(fs::relative(entry.path(), dir_).string());
    return names;
  }

  fs::path dir_;
};

void writeAllOf(int fd, std::string_view bytes) {
  if (writeAll(fd, bytes.data(), bytes.size(), "pipe")) _exit(10);
}

void allocateTooMuch() { throw std::bad_alloc(); }
// Nobody catches it, as nobody catches a failed allocation in the program.
void runOutOfMemory() noexcept { allocateTooMuch(); }

// An index build's writing, in a child that stops halfway through the new
// index and goes on as the parent says: 'c' completes it, 'm' runs out of
// memory; a signal may end it meanwhile.
class HalfwayWriter {
 public:
  HalfwayWriter(const std::string& target, Naming naming, bool hangUpIgnored) {
    int halfway[2];
    int verdict[2];
    if (pipe(halfway) != 0 || pipe(verdict) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(halfway[0]);
      close(verdict[1]);
      write(target, naming, hangUpIgnored, halfway[1], verdict[0]);
    }
    close(halfway[1]);
    close(verdict[0]);
    verdict_ = verdict[1];
    char reached = 0;
    reachedHalfway_ = ::read(halfway[0], &reached, 1) == 1;
    close(halfway[0]);
  }

  bool reachedHalfway() const { return reachedHalfway_; }
  void tell(char verdict) const { writeAllOf(verdict_, std::string_view(&verdict, 1)); }
  void send(int signal) const { kill(pid_, signal); }
  // The wait status.
  int end() {
    close(verdict_);
    int status = 0;
    waitpid(pid_, &status, 0);
    return status;
  }

 private:
  [[noreturn]] static void write(const std::string& target, Naming naming, bool hangUpIgnored,
                                 int halfway, int verdict) {
    // Whoever runs the tests may have left these ignored.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    if (hangUpIgnored) std::signal(SIGHUP, SIG_IGN);
    endRunWhenMemoryRunsOut();
    const int quiet = ::open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    {
      Result<IndexOutput> output = IndexOutput::open(target, naming);
      if (!output) _exit(11);
      writeAllOf(output->descriptor(), kNewIndex.substr(0, 10));
      writeAllOf(halfway, "h");
      char said = 0;
      if (::read(verdict, &said, 1) == 1 && said == 'c') {
        writeAllOf(output->descriptor(), kNewIndex.substr(10));
        _exit(output->complete() ? 12 : 0);
      }
      if (said == 'm') runOutOfMemory();
    }
    _exit(13);
  }

  pid_t pid_;
  int verdict_;
  bool reachedHalfway_;
};

struct Ending {
  const char* what;
  int signal;  // 0: memory runs out
};

// Interrupted or out of memory, in the middle of writing, the build leaves
// the old index whole and nothing beside it; a reader meanwhile finds the
// old index.
TEST_F(IndexOutputTest, ARunCutShortLeavesTheOldIndexAndNothingElse) {
  for (const Naming naming : {Naming::kUnnamedWherePossible, Naming::kNamed}) {
    const bool unnamed = naming == Naming::kUnnamedWherePossible && kUnnamedOffered;
    for (const Ending& ending : {Ending{"SIGINT", SIGINT}, Ending{"SIGTERM", SIGTERM},
                                 Ending{"SIGHUP", SIGHUP}, Ending{"out of memory", 0}}) {
      SCOPED_TRACE(std::string(ending.what) + (unnamed ? ", unnamed" : ", named"));
      put("saved.idx", kOldIndex, 0644);
      HalfwayWriter writer(path("saved.idx"), naming, false);
      ASSERT_TRUE(writer.reachedHalfway());
      EXPECT_EQ(contentOf("saved.idx"), kOldIndex);
      EXPECT_EQ(listing().size(), unnamed ? 1u : 2u);

      if (ending.signal != 0) {
        writer.send(ending.signal);
      } else {
        writer.tell('m');
      }
      const int status = writer.end();
      if (ending.signal != 0) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.signal) << status;
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      }
      EXPECT_EQ(contentOf("saved.idx"), kOldIndex);
      EXPECT_EQ(listing(), std::set<std::string>{"saved.idx"});
    }
  }
}

// The new index takes the old one's place with its mode and, where the
// process may set it, its owner; a hang-up ignored when the run began, as
// under nohup, stays ignored.
TEST_F(IndexOutputTest, ACompletedRunReplacesTheOldIndexKeepingModeAndOwner) {
  const bool root = geteuid() == 0;
  for (const Naming naming : {Naming::kUnnamedWherePossible, Naming::kNamed}) {
    SCOPED_TRACE(naming == Naming::kNamed ? "named" : "unnamed");
    put("saved.idx", kOldIndex, 0640);
    if (root) {
      ASSERT_EQ(chown(path("saved.idx").c_str(), 65534, 65534), 0);
    }

    HalfwayWriter writer(path("saved.idx"), naming, true);
    ASSERT_TRUE(writer.reachedHalfway());
    writer.send(SIGHUP);
    writer.tell('c');
    const int status = writer.end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(contentOf("saved.idx"), kNewIndex);
    EXPECT_EQ(listing(), std::set<std::string>{"saved.idx"});
    struct stat info {};
    ASSERT_EQ(stat(path("saved.idx").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
      EXPECT_EQ(info.st_uid, 65534u);
      EXPECT_EQ(info.st_gid, 65534u);
    }
  }
}

struct Refusal {
  const char* what;
  mode_t directoryMode;
  int fileMode;  // -1: no file
  const char* outcome;
};

// Where the directory takes no new file in the old one's place (in a
// sticky directory, someone else's file), a file that may be written is
// emptied and written in place; everything else is refused as opening the
// file for writing would refuse it, a read-only file also where the
// directory would take a new one.
TEST_F(IndexOutputTest, WithoutRoomForANewFileTheOldWayIsTaken) {
  const std::string target = "d/saved.idx";
  const std::string denied = "open " + path(target) + ": permission denied";
  for (const Refusal& refusal : {
           Refusal{"a writable file", 0555, 0666, "written in place"},
           Refusal{"a read-only file", 0555, 0444, denied.c_str()},
           Refusal{"no file", 0555, -1, denied.c_str()},
           Refusal{"a read-only file in an open directory", 0777, 0444, denied.c_str()},
           Refusal{"someone else's file in a sticky directory", 01777, 0666, "written in place"},
       }) {
    SCOPED_TRACE(refusal.what);
    // Only root can make a file someone else's.
    if (refusal.directoryMode == 01777 && geteuid() != 0) continue;
    ASSERT_EQ(mkdir(path("d").c_str(), 0755), 0);
    if (refusal.fileMode >= 0) put(target, kOldIndex, static_cast<mode_t>(refusal.fileMode));
    ASSERT_EQ(chmod(path("d").c_str(), refusal.directoryMode), 0);
    struct stat before {};
    stat(path(target).c_str(), &before);

    // Root passes every permission check: the run is an unprivileged one.
    const testing::ChildOutcome outcome = testing::runInChild([&] {
      if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
      Result<IndexOutput> output = IndexOutput::open(path(target));
      if (!output) {
        writeAllOf(STDOUT_FILENO, output.error().message());
        return;
      }
      writeAllOf(output->descriptor(), kNewIndex);
      if (!output->complete()) writeAllOf(STDOUT_FILENO, "written in place");
    });
    ASSERT_TRUE(WIFEXITED(outcome.waitStatus) && WEXITSTATUS(outcome.waitStatus) == 0);
    EXPECT_EQ(outcome.stdoutWrites, std::vector<std::string>{refusal.outcome});

    ASSERT_EQ(chmod(path("d").c_str(), 0755), 0);
    const std::string expected = refusal.fileMode == 0666 ? std::string(kNewIndex)
                                 : refusal.fileMode >= 0  ? std::string(kOldIndex)
                                                          : std::string();
    EXPECT_EQ(contentOf(target), expected);
    EXPECT_EQ(listing().size(), refusal.fileMode >= 0 ? 2u : 1u);
    struct stat after {};
    stat(path(target).c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    fs::remove_all(path("d"));
  }
}

}  // namespace
}  // namespace corvane
