#include "bibliography/parallel_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "bibliography/scan.h"
#include "memory_source.h"
#include "random_xml.h"
#include "recorded_lists.h"

namespace corvane {
namespace {

// Every record's author list, then the error.
using Outcome = std::vector<std::string>;

Outcome sequential(const std::string& xml) {
  MemorySource source(xml);
  Tokenizer tokenizer(source, lookupEntity, charsetReader);
  RecordedLists recorder;
  if (const auto error = parseDocument(tokenizer, recorder))
    recorder.records.push_back("error: " + error->message());
  return recorder.records;
}

// The document in a file of its own, removed again at the end.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    std::string name =
        (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/corvane-XXXXXX");
    fd_ = ::mkstemp(name.data());
    ::unlink(name.c_str());
    EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  ~TempFile() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

Outcome inParts(const TempFile& file, const std::vector<std::uint64_t>& splits, std::size_t block) {
  RecordedLists recorder;
  if (const auto error = scanInParts(file.fd(), "f", splits, recorder, block)) {
    recorder.records.push_back("error: Error while parsing xml file : " + error->message() + "\n");
  }
  return recorder.records;
}

// Whatever the cut, and whatever reads the parts do, the records and the
// error are those of one reader from the start.
void expectEveryCutAlike(const std::string& xml) {
  const Outcome want = sequential(xml);
  const TempFile file(xml);
  for (std::size_t block : {1, 5, 64}) {
    for (std::uint64_t cut = 0; cut <= xml.size(); ++cut) {
      SCOPED_TRACE("block " + std::to_string(block) + ", cut at " + std::to_string(cut));
      ASSERT_EQ(inParts(file, {cut}, block), want);
    }
  }
  // Two cuts, at every pair of "<"s.
  std::vector<std::uint64_t> tags;
  for (std::uint64_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '<') tags.push_back(i);
  }
  for (std::size_t a = 0; a < tags.size(); ++a) {
    for (std::size_t b = a + 1; b < tags.size(); ++b) {
      SCOPED_TRACE("cuts at " + std::to_string(tags[a]) + " and " + std::to_string(tags[b]));
      ASSERT_EQ(inParts(file, {tags[a], tags[b]}, 3), want);
    }
  }
}

const char* const kRecords =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE dblp SYSTEM \"dblp.dtd\">\n<dblp>\n"
    "<article key=\"a\">\n<author>Jos&eacute; Doe</author>\n<author>B</author>\n<title>T &amp; U</title>\n</article>\n"
    "<www><author>W</author></www>\n"
    "<inproceedings><author>A</author><author>B\xE9</author><author>C</author></inproceedings>\n"
    "<!-- \n<article><author>not</author></article> -->\n"
    "<article><author><![CDATA[\n<article>]]></author><author>E</author></article>\n"
    "<article mdate='x'><author>F</author><inproceedings><author>G</author></inproceedings><author>H</author></article>\n"
    "</dblp>\n";

TEST(ScanInParts, EveryCutGivesTheRecordsOfOneReader) {
  expectEveryCutAlike(kRecords);
  expectEveryCutAlike(std::string(kRecords) + "<after><author>X</author></after>");
  // A root that is itself a record pairs every author below it at its end,
  // also the authors of entries of other kinds.
  expectEveryCutAlike(
      "<p:article xmlns:p='u'>\n<author>A</author>\n<www><author>B</author></www>\n"
      "<article><author>C</author></article>\n<author>D</author>\n</p:article>\n");
}

TEST(ScanInParts, EveryCutGivesTheErrorAndLineOfOneReader) {
  const std::string base = kRecords;
  const std::string body = base.substr(0, base.size() - 8);  // without "</dblp>\n"
  const char* const errors[] = {
      "<article><author>&bad;</author></article>\n</dblp>\n",  // a later part's error, on its own line
      "<article>\n<author>\xC3\x28</author></article>\n</dblp>\n",
      "<article></inproceedings>\n</dblp>\n",
      "<article><author>A</author>\n",  // ends with elements open
      "</dblp>\n</dblp>\n",
      "<article>\r\n<author>A\r</author>]]></article></dblp>",
  };
  for (const char* error : errors) expectEveryCutAlike(body + error);
  // An error early on, while a later part reads fine.
  expectEveryCutAlike("<dblp>\n<article><author>&bad;</author></article>\n" +
                      base.substr(base.find("<article")));
}

TEST(ScanInParts, NamespacesAndSeveralRootsHoldAcrossCuts) {
  expectEveryCutAlike(
      "<r xmlns:p='u' xmlns:q='u'>\n<p:article><author>A</author><author>B</author></q:article>\n"
      "<article xmlns='v'><author>C</author><author>D</author></article>\n</r>\n"
      "<r2>\n<article><author>E</author><author>F</author></article>\n</r2>\n");
  expectEveryCutAlike("<r xmlns:p='u'>\n<article><author>A</author></article>\n<p:x></q:x>\n</r>\n");
}

// Records, and how many later parts were handed over instead of being read
// again by the part before them.
class CountedParts final : public RecordSink {
 public:
  void addRecord(const NameList& authors) override { lists.addRecord(authors); }
  std::unique_ptr<PartSink> sinkForLaterPart() override { return std::make_unique<Part>(*this); }
  RecordedLists lists;
  std::size_t handedOver = 0;

