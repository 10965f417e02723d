#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/decoder.h"
#include "io/byte_source.h"

namespace corvane {

// The input through a decoder: UTF-8 text, delivered in whatever pieces
// the reader asks for. Text decoded before a malformed sequence is all
// delivered before the failure is.
class DecodingSource final : public ByteSource {
 public:
  // `encoding` names the encoding in the failure text; it must outlive the source.
  DecodingSource(std::unique_ptr<ByteSource> input, std::unique_ptr<Decoder> decoder,
                 std::string_view encoding)
      : input_(std::move(input)), decoder_(std::move(decoder)), encoding_(encoding), in_(kInputBlock) {}

  std::ptrdiff_t read(char* dst, std::size_t capacity) override;
  const Error& error() const override { return *error_; }

 private:
  // Large enough that a call into the decoder is rare next to the bytes it
  // decodes, small enough that its output stays in cache.
  static constexpr std::size_t kInputBlock = std::size_t{1} << 16;
  enum class State { reading, ended, malformed, failed };

  void decodeNextBlock();

  std::unique_ptr<ByteSource> input_;
  std::unique_ptr<Decoder> decoder_;
  std::string_view encoding_;
  std::vector<char> in_;
  std::string out_;
  std::size_t delivered_ = 0;
  State state_ = State::reading;
  std::optional<Error> error_;
};

}  // namespace corvane
