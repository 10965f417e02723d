#include "io/replacement_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

#include "io/os_error.h"

namespace corvane {
namespace {

// As many links as the system follows in one path.
constexpr int kMostLinks = 40;
// Names tried before a directory full of them counts as refusing.
constexpr int kNameAttempts = 16;

// Where a link's target lies: beside the link unless it is absolute.
std::string besideLink(const std::string& link, const std::string& target) {
  const std::size_t slash = link.rfind('/');
  if (target.front() == '/' || slash == std::string::npos) return target;
  return link.substr(0, slash + 1) + target;
}

// Where a chain of symbolic links from PATH ends (PATH itself when it is
// no link); nothing when the chain does not end within the system's limit
// or cannot be read.
std::optional<std::string> endOfLinks(std::string path) {
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length < 0) {
      if (errno == EINVAL || errno == ENOENT) return path;
      return std::nullopt;
    }
    if (length == 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
    path = besideLink(path, std::string(target, static_cast<std::size_t>(length)));
  }
  return std::nullopt;
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name that no other run is likely to pick at the same moment; creating
// it exclusively makes sure.
std::string freshNameIn(const std::string& directory) {
  static std::uint64_t drawn = 0;
  std::uint64_t mix =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 40) ^ ++drawn;
  // splitmix64's finalizer spreads every input bit over the name.
  mix = (mix ^ (mix >> 30)) * 0xbf58476d1ce4e5b9u;
  mix = (mix ^ (mix >> 27)) * 0x94d049bb133111ebu;
  mix ^= mix >> 31;
  char name[32];
  std::snprintf(name, sizeof name, ".corvane-%012llx",
                static_cast<unsigned long long>(mix & 0xffffffffffffu));
  return directory + (directory.back() == '/' ? "" : "/") + name;
}

void keepOwnerAndMode(int fd, const struct stat& existing) {
  // The owner first: changing it may clear the set-user-ID bits. Someone
  // else's file keeps at least its group where the process belongs to it;
  // otherwise the new file stays the process's own.
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
  }
  if (::fchmod(fd, existing.st_mode & 07777) != 0) {
    // A file system without permission bits gives every file the same.
  }
}

// A directory with the sticky bit, such as /tmp, lets only the owner of a
// file there, or of the directory, put another file in its place.
bool stickyDirectoryKeeps(const std::string& directory, const struct stat& existing) {
  const uid_t self = ::geteuid();
  struct stat status {};
  return self != 0 && existing.st_uid != self && ::stat(directory.c_str(), &status) == 0 &&
         (status.st_mode & S_ISVTX) != 0 && status.st_uid != self;
}

#ifdef O_TMPFILE
// The name through which an unnamed file is given one.
std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }
#endif

}  // namespace

std::optional<ReplaceableTarget> replaceableTarget(const std::string& path) {
  if (path.empty() || path.back() == '/') return std::nullopt;
  struct stat named {};
  const bool exists = ::stat(path.c_str(), &named) == 0;
  if (exists ? !S_ISREG(named.st_mode) : errno != ENOENT) return std::nullopt;
  std::optional<std::string> end = endOfLinks(path);
  if (!end || end->back() == '/') return std::nullopt;
  struct stat found {};
  if (::lstat(end->c_str(), &found) != 0) {
    if (errno != ENOENT || exists) return std::nullopt;
    return ReplaceableTarget{std::move(*end), std::nullopt};
  }
  // The end of the chain must be the very file the path opens.
  if (!exists || !S_ISREG(found.st_mode) || found.st_dev != named.st_dev || found.st_ino != named.st_ino)
    return std::nullopt;
  return ReplaceableTarget{std::move(*end), found};
}

ReplacementFile::ReplacementFile(OpenFile file, std::string target, std::string temporaryPath)
    : file_(std::move(file)), target_(std::move(target)), temporaryPath_(std::move(temporaryPath)) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : file_(std::move(other.file_)),
      target_(std::move(other.target_)),
      temporaryPath_(std::exchange(other.temporaryPath_, {})) {}

ReplacementFile::~ReplacementFile() { discard(); }

std::optional<ReplacementFile> ReplacementFile::create(const ReplaceableTarget& target, Naming naming) {
  const std::string directory = directoryOf(target.path);
  if (target.existing && stickyDirectoryKeeps(directory, *target.existing)) return std::nullopt;
  std::optional<ReplacementFile> created;
#ifdef O_TMPFILE
  if (naming == Naming::kUnnamedWherePossible) {
    // Refused by file systems and kernels that do not offer it; it is then
    // named. Its name is given through /proc, which must be there.
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
      OpenFile file(fd);
      if (::access(descriptorPath(fd).c_str(), F_OK) == 0)
        created.emplace(ReplacementFile(std::move(file), target.path, std::string()));
    }
  }
#else
  (void)naming;
#endif
  for (int attempt = 0; !created && attempt < kNameAttempts; ++attempt) {
    std::string name = freshNameIn(directory);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created.emplace(ReplacementFile(OpenFile(fd), target.path, std::move(name)));
    } else if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  if (created && target.existing) keepOwnerAndMode(created->descriptor(), *target.existing);
  return created;
}

std::optional<Error> ReplacementFile::replaceTarget(const std::string& shownPath) {
  if (temporaryPath_.empty()) {
    if (std::optional<Error> failure = giveName(shownPath)) return failure;
  }
  if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) {
    const int failure = errno;
    discard();
    return Error(osErrorText("write", shownPath, failure));
  }
  temporaryPath_.clear();
  return std::nullopt;
}

std::optional<Error> ReplacementFile::giveName(const std::string& shownPath) {
  // No call links a file over another: the unnamed file gets a fresh name
  // of its own, which the rename then puts in the target's place.
  int failure = EEXIST;
#ifdef O_TMPFILE
  const std::string unnamed = descriptorPath(descriptor());
  const std::string directory = directoryOf(target_);
  for (int attempt = 0; failure == EEXIST && attempt < kNameAttempts; ++attempt) {
    std::string name = freshNameIn(directory);
    if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporaryPath_ = std::move(name);
      return std::nullopt;
    }
    failure = errno;
  }
#endif
  return Error(osErrorText("write", shownPath, failure));
}

void ReplacementFile::discard() {
  if (temporaryPath_.empty()) return;
  ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}

}  // namespace corvane
