#include "indexfile/byte_sink.h"

#include "io/file.h"

namespace corvane {

std::optional<Error> FileSink::write(const char* data, std::size_t size) {
  return writeAll(fd_, data, size, path_);
}

std::optional<std::uint64_t> FileSink::position() { return regularFileOffset(fd_); }

std::optional<Error> FileSink::overwrite(std::uint64_t at, const char* data, std::size_t size) {
  return writeAllAt(fd_, data, size, at, path_);
}

std::optional<Error> FileSink::cutBackTo(std::uint64_t at) { return corvane::cutBackTo(fd_, at, path_); }

}  // namespace corvane
