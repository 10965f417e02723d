#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "indexfile/byte_sink.h"
#include "io/short_bytes.h"

namespace corvane {

// One message whose body size is known before its first byte: the length
// prefix, then the body, handed to the sink in blocks as they fill. The
// value message holds the whole index, hundreds of megabytes; going out
// block by block, it never has to sit in memory whole, and one block is
// reused instead of fresh memory for every byte. Half a megabyte is still
// in cache when the system copies it out, which costs less than a larger one.
class StreamedMessage {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 19;

  StreamedMessage(ByteSink& sink, std::uint64_t bodySize, std::size_t blockSize = kBlockSize);

  void putUnsigned(std::uint64_t value) {
    if (free() < 9) flush();
    used_ += encodeUnsignedAt(value, buffer_.data() + used_);
  }
  void putSigned(std::int64_t value);
  void putText(std::string_view bytes) {
    if (free() >= 9 + bytes.size()) {  // the usual case: a name that fits the block
      used_ += encodeUnsignedAt(bytes.size(), buffer_.data() + used_);
      copyBytes(buffer_.data() + used_, bytes);
      used_ += bytes.size();
      return;
    }
    putLongText(bytes);
  }

  // Sends what is left; false with the sink's first error, after which
  // nothing more was sent.
  bool finish(std::string& error);

 private:
  std::size_t free() const { return buffer_.size() - kSlack - used_; }
  static std::size_t encodeUnsignedAt(std::uint64_t value, char* out);
  void putLongText(std::string_view bytes);
  void flush();
  void send(const char* data, std::size_t size);

  // Room past the block that a block never fills.
  static constexpr std::size_t kSlack = 16;
  ByteSink& sink_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace corvane
