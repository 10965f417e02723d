#include "cli/best_effort_write.h"

#include <cerrno>
#include <unistd.h>

namespace corvane {

void writeBestEffort(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace corvane
