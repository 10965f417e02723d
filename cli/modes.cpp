#include "cli/modes.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "bibliography/scan.h"
#include "cli/index_output.h"
#include "cli/logger.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "coauthors/background_pairing.h"
#include "coauthors/coauthor_index.h"
#include "coauthors/coauthor_lists.h"
#include "coauthors/single_author_coauthors.h"
#include "indexfile/byte_sink.h"
#include "indexfile/decode_index.h"
#include "indexfile/encode_index.h"
#include "io/file.h"
#include "parallel/worker_count.h"
#include "text/message_format.h"

namespace corvane {
namespace {

// The count, then one line per entry; an entry equal to the one right
// before it is not printed again, though the count includes it.
template <class Name>
void writeReport(std::string_view author, const std::vector<Name>& names) {
  writeCountLine(author, names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0 && std::string_view(names[i]) == std::string_view(names[i - 1])) continue;
    writeCoauthorLine(names[i]);
  }
}

// The queried author's co-authors, record by record; a later part of the
// file gathers its own and hands them over.
class QuerySink final : public RecordSink {
 public:
  explicit QuerySink(std::string author) : coauthors_(std::move(author)) {}
  void addRecord(const NameList& authors) override { coauthors_.addRecord(authors); }
  std::unique_ptr<PartSink> sinkForLaterPart() override { return std::make_unique<Part>(coauthors_); }
  const SingleAuthorCoauthors& coauthors() const { return coauthors_; }

 private:
  class Part final : public PartSink {
   public:
    explicit Part(SingleAuthorCoauthors& whole) : whole_(whole), own_(whole.author()) {}
    void addRecord(const NameList& authors) override { own_.addRecord(authors); }
    void handOver() override { whole_.takeAfter(own_); }

   private:
    SingleAuthorCoauthors& whole_;
    SingleAuthorCoauthors own_;
  };

  SingleAuthorCoauthors coauthors_;
};

// Every record, to the whole index; a later part of the file is paired on
// its own until the parts before it are done.
class IndexSink final : public RecordSink {
 public:
  explicit IndexSink(BackgroundPairing& pairing) : pairing_(pairing) {}
  void addRecord(const NameList& authors) override { pairing_.addRecord(authors); }
  std::unique_ptr<PartSink> sinkForLaterPart() override { return std::make_unique<Part>(pairing_); }

 private:
  class Part final : public PartSink {
   public:
    explicit Part(BackgroundPairing& whole) : whole_(whole) {}
    void addRecord(const NameList& authors) override { own_.addRecord(authors); }
    void handOver() override { whole_.addPart(own_); }

   private:
    BackgroundPairing& whole_;
    PartPairing own_;
  };

  BackgroundPairing& pairing_;
};

// "a, b and c".
std::string namesInProse(std::span<const char* const> names) {
  std::string prose;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) prose += i + 1 == names.size() ? " and " : ", ";
    prose += names[i];
  }
  return prose;
}

// The scan of the bibliography file, with its progress on a terminal,
// which is gone again when the scan returns.
std::optional<Error> scanBibliography(const std::string& path, RecordSink& sink, ScanSettings settings) {
  ReadProgress progress;
  const ProgressLine line(progress, path);
  settings.progress = &progress;
  return parseFile(path, sink, settings);
}

}  // namespace

std::optional<RunMode> chooseMode(const CommandLine& commandLine, const ScanSettings& scan) {
  // The bibliography file is the first argument after the flags.
  const bool hasBibliography = !commandLine.positional.empty();
  if (!commandLine.name.empty()) {
    if (!commandLine.in.empty()) return IndexQuery{commandLine.name, commandLine.in};
    if (hasBibliography)
      return BibliographyQuery{commandLine.name, commandLine.positional.front(), scan};
    return std::nullopt;
  }
  if (!commandLine.out.empty() && hasBibliography) {
    return IndexBuild{commandLine.out, commandLine.positional.front(), scan};
  }
  return std::nullopt;
}