 private:
  class Part final : public PartSink {
   public:
    explicit Part(CountedParts& whole) : whole_(whole), kept_(whole) {}
    void addRecord(const NameList& authors) override { kept_.addRecord(authors); }
    void handOver() override {
      ++whole_.handedOver;
      kept_.handOver();
    }

   private:
    CountedParts& whole_;
    KeptRecords kept_;
  };
};

// Where every cut falls at a record in a plain file, each later part is
// handed over; also past the bytes the decoding hook read ahead.
TEST(ScanInParts, LaterPartsAtRecordsAreHandedOver) {
  for (const std::string_view declaration : {"", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"}) {
    std::string xml = std::string(declaration) + "<dblp>\n";
    std::vector<std::uint64_t> cuts;
    for (int i = 0; i < 300; ++i) {
      if (i >= 100 && i % 50 == 0) cuts.push_back(xml.size());  // past the first block
      xml +=
          "<article><author>A\xC3\xA9" + std::to_string(i) + "</author><author>B</author></article>\n";
    }
    xml += "</dblp>\n";
    const TempFile file(xml);
    for (std::size_t block : {64, 4096}) {
      CountedParts sink;
      EXPECT_EQ(scanInParts(file.fd(), "f", cuts, sink, block), std::nullopt);
      EXPECT_EQ(sink.lists.records, sequential(xml));
      EXPECT_EQ(sink.handedOver, cuts.size());
    }
  }
}

TEST(ScanInParts, DecodersWithStateReadInOnePart) {
  // After a declared UTF-16 the bytes are no longer the file's: no cut applies.
  std::string xml = "<?xml version='1.0' encoding='utf-16le'?>";
  for (const char c :
       std::string("<dblp>\n<article><author>A</author><author>B</author></article>\n</dblp>\n")) {
    xml += c;
    xml += '\0';
  }
  expectEveryCutAlike(xml);
}

TEST(ScanInParts, GeneratedDocumentsReadAlikeAtEveryCut) {
  RandomXml generator(11);
  for (int i = 0; i < 60; ++i) {
    const std::string xml = generator.document();
    SCOPED_TRACE(xml);
    const Outcome want = sequential(xml);
    const TempFile file(xml);
    for (std::uint64_t cut = 0; cut < xml.size(); ++cut) {
      if (xml[cut] != '<') continue;
      ASSERT_EQ(inParts(file, {cut}, 3), want) << "cut at " << cut;
    }
  }
}

TEST(ChooseSplits, CutsAtRecordStartsOnLinesOfTheirOwn) {
  std::string xml = "<dblp>\n";
  while (xml.size() < (std::size_t{9} << 20)) {
    xml += "<www><author>W</author></www>\n<article key=\"k\"><author>A</author></article>\n";
  }
  xml += "</dblp>\n";
  const TempFile file(xml);
  const std::vector<std::uint64_t> splits = chooseSplits(file.fd(), xml.size(), 2);
  ASSERT_EQ(splits.size(), 1u);
  EXPECT_EQ(xml.compare(splits[0], 9, "<article "), 0);
  EXPECT_EQ(xml[splits[0] - 1], '\n');
  EXPECT_GE(splits[0], xml.size() / 2);
  // Too small to share out.
  EXPECT_TRUE(chooseSplits(file.fd(), std::uint64_t{1} << 20, 2).empty());
}

}  // namespace
}  // namespace corvane
