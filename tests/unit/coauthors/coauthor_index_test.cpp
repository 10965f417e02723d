#include "coauthors/coauthor_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coauthors/author_sets.h"
#include "coauthors/background_pairing.h"
#include "coauthors/coauthor_lists.h"
#include "coauthors/record_batch.h"
#include "coauthors/single_author_coauthors.h"

namespace corvane {
namespace {

using Record = std::vector<std::string_view>;
using Sets = std::map<std::string, std::set<std::string>>;

// The sets as the lists give them; each set's size must be within its
// bound, which the index writer trusts.
Sets setsOf(const CoauthorIndex& index) {
  Sets sets;
  const CoauthorLists lists = mapToSlice(index);
  NameId id = 0;
  lists.walker().forEachEntryIn(0, lists.entryCount(), [&](std::string_view author, const auto& names) {
    auto& set = sets[std::string(author)];
    for (std::string_view name : names)
      EXPECT_TRUE(set.insert(std::string(name)).second) << "repeated " << name;
    EXPECT_GE(index.setSizeBound(id++), names.size()) << author;
  });
  return sets;
}

// The lists exactly as they are written: authors in id order, members in
// set order.
using OrderedLists = std::vector<std::pair<std::string, std::vector<std::string>>>;
OrderedLists orderedListsOf(const CoauthorIndex& index) {
  OrderedLists lists;
  const CoauthorLists view = mapToSlice(index);
  view.walker().forEachEntryIn(0, view.entryCount(), [&](std::string_view author, const auto& names) {
    auto& entry = lists.emplace_back(std::string(author), std::vector<std::string>());
    for (std::string_view name : names) entry.second.emplace_back(name);
  });
  return lists;
}

CoauthorIndex indexOf(const std::vector<Record>& records) {
  CoauthorIndexBuilder builder;
  for (const Record& r : records) builder.addRecord(r);
  return std::move(builder).finish();
}

TEST(CoauthorIndex, PairsPositionsOfEachRecord) {
  struct Case {
    const char* name;
    std::vector<Record> records;
    Sets want;
  };
  // Each of the 2^16 positions of A pairs it with 2^16 others: 2^32 in all,
  // which a 32-bit count of its set's bound would take for 0.
  Record manyTimes(std::size_t{1} << 16, "A");
  manyTimes.push_back("B");
  const Case cases[] = {
      {"a name listed 2^16 times", {manyTimes}, {{"A", {"A", "B"}}, {"B", {"A"}}}},
      {"nothing", {}, {}},
      {"two records", {{"A", "B"}, {"A", "C"}}, {{"A", {"B", "C"}}, {"B", {"A"}}, {"C", {"A"}}}},
      {"three authors", {{"A", "B", "C"}}, {{"A", {"B", "C"}}, {"B", {"A", "C"}}, {"C", {"A", "B"}}}},
      {"a name twice is its own co-author", {{"A", "B", "A"}}, {{"A", {"A", "B"}}, {"B", {"A"}}}},
      {"a single author records nothing", {{"A"}, {}}, {}},
      {"names differ by case and blanks",
       {{"A", "a", "A "}},
       {{"A", {"a", "A "}}, {"a", {"A", "A "}}, {"A ", {"A", "a"}}}},
      {"the empty name is a name", {{"", "B"}}, {{"", {"B"}}, {"B", {""}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(setsOf(indexOf(c.records)), c.want);
  }
}

// Sets are worked out one after the other with the same working space,
// which must come back clear each time.
TEST(CoauthorIndex, RepeatedPairsStayOneMember) {
  const Record big = {"A", "B", "C", "D", "E", "F", "G", "H"};
  const OrderedLists lists = orderedListsOf(indexOf(std::vector<Record>(1000, big)));
  ASSERT_EQ(lists.size(), 8u);
  for (const auto& [author, names] : lists) EXPECT_EQ(names.size(), 7u) << author;
}

// Sets are worked out a range of authors at a time, back to back in room
// that grows when it must: one record of 2,100 authors makes 4.4 million
// members, more than the room first made, so the sets already worked out
// must move whole, whether the big sets come first in the range or after
// those of other authors, and whatever the range.
TEST(CoauthorIndex, SetsKeepTheirMembersWhereverTheirRoomGrows) {
  std::vector<std::string> big;
  for (int i = 0; i < 2100; ++i) big.push_back("big " + std::to_string(i));
  std::vector<std::vector<std::string>> pairs;
  for (int i = 0; i < 5000; ++i) pairs.push_back({"p" + std::to_string(i), "q" + std::to_string(i)});
  for (const bool bigFirst : {true, false}) {
    SCOPED_TRACE(bigFirst ? "the big record first" : "the big record last");
    CoauthorIndexBuilder builder;
    if (bigFirst) builder.addRecord(big);
    for (const auto& pair : pairs) builder.addRecord(pair);
    if (!bigFirst) builder.addRecord(big);
    const CoauthorIndex index = std::move(builder).finish();
    ASSERT_EQ(index.authorCount(), big.size() + 2 * pairs.size());
    for (const std::size_t range : {std::size_t{1000}, index.authorCount()}) {
      SCOPED_TRACE(range);
      AuthorSets sets(index);
      for (std::size_t first = 0; first < index.authorCount(); first += range) {
        sets.workOut(first, std::min(index.authorCount(), first + range));
        for (auto id = static_cast<NameId>(first); id < std::min(index.authorCount(), first + range);
             ++id) {
          const std::string_view author = index.name(id);
          const std::span<const NameId> members = sets.of(id);
          std::vector<std::string> want;
          if (author.starts_with("big ")) {
            for (const std::string& name : big)
              if (name != author) want.push_back(name);
          } else {
            const std::string number(author.substr(1));
            want.push_back(author[0] == 'p' ? "q" + number : "p" + number);
          }
          bool same = members.size() == want.size();
          for (std::size_t i = 0; same && i < want.size(); ++i) same = index.name(members[i]) == want[i];
          EXPECT_TRUE(same) << author;
        }
      }
    }
  }
}

// The one-author collector must give exactly the set the full index holds.
TEST(SingleAuthorCoauthors, AgreesWithTheFullIndex) {
  std::mt19937 random(7);
  const std::vector<std::string> pool = {"A", "B", "C", "D", "E", "F", ""};
  std::vector<std::vector<std::string>> records(300);
  for (auto& r : records) {
    r.resize(random() % 6);
    for (auto& name : r) name = pool[random() % pool.size()];
  }
  CoauthorIndexBuilder builder;
  std::vector<SingleAuthorCoauthors> single;
  for (const auto& name : pool) single.emplace_back(name);
  for (const auto& r : records) {
    const Record view(r.begin(), r.end());
    builder.addRecord(view);
    for (auto& s : single) s.addRecord(view);
  }
  const Sets full = setsOf(std::move(builder).finish());
  for (std::size_t i = 0; i < pool.size(); ++i) {
    std::set<std::string> got;
    single[i].visitMembers([&](std::string_view m) { got.insert(std::string(m)); });
    EXPECT_EQ(got.size(), single[i].setSize());
    const auto it = full.find(pool[i]);
    EXPECT_EQ(got, it == full.end() ? std::set<std::string>{} : it->second) << "author " << pool[i];
  }
}

// The records are sorted by author on several threads, a stretch of them
// each; a set must still list its names in the order the records met them.
TEST(CoauthorIndex, MembersComeInTheOrderFirstMet) {
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back("m" + std::to_string(i));
  std::vector<std::vector<std::string>> records;
  for (std::size_t i = 0; i < names.size(); ++i) {
    records.push_back(i % 2 == 0 ? std::vector<std::string>{"hub", names[i]}
                                 : std::vector<std::string>{names[i], "x", "hub"});
  }
  records.push_back({"hub", names.front()});  // met again: it keeps its place
  CoauthorIndexBuilder builder;
  for (const auto& record : records) builder.addRecord(record);
  const CoauthorIndex index = std::move(builder).finish();
  const auto hub = orderedListsOf(index).front();
  std::vector<std::string> want;
  for (std::size_t i = 0; i < names.size(); ++i) {
    want.push_back(names[i]);
    if (i == 1) want.push_back("x");
  }
  EXPECT_EQ(hub.first, "hub");
  EXPECT_EQ(hub.second, want);
}

// Batches and the background thread are only ways of adding records: ids,
// and so the order of everything written, must come out as when the
// records are added one by one.
TEST(CoauthorIndex, BatchedAndBackgroundPairingMatchAddingOneByOne) {
  std::mt19937 random(5);
  std::vector<std::string> pool;
  for (int i = 0; i < 60; ++i) pool.push_back("author " + std::to_string(i));
  // Enough bytes for several hand-overs to the background thread.
  std::vector<std::vector<std::string>> records(20000);
  for (auto& r : records) {
    r.resize(random() % 5);  // sole authors and empty records too, which must not be entered
    for (auto& name : r) name = pool[random() % pool.size()];
  }

  CoauthorIndexBuilder oneByOne;
  CoauthorIndexBuilder batched;
  BackgroundPairing background;
  RecordBatch batch;
  for (const auto& r : records) {
    oneByOne.addRecord(r);
    batch.add(r);
    background.addRecord(r);
    if (random() % 900 == 0) {
      batched.addRecords(batch);
      batch.clear();
    }
  }
  batched.addRecords(batch);
  const OrderedLists want = orderedListsOf(std::move(oneByOne).finish());
  EXPECT_EQ(orderedListsOf(std::move(batched).finish()), want);
  EXPECT_EQ(orderedListsOf(std::move(background).finish()), want);
}

// A file read in parts pairs each later part on its own thread, with names
// numbered by that part, and renumbers them when the part is added: the
// index must be the one of adding every record in order, also for names
// first met in a later part and records cut anywhere.
TEST(CoauthorIndex, PartsPairedApartMatchAddingOneByOne) {
  std::mt19937 random(9);
  std::vector<std::string> pool;
  for (int i = 0; i < 3000; ++i) pool.push_back("author " + std::to_string(i));
  std::vector<std::vector<std::string>> records(12000);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].resize(random() % 5);
    // New names keep coming, so every part meets some first.
    for (auto& name : records[i]) name = pool[random() % (1 + i / 4)];
  }
  CoauthorIndexBuilder oneByOne;
  for (const auto& r : records) oneByOne.addRecord(r);
  const OrderedLists want = orderedListsOf(std::move(oneByOne).finish());

  for (const std::vector<std::size_t>& cuts : std::vector<std::vector<std::size_t>>{
           {0}, {1}, {6000}, {11999}, {12000}, {100, 5000, 9000}, {3000, 3000, 3001}}) {
    BackgroundPairing pairing;
    std::size_t next = 0;
    for (; next < cuts.front(); ++next) pairing.addRecord(records[next]);
    for (std::size_t c = 0; c < cuts.size(); ++c) {
      PartPairing part;
      const std::size_t end = c + 1 < cuts.size() ? cuts[c + 1] : records.size();
      for (; next < end; ++next) part.addRecord(records[next]);
      pairing.addPart(part);
    }
    EXPECT_EQ(orderedListsOf(std::move(pairing).finish()), want) << "first cut " << cuts.front();
  }
}

TEST(MapToSlice, EveryAuthorGetsItsWholeSet) {
  EXPECT_EQ(mapToSlice(indexOf({})).entryCount(), 0u);

  const CoauthorIndex index = indexOf({{"A", "B"}, {"A", "C"}});
  const auto lists = mapToSlice(index);
  EXPECT_EQ(lists.entryCount(), 3u);
  EXPECT_EQ(setsOf(index), (Sets{{"A", {"B", "C"}}, {"B", {"A"}}, {"C", {"A"}}}));
}

}  // namespace
}  // namespace corvane
