/*
 * Pulls input blocks through the decoder into one output buffer and copies pieces of it to the
 * reader, refilling only once all of it is delivered.
 */
#include "charset/decoding_source.h"

#include <algorithm>
#include <cstring>

namespace corvane {

std::ptrdiff_t DecodingSource::read(char* dst, std::size_t capacity) {
  // A block holding only the start of a sequence may decode to nothing; returning 0 then would
  // signal the end, so keep decoding.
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

void DecodingSource::decodeNextBlock() {
  out_.clear();
  delivered_ = 0;
  const std::ptrdiff_t n = input_->read(in_.data(), in_.size());
  if (n < 0) {
    // The file's own read error wins over anything the decoder holds.
    error_ = input_->error();
    state_ = State::failed;
    return;
  }
  // The empty read at the end still reaches the decoder, which must settle any sequence it kept.
  const bool last = n == 0;
  if (!decoder_->decode(std::string_view(in_.data(), static_cast<std::size_t>(n)), last, out_)) {
    error_ = Error("input is not valid " + std::string(encoding_));
    state_ = out_.empty() ? State::failed : State::malformed;
  } else if (last) {
    state_ = State::ended;
  }
}

}  // namespace corvane
