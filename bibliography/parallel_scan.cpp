#include "bibliography/parallel_scan.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "bibliography/record_reader.h"
#include "io/file_range_source.h"

namespace corvane {
namespace {

// Parts smaller than this are not worth a thread.
constexpr std::uint64_t kMinimumPart = std::uint64_t{4} << 20;
// How far past an even share a cut is looked for.
constexpr std::size_t kSearchWindow = std::size_t{1} << 20;

// The first "<article" or "<inproceedings" start tag at the start of a
// line in `window`, or npos.
std::size_t findRecordStart(std::string_view window) {
  for (std::size_t at = window.find("\n<"); at != std::string_view::npos;
       at = window.find("\n<", at + 1)) {
    const std::string_view tag = window.substr(at + 2);
    for (const std::string_view name : RecordReader::kRecordNames) {
      if (tag.size() > name.size() && tag.substr(0, name.size()) == name) {
        const char after = tag[name.size()];
        if (after == ' ' || after == '>' || after == '/' || after == '\t' || after == '\n' ||
            after == '\r')
          return at + 1;
      }
    }
  }
  return std::string_view::npos;
}

// Everything a reader carries from one token to the next. A later part
// begins from the state a reader from the start has at a cut; where the part
// before it reaches the cut in that state, the later part's records are
// those that reader would find. The names of a record left over at a cut
// are not part of it: with only a root that is no record open, they reach
// no record's end, since the next record's start drops them.
struct ReadingState {
  Tokenizer::Snapshot tokenizer;
  RecordReader::State records;
  bool operator==(const ReadingState&) const = default;
};

// How a part ended.
struct PartEnd {
  enum Kind { atBoundary, atEnd, failed } kind = failed;
  std::uint64_t boundary = 0;   // atBoundary: where the next part begins
  std::uint64_t lineFeeds = 0;  // read by this part up to its end
  XmlError error;               // failed
};

// Reads a part until the input ends or fails, or up to a boundary where
// it stands as a reader from the start would have stood at the part's own
// start; at any other boundary it reads on.
PartEnd readPart(Tokenizer& tokenizer, RecordReader& reader, FileRangeSource& file,
                 const ReadingState& start) {
  for (;;) {
    const Token token = tokenizer.walk(reader);
    if (token == Token::Boundary) {
      if (ReadingState{tokenizer.snapshot(), reader.state()} == start) {
        return {PartEnd::atBoundary, file.position(), tokenizer.lineFeedsRead(), {}};
      }
      tokenizer.passBoundary();
      continue;
    }
    if (token == Token::End) return {PartEnd::atEnd, 0, tokenizer.lineFeedsRead(), {}};
    return {PartEnd::failed, 0, 0, tokenizer.xmlError()};
  }
}

// A part from a cut on, read on a thread of its own into a sink of its own.
class LaterPart {
 public:
  LaterPart(int fd, const std::string& path, std::uint64_t begin, std::vector<std::uint64_t> limits,
            const ReadingState& start, RecordSink& sink, std::size_t blockSize, MaskKernel kernel,
            ReadProgress* progress)
      : begin_(begin),
        file_(fd, path, begin, progress),
        tokenizer_(file_, lookupEntity, charsetReader, start.tokenizer, blockSize, kernel),
        sink_(sink.sinkForLaterPart()),
        reader_(*sink_, start.records),
        start_(start) {
    file_.stopAt(std::move(limits));
    file_.abandonWhen(&abandoned_);
    RecordReader::prepare(tokenizer_);
  }
  LaterPart(const LaterPart&) = delete;
  LaterPart& operator=(const LaterPart&) = delete;
  ~LaterPart() {
    abandoned_ = true;
    if (thread_.joinable()) thread_.join();
  }

