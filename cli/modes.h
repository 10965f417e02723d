#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "bibliography/scan.h"
#include "cli/flags.h"
#include "text/error.h"

namespace corvane {

// The run modes, each with what it takes from the command line.
struct BibliographyQuery {
  std::string name;
  std::string bibliographyPath;
  ScanSettings scan;
};
struct IndexBuild {
  std::string out;
  std::string bibliographyPath;
  ScanSettings scan;
};
struct IndexQuery {
  std::string name;
  std::string indexPath;
};
using RunMode = std::variant<BibliographyQuery, IndexBuild, IndexQuery>;

// The mode the flags pick; nothing when the tool is to show how it is
// called instead: neither a name nor an output file, or no bibliography
// file for a mode that reads one. A mode that reads the bibliography does
// so as `scan` says.
std::optional<RunMode> chooseMode(const CommandLine& commandLine, const ScanSettings& scan);

// The threads to scan with: CORVANE_THREADS when it holds a positive
// number in plain digits (at most kMostScanThreads), else one per processor.
inline constexpr std::size_t kMostScanThreads = 256;
std::size_t scanThreadsFromEnvironment();

// The mask kernel to scan with: the one CORVANE_KERNEL names (avx512, avx2,
// sse2 or scalar), else, unset or empty, the fastest this processor runs.
// A name of no kernel, or of one this processor cannot run, is an error.
Result<MaskKernel> maskKernelFromEnvironment();

// Each mode writes its report, if it has one, and returns its failure as
// the message to log; nothing for a completed run.
std::optional<Error> runMode(const BibliographyQuery& query);
std::optional<Error> runMode(const IndexBuild& build);
std::optional<Error> runMode(const IndexQuery& query);

// The syntax lines, how to call the tool, as log lines.
void showSyntax(std::string_view invocationName);

}  // namespace corvane
