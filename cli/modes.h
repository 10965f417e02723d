#pragma once
#include <string_view>

#include "cli/flags.h"

namespace corvane {

// The run modes. Each returns the exit status of a completed run; every
// failure ends the process inside with its fatal message.
int runBibliographyQuery(const CommandLine& commandLine, std::string_view invocationName);
int runIndexBuild(const CommandLine& commandLine, std::string_view invocationName);
int runIndexQuery(const CommandLine& commandLine);
// Neither a name nor an output file: how to call the tool. Ends the process.
[[noreturn]] void showSyntax(std::string_view invocationName);

}  // namespace corvane
