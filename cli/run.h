#pragma once
#include "cli/flags.h"

namespace corvane {

// The exit status of a failed run, and of the syntax lines.
inline constexpr int kRunFailed = 1;

// Runs what the parsed command line asks for and returns the exit status.
// Every failure of the run reaches this one place as a value, which turns
// it into its log line and status 1; no other part of the program ends a
// run or reports its failure, but for memory running out
// (cli/out_of_memory.h), which any thread may meet, and a signal that
// interrupts an index build (cli/interruption.h).
int run(const FlagParseResult& parsed);

}  // namespace corvane
