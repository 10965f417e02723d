#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "io/byte_source.h"

namespace corvane {

// Bytes held in memory, handed out at most `chunk` at a time, so readers
// can be made to meet every block boundary. After the bytes the input ends
// cleanly, or, when `failure` is given, every further read fails with it.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t chunk = std::numeric_limits<std::size_t>::max(),
                        std::optional<Error> failure = std::nullopt)
      : bytes_(std::move(bytes)), chunk_(chunk == 0 ? 1 : chunk), failure_(std::move(failure)) {}
  std::ptrdiff_t read(char* dst, std::size_t capacity) override;
  const Error& error() const override { return *failure_; }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::optional<Error> failure_;
  std::size_t at_ = 0;
};

}  // namespace corvane