std::size_t scanThreadsFromEnvironment() {
  // Only plain digits count (strtoul would also take blanks and a sign, and
  // make "-1" the largest number there is), and no more threads than could
  // ever pay are started.
  if (const char* setting = std::getenv("CORVANE_THREADS")) {
    const std::string_view digits(setting);
    std::size_t threads = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), threads);
    if (problem == std::errc() && end == digits.data() + digits.size() && threads > 0)
      return std::min(threads, kMostScanThreads);
  }
  return workerCount();
}

Result<MaskKernel> maskKernelFromEnvironment() {
  const char* setting = std::getenv("CORVANE_KERNEL");
  if (setting == nullptr || *setting == '\0') return fastestMaskKernel();
  const std::span<const NamedMaskKernel> available = availableMaskKernels();
  for (const NamedMaskKernel& kernel : available) {
    if (std::string_view(kernel.name) == setting) return kernel.kernel;
  }
  std::vector<const char*> runnable;
  for (const NamedMaskKernel& kernel : available) runnable.push_back(kernel.name);
  if (std::find(std::begin(kMaskKernelNames), std::end(kMaskKernelNames), std::string_view(setting)) ==
      std::end(kMaskKernelNames)) {
    return Error(formatMessage("CORVANE_KERNEL names no kernel: %q; the kernels are %s\n",
                               {setting, namesInProse(kMaskKernelNames)}));
  }
  return Error(formatMessage("CORVANE_KERNEL: this processor cannot run the %s kernel; it runs %s\n",
                             {setting, namesInProse(runnable)}));
}

std::optional<Error> runMode(const BibliographyQuery& query) {
  // Only the queried author's co-authors are kept: the scan still reads and
  // checks the whole file, but builds nothing else.
  QuerySink sink(query.name);
  if (std::optional<Error> failure = scanBibliography(query.bibliographyPath, sink, query.scan))
    return failure;
  const SingleAuthorCoauthors& coauthors = sink.coauthors();
  std::vector<std::string_view> names;
  names.reserve(coauthors.setSize());
  coauthors.visitMembers([&names](std::string_view name) { names.push_back(name); });
  writeReport(query.name, names);
  return std::nullopt;
}

std::optional<Error> runMode(const IndexBuild& build) {
  // The index would replace the bibliography it is made from. Refused
  // before the scan, so no time goes into it, and nothing is created or
  // emptied.
  if (isSameRegularFile(build.out, build.bibliographyPath)) {
    return Error(formatMessage("-out names the bibliography file itself: %q\n", {build.out}));
  }
  // Names are looked up on a thread of their own while the file is read.
  BackgroundPairing pairing;
  IndexSink sink(pairing);
  if (std::optional<Error> failure = scanBibliography(build.bibliographyPath, sink, build.scan))
    return failure;
  const CoauthorIndex autToCoaut = std::move(pairing).finish();
  Result<IndexOutput> output = IndexOutput::open(build.out);
  if (!output) return Error(formatMessage("%v\n", {output.error().message()}));
  FileSink file(output->descriptor(), build.out);
  std::optional<Error> failure = encodeIndex(file, mapToSlice(autToCoaut));
  if (!failure) failure = output->complete();
  if (failure) return Error(formatMessage("Error while encoding : %v\n", {failure->message()}));
  return std::nullopt;
}

std::optional<Error> runMode(const IndexQuery& query) {
  const Result<OpenFile> file = openForReading(query.indexPath);
  if (!file)
    return Error(
        formatMessage("Error while opening %q: %v\n", {query.indexPath, file.error().message()}));
  FileSource source(file->descriptor(), query.indexPath);
  // The whole stored value is walked and checked, but only the queried
  // author's list is kept.
  const Result<std::vector<std::string>> names = readCoauthorList(source, query.name);
  if (!names)
    return Error(
        formatMessage("Error while decoding %q: %v\n", {query.indexPath, names.error().message()}));
  writeReport(query.name, *names);
  return std::nullopt;
}

void showSyntax(std::string_view invocationName) {
  logPrint("Syntax:");
  logPrint(formatMessage("Question 1: %s -name name dblp.xml", {invocationName}));
  logPrint(formatMessage("Question 2a: %s -out file.gob dblp.xml", {invocationName}));
  logPrint(formatMessage("Question 2b: %s -name name -in file.gob", {invocationName}));
}

}  // namespace corvane
