#pragma once
#include <cstdint>

namespace corvane {

// Every message body stays below 2^30 bytes; readers refuse longer ones.
inline constexpr std::uint64_t kMessageBodyLimit = std::uint64_t{1} << 30;

// Shapes are named by signed 32-bit ids. Ids below 64 are known to every
// reader and never defined in a stream; the writer numbers its own shapes
// from 65 up, in the order their descriptors are completed, so the list of
// names (needed by the map) is 65 and the map is 66 in every file.
inline constexpr std::int32_t kTextTypeId = 6;
inline constexpr std::int32_t kFirstDefinableTypeId = 64;
inline constexpr std::int32_t kNameListTypeId = 65;
inline constexpr std::int32_t kCoauthorMapTypeId = 66;

}  // namespace corvane
