#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "indexfile/byte_sink.h"
#include "indexfile/stream_format.h"
#include "text/error.h"

namespace corvane {

// The too-big error when a body of `bodySize` bytes cannot be sent.
std::optional<Error> checkBodySize(std::uint64_t bodySize);

// One message being assembled. The body is appended behind a gap as long
// as the longest length prefix; sending writes the prefix into the end of
// the gap, so prefix and body leave in one request without moving the body.
class MessageBuffer {
 public:
  // Room for a body of `bodyCapacity` bytes is taken at once.
  explicit MessageBuffer(std::size_t bodyCapacity);

  // The buffer to append the body's items to (put* functions).
  std::string& bytes() { return bytes_; }
  std::size_t bodySize() const;

  // Refused when the body is too big, before anything reaches the sink.
  std::optional<Error> send(ByteSink& sink);

 private:
  std::string bytes_;
};

}  // namespace corvane
