#include "text/printable.h"

#include <gtest/gtest.h>

#include <span>

#include "text/code_point_ranges.h"
#include "text/generated/printable_unicode_10.inc"
#include "text/generated/printable_unicode_9.inc"
#include "generated/unicode_10_additions.inc"

namespace corvane {
namespace {

constexpr char32_t kCodePointEnd = 0x110000;

std::size_t countCodePoints(std::span<const CodePointRange> ranges) {
  std::size_t count = 0;
  for (const CodePointRange& r : ranges) count += r.last - r.first + 1;
  return count;
}

struct Table {
  std::string_view name;
  std::span<const CodePointRange> ranges;
};

const Table kTables[] = {
    {"printable in Unicode 9", unicode9::kPrintable},
    {"printable in Unicode 10", unicode10::kPrintable},
    {"added in Unicode 10", unicode10::kAdded},
};

TEST(PrintableTables, AreSortedDisjointAndNonAdjacentWithinTheCodeSpace) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    ASSERT_FALSE(t.ranges.empty());
    EXPECT_LT(t.ranges.back().last, kCodePointEnd);
    for (std::size_t i = 0; i < t.ranges.size(); ++i) {
      EXPECT_LE(t.ranges[i].first, t.ranges[i].last) << "range " << i;
      if (i > 0) {
        EXPECT_LT(t.ranges[i - 1].last + 1, t.ranges[i].first) << "range " << i;
      }
    }
  }
}

TEST(PrintableTables, HoldTheStatedNumberOfCodePoints) {
  EXPECT_EQ(countCodePoints(unicode9::kPrintable), 128003u);
  EXPECT_EQ(countCodePoints(unicode10::kPrintable), 136521u);
  EXPECT_EQ(countCodePoints(unicode10::kAdded), 8518u);
}

// Unicode 10 changed no category between printable and not: the newer
// table is the older one plus exactly the characters that version added.
TEST(PrintableTables, Unicode10AddsExactlyTheNewlyAssignedCharacters) {
  std::size_t mismatches = 0;
  for (char32_t c = 0; c < kCodePointEnd && mismatches < 10; ++c) {
    const bool in9 = rangesContain(unicode9::kPrintable, c);
    const bool in10 = rangesContain(unicode10::kPrintable, c);
    const bool added = rangesContain(unicode10::kAdded, c);
    if (in10 != (in9 || added) || (in9 && added)) {
      ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(c) << " in9=" << in9
                    << " in10=" << in10 << " added=" << added;
      ++mismatches;
    }
  }
}

TEST(PrintableTables, KnownUnicode10AdditionsAreOnlyInTheNewerTable) {
  const CodePointRange known[] = {
      {0x20bf, 0x20bf}, {0x0860, 0x086a}, {0x312e, 0x312e}, {0x9fd6, 0x9fea}, {0x2ceb0, 0x2ebe0},
  };
  for (const CodePointRange& r : known) {
    for (char32_t c : {r.first, r.last}) {
      SCOPED_TRACE(::testing::Message() << std::hex << "U+" << static_cast<std::uint32_t>(c));
      EXPECT_FALSE(rangesContain(unicode9::kPrintable, c));
      EXPECT_TRUE(rangesContain(unicode10::kPrintable, c));
    }
  }
}

TEST(IsPrintable, FollowsTheProfilesTableForEveryCodePoint) {
#if CORVANE_PROFILE_MACOS
  const std::span<const CodePointRange> active = unicode9::kPrintable;
#else
  const std::span<const CodePointRange> active = unicode10::kPrintable;
#endif
  std::size_t mismatches = 0;
  for (char32_t c = 0; c < kCodePointEnd && mismatches < 10; ++c) {
    if (isPrintable(c) != rangesContain(active, c)) {
      ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(c);
      ++mismatches;
    }
  }
}

TEST(IsPrintable, Latin1IsSpaceAndVisibleCharactersExceptSoftHyphen) {
  for (char32_t c = 0; c < 0x100; ++c) {
    const bool want = (c >= 0x20 && c <= 0x7e) || (c >= 0xa1 && c != 0xad);
    EXPECT_EQ(isPrintable(c), want) << std::hex << "U+" << static_cast<std::uint32_t>(c);
  }
}

TEST(RangesContain, FindsMembersAndGapsAtEveryBoundary) {
  const CodePointRange ranges[] = {{2, 4}, {7, 7}, {10, 12}};
  const bool want[] = {false, false, true,  true, true, false, false,
                       true,  false, false, true, true, true,  false};
  for (char32_t c = 0; c < std::size(want); ++c) {
    EXPECT_EQ(rangesContain(ranges, c), want[c]) << "code point " << static_cast<std::uint32_t>(c);
  }
  EXPECT_FALSE(rangesContain({}, 0));
}

}  // namespace
}  // namespace corvane
