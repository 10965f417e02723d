#include "io/file_range_source.h"

#include <cerrno>
#include <unistd.h>

#include "io/os_error.h"

namespace corvane {

std::ptrdiff_t FileRangeSource::read(char* dst, std::size_t capacity) {
  if (abandoned_ != nullptr && abandoned_->load(std::memory_order_relaxed)) return 0;
  if (nextLimit_ < limits_.size()) {
    const std::uint64_t room = limits_[nextLimit_] - at_;
    if (room < capacity) capacity = static_cast<std::size_t>(room);
    if (capacity == 0) return 0;
  }
  for (;;) {
    const ssize_t n = ::pread(fd_, dst, capacity, static_cast<off_t>(at_));
    if (n >= 0) {
      at_ += static_cast<std::uint64_t>(n);
      if (progress_ != nullptr) progress_->add(static_cast<std::size_t>(n));
      return n;
    }
    if (errno == EINTR) continue;
    error_ = Error(osErrorText("read", path_, errno));
    return -1;
  }
}

}  // namespace corvane
