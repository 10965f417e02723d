#include "coauthors/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Longer than a quarter of the chunks in use then: a chunk of its own,
  // with names after it kept in the chunks as before.
  names.insert(names.begin() + 100, std::string(40000, 'y'));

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

}  // namespace
}  // namespace corvane
