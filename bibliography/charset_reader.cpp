#include "bibliography/charset_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "charset/encoding.h"
#include "charset/sniff_encoding.h"
#include "io/prefixed_source.h"

namespace corvane {
namespace {

// The input through a decoder: UTF-8 text, delivered in whatever pieces
// the reader asks for. Text decoded before a malformed sequence is all
// delivered before the failure is.
class DecodingSource final : public ByteSource {
 public:
  DecodingSource(std::unique_ptr<ByteSource> input, std::unique_ptr<Decoder> decoder, std::string_view encoding)
      : input_(std::move(input)), decoder_(std::move(decoder)), encoding_(encoding), in_(kInputBlock) {}

  std::ptrdiff_t read(char* dst, std::size_t capacity) override {
    while (delivered_ == out_.size()) {
      if (state_ != State::reading) return state_ == State::ended ? 0 : -1;
      decodeNextBlock();
    }
    const std::size_t n = std::min(capacity, out_.size() - delivered_);
    std::memcpy(dst, out_.data() + delivered_, n);
    delivered_ += n;
    if (delivered_ == out_.size() && state_ == State::malformed) state_ = State::failed;
    return static_cast<std::ptrdiff_t>(n);
  }
  const Error& error() const override { return *error_; }

 private:
  // Large enough that a call into the decoder is rare next to the bytes it
  // decodes, small enough that its output stays in cache.
  static constexpr std::size_t kInputBlock = std::size_t{1} << 16;
  enum class State { reading, ended, malformed, failed };

  void decodeNextBlock() {
    out_.clear();
    delivered_ = 0;
    const std::ptrdiff_t n = input_->read(in_.data(), in_.size());
    if (n < 0) {
      // The file's own read error wins over anything the decoder holds.
      error_ = input_->error();
      state_ = State::failed;
      return;
    }
    const bool last = n == 0;
    if (!decoder_->decode(std::string_view(in_.data(), static_cast<std::size_t>(n)), last, out_)) {
      error_ = Error("input is not valid " + std::string(encoding_));
      state_ = out_.empty() ? State::failed : State::malformed;
    } else if (last) {
      state_ = State::ended;
    }
  }

  std::unique_ptr<ByteSource> input_;
  std::unique_ptr<Decoder> decoder_;
  std::string_view encoding_;
  std::vector<char> in_;
  std::string out_;
  std::size_t delivered_ = 0;
  State state_ = State::reading;
  std::optional<Error> error_;
};

}  // namespace

Result<std::unique_ptr<ByteSource>> charsetReader(std::string_view label, std::unique_ptr<ByteSource> input) {
  // The encoding is chosen once, from the first bytes after the declaration.
  std::string preview(kPreviewSize, '\0');
  std::size_t filled = 0;
  bool ended = false;
  while (filled < preview.size()) {
    const std::ptrdiff_t n = input->read(preview.data() + filled, preview.size() - filled);
    if (n < 0) return input->error();
    if (n == 0) {
      ended = true;
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled == 0) return Error("EOF");
  preview.resize(filled);

  const Encoding& encoding = sniffEncoding(preview, label);
  // The preview is read again, ahead of the rest.
  auto rest = std::make_unique<PrefixedSource>(std::move(preview), std::move(input),
                                               ended ? PrefixedSource::Rest::ended : PrefixedSource::Rest::open);
  std::unique_ptr<Decoder> decoder = makeDecoder(encoding.id);
  if (!decoder) return std::unique_ptr<ByteSource>(std::move(rest));  // UTF-8 passes through unchanged
  return std::unique_ptr<ByteSource>(
      std::make_unique<DecodingSource>(std::move(rest), std::move(decoder), encoding.name));
}

}  // namespace corvane
