#include "cli/modes.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "bibliography/scan.h"
#include "cli/logger.h"
#include "text/message_format.h"
#include "cli/report.h"
#include "coauthors/background_pairing.h"
#include "coauthors/coauthor_index.h"
#include "coauthors/coauthors_of.h"
#include "coauthors/map_to_slice.h"
#include "indexfile/byte_sink.h"
#include "indexfile/decode_index.h"
#include "indexfile/encode_index.h"
#include "io/file.h"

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

// The bibliography file is the first argument after the flags; without
// one, the caller is shown how to call the tool.
const std::string& bibliographyPath(const CommandLine& commandLine, std::string_view invocationName) {
  if (commandLine.positional.empty()) showSyntax(invocationName);
  return commandLine.positional.front();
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

int runBibliographyQuery(const CommandLine& commandLine, std::string_view invocationName) {
  // Only the queried author's co-authors are kept: the scan still reads and
  // checks the whole file, but builds nothing else.
  CoauthorsOf coauthors(commandLine.name);
  PairingSink sink(coauthors);
  parseFile(bibliographyPath(commandLine, invocationName), sink);
  std::vector<std::string_view> names;
  names.reserve(coauthors.setSize());
  coauthors.visitMembers([&names](std::string_view name) { names.push_back(name); });
  writeReport(commandLine.name, names);
  return 0;
}

int runIndexBuild(const CommandLine& commandLine, std::string_view invocationName) {
  // Names are looked up on a thread of their own while the file is read.
  // An error in the file ends the process at once, that thread included.
  BackgroundPairing pairing(autToCoaut);
  PairingSink sink(pairing);
  parseFile(bibliographyPath(commandLine, invocationName), sink);
  pairing.finish();
  autToCoaut.finish();
  std::string error;
  const int fd = createForWriting(commandLine.out, error);
  if (fd < 0) logFatal(formatMessage("%v\n", {error}));
  FileSink file(fd, commandLine.out);
  if (!encodeIndex(file, mapToSlice(autToCoaut), error)) {
    logFatal(formatMessage("Error while encoding : %v\n", {error}));
  }
  ::close(fd);
  return 0;
}

int runIndexQuery(const CommandLine& commandLine) {
  std::string error;
  const int fd = openForReading(commandLine.in, error);
  if (fd < 0) logFatal(formatMessage("Error while opening %q: %v\n", {commandLine.in, error}));
  FileSource file(fd, commandLine.in);
  // The whole stored value is walked and checked, but only the queried
  // author's list is kept.
  std::vector<std::string> names;
  if (!readCoauthorList(file, commandLine.name, names, error)) {
    logFatal(formatMessage("Error while decoding %q: %v\n", {commandLine.in, error}));
  }
  writeReport(commandLine.name, names);
  ::close(fd);
  return 0;
}

void showSyntax(std::string_view invocationName) {
  logPrint("Syntax:");
  logPrint(formatMessage("Question 1: %s -name name dblp.xml", {invocationName}));
  logPrint(formatMessage("Question 2a: %s -out file.gob dblp.xml", {invocationName}));
  logFatal(formatMessage("Question 2b: %s -name name -in file.gob", {invocationName}));
}

}  // namespace corvane
