#include <string_view>
#include <vector>

#include "cli/broken_pipe.h"
#include "cli/file_size_limit.h"
#include "cli/flags.h"
#include "cli/out_of_memory.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  corvane::endRunWhenMemoryRunsOut();
  corvane::restoreBrokenPipeSignal();
  corvane::ignoreFileSizeLimitSignal();
  const std::vector<std::string_view> arguments(argv, argv + argc);
  return corvane::run(corvane::parseFlags(arguments));
}
