#include "cli/run.h"

#include <unistd.h>

#include <optional>
#include <variant>

#include "cli/best_effort_write.h"
#include "cli/logger.h"
#include "cli/modes.h"

namespace corvane {
namespace {

constexpr int kCompleted = 0;

}  // namespace

int run(const FlagParseResult& parsed) {
  if (const auto* stop = std::get_if<CommandLineStop>(&parsed)) {
    if (!stop->diagnostics.empty()) writeBestEffort(STDERR_FILENO, stop->diagnostics);
    if (!stop->output.empty()) writeBestEffort(STDOUT_FILENO, stop->output);
    return stop->exitStatus;
  }
  const CommandLine& commandLine = std::get<CommandLine>(parsed);
  const Result<MaskKernel> kernel = maskKernelFromEnvironment();
  if (!kernel) {
    logPrint(kernel.error().message());
    return kRunFailed;
  }
  const std::optional<RunMode> mode = chooseMode(commandLine, {scanThreadsFromEnvironment(), *kernel});
  if (!mode) {
    showSyntax(commandLine.invocationName);
    return kRunFailed;
  }
  const std::optional<Error> failure =
      std::visit([](const auto& chosen) { return runMode(chosen); }, *mode);
  if (!failure) return kCompleted;
  logPrint(failure->message());
  return kRunFailed;
}

}  // namespace corvane
