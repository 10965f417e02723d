#pragma once
#include <csignal>
#include <string>

namespace corvane {

// Keeps SIGINT, SIGTERM and SIGHUP waiting on this thread while it lives,
// so that a step which names, renames or removes the output file is never
// cut in two; a signal that came meanwhile arrives when it ends. Only the
// thread that runs the mode is about then.
class InterruptionsHeld {
 public:
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Has the file at PATH removed if the run is cut short before it is
// done with it: by SIGINT, SIGTERM or SIGHUP, after which the process ends
// by that signal as it would have anyway, or by memory running out. A
// signal that was ignored when the run began (under nohup, say) stays
// ignored. Call it with the interruptions held.
void removeIfInterrupted(const std::string& path);
// The file is gone, or has become what the run made: it stays. Call it
// with the interruptions held.
void stopRemovingIfInterrupted();
// Removes the file, if there is one; safe in a signal handler.
void removeFileOfInterruptedRun();

}  // namespace corvane
