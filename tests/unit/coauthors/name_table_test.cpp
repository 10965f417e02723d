#include "coauthors/name_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/byte_buffer.h"

namespace corvane {
namespace {

// Ids are handed out in order of first sight and never change, through many
// doublings of the table, whether names come one at a time or a record at a
// time (with repeats inside the batch).
TEST(NameTable, IdsStayPutThroughGrowthAndBatches) {
  NameTable table;
  std::vector<std::string> names;
  for (int i = 0; i < 50000; ++i) names.push_back("author " + std::to_string(i * 7919 % 50000));
  names.push_back("");
  names.push_back(std::string(300, 'x'));
  // Too long for a record, and longer than the blocks that keep such
  // names: a block of its own, with the names after it kept as before.
  names.insert(names.begin() + 100, std::string(70000, 'y'));

  std::vector<NameId> ids;
  for (std::size_t first = 0; first < names.size(); first += 37) {
    std::vector<std::string_view> record;
    for (std::size_t i = first; i < std::min(names.size(), first + 37); ++i) {
      record.push_back(names[i]);
      record.push_back(names[i]);  // a repeat within the same batch
    }
    table.internAll(record, ids);
  }
  ASSERT_EQ(ids.size(), 2 * names.size());
  EXPECT_EQ(table.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(ids[2 * i], i);
    EXPECT_EQ(ids[2 * i + 1], i);
    EXPECT_EQ(table[static_cast<NameId>(i)], names[i]);
    EXPECT_EQ(table.find(names[i]), static_cast<NameId>(i));
    EXPECT_EQ(table.intern(names[i]), i);
  }
  EXPECT_EQ(table.find("author 50000"), std::nullopt);
  EXPECT_EQ(table.find("Author 1"), std::nullopt);
}

// Distinct names appended without their slots get the ids interning would
// give them, and every later lookup finds them: one that adds, one that only
// finds, and the next append, also after enough of them to grow the table.
TEST(NameTable, AppendedNamesAreFoundByEveryLaterLookup) {
  for (const int appended : {10, 5000}) {
    SCOPED_TRACE(appended);
    std::vector<std::string> distinct{"old 7", "old 99"};
    for (int i = 0; i < appended; ++i) distinct.push_back("new " + std::to_string(i));
    const auto withAppended = [&] {
      NameTable table;
      for (int i = 0; i < 100; ++i) table.intern("old " + std::to_string(i));
      std::vector<NameId> ids;
      table.appendDistinct(distinct, ids);
      EXPECT_EQ(ids.size(), distinct.size());
      for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i], i == 0 ? 7u : i == 1 ? 99u : static_cast<NameId>(98 + i));
      }
      return table;
    };
    const auto newer = static_cast<NameId>(100 + appended);

    NameTable found = withAppended();
    EXPECT_EQ(found.find("new 0"), NameId{100});
    EXPECT_EQ(found.find("new " + std::to_string(appended - 1)), newer - 1);
    EXPECT_EQ(found.find("newer"), std::nullopt);

    NameTable table = withAppended();
    const std::vector<std::string> record{"new 1", "newer", "old 3", "new 0"};
    std::vector<NameId> ids;
    table.internAll(record, ids);
    EXPECT_EQ(ids, (std::vector<NameId>{101, newer, 3, 100}));
    const std::vector<std::string> again{"newer", "newest"};
    ids.clear();
    table.appendDistinct(again, ids);
    EXPECT_EQ(ids, (std::vector<NameId>{newer, newer + 1}));
    EXPECT_EQ(table.intern("newest"), newer + 1);
    EXPECT_EQ(table.size(), std::size_t{newer} + 2);
  }
}

// Names of every length around the longest a record holds, across the ends
// of the first segments (whose last records hold the longest such name),
// keep their bytes and are followed by the padding that fixed-size copies
// read (a sanitizer build checks those reads); the records taken from the
// table still hold them, at the same places.
TEST(NameTable, NamesOfEveryLengthKeepTheirBytesAndPadding) {
  NameTable table;
  std::vector<std::string> names;
  std::vector<NameId> ids;
  for (std::size_t i = 0; i < 5000; ++i) {
    const bool lastOfSegment = i == 1023 || i == 3071;
    std::string name = std::to_string(i);
    name.resize(lastOfSegment ? 31 : i % 41, static_cast<char>('a' + i % 26));
    if (!name.empty()) name.back() = static_cast<char>(0xFF);  // like the mark of a long name
    names.push_back(name);
    ids.push_back(table.intern(name));
  }
  std::vector<std::string_view> views;
  for (const NameId id : ids) views.push_back(table[id]);
  const NameRecords records = std::move(table).names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string_view name = records[ids[i]];
    EXPECT_EQ(name, names[i]);
    EXPECT_EQ(name.data(), views[i].data());
    char copy[128];
    std::memcpy(copy, name.data(), name.size() + ByteBuffer::kReadableAfter);
    EXPECT_EQ(std::string_view(copy, name.size()), names[i]);
  }
}

}  // namespace
}  // namespace corvane
