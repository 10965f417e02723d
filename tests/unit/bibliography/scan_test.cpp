#include "bibliography/scan.h"

#include <gtest/gtest.h>

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "memory_source.h"
#include "recorded_lists.h"

namespace corvane {
namespace {

std::vector<std::string> recordsOf(std::string_view xml, std::size_t chunk = 1 << 20) {
  MemorySource source(std::string(xml), chunk);
  Tokenizer tokenizer(source, lookupEntity, charsetReader, 32);
  RecordedLists recorder;
  if (const std::optional<Error> error = parseDocument(tokenizer, recorder)) {
    recorder.records.push_back("error: " + error->message());
  }
  return recorder.records;
}

// What the scan gives for an error of the tokenizer.
std::string parseError(std::string_view tokenizerError) {
  return "error: Error while parsing xml file : " + std::string(tokenizerError) + "\n";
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
      {"nested record",
       "<article><author>A</author><inproceedings><author>B</author></inproceedings>"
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
      {"whitespace kept, CR LF becomes LF",
       "<article><author>\r\n  Ann Lee\r\n</author></article>",
       {"\n  Ann Lee\n"}},
      {"references are unescaped twice",
       "<article><author>Jos&eacute; Doe</author><author>Jos&amp;eacute; Doe</author>"
       "<author>AT&amp;T</author><author>&#38;ouml;&ouml;</author></article>",
       {"Jos\xC3\xA9 Doe|Jos\xC3\xA9 Doe|AT&T|\xC3\xB6\xC3\xB6"}},
      {"records paired so far stay when the file breaks",
       "<dblp><article><author>A</author></article><article><author>B</author>",
       {"A", parseError("XML syntax error on line 1: unexpected EOF")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recordsOf(c.xml), c.want);
    EXPECT_EQ(recordsOf(c.xml, 1), c.want);
  }
}

// A declared encoding other than UTF-8 is not obeyed: the first bytes after
// the declaration decide. Names reach the scan as UTF-8 either way.
TEST(Scan, DeclaredEncodingsAreSniffedAndDecoded) {
  const std::string head = "<?xml version='1.0' encoding='ISO-8859-1'?>";
  const std::string asciiPreview = "<dblp>" + std::string(1100, ' ');
  struct BuiltCase {
    std::string_view name;
    std::string xml;
    std::vector<std::string> want;
  };
  const BuiltCase cases[] = {
      {"UTF-8 in any letter case is read as it is",
       "<?xml version='1.0' encoding='Utf-8'?><article><author>Jos\xC3\xA9</author></article>",
       {"Jos\xC3\xA9"}},
      {"an ASCII preview means windows-1252, also for UTF-8 bytes after it",
       head + asciiPreview + "<article><author>Jos\xE9 \x80 \x81 \xC3\xA9</author></article></dblp>",
       {"Jos\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD \xC3\x83\xC2\xA9"}},
      {"a preview that is UTF-8 passes the file through",
       head + "<dblp><article><author>Jos\xC3\xA9</author></article></dblp>",
       {"Jos\xC3\xA9"}},
      {"and then a later Latin-1 byte is invalid UTF-8",
       head + "<dblp><x>\xC3\xA9</x>" + std::string(1100, ' ') +
           "<article><author>Jos\xE9</author></article></dblp>",
       {parseError("XML syntax error on line 1: invalid UTF-8")}},
      {"a lone Latin-1 byte in the preview is not UTF-8",
       head + "<dblp><article><author>Jos\xE9</author></article></dblp>",
       {"Jos\xC3\xA9"}},
      {"a meta tag names the encoding",
       head + "<dblp><meta charset='iso-8859-5'/><article><author>\xB0</author></article></dblp>",
       {"\xD0\x90"}},
      {"the replacement encoding leaves one U+FFFD and no record",
       head + "<dblp><meta charset='iso-2022-kr'/><article><author>A</author></article></dblp>",
       {}},
      {"nothing after the declaration", head, {parseError("xml: opening charset \"ISO-8859-1\": EOF")}},
  };
  for (const BuiltCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recordsOf(c.xml), c.want);
    EXPECT_EQ(recordsOf(c.xml, 1), c.want);
  }
}

}  // namespace
}  // namespace corvane
