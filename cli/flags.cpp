#include "cli/flags.h"

#include <algorithm>
#include <array>

namespace corvane {
namespace {

struct FlagDefinition {
  std::string_view name;
  std::string_view usage;
  std::string CommandLine::*value;
};

// In the order of declaration; the usage text lists them sorted by name.
constexpr std::array<FlagDefinition, 3> kFlags{{
    {"out", "filename for the output file", &CommandLine::out},
    {"in", "filename for the input file", &CommandLine::in},
    {"name", "name of the author", &CommandLine::name},
}};

const FlagDefinition* findFlag(std::string_view name) {
  auto it = std::find_if(kFlags.begin(), kFlags.end(),
                         [&](const FlagDefinition& f) { return f.name == name; });
  return it == kFlags.end() ? nullptr : &*it;
}

CommandLineStop stopWithError(std::string_view invocationName, std::string_view errorPrefix,
                              std::string_view subject) {
  std::string diagnostics(errorPrefix);
  diagnostics.append(subject).append("\n").append(usageText(invocationName));
  return {diagnostics};
}

}  // namespace

std::string usageText(std::string_view invocationName) {
  std::array<FlagDefinition, kFlags.size()> sorted = kFlags;
  std::sort(sorted.begin(), sorted.end(),
            [](const FlagDefinition& a, const FlagDefinition& b) { return a.name < b.name; });
  std::string text = "Usage of ";
  text.append(invocationName).append(":\n");
  for (const FlagDefinition& flag : sorted) {
    text.append("  -").append(flag.name).append(" string\n");
    text.append("    \t").append(flag.usage).append("\n");
  }
  return text;
}

FlagParseResult parseFlags(std::span<const std::string_view> arguments) {
  const std::string_view invocationName = arguments.empty() ? std::string_view() : arguments[0];
  CommandLine result;
  result.invocationName = invocationName;
  std::size_t i = 1;
  while (i < arguments.size()) {
    const std::string_view arg = arguments[i];
    // The empty text, "-" and anything not starting with a dash begin the
    // positional arguments and stay among them; "--" is consumed.
    if (arg.size() < 2 || arg[0] != '-') break;
    ++i;
    if (arg == "--") break;

    // Neither case above is left, so there is text after the dashes.
    const std::string_view text = arg.substr(arg[1] == '-' ? 2 : 1);
    if (text[0] == '-' || text[0] == '=') {
      return stopWithError(invocationName, "bad flag syntax: ", arg);
    }
    // The first character is not "=", so a split here always leaves a
    // non-empty name.
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);

    const FlagDefinition* flag = findFlag(name);
    if (flag == nullptr) {
      if (name == "help" || name == "h") return CommandLineStop{usageText(invocationName)};
      // Not in the usage text, which stays as it always was.
      if (name == "version")
        return CommandLineStop{.output = "corvane " CORVANE_VERSION "\n", .exitStatus = 0};
      return stopWithError(invocationName, "flag provided but not defined: -", name);
    }
    if (equals != std::string_view::npos) {
      result.*flag->value = text.substr(equals + 1);
    } else if (i < arguments.size()) {
      result.*flag->value = arguments[i++];
    } else {
      return stopWithError(invocationName, "flag needs an argument: -", name);
    }
  }
  result.positional.assign(arguments.begin() + std::min(i, arguments.size()), arguments.end());
  return result;
}

}  // namespace corvane
