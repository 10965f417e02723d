#include "indexfile/byte_sink.h"

#include "io/file.h"

namespace corvane {

bool FileSink::write(const char* data, std::size_t size, std::string& error) {
  return writeAll(fd_, data, size, path_, error);
}

bool MemorySink::write(const char* data, std::size_t size, std::string& /*error*/) {
  bytes_.append(data, size);
  ++writeCount_;
  return true;
}

}  // namespace corvane
