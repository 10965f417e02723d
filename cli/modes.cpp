#include "cli/modes.h"

#include <string_view>
#include <utility>
#include <vector>

#include "bibliography/scan.h"
#include "cli/logger.h"
#include "cli/report.h"
#include "coauthors/background_pairing.h"
#include "coauthors/coauthor_index.h"
#include "coauthors/coauthor_lists.h"
#include "coauthors/single_author_coauthors.h"
#include "indexfile/byte_sink.h"
#include "indexfile/decode_index.h"
#include "indexfile/encode_index.h"
#include "io/file.h"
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

template <class Pairing>
class PairingSink final : public RecordSink {
 public:
  explicit PairingSink(Pairing& pairing) : pairing_(pairing) {}
  void record(const NameList& authors) override { pairing_.addRecord(authors); }

 private:
  Pairing& pairing_;
};

}  // namespace

std::optional<RunMode> chooseMode(const CommandLine& commandLine) {
  // The bibliography file is the first argument after the flags.
  const bool hasBibliography = !commandLine.positional.empty();
  if (!commandLine.name.empty()) {
    if (!commandLine.in.empty()) return IndexQuery{commandLine.name, commandLine.in};
    if (hasBibliography) return BibliographyQuery{commandLine.name, commandLine.positional.front()};
    return std::nullopt;
  }
  if (!commandLine.out.empty() && hasBibliography) return IndexBuild{commandLine.out, commandLine.positional.front()};
  return std::nullopt;
}

std::optional<Error> runMode(const BibliographyQuery& query) {
  // Only the queried author's co-authors are kept: the scan still reads and
  // checks the whole file, but builds nothing else.
  SingleAuthorCoauthors coauthors(query.name);
  PairingSink sink(coauthors);
  if (std::optional<Error> failure = parseFile(query.bibliographyPath, sink)) return failure;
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
  PairingSink sink(pairing);
  if (std::optional<Error> failure = parseFile(build.bibliographyPath, sink)) return failure;
  const CoauthorIndex autToCoaut = std::move(pairing).finish();
  const Result<OpenFile> file = createForWriting(build.out);
  if (!file) return Error(formatMessage("%v\n", {file.error().message()}));
  FileSink output(file->descriptor(), build.out);
  if (std::optional<Error> failure = encodeIndex(output, mapToSlice(autToCoaut))) {
    return Error(formatMessage("Error while encoding : %v\n", {failure->message()}));
  }
  return std::nullopt;
}

std::optional<Error> runMode(const IndexQuery& query) {
  const Result<OpenFile> file = openForReading(query.indexPath);
  if (!file) return Error(formatMessage("Error while opening %q: %v\n", {query.indexPath, file.error().message()}));
  FileSource source(file->descriptor(), query.indexPath);
  // The whole stored value is walked and checked, but only the queried
  // author's list is kept.
  const Result<std::vector<std::string>> names = readCoauthorList(source, query.name);
  if (!names) return Error(formatMessage("Error while decoding %q: %v\n", {query.indexPath, names.error().message()}));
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
