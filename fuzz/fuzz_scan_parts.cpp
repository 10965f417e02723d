// The record scan of a file read in parts, cut anywhere: the records, the
// error and its line must be those of one reader from the start.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "bibliography/parallel_scan.h"
#include "bibliography/scan.h"
#include "memory_source.h"

namespace {

class Recorder final : public corvane::RecordSink {
 public:
  void addRecord(const corvane::NameList& authors) override {
    for (std::size_t i = 0; i < authors.size(); ++i) text.append(authors[i]).push_back('\0');
    text.push_back('\n');
  }
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string xml(reinterpret_cast<const char*>(data) + 3, size - 3);
  // Cuts at the two bytes' share of the document, and a block of 1 to 16 bytes.
  std::vector<std::uint64_t> cuts{xml.size() * data[1] / 256, xml.size() * data[2] / 256};
  if (cuts[1] < cuts[0]) std::swap(cuts[0], cuts[1]);
  const std::size_t block = 1 + data[0] % 16;

  corvane::MemorySource source(xml);
  corvane::Tokenizer tokenizer(source, corvane::lookupEntity, corvane::charsetReader);
  Recorder alone;
  if (const auto error = corvane::parseDocument(tokenizer, alone)) alone.text += error->message();

  const int fd = ::memfd_create("scan-parts", 0);
  if (fd < 0 || ::write(fd, xml.data(), xml.size()) != static_cast<ssize_t>(xml.size())) std::abort();
  Recorder inParts;
  if (const auto error = corvane::scanInParts(fd, "f", cuts, inParts, block)) {
    inParts.text += "Error while parsing xml file : " + error->message() + "\n";
  }
  ::close(fd);
  if (alone.text != inParts.text) std::abort();
  return 0;
}
