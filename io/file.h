#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "io/byte_source.h"
#include "io/read_progress.h"
#include "text/error.h"

namespace corvane {

// A file descriptor of the operating system, closed when this goes away.
// An error from closing is ignored: what was written had been handed to
// the system by then.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(OpenFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OpenFile& operator=(OpenFile&&) = delete;
  ~OpenFile();

  int descriptor() const { return fd_; }

 private:
  int fd_;
};

// Opens PATH for reading. The error reads "open PATH: description".
Result<OpenFile> openForReading(const std::string& path);

// Opens PATH for reading and writing, creating it (0666 less the umask)
// or emptying it. The error reads as for openForReading.
Result<OpenFile> createForWriting(const std::string& path);

// Whether the process may open the file at PATH for writing. The error
// reads as that of opening it would ("open PATH: permission denied").
std::optional<Error> checkWritable(const std::string& path);

// Writes the whole block, continuing after short writes and interrupts.
// The error reads "write PATH: description".
std::optional<Error> writeAll(int fd, const char* data, std::size_t size, const std::string& path);

// Where the next write to FD lands, when FD is a regular file, whose bytes
// can be gone back over; nothing for a pipe, a device or the like.
std::optional<std::uint64_t> regularFileOffset(int fd);
// Writes the whole block at OFFSET, over what is there, leaving the
// descriptor's own offset alone. The error reads as for writeAll.
std::optional<Error> writeAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset,
                                const std::string& path);
// Cuts the regular file FD back to SIZE bytes, where the next write then
// lands. The error reads as for writeAll.
std::optional<Error> cutBackTo(int fd, std::uint64_t size, const std::string& path);

// Whether A and B name one and the same regular file, the same device and
// inode, through whatever links or spellings. Paths that name nothing, or
// anything but a regular file (a directory, a device), never do.
bool isSameRegularFile(const std::string& a, const std::string& b);

// Reads an open file; failures read "read PATH: description". Each block
// read is added to `progress`, when there is one.
class FileSource final : public ByteSource {
 public:
  FileSource(int fd, std::string path, ReadProgress* progress = nullptr)
      : fd_(fd), path_(std::move(path)), progress_(progress) {}
  std::ptrdiff_t read(char* dst, std::size_t capacity) override;
  const Error& error() const override { return *error_; }

 private:
  int fd_;
  std::string path_;
  ReadProgress* progress_;
  std::optional<Error> error_;
};

}  // namespace corvane
