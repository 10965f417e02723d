#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "coauthor_list_vector.h"
#include "coauthors/coauthor_index.h"
#include "coauthors/coauthor_lists.h"
#include "error_printing.h"
#include "indexfile/encode_index.h"
#include "memory_sink.h"

namespace corvane {
namespace {

// The co-author index sizes its value from list sizes alone, and writes its
// padded names with fixed-size moves: size and bytes must be those of the
// same lists walked and written name by name, for names on either side of
// the longest a fixed move takes (32 bytes).
TEST(IndexSizing, SymmetricListsWriteWhatTheWalkedListsWrite) {
  std::mt19937 random(11);
  const std::vector<std::string> pool = {"A",
                                         "Bo",
                                         "",
                                         "Zo\xC3\xAB",
                                         std::string(130, 'n'),
                                         "Ann Lee",
                                         "C",
                                         std::string(32, 't'),
                                         std::string(33, 'u')};
  CoauthorIndexBuilder builder;
  for (int r = 0; r < 200; ++r) {
    std::vector<std::string_view> record(random() % 7);
    for (auto& name : record) name = pool[random() % pool.size()];
    builder.addRecord(record);
  }
  const CoauthorIndex index = std::move(builder).finish();
  const auto lists = mapToSlice(index);

  CoauthorListVector copy;
  lists.walker().forEachEntryIn(0, lists.entryCount(), [&](std::string_view author, const auto& names) {
    CoauthorListEntry entry{std::string(author), {}};
    for (std::string_view name : names) entry.names.emplace_back(name);
    copy.entries().push_back(std::move(entry));
  });
  static_assert(BoundedCoauthorLists<CoauthorLists>);
  static_assert(!SymmetricCoauthorLists<CoauthorListVector>);
  const std::uint64_t size = valueLayout(lists).bodySize;
  EXPECT_EQ(size, valueLayout(copy).bodySize);

  // Sized first where the sink cannot go back, as the copy always is.
  MemorySink sized(MemorySink::cannotGoBack);
  ASSERT_EQ(encodeIndex(sized, lists), std::nullopt);
  // After the 29 bytes of the two definitions: the value's length, then the value.
  EXPECT_EQ(sized.bytes().size(), 29 + unsignedSize(size) + size);
  MemorySink walked;
  ASSERT_EQ(encodeIndex(walked, copy), std::nullopt);
  EXPECT_EQ(sized.bytes(), walked.bytes());
  MemorySink lengthLast;
  ASSERT_EQ(encodeIndex(lengthLast, lists), std::nullopt);
  EXPECT_EQ(lengthLast.bytes(), walked.bytes());
  EXPECT_EQ(lengthLast.overwriteCount(), 1u);
}

CoauthorIndex indexOf(const std::vector<std::vector<std::string_view>>& records) {
  CoauthorIndexBuilder builder;
  for (const auto& record : records) builder.addRecord(record);
  return std::move(builder).finish();
}

// Going to a sink that can go back, the index is written before its size
// is known, with the length of a bound of it, which is then written over.
// Where the exact length is shorter than the bound's, the value is sent
// again after it; where the bound passes what a message holds, the value
// is sized first. The bytes are always those of the value sized first.
TEST(IndexSizing, TheIndexIsWrittenBeforeItsSizeIsKnown) {
  const std::vector<std::string_view> pairOfAs(60'000, "A");
  struct Case {
    const char* name;
    std::vector<std::vector<std::string_view>> records;
    std::size_t overwrites;
    std::size_t cuts;
  };
  const Case cases[] = {
      {"no records", {}, 1, 0},
      {"each pair once: the bound is the size", {{"A", "B"}, {"C", "D", "E"}}, 1, 0},
      {"a name twice in a record", {{"A", "B", "A"}}, 1, 0},
      {"a pair a hundred times: 410 bytes bound, 14 written",
       std::vector<std::vector<std::string_view>>(100, {"A", "B"}), 0, 1},
      {"a name 60,000 times in a record: bound past a message", {pairOfAs}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoauthorIndex index = indexOf(c.records);
    MemorySink sized(MemorySink::cannotGoBack);
    ASSERT_EQ(encodeIndex(sized, mapToSlice(index)), std::nullopt);
    MemorySink sink;
    ASSERT_EQ(encodeIndex(sink, mapToSlice(index)), std::nullopt);
    EXPECT_EQ(sink.bytes(), sized.bytes());
    EXPECT_EQ(sink.overwriteCount(), c.overwrites);
    EXPECT_EQ(sink.cutCount(), c.cuts);
  }

  // A refused write ends it there, with nothing written over.
  MemorySink refusing;
  refusing.refuseWrite(3);
  const CoauthorIndex index = indexOf({{"A", "B"}});
  const std::optional<Error> refused = encodeIndex(refusing, mapToSlice(index));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message(), "write index: no space left on device");
  EXPECT_EQ(refusing.writeCount(), 3u);
  EXPECT_EQ(refusing.overwriteCount(), 0u);
  EXPECT_EQ(refusing.bytes().size(), 29u);
}

}  // namespace
}  // namespace corvane
