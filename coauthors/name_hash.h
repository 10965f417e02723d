#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvane {

// A fast hash of a short byte string, a few multiplications for a typical
// author name. Bytes are read in overlapping 8- and 4-byte loads, so no
// byte-by-byte tail loop is needed. The hash table mixes the result further.
inline std::size_t hashName(std::string_view name) {
  const char* p = name.data();
  std::size_t n = name.size();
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
    const auto b = [&](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    h = mix(h, (b(0) << 16) | (b(n / 2) << 8) | b(n - 1));
  }
  h = mix(h, 0x94D049BB133111EBull);
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace corvane
