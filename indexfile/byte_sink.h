#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "text/error.h"

namespace corvane {

// Where an index stream goes. Each message is handed over in one request,
// so the sink sees exactly one write per message.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes the whole block, or says why not.
  virtual std::optional<Error> write(const char* data, std::size_t size) = 0;
};

// An open file, written without a buffering layer of our own.
class FileSink final : public ByteSink {
 public:
  FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  std::optional<Error> write(const char* data, std::size_t size) override;

 private:
  int fd_;
  std::string path_;
};

}  // namespace corvane
