#include "bibliography/scan.h"

#include <gtest/gtest.h>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "io/memory_source.h"

namespace corvane {
namespace {

std::string_view lookupEntity(std::string_view name) { return entities.lookup(name); }

// Each record's author list as the scan hands it over, "|"-joined, one
// string per record end.
class ListRecorder final : public RecordSink {
 public:
  void record(const AuthorList& authors) override {
    std::string line;
    for (std::size_t i = 0; i < authors.size(); ++i) line += (i ? "|" : "") + std::string(authors[i]);
    records.push_back(line);
  }
  std::vector<std::string> records;
};

std::vector<std::string> recordsOf(std::string_view xml, std::size_t chunk = 1 << 20) {
  MemorySource source(std::string(xml), chunk);
  Tokenizer tokenizer(source, lookupEntity, charsetReader, 32);
  ListRecorder recorder;
  const auto error = scanRecords(tokenizer, recorder);
  if (error) recorder.records.push_back("error: " + *error);
  return recorder.records;
}

struct Case {
  std::string_view name;
  std::string_view xml;
  std::vector<std::string> want;
};

TEST(Scan, WhichNamesEachRecordPairs) {
  const Case cases[] = {
      {"declaration, doctype and empty root", "<?xml version='1.0'?><!DOCTYPE dblp><dblp/>", {}},
      {"article and inproceedings",
       "<dblp><article><author>A</author><author>B</author><title>T</title></article>"
       "<inproceedings><author>A</author><author>B</author><author>C</author></inproceedings></dblp>",
       {"A|B", "A|B|C"}},
      {"entries before the first record are not collected",
       "<dblp><book><author>C</author><author>D</author></book><article><author>A</author></article></dblp>",
       {"A"}},
      {"entries after a record join its list, unpaired",
       "<dblp><article><author>A</author><author>B</author></article>"
       "<book><author>C</author></book><article><author>E</author></article></dblp>",
       {"A|B", "E"}},
      {"nested record", "<article><author>A</author><inproceedings><author>B</author></inproceedings>"
                        "<author>C</author></article>",
       {"B", "B|C"}},
      {"names are matched by local name, case-sensitively",
       "<r><x:article><x:author>A</x:author><Author>N</Author><x:y:author>M</x:y:author></x:article>"
       "<Article><author>Z</author></Article></r>",
       {"A"}},
      {"text pieces each make a name",
       "<article><author>Jo<!--c-->hn</author><author>a<![CDATA[b]]>c</author>"
       "<author><![CDATA[]]></author><author/><author></author></article>",
       {"Jo|hn|a|b|c|"}},
      {"child element text counts; a nested author ends collecting",
       "<article><author>A<i>B</i>C<author>D</author>E</author></article>",
       {"A|B|C|D"}},
      {"whitespace kept, CR LF becomes LF", "<article><author>\r\n  Ann Lee\r\n</author></article>",
       {"\n  Ann Lee\n"}},
      {"references are unescaped twice",
       "<article><author>Jos&eacute; Doe</author><author>Jos&amp;eacute; Doe</author>"
       "<author>AT&amp;T</author></article>",
       {"Jos\xC3\xA9 Doe|Jos\xC3\xA9 Doe|AT&T"}},
      {"records paired so far stay when the file breaks",
       "<dblp><article><author>A</author></article><article><author>B</author>",
       {"A", "error: XML syntax error on line 1: unexpected EOF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recordsOf(c.xml), c.want);
    EXPECT_EQ(recordsOf(c.xml, 1), c.want);
  }
}

TEST(Scan, DeclaredEncodingOtherThanUtf8GoesToTheHook) {
  for (const char* label : {"UTF-8", "utf-8", "Utf-8"}) {
    SCOPED_TRACE(label);
    const std::string xml = std::string("<?xml version='1.0' encoding='") + label + "'?><article/>";
    EXPECT_EQ(recordsOf(xml), std::vector<std::string>{""});
  }
  for (const char* label : {"ISO-8859-1", "utf8"}) {
    SCOPED_TRACE(label);
    const std::string xml = std::string("<?xml version='1.0' encoding='") + label + "'?><article/>";
    const auto records = recordsOf(xml);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rfind(std::string("error: xml: opening charset \"") + label + "\": ", 0), 0u);
  }
}

}  // namespace
}  // namespace corvane
