#include <string_view>
#include <variant>
#include <vector>

#include "cli/best_effort_write.h"
#include "cli/broken_pipe.h"
#include "cli/file_size_limit.h"
#include "cli/flags.h"
#include "cli/modes.h"

using namespace corvane;

int main(int argc, char** argv) {
  restoreBrokenPipeSignal();
  ignoreFileSizeLimitSignal();
  const std::vector<std::string_view> arguments(argv, argv + argc);
  const FlagParseResult parsed = parseFlags(arguments);
  if (const auto* stop = std::get_if<CommandLineStop>(&parsed)) {
    writeBestEffort(2, stop->diagnostics);
    return stop->exitStatus;
  }
  const CommandLine& commandLine = std::get<CommandLine>(parsed);
  const std::string_view invocationName = argc > 0 ? std::string_view(argv[0]) : std::string_view();
  if (!commandLine.name.empty()) {
    if (!commandLine.in.empty()) return runIndexQuery(commandLine);
    return runBibliographyQuery(commandLine, invocationName);
  }
  if (!commandLine.out.empty()) return runIndexBuild(commandLine, invocationName);
  showSyntax(invocationName);
}
