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
  static_assert(SymmetricCoauthorLists<CoauthorLists>);
  static_assert(!SymmetricCoauthorLists<CoauthorListVector>);
  const std::uint64_t size = valueLayout(lists).bodySize;
  EXPECT_EQ(size, valueLayout(copy).bodySize);

  MemorySink sink;
  ASSERT_EQ(encodeIndex(sink, lists), std::nullopt);
  // After the 29 bytes of the two definitions: the value's length, then the value.
  EXPECT_EQ(sink.bytes().size(), 29 + unsignedSize(size) + size);
  MemorySink walked;
  ASSERT_EQ(encodeIndex(walked, copy), std::nullopt);
  EXPECT_EQ(sink.bytes(), walked.bytes());
}

}  // namespace
}  // namespace corvane
