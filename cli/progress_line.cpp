#include "cli/progress_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "cli/best_effort_write.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

constexpr auto kFirstShown = 1s;
constexpr auto kRefresh = 250ms;

// What standard error shows of the line. Writes to it and its erasing
// hold the lock, and allocate nothing while they do, so a run that ends
// from anywhere can still erase it.
struct Screen {
  std::mutex mutex;
  std::size_t width = 0;  // of the line shown; 0 when none is
  bool closed = false;
};
Screen& screen() {
  static Screen instance;
  return instance;
}

// Shows LINE, a carriage return and the text, padded to overwrite the
// text before it.
void show(const std::string& line, std::size_t textWidth) {
  Screen& shown = screen();
  std::lock_guard lock(shown.mutex);
  if (shown.closed) return;
  writeBestEffort(STDERR_FILENO, line);
  shown.width = textWidth;
}

// Blanks the line and puts the cursor back at its start; the caller holds the lock.
void erase(Screen& shown) {
  static constexpr char kBlanks[] = "                                                                ";
  if (shown.width == 0) return;
  writeBestEffort(STDERR_FILENO, "\r");
  for (std::size_t left = shown.width; left > 0;) {
    const std::size_t n = std::min(left, sizeof kBlanks - 1);
    writeBestEffort(STDERR_FILENO, std::string_view(kBlanks, n));
    left -= n;
  }
  writeBestEffort(STDERR_FILENO, "\r");
  shown.width = 0;
}

std::uint64_t megabytes(std::uint64_t bytes) { return bytes / 1000000; }

}  // namespace

std::string progressText(std::uint64_t bytesRead, std::optional<std::uint64_t> fileSize,
                         double seconds) {
  char text[128];
  const double rate = seconds > 0 ? static_cast<double>(bytesRead) / 1e6 / seconds : 0;
  if (fileSize && *fileSize > 0) {
    const std::uint64_t percent = std::min<std::uint64_t>(100, bytesRead * 100 / *fileSize);
    std::snprintf(text, sizeof text,
                  "read %" PRIu64 " MB of %" PRIu64 " MB (%" PRIu64 " %%) at %.0f MB/s",
                  megabytes(bytesRead), megabytes(*fileSize), percent, rate);
  } else {
    std::snprintf(text, sizeof text, "read %" PRIu64 " MB at %.0f MB/s", megabytes(bytesRead), rate);
  }
  return text;
}

ProgressLine::ProgressLine(const ReadProgress& progress, const std::string& path)
    : progress_(progress), start_(std::chrono::steady_clock::now()) {
  if (::isatty(STDERR_FILENO) != 1) return;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    fileSize_ = static_cast<std::uint64_t>(status.st_size);
  }
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // Without a thread, the run goes on without its progress line.
  }
}

ProgressLine::~ProgressLine() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  thread_.join();
  Screen& shown = screen();
  std::lock_guard lock(shown.mutex);
  erase(shown);
}

void ProgressLine::run() {
  std::unique_lock lock(mutex_);
  std::size_t width = 0;
  auto next = start_ + kFirstShown;
  while (!stop_.wait_until(lock, next, [this] { return stopping_; })) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    const std::string text = progressText(progress_.bytes(), fileSize_, elapsed.count());
    std::string line = "\r" + text;
    if (text.size() < width) line.append(width - text.size(), ' ');
    width = text.size();
    show(line, width);
    next += kRefresh;
  }
}

void eraseProgressLine() {
  Screen& shown = screen();
  std::lock_guard lock(shown.mutex);
  erase(shown);
  shown.closed = true;
}

}  // namespace corvane
