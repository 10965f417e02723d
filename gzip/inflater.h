#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace corvane {

// The body of one gzip member: its deflate data, inflated by the library
// the build chose (ISA-L or zlib), then the eight bytes that check it, the
// CRC-32 and the length of what it inflated to. The header before it is
// read by GzipHeaderReader.
class MemberInflater {
 public:
  enum class Outcome : std::uint8_t {
    going,     // input ran out or output is full; call again with more
    ended,     // the member is whole and checked; input stops right after it
    corrupt,   // the deflate data is invalid
    mismatch,  // the data does not match its CRC-32 or length
  };

  MemberInflater();
  ~MemberInflater();
  MemberInflater(const MemberInflater&) = delete;
  MemberInflater& operator=(const MemberInflater&) = delete;

  // Ready for the body of a new member.
  void startMember();
  // Inflates from [in, inEnd) into [out, outEnd) and moves both pointers
  // past what it used.
  Outcome inflate(const std::uint8_t*& in, const std::uint8_t* inEnd, std::uint8_t*& out,
                  std::uint8_t* outEnd);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The CRC-32 of gzip (the reflected IEEE polynomial) of `size` bytes after
// `crc`, that of the bytes before them (0 for none).
std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace corvane
