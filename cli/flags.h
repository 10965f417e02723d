#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane {

// The command line after parsing. A flag that was not given, or was given
// the empty text, is empty.
struct CommandLine {
  // The first word of the argument vector, unchanged.
  std::string invocationName;
  std::string out;
  std::string in;
  std::string name;
  // What follows the flags; only the first is ever used.
  std::vector<std::string> positional;
};

// Parsing ended the run: write `diagnostics` to standard error and `output`
// to standard output, then exit with `exitStatus`. The diagnostics are the
// error line and the usage text, or the usage text alone for a help
// request; the output is the version line of a version request, which
// exits with 0.
struct CommandLineStop {
  std::string diagnostics{};
  std::string output{};
  int exitStatus = 2;
};

using FlagParseResult = std::variant<CommandLine, CommandLineStop>;

// ARGUMENTS is the whole argument vector, the invocation name first. Flags
// come first, with one dash or two, as -flag value or -flag=value; the first
// argument that is not a flag, "-" or the empty text, ends them, as does a
// consumed "--". Parsing stops at the first error.
FlagParseResult parseFlags(std::span<const std::string_view> arguments);

// The usage text, headed by the invocation name.
std::string usageText(std::string_view invocationName);

}  // namespace corvane
