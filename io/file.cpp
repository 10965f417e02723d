#include "io/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/os_error.h"

namespace corvane {
namespace {

Result<OpenFile> open(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Error(osErrorText("open", path, errno));
  return OpenFile(fd);
}

}  // namespace

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<OpenFile> openForReading(const std::string& path) { return open(path, O_RDONLY); }

Result<OpenFile> createForWriting(const std::string& path) {
  return open(path, O_RDWR | O_CREAT | O_TRUNC);
}

std::optional<Error> writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
  // Linux moves at most 0x7ffff000 bytes per call; an index message (below
  // 1 GiB plus its length) always goes in one request.
  constexpr std::size_t kMaxChunk = 0x7ffff000;
  while (size > 0) {
    ssize_t n = ::write(fd, data, size < kMaxChunk ? size : kMaxChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error(osErrorText("write", path, errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

bool isSameRegularFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return S_ISREG(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::ptrdiff_t FileSource::read(char* dst, std::size_t capacity) {
  for (;;) {
    ssize_t n = ::read(fd_, dst, capacity);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    error_ = Error(osErrorText("read", path_, errno));
    return -1;
  }
}

}  // namespace corvane
