#include "indexfile/encode_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "all_coauthor_lists.h"
#include "coauthor_list_vector.h"
#include "error_printing.h"
#include "indexfile/byte_sink.h"
#include "indexfile/decode_index.h"
#include "io/file.h"
#include "memory_sink.h"
#include "memory_source.h"
#include "stream_bytes.h"

namespace corvane {
namespace {

using testing::hexBytes;
using testing::kDefinitionsHex;
using testing::kExampleValueHex;
using testing::toHex;

// The message of an error that must have happened.
std::string messageOf(const std::optional<Error>& error) {
  return error ? error->message() : "no error";
}

CoauthorListVector listsOf(std::vector<CoauthorListEntry> entries) {
  return CoauthorListVector(std::move(entries));
}

TEST(EncodeIndex, WritesTheExactStreamInThreeRequests) {
  struct Case {
    std::string_view name;
    CoauthorListVector lists;
    std::string valueHex;
  };
  const Case cases[] = {
      {"no entries: 34 bytes", {}, "04 FF 84 00 00"},
      {"A first: 44 bytes", listsOf({{"A", {"B"}}, {"B", {"A"}}}), std::string(kExampleValueHex)},
      {"B first: 44 bytes", listsOf({{"B", {"A"}}, {"A", {"B"}}}),
       "0E FF 84 00 02 01 42 01 01 41 01 41 01 01 42"},
      {"empty list and empty names are written, not left out", listsOf({{"A", {}}, {"", {""}}}),
       "0A FF 84 00 02 01 41 00 00 01 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySink sink;
    ASSERT_EQ(encodeIndex(sink, c.lists), std::nullopt);
    EXPECT_EQ(toHex(sink.bytes()), toHex(hexBytes(kDefinitionsHex) + hexBytes(c.valueHex)));
    EXPECT_EQ(sink.writeCount(), 3u);
  }
}

TEST(EncodeIndex, StopsAtTheFirstRefusedWriteKeepingWhatWasWritten) {
  const CoauthorListVector lists = listsOf({{"A", {"B"}}, {"B", {"A"}}});
  const std::size_t writtenBefore[] = {0, 16, 29};
  for (int refused = 1; refused <= 3; ++refused) {
    SCOPED_TRACE(refused);
    MemorySink sink;
    sink.refuseWrite(static_cast<std::size_t>(refused));
    EXPECT_EQ(messageOf(encodeIndex(sink, lists)), "write index: no space left on device");
    EXPECT_EQ(sink.writeCount(), static_cast<std::size_t>(refused));
    EXPECT_EQ(sink.bytes().size(), writtenBefore[refused - 1]);
  }
}

// Lists whose names share one string each: a value of a gigabyte without
// the memory for one.
struct RepeatedName {
  std::string_view author;
  std::string_view name;
  std::size_t count;
};
// The list of a RepeatedName: `count` times `name`.
struct RepeatedNames {
  struct iterator {
    std::string_view name;
    std::size_t left;
    std::string_view operator*() const { return name; }
    iterator& operator++() {
      --left;
      return *this;
    }
    bool operator!=(const iterator& other) const { return left != other.left; }
  };
  std::string_view name;
  std::size_t count;
  std::size_t size() const { return count; }
  iterator begin() const { return {name, count}; }
  iterator end() const { return {name, 0}; }
};
class RepeatedNameLists {
 public:
  class Walker {
   public:
    explicit Walker(const std::vector<RepeatedName>& entries) : entries_(&entries) {}
    template <class F>
    void forEachEntryIn(std::size_t first, std::size_t last, F&& f) const {
      for (std::size_t i = first; i < last; ++i) {
        const RepeatedName& e = (*entries_)[i];
        f(e.author, RepeatedNames{e.name, e.count});
      }
    }

   private:
    const std::vector<RepeatedName>* entries_;
  };

  explicit RepeatedNameLists(std::vector<RepeatedName> entries) : entries_(std::move(entries)) {}
  std::size_t entryCount() const { return entries_.size(); }
  Walker walker() const { return Walker(entries_); }

 private:
  std::vector<RepeatedName> entries_;
};

// A value body of exactly `bodySize` bytes (around 2^30): 16,383 names of
// 65,535 bytes under one author, then one shorter name under another.
RepeatedNameLists valueOfSize(std::uint64_t bodySize, const std::string& longName,
                              std::string& tailName) {
  constexpr std::uint64_t kHead = 2 + 1 + 1;  // type id, singleton marker, entry count 2
  constexpr std::uint64_t kFirstEntry = 1 + 3 + 16'383 * (3 + 65'535);
  constexpr std::uint64_t kSecondEntryBeforeName = 1 + 1;
  const std::uint64_t tailText = bodySize - kHead - kFirstEntry - kSecondEntryBeforeName;
  tailName.assign(static_cast<std::size_t>(tailText - 3), 't');  // a 3-byte length, 256 to 65,535
  return RepeatedNameLists({{"", longName, 16'383}, {"", tailName, 1}});
}

TEST(EncodeIndex, ValueSizeIsExactAndTheLimitIsCheckedBeforeAllocating) {
  const std::string longName(65'535, 'n');
  std::string tailName;
  for (std::uint64_t size : {kMessageBodyLimit - 1, kMessageBodyLimit}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(valueLayout(valueOfSize(size, longName, tailName)).bodySize, size);
  }

  // Refused before the value is assembled: no gigabyte is allocated here.
  MemorySink sink;
  EXPECT_EQ(messageOf(encodeIndex(sink, valueOfSize(kMessageBodyLimit, longName, tailName))),
            "index message too big: its body would take 1073741824 bytes, "
            "the most a message can hold is 1073741823");
  EXPECT_EQ(toHex(sink.bytes()), toHex(hexBytes(kDefinitionsHex)));
}

TEST(EncodeIndex, SmallValueSizesMatchTheBytesWritten) {
  const CoauthorListVector lists =
      listsOf({{"A", {"B", std::string(300, 'c')}}, {std::string(128, 'a'), {}}, {"", {"", "B", "B"}}});
  MemorySink sink;
  ASSERT_EQ(encodeIndex(sink, lists), std::nullopt);
  const std::uint64_t body = valueLayout(lists).bodySize;
  EXPECT_EQ(body, 450u);                          // 4 + (2+1+2+303) + (130+1) + (1+1+1+2+2)
  EXPECT_EQ(sink.bytes().size(), 29 + 3 + body);  // a three-byte length prefix
}

std::string temporaryPath(std::string_view name) {
  return ::testing::TempDir() + "corvane-" + std::string(name) + "-" + std::to_string(::getpid());
}

TEST(EncodeIndex, FileSinkWritesTheFileAndReportsRefusedWrites) {
  const std::string path = temporaryPath("index");
  {
    const Result<OpenFile> created = createForWriting(path);
    ASSERT_TRUE(created) << created.error().message();
    FileSink sink(created->descriptor(), path);
    ASSERT_EQ(encodeIndex(sink, listsOf({{"A", {"B"}}, {"B", {"A"}}})), std::nullopt);
  }

  const Result<OpenFile> in = openForReading(path);
  ASSERT_TRUE(in) << in.error().message();
  FileSource source(in->descriptor(), path);
  const Result<CoauthorListMap> lists = readAllCoauthorLists(source);
  ASSERT_TRUE(lists) << lists.error().message();
  EXPECT_EQ(*lists, (CoauthorListMap{{"A", {"B"}}, {"B", {"A"}}}));

  // A descriptor open for reading only: the file system refuses the write.
  FileSink readOnly(in->descriptor(), path);
  EXPECT_EQ(messageOf(encodeIndex(readOnly, CoauthorListVector{})),
            "write " + path + ": bad file descriptor");
  ::unlink(path.c_str());
}

// Names of every length class (empty, one-byte length, longer than the
// reader's small test blocks), so that block edges fall everywhere.
CoauthorListVector variedLists() {
  std::vector<CoauthorListEntry> entries = {
      {"Ana", {"Bo", "Cy", "Bo"}},
      {"", {""}},
      {"solo", {}},
      {"Ren\xC3\xA9"
       "e",
       {std::string(300, 'x'), "Ana"}},
  };
  for (std::size_t i = 0; i < 200; ++i) {
    CoauthorListEntry entry{"author " + std::to_string(i), {}};
    for (std::size_t j = 0; j < i % 9; ++j)
      entry.names.push_back(std::string((i * 7 + j * 31) % 150, 'a' + j));
    entries.push_back(std::move(entry));
  }
  return CoauthorListVector(std::move(entries));
}

// More entries than several runs hold, with lists of uneven length, so
// runs finish out of order on the threads that assemble them.
CoauthorListVector manyRuns() {
  std::vector<CoauthorListEntry> entries;
  for (std::size_t i = 0; i < 4615; ++i) {  // about 3.3 MB
    CoauthorListEntry entry{"author " + std::to_string(i), {}};
    for (std::size_t j = 0; j < (i * 37) % 90; ++j)
      entry.names.push_back("co-author " + std::to_string(i + j));
    entries.push_back(std::move(entry));
  }
  return CoauthorListVector(std::move(entries));
}

TEST(EncodeIndex, ValuesOfManyRunsAreWrittenInOrder) {
  const CoauthorListVector lists = manyRuns();
  // The value written item by item, the plain way.
  std::string body;
  putSigned(body, kCoauthorMapTypeId);
  putUnsigned(body, 0);
  putUnsigned(body, lists.entryCount());
  for (const CoauthorListEntry& entry : lists.entries()) {
    putText(body, entry.author);
    putUnsigned(body, entry.names.size());
    for (const std::string& name : entry.names) putText(body, name);
  }
  std::string want = hexBytes(kDefinitionsHex);
  putUnsigned(want, body.size());
  want += body;

  MemorySink sink;
  ASSERT_EQ(encodeIndex(sink, lists), std::nullopt);
  const ValueLayout layout = valueLayout(lists);
  EXPECT_EQ(layout.bodySize, body.size());
  EXPECT_TRUE(sink.bytes() == want);
  EXPECT_GT(layout.runCount(), 4u);
  EXPECT_EQ(sink.writeCount(), 2 + layout.runCount());

  // A refusal in the middle of the value: nothing after it is written.
  MemorySink refusing;
  refusing.refuseWrite(5);
  EXPECT_EQ(messageOf(encodeIndex(refusing, lists)), "write index: no space left on device");
  EXPECT_EQ(refusing.writeCount(), 5u);
  EXPECT_TRUE(refusing.bytes() == want.substr(0, refusing.bytes().size()));
}

// Runs close at a size, not a count of entries, so one author with a huge
// list cannot make a run of many others as large.
TEST(EncodeIndex, RunsCloseOnceTheyHoldEnoughBytes) {
  const std::string name100k(100'000, 'n');
  const std::string name2m(2'000'000, 'm');
  std::vector<CoauthorListEntry> entries;
  for (int i = 0; i < 8; ++i) entries.push_back({"a", {name100k}});  // 100,007 bytes each
  entries.push_back({"b", {name2m}});
  entries.push_back({"c", {"d"}});
  const ValueLayout layout = valueLayout(CoauthorListVector(std::move(entries)));
  // Three entries pass 2^18 bytes, and so do the next three; the next two
  // and the huge one pass it again.
  static_assert(kRunBytes == std::uint64_t{1} << 18);
  EXPECT_EQ(layout.runStarts, (std::vector<std::size_t>{0, 3, 6, 9, 10}));
  EXPECT_EQ(valueLayout(CoauthorListVector{}).runStarts, (std::vector<std::size_t>{0, 0}));
}

TEST(EncodeIndex, RoundTripsThroughBothReaders) {
  const CoauthorListVector written = variedLists();
  MemorySink sink;
  ASSERT_EQ(encodeIndex(sink, written), std::nullopt);

  for (std::size_t chunk : {std::size_t{1}, std::size_t{13}, sink.bytes().size()}) {
    for (std::size_t block : {std::size_t{16}, std::size_t{100}, kIndexReadBlockSize}) {
      SCOPED_TRACE("chunk " + std::to_string(chunk) + ", block " + std::to_string(block));
      MemorySource source(sink.bytes(), chunk);
      Result<CoauthorListMap> read = readAllCoauthorLists(source, block);
      ASSERT_TRUE(read) << read.error().message();
      ASSERT_EQ(read->size(), written.entries().size());
      for (std::size_t i = 0; i < written.entries().size(); ++i) {
        const CoauthorListEntry& entry = written.entries()[i];
        EXPECT_EQ((*read)[entry.author], entry.names) << entry.author;
        if (i >= 4 && i % 20 != 0) continue;  // queries sample the entries
        MemorySource querySource(sink.bytes(), chunk);
        const Result<std::vector<std::string>> names =
            readCoauthorList(querySource, entry.author, block);
        ASSERT_TRUE(names) << names.error().message();
        EXPECT_EQ(*names, entry.names) << entry.author;
      }
    }
  }
}

}  // namespace
}  // namespace corvane
