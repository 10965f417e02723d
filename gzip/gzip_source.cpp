#include "gzip/gzip_source.h"

#include <string>

namespace corvane {

GzipSource::GzipSource(ByteSource& compressed)
    : compressed_(compressed),
      input_(new std::uint8_t[kInputBlock]),
      in_(input_.get()),
      inEnd_(input_.get()) {}

bool GzipSource::refill() {
  const std::ptrdiff_t n = compressed_.read(reinterpret_cast<char*>(input_.get()), kInputBlock);
  if (n < 0) {
    error_ = compressed_.error();
    stage_ = Stage::failed;
  }
  in_ = input_.get();
  inEnd_ = in_ + (n > 0 ? n : 0);
  return n > 0;
}

void GzipSource::fail(std::string_view text) {
  error_ = Error(std::string(text));
  stage_ = Stage::failed;
}

std::ptrdiff_t GzipSource::read(char* dst, std::size_t capacity) {
  auto* out = reinterpret_cast<std::uint8_t*>(dst);
  std::uint8_t* const outEnd = out + capacity;
  while (out < outEnd && (stage_ == Stage::header || stage_ == Stage::body)) {
    if (in_ == inEnd_ && !refill()) {
      if (stage_ == Stage::failed) break;
      // The input may end only where a member did.
      const bool betweenMembers = stage_ == Stage::header && header_.bytesRead() == 0 && !firstMember_;
      if (betweenMembers) {
        stage_ = Stage::ended;
      } else {
        fail(kGzipEndsEarly);
      }
      break;
    }
    if (stage_ == Stage::header) {
      switch (header_.read(in_, inEnd_)) {
        case GzipHeaderReader::Outcome::going:
          break;
        case GzipHeaderReader::Outcome::done:
          inflater_.startMember();
          stage_ = Stage::body;
          break;
        case GzipHeaderReader::Outcome::notGzip:
          // Only after a member: the first one's magic was there to be sniffed.
          fail(firstMember_ ? kGzipInvalidHeader : kGzipTrailingBytes);
          break;
        case GzipHeaderReader::Outcome::invalid:
          fail(kGzipInvalidHeader);
          break;
      }
      continue;
    }
    const std::uint8_t* const inBefore = in_;
    std::uint8_t* const outBefore = out;
    switch (inflater_.inflate(in_, inEnd_, out, outEnd)) {
      case MemberInflater::Outcome::going:
        // Every call takes input or gives output until one of them runs
        // out; one that does neither would never end.
        if (in_ == inBefore && out == outBefore && in_ != inEnd_) fail(kGzipInvalidData);
        break;
      case MemberInflater::Outcome::ended:
        header_.start();
        firstMember_ = false;
        stage_ = Stage::header;
        break;
      case MemberInflater::Outcome::corrupt:
        fail(kGzipInvalidData);
        break;
      case MemberInflater::Outcome::mismatch:
        fail(kGzipCheckMismatch);
        break;
    }
  }
  const auto produced = reinterpret_cast<char*>(out) - dst;
  // What was inflated before a fault still comes out first; the fault
  // comes with the next read.
  if (produced > 0) return produced;
  return stage_ == Stage::failed ? -1 : 0;
}

}  // namespace corvane
