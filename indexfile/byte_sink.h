#pragma once
#include <cstddef>
#include <cstdint>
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

  // A sink that can go back over what it was given (a regular file) tells
  // where its next write lands; nothing for one that cannot. Only then may
  // the two calls after it be made.
  virtual std::optional<std::uint64_t> position() { return std::nullopt; }
  // Writes the block over bytes given earlier, from `at` on.
  virtual std::optional<Error> overwrite(std::uint64_t at, const char* data, std::size_t size) = 0;
  // Drops everything from `at` on; the next write lands there.
  virtual std::optional<Error> cutBackTo(std::uint64_t at) = 0;
};

// An open file, written without a buffering layer of our own.
class FileSink final : public ByteSink {
 public:
  FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  std::optional<Error> write(const char* data, std::size_t size) override;
  std::optional<std::uint64_t> position() override;
  std::optional<Error> overwrite(std::uint64_t at, const char* data, std::size_t size) override;
  std::optional<Error> cutBackTo(std::uint64_t at) override;

 private:
  int fd_;
  std::string path_;
};

}  // namespace corvane
