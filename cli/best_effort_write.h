#pragma once
#include <string_view>

namespace corvane {

// Writes BYTES to FD in one request when the system takes them whole,
// going on after short writes and interruptions. Any failure drops the rest
// silently: a lost report or log line must not change the run. A reader
// that has gone away is the exception, and is handled by the default
// broken-pipe signal (see restoreBrokenPipeSignal), which ends the process
// inside the write.
void writeBestEffort(int fd, std::string_view bytes);

}  // namespace corvane
