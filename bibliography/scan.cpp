#include "bibliography/scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "bibliography/parallel_scan.h"
#include "bibliography/record_reader.h"
#include "gzip/gzip_header.h"
#include "gzip/gzip_source.h"
#include "io/file.h"
#include "io/prefixed_source.h"
#include "parallel/read_ahead_source.h"
#include "text/message_format.h"

namespace corvane {
namespace {

Error parseError(const Error& tokenizerError) {
  return Error(formatMessage("Error while parsing xml file : %v\n", {tokenizerError.message()}));
}

std::optional<Error> scanWithOneReader(ByteSource& input, RecordSink& sink, MaskKernel kernel) {
  Tokenizer tokenizer(input, lookupEntity, charsetReader, Tokenizer::kDefaultBlock, kernel);
  return parseDocument(tokenizer, sink);
}

// Whether the regular file starts with the gzip magic, looked at by
// position, which leaves the file's offset where it was.
bool isGzipFile(int fd) {
  char head[sizeof kGzipMagic];
  return ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
         startsWithGzipMagic(head, sizeof head);
}

// The scan of the bytes a gzip stream inflates to, inflated on a thread of
// their own while the scan reads them. A fault of the compressed data ends
// the run whatever the scan made of the bytes before it: an error of the
// scan is often only what the fault did to them, so the rest of the stream
// is still inflated and checked before the scan's error is reported.
std::optional<Error> scanCompressed(ByteSource& compressed, const std::string& path, RecordSink& sink,
                                    MaskKernel kernel) {
  GzipSource inflated(compressed);
  ReadAheadSource ahead(inflated);
  const std::optional<Error> scanned = scanWithOneReader(ahead, sink, kernel);
  std::vector<char> unread(std::size_t{1} << 16);
  std::ptrdiff_t n;
  while ((n = ahead.read(unread.data(), unread.size())) > 0) {
  }
  if (n < 0)
    return Error(formatMessage("Error while decompressing %s : %v\n", {path, ahead.error().message()}));
  return scanned;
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
  const int fd = file->descriptor();
  FileSource source(fd, path, settings.progress);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    if (isGzipFile(fd)) return scanCompressed(source, path, sink, settings.kernel);
    // A file too small to share out is read by one reader.
    if (settings.threads > 1) {
      const std::vector<std::uint64_t> splits =
          chooseSplits(fd, static_cast<std::uint64_t>(status.st_size), settings.threads);
      if (!splits.empty()) {
        if (std::optional<Error> failure = scanInParts(fd, path, splits, sink, Tokenizer::kDefaultBlock,
                                                       settings.kernel, settings.progress)) {
          return parseError(*failure);
        }
        return std::nullopt;
      }
    }
    return scanWithOneReader(source, sink, settings.kernel);
  }
  // A pipe, or anything else read from front to back: the bytes looked at
  // are handed back.
  const SourceHead head = readHead(source, sizeof kGzipMagic);
  PrefixedSource input(head.bytes, source, head.rest);
  if (startsWithGzipMagic(head.bytes.data(), head.bytes.size()))
    return scanCompressed(input, path, sink, settings.kernel);
  return scanWithOneReader(input, sink, settings.kernel);
}

}  // namespace corvane
