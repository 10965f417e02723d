#include "io/file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "io/os_error.h"

namespace corvane {

int openForReading(const std::string& path, std::string& error) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) error = osErrorText("open", path, errno);
  return fd;
}

int createForWriting(const std::string& path, std::string& error) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) error = osErrorText("open", path, errno);
  return fd;
}

bool writeAll(int fd, const char* data, std::size_t size, const std::string& path,
              std::string& error) {
  // Linux moves at most 0x7ffff000 bytes per call; an index message (below
  // 1 GiB plus its length) always goes in one request.
  constexpr std::size_t kMaxChunk = 0x7ffff000;
  while (size > 0) {
    ssize_t n = ::write(fd, data, size < kMaxChunk ? size : kMaxChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = osErrorText("write", path, errno);
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::ptrdiff_t FileSource::read(char* dst, std::size_t capacity) {
  for (;;) {
    ssize_t n = ::read(fd_, dst, capacity);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    error_ = osErrorText("read", path_, errno);
    return -1;
  }
}

}  // namespace corvane
