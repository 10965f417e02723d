#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "io/byte_source.h"

namespace corvane::testing {

// Hands out its bytes at most `chunk` at a time, so that every buffer edge
// the tokenizer can meet is met; optionally fails after the bytes instead
// of ending cleanly.
class ChunkedSource final : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, std::size_t chunk, std::string failure = {})
      : bytes_(bytes), chunk_(chunk), failure_(std::move(failure)) {}
  std::ptrdiff_t read(char* dst, std::size_t capacity) override {
    if (at_ == bytes_.size()) return failure_.empty() ? 0 : -1;
    const std::size_t n = std::min({capacity, chunk_, bytes_.size() - at_});
    std::memcpy(dst, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  const std::string& errorText() const override { return failure_; }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::string failure_;
  std::size_t at_ = 0;
};

}  // namespace corvane::testing
