#include "bibliography/scan.h"

#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "bibliography/parallel_scan.h"
#include "bibliography/record_reader.h"
#include "io/file.h"
#include "text/message_format.h"

namespace corvane {
namespace {

Error parseError(const Error& tokenizerError) {
  return Error(formatMessage("Error while parsing xml file : %v\n", {tokenizerError.message()}));
}

}  // namespace

std::optional<Error> parseDocument(Tokenizer& tokenizer, RecordSink& sink) {
  RecordReader::prepare(tokenizer);
  RecordReader reader(sink);
  if (tokenizer.walk(reader) == Token::Error) return parseError(tokenizer.error());
  return std::nullopt;
}

std::optional<Error> parseFile(const std::string& path, RecordSink& sink, const ScanSettings& settings) {
  const Result<OpenFile> file = openForReading(path);
  if (!file) return Error(formatMessage("Could not open %s : %v\n", {path, file.error().message()}));
  // A pipe, or a file too small to share out, is read by one reader.
  struct stat status {};
  if (settings.threads > 1 && ::fstat(file->descriptor(), &status) == 0 && S_ISREG(status.st_mode)) {
    const std::vector<std::uint64_t> splits =
        chooseSplits(file->descriptor(), static_cast<std::uint64_t>(status.st_size), settings.threads);
    if (!splits.empty()) {
      if (std::optional<Error> failure = scanInParts(file->descriptor(), path, splits, sink,
                                                     Tokenizer::kDefaultBlock, settings.kernel)) {
        return parseError(*failure);
      }
      return std::nullopt;
    }
  }
  FileSource source(file->descriptor(), path);
  Tokenizer tokenizer(source, lookupEntity, charsetReader, Tokenizer::kDefaultBlock, settings.kernel);
  return parseDocument(tokenizer, sink);
}

}  // namespace corvane
