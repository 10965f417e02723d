#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <limits>

#include "gzip/inflater.h"

namespace corvane {

struct MemberInflater::State {
  inflate_state stream;
};

MemberInflater::MemberInflater() : state_(std::make_unique<State>()) { startMember(); }

MemberInflater::~MemberInflater() = default;

void MemberInflater::startMember() {
  isal_inflate_init(&state_->stream);
  // The raw deflate data, then the CRC-32 and length after it, checked.
  state_->stream.crc_flag = ISAL_GZIP_NO_HDR_VER;
}

MemberInflater::Outcome MemberInflater::inflate(const std::uint8_t*& in, const std::uint8_t* inEnd,
                                                std::uint8_t*& out, std::uint8_t* outEnd) {
  constexpr std::size_t kMostPerCall = std::numeric_limits<std::uint32_t>::max();
  inflate_state& stream = state_->stream;
  stream.next_in = const_cast<std::uint8_t*>(in);
  stream.avail_in = static_cast<std::uint32_t>(std::min<std::size_t>(inEnd - in, kMostPerCall));
  stream.next_out = out;
  stream.avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(outEnd - out, kMostPerCall));
  const int status = isal_inflate(&stream);
  in = stream.next_in;
  out = stream.next_out;
  if (status == ISAL_INCORRECT_CHECKSUM) return Outcome::mismatch;
  if (status < 0) return Outcome::corrupt;
  // Once the check has passed, the stream stands right after it.
  return stream.block_state == ISAL_BLOCK_FINISH ? Outcome::ended : Outcome::going;
}

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size) {
  return crc32_gzip_refl(crc, static_cast<const unsigned char*>(data), size);
}

}  // namespace corvane
