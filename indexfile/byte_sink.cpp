#include "indexfile/byte_sink.h"

#include "io/file.h"

namespace corvane {

std::optional<Error> FileSink::write(const char* data, std::size_t size) {
  return writeAll(fd_, data, size, path_);
}

}  // namespace corvane
