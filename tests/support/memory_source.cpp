#include "memory_source.h"

#include <algorithm>
#include <cstring>

namespace corvane {

std::ptrdiff_t MemorySource::read(char* dst, std::size_t capacity) {
  if (at_ == bytes_.size()) return failure_ ? -1 : 0;
  const std::size_t n = std::min({capacity, chunk_, bytes_.size() - at_});
  std::memcpy(dst, bytes_.data() + at_, n);
  at_ += n;
  return static_cast<std::ptrdiff_t>(n);
}

}  // namespace corvane
