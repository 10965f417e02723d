#include "cli/broken_pipe.h"

#include <csignal>

namespace corvane {

void restoreBrokenPipeSignal() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // A broken-pipe signal still pending from before exec belongs to another
  // program's writes; ignoring it for a moment discards it, so unblocking
  // below cannot end this process for them.
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  action.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &action, nullptr);

  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipeOnly, nullptr);
}

}  // namespace corvane
