#include "cli/file_size_limit.h"

#include <csignal>

namespace corvane {

void ignoreFileSizeLimitSignal() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace corvane
