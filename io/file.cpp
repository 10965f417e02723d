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

// Writes the whole block, continuing after short writes and interrupts: at
// the descriptor's offset, or at `offset` where there is one.
std::optional<Error> writeWhole(int fd, const char* data, std::size_t size,
                                std::optional<std::uint64_t> offset, const std::string& path) {
  // Linux moves at most 0x7ffff000 bytes per call; an index message (below
  // 1 GiB plus its length) always goes in one request.
  constexpr std::size_t kMaxChunk = 0x7ffff000;
  while (size > 0) {
    const std::size_t chunk = size < kMaxChunk ? size : kMaxChunk;
    ssize_t n =
        offset ? ::pwrite(fd, data, chunk, static_cast<off_t>(*offset)) : ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error(osErrorText("write", path, errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    if (offset) *offset += static_cast<std::uint64_t>(n);
  }
  return std::nullopt;
}

}  // namespace

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<OpenFile> openForReading(const std::string& path) { return open(path, O_RDONLY); }

Result<OpenFile> createForWriting(const std::string& path) {
  return open(path, O_RDWR | O_CREAT | O_TRUNC);
}

std::optional<Error> checkWritable(const std::string& path) {
  // The effective ids decide, as for an open.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return Error(osErrorText("open", path, errno));
  return std::nullopt;
}

std::optional<Error> writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
  return writeWhole(fd, data, size, std::nullopt, path);
}

std::optional<Error> writeAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset,
                                const std::string& path) {
  return writeWhole(fd, data, size, offset, path);
}

std::optional<std::uint64_t> regularFileOffset(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const off_t offset = ::lseek(fd, 0, SEEK_CUR);
  if (offset < 0) return std::nullopt;
  return static_cast<std::uint64_t>(offset);
}

std::optional<Error> cutBackTo(int fd, std::uint64_t size, const std::string& path) {
  const auto at = static_cast<off_t>(size);
  if (::ftruncate(fd, at) != 0 || ::lseek(fd, at, SEEK_SET) != at) {
    return Error(osErrorText("write", path, errno));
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
    if (n >= 0) {
      if (progress_ != nullptr) progress_->add(static_cast<std::size_t>(n));
      return n;
    }
    if (errno == EINTR) continue;
    error_ = Error(osErrorText("read", path_, errno));
    return -1;
  }
}

}  // namespace corvane
