#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "io/read_progress.h"

namespace corvane {

// How far the reading of the file at `path` has come, on one line of
// standard error that rewrites itself: shown only when standard error is a
// terminal, and only once reading has taken about a second, then refreshed
// a few times a second. The line is erased when this goes away, so the
// report and any log line after it stand alone; pipes, files and logs never
// see it.
class ProgressLine {
 public:
  ProgressLine(const ReadProgress& progress, const std::string& path);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine();

 private:
  void run();

  const ReadProgress& progress_;
  std::optional<std::uint64_t> fileSize_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;  // started once everything above exists
};

// The line's text: the bytes read, of how many where the size is known
// ("read 120 MB of 960 MB (12 %) at 240 MB/s"; MB are 10^6 bytes).
std::string progressText(std::uint64_t bytesRead, std::optional<std::uint64_t> fileSize, double seconds);

// Erases the line if one is shown, and shows none from then on: for a log
// line that ends the run from wherever it is (cli/out_of_memory.h).
void eraseProgressLine();

}  // namespace corvane
