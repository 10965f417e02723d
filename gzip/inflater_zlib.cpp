#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "gzip/inflater.h"

namespace corvane {
namespace {

constexpr std::size_t kCheckBytes = 8;

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

// zlib inflates the raw deflate data and stops right after it; the CRC-32
// and the length are worked out here and compared with the eight bytes
// after the data.
struct MemberInflater::State {
  z_stream stream{};
  std::uint32_t crc = 0;
  std::uint32_t length = 0;  // modulo 2^32, as the member keeps it
  bool inCheck = false;
  std::uint8_t check[kCheckBytes] = {};
  std::size_t checkBytes = 0;
};

MemberInflater::MemberInflater() : state_(std::make_unique<State>()) {
  if (inflateInit2(&state_->stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
}

MemberInflater::~MemberInflater() { inflateEnd(&state_->stream); }

void MemberInflater::startMember() {
  inflateReset(&state_->stream);
  state_->crc = 0;
  state_->length = 0;
  state_->inCheck = false;
  state_->checkBytes = 0;
}

MemberInflater::Outcome MemberInflater::inflate(const std::uint8_t*& in, const std::uint8_t* inEnd,
                                                std::uint8_t*& out, std::uint8_t* outEnd) {
  State& state = *state_;
  if (!state.inCheck) {
    constexpr std::size_t kMostPerCall = std::numeric_limits<uInt>::max();
    z_stream& stream = state.stream;
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(inEnd - in, kMostPerCall));
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(outEnd - out, kMostPerCall));
    const int status = ::inflate(&stream, Z_NO_FLUSH);
    const auto produced = static_cast<std::size_t>(stream.next_out - out);
    state.crc = static_cast<std::uint32_t>(::crc32(state.crc, out, static_cast<uInt>(produced)));
    state.length += static_cast<std::uint32_t>(produced);
    in = stream.next_in;
    out = stream.next_out;
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status == Z_BUF_ERROR || status == Z_OK) return Outcome::going;
    if (status != Z_STREAM_END) return Outcome::corrupt;
    state.inCheck = true;
  }
  const std::size_t taken = std::min<std::size_t>(kCheckBytes - state.checkBytes, inEnd - in);
  std::memcpy(state.check + state.checkBytes, in, taken);
  state.checkBytes += taken;
  in += taken;
  if (state.checkBytes < kCheckBytes) return Outcome::going;
  const bool matches =
      littleEndian32(state.check) == state.crc && littleEndian32(state.check + 4) == state.length;
  return matches ? Outcome::ended : Outcome::mismatch;
}

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size) {
  // zlib takes the length in an unsigned int.
  const auto* bytes = static_cast<const Bytef*>(data);
  while (size > 0) {
    const std::size_t piece = std::min<std::size_t>(size, std::numeric_limits<uInt>::max());
    crc = static_cast<std::uint32_t>(::crc32(crc, bytes, static_cast<uInt>(piece)));
    bytes += piece;
    size -= piece;
  }
  return crc;
}

}  // namespace corvane
