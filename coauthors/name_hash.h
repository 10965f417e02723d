#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvane {

// A fast hash of a short byte string, a few multiplications for a typical
// author name. Bytes are read in overlapping word-sized loads, so no
// byte-by-byte tail loop is needed. The hash table mixes the result further.
//
// The arithmetic is in the machine's own word size: the 64-bit form on a
// 32-bit machine would make every multiplication three. The two forms give
// different hashes, which only decide where a name sits in the table.
inline std::size_t hashName(std::string_view name) {
  const char* p = name.data();
  const std::size_t n = name.size();
  const auto byteAt = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(p[i]));
  };
  if constexpr (sizeof(std::size_t) >= 8) {
    const auto load64 = [](const char* at) {
      std::uint64_t w;
      std::memcpy(&w, at, 8);
      return w;
    };
    const auto load32 = [](const char* at) {
      std::uint32_t w;
      std::memcpy(&w, at, 4);
      return static_cast<std::uint64_t>(w);
    };
    const auto mix = [](std::uint64_t h, std::uint64_t w) {
      h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      return h ^ (h >> 32);
    };
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(n) * 0xC2B2AE3D27D4EB4Full);
    if (n >= 8) {
      const char* last = p + n - 8;
      for (; p < last; p += 8) h = mix(h, load64(p));
      h = mix(h, load64(last));
    } else if (n >= 4) {
      h = mix(h, (load32(p) << 32) | load32(p + n - 4));
    } else if (n > 0) {
      h = mix(h, (byteAt(0) << 16) | (byteAt(n / 2) << 8) | byteAt(n - 1));
    }
    h = mix(h, 0x94D049BB133111EBull);
    return static_cast<std::size_t>(h ^ (h >> 29));
  } else {
    const auto load32 = [](const char* at) {
      std::uint32_t w;
      std::memcpy(&w, at, 4);
      return w;
    };
    const auto mix = [](std::uint32_t h, std::uint32_t w) {
      h = (h ^ w) * 0xCC9E2D51u;
      return h ^ (h >> 16);
    };
    std::uint32_t h = 0x9E3779B9u ^ (static_cast<std::uint32_t>(n) * 0x85EBCA6Bu);
    if (n >= 4) {
      const char* last = p + n - 4;
      for (; p < last; p += 4) h = mix(h, load32(p));
      h = mix(h, load32(last));
    } else if (n > 0) {
      h = mix(h, static_cast<std::uint32_t>((byteAt(0) << 16) | (byteAt(n / 2) << 8) | byteAt(n - 1)));
    }
    h = mix(h, 0x27D4EB2Fu) * 0x165667B1u;
    return static_cast<std::size_t>(h ^ (h >> 15));
  }
}

}  // namespace corvane
