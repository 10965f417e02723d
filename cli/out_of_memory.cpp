#include "cli/out_of_memory.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>

#include "cli/interruption.h"
#include "cli/logger.h"
#include "cli/progress_line.h"
#include "cli/run.h"

namespace corvane {
namespace {

// What ended the process before: for anything but memory running out.
std::terminate_handler previousHandler = nullptr;

bool memoryRanOut(const std::exception_ptr& uncaught) {
  try {
    std::rethrow_exception(uncaught);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

// A failed allocation is not caught anywhere, so it ends here, on the
// thread that made it. The other threads are not waited for: the process
// ends at once, and a build's unfinished index file goes, as after a failed
// write.
[[noreturn]] void endRun() {
  const std::exception_ptr uncaught = std::current_exception();
  if (uncaught && memoryRanOut(uncaught)) {
    // Threads that run out together write one line: the first ends the
    // process while the others wait for that.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
      for (;;) ::pause();
    }
    // The log line takes a few small allocations, which still succeed when
    // a large one has failed; if they do not, the status still tells.
    try {
      eraseProgressLine();
      logPrint("Out of memory\n");
    } catch (...) {
    }
    removeFileOfInterruptedRun();
    std::_Exit(kRunFailed);
  }
  if (previousHandler) previousHandler();
  std::abort();
}

}  // namespace

void endRunWhenMemoryRunsOut() {
  const std::terminate_handler previous = std::set_terminate(endRun);
  if (previous != endRun) previousHandler = previous;
}

}  // namespace corvane
