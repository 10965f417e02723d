#pragma once
#include <functional>
#include <string>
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

}  // namespace corvane::testing
