#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::testing {

// What a forked child left behind: its wait status, and every write it made
// to standard output and standard error, one entry per write call (both are
// packet sockets, so the boundaries between writes survive).
struct ChildOutcome {
  int waitStatus = 0;
  std::vector<std::string> stdoutWrites;
  std::vector<std::string> stderrWrites;
};

// Runs BODY in a forked child, which exits with status 0 if BODY returns.
ChildOutcome runInChild(const std::function<void()>& body);

// Whether WRITE is one log line: a "YYYY/MM/DD HH:MM:SS " header, then
// MESSAGE, which ends in its line feed.
bool isLogLine(const std::string& write, std::string_view message);

}  // namespace corvane::testing
