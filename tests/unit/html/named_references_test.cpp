#include <gtest/gtest.h>

#include <algorithm>

#include "html/named_references.h"
#include "named_reference_rows.h"

namespace corvane {
namespace {

std::size_t codePointCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST(NamedReferences, TableHasTheStandardsShape) {
  std::size_t keys = 0, oneCodePoint = 0, twoCodePoints = 0, withoutSemicolon = 0;
  for (const NamedReference& r : kNamedReferenceRows) {
    ++keys;
    oneCodePoint += codePointCount(r.replacement) == 1;
    twoCodePoints += codePointCount(r.replacement) == 2;
    withoutSemicolon += !r.key.ends_with(';');
  }
  EXPECT_EQ(keys, 2229u);
  EXPECT_EQ(oneCodePoint, 2138u);
  EXPECT_EQ(twoCodePoints, 91u);
  EXPECT_EQ(withoutSemicolon, 106u);
}

TEST(NamedReferences, LegacyKeysAlsoHaveTheirSemicolonForm) {
  for (const NamedReference& r : kNamedReferenceRows) {
    if (r.key.ends_with(';')) continue;
    SCOPED_TRACE(r.key);
    EXPECT_GE(r.key.size(), kShortestLegacyKey);
    EXPECT_LE(r.key.size(), kLongestLegacyKey);
    EXPECT_EQ(findNamedReference(std::string(r.key).append(";")), r.replacement);
  }
}

}  // namespace
}  // namespace corvane
