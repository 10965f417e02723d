#include "cli/interruption.h"

#include <unistd.h>

#include <atomic>

namespace corvane {
namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t interruptions() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kInterruptions) sigaddset(&set, signal);
  return set;
}

// The handler reads the path through an atomic pointer into storage that
// only changes while the interruptions are held.
std::string storedPath;
std::atomic<const char*> pathToRemove{nullptr};

void endInterruptedRun(int signal) {
  removeFileOfInterruptedRun();
  // The usual end of the signal: its default action, taken as soon as the
  // handler returns and the signal is no longer held.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  ::raise(signal);
}

void handleInterruptions() {
  static bool handled = false;
  if (handled) return;
  handled = true;
  for (const int signal : kInterruptions) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler == SIG_IGN) continue;
    action.sa_handler = endInterruptedRun;
    action.sa_mask = interruptions();
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

InterruptionsHeld::InterruptionsHeld() {
  const sigset_t held = interruptions();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

InterruptionsHeld::~InterruptionsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void removeIfInterrupted(const std::string& path) {
  handleInterruptions();
  storedPath = path;
  pathToRemove.store(storedPath.c_str());
}

void stopRemovingIfInterrupted() {
  pathToRemove.store(nullptr);
  storedPath.clear();
}

void removeFileOfInterruptedRun() {
  if (const char* path = pathToRemove.exchange(nullptr)) ::unlink(path);
}

}  // namespace corvane