  // False when the system refuses the thread.
  bool start() {
    try {
      thread_ = std::thread([this] { end_ = readPart(tokenizer_, reader_, file_, start_); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  std::uint64_t begin() const { return begin_; }
  bool started() const { return thread_.joinable(); }
  const PartEnd& finish() {
    thread_.join();
    return end_;
  }
  PartSink& sink() { return *sink_; }
  // Its work is no longer wanted: the file ends for it.
  void abandon() { abandoned_ = true; }

 private:
  std::uint64_t begin_;
  std::atomic<bool> abandoned_{false};
  FileRangeSource file_;
  Tokenizer tokenizer_;
  std::unique_ptr<PartSink> sink_;
  RecordReader reader_;
  const ReadingState& start_;
  PartEnd end_;
  std::thread thread_;
};

// Stops at the first start tag: the head of the file, read alone.
struct UpToTheRoot {
  RecordReader& reader;
  bool startElement(Tokenizer& tokenizer) {
    reader.startElement(tokenizer);
    return false;
  }
  bool endElement(Tokenizer& tokenizer) { return reader.endElement(tokenizer); }
  bool text(Tokenizer& tokenizer) { return reader.text(tokenizer); }
  bool otherToken(Token token) { return reader.otherToken(token); }
};

std::optional<Error> failure(const Tokenizer& tokenizer) { return tokenizer.error(); }

// A cut must fall on a "<": running text before it then ends there as it
// would at that "<".
bool isLessThanAt(int fd, std::uint64_t offset) {
  char c = 0;
  return ::pread(fd, &c, 1, static_cast<off_t>(offset)) == 1 && c == '<';
}

}  // namespace

std::vector<std::uint64_t> chooseSplits(int fd, std::uint64_t size, std::size_t parts) {
  parts = static_cast<std::size_t>(std::min<std::uint64_t>(parts, size / kMinimumPart));
  std::vector<std::uint64_t> splits;
  std::string window(kSearchWindow, '\0');
  for (std::size_t part = 1; part < parts; ++part) {
    const std::uint64_t share = size / parts * part;
    // The line feed before the tag is part of the pattern.
    const ssize_t n = ::pread(fd, window.data(), window.size(), static_cast<off_t>(share - 1));
    if (n <= 0) break;
    const std::size_t at = findRecordStart(std::string_view(window.data(), static_cast<std::size_t>(n)));
    if (at == std::string_view::npos) continue;
    const std::uint64_t split = share - 1 + at;
    if (splits.empty() || split > splits.back()) splits.push_back(split);
  }
  return splits;
}

std::optional<Error> scanInParts(int fd, const std::string& path,
                                 const std::vector<std::uint64_t>& splits, RecordSink& sink,
                                 std::size_t blockSize, MaskKernel kernel, ReadProgress* progress) {
  FileRangeSource file(fd, path, 0, progress);
  Tokenizer tokenizer(file, lookupEntity, charsetReader, blockSize, kernel);
  RecordReader::prepare(tokenizer);
  RecordReader reader(sink);

  UpToTheRoot upToTheRoot{reader};
  const Token first = tokenizer.walk(upToTheRoot);
  if (first == Token::Error) return failure(tokenizer);
  if (first == Token::End) return std::nullopt;
  // Cuts are only worth it below a root element that stays open and is not
  // a record itself, in a decoding that can start anywhere, beyond what was
  // read already. At a cut in such a file, a reader from the start has
  // usually seen a record and is in no author.
  const Tokenizer::Snapshot head = tokenizer.snapshot();
  const ReadingState start{head, {.recordSeen = true}};
  std::vector<std::uint64_t> limits;
  if (!head.endPending && head.readableInParts && reader.state() == RecordReader::State{}) {
    for (const std::uint64_t split : splits) {
      if (split > file.position() && (limits.empty() || split > limits.back()) &&
          isLessThanAt(fd, split)) {
        limits.push_back(split);
      }
    }
  }
  std::vector<std::unique_ptr<LaterPart>> parts;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    parts.push_back(std::make_unique<LaterPart>(
        fd, path, limits[i],
        std::vector<std::uint64_t>(limits.begin() + static_cast<std::ptrdiff_t>(i) + 1, limits.end()),
        start, sink, blockSize, kernel, progress));
    if (!parts.back()->start()) {
      parts.pop_back();
      break;
    }
  }
  // The first part stops only where a started part takes over.
  limits.resize(parts.size());
  file.stopAt(limits);
  const auto partAt = [&](std::uint64_t offset) {
    return std::find_if(parts.begin(), parts.end(),
                        [&](const auto& part) { return part->begin() == offset; });
  };

  PartEnd end = readPart(tokenizer, reader, file, start);
  if (end.kind == PartEnd::failed) return failure(tokenizer);
  std::uint64_t lineFeeds = end.lineFeeds;
  auto next = parts.begin();
  while (end.kind == PartEnd::atBoundary) {
    const auto taking = partAt(end.boundary);
    // Parts passed over were read by the part before them.
    for (; next != taking; ++next) (*next)->abandon();
    LaterPart& part = **taking;
    ++next;
    end = part.finish();
    // Records before an error reach the sink too, as they would from one reader.
    part.sink().handOver();
    if (end.kind == PartEnd::failed) return Error(renderXmlError(end.error, lineFeeds));
    lineFeeds += end.lineFeeds;
  }
  return std::nullopt;
}

}  // namespace corvane
