#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/byte_source.h"
#include "io/read_progress.h"

namespace corvane {

// Reads a regular file from an offset on, by position, so several readers
// can share one open file. Its limits are offsets it is told to stop at.
// Failures read "read PATH: description". Each block read is added to
// `progress`, when there is one.
class FileRangeSource final : public ByteSource {
 public:
  FileRangeSource(int fd, std::string path, std::uint64_t begin, ReadProgress* progress = nullptr)
      : fd_(fd), path_(std::move(path)), at_(begin), progress_(progress) {}

  // Offsets to stop at, rising, all beyond what was read so far.
  void stopAt(std::vector<std::uint64_t> limits) {
    limits_ = std::move(limits);
    nextLimit_ = 0;
  }
  bool atLimit() const override { return nextLimit_ < limits_.size() && at_ == limits_[nextLimit_]; }
  // The next limit holds.
  void passLimit() override {
    if (atLimit()) ++nextLimit_;
  }
  void dropLimits() override { nextLimit_ = limits_.size(); }
  // Once `flag` is set, the source reads as if the file ended: for a
  // reader whose work is no longer wanted.
  void abandonWhen(const std::atomic<bool>* flag) { abandoned_ = flag; }

  std::uint64_t position() const { return at_; }
  std::ptrdiff_t read(char* dst, std::size_t capacity) override;
  const Error& error() const override { return *error_; }

 private:
  int fd_;
  std::string path_;
  std::uint64_t at_;
  ReadProgress* progress_;
  std::vector<std::uint64_t> limits_;
  std::size_t nextLimit_ = 0;
  const std::atomic<bool>* abandoned_ = nullptr;
  std::optional<Error> error_;
};

}  // namespace corvane
