#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Raw deflate data of `data`, made by the compressor of the library the
// build inflates with, at one of its levels (`level` modulo their number).
std::string deflateRaw(std::string_view data, unsigned level);

// What a gzip member's header holds besides the fixed part.
struct MemberHeader {
  std::string name;
  std::string comment;
  std::string extra;
  bool headerCrc = false;
};

// One gzip member: the header, the deflate data of `data`, its CRC-32 and length.
std::string gzipMember(std::string_view data, unsigned level = 1, const MemberHeader& header = {});

}  // namespace corvane
