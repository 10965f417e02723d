#pragma once
#include "cli/flags.h"

namespace corvane {

// Runs what the parsed command line asks for and returns the exit status.
// Every failure of the run reaches this one place as a value, which turns
// it into its log line and status 1; no other part of the program ends a
// run or reports its failure.
int run(const FlagParseResult& parsed);

}  // namespace corvane
