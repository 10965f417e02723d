#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "indexfile/byte_sink.h"

namespace corvane {

// Collects an index stream in memory and counts the write requests.
class MemorySink final : public ByteSink {
 public:
  std::optional<Error> write(const char* data, std::size_t size) override {
    bytes_.append(data, size);
    ++writeCount_;
    return std::nullopt;
  }
  const std::string& bytes() const { return bytes_; }
  std::size_t writeCount() const { return writeCount_; }

 private:
  std::string bytes_;
  std::size_t writeCount_ = 0;
};

}  // namespace corvane
