/*
 * Checks the lookup of encodings by label and the table behind it. The first test maps labels to
 * canonical names; the second walks the ids from 0 to kEncodingCount - 1 and looks up the names
 * found there, so table order, ids and labels have to agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "charset/encoding.h"

namespace corvane {
namespace {

TEST(FindEncoding, TrimsBlanksIgnoresCaseAndKnowsOnlyTheTable) {
  struct Case {
    // A std::string, so that one row can hold "utf-8" plus a NUL as six characters; built from a
    // bare literal it would end before the NUL and match.
    std::string label;
    const char* want;  // canonical name, or null
  };
  const Case cases[] = {
      {"ISO-8859-1", "windows-1252"},  // every Latin-1 label means windows-1252
      {"us-ascii", "windows-1252"},
      {" \t\n\f\rUtF8\r\n ", "utf-8"},
      {"utf-16", "utf-16le"},
      {"hz-gb-2312", "hz-gb-2312"},
      {"iso-2022-kr", "replacement"},
      {"x-mac-ukrainian", "x-mac-cyrillic"},
      {"iso_8859-15", "iso-8859-15"},
      {"iso88592", "iso-8859-2"},
      {"iso885911", "windows-874"},
      {"iso8859_2", nullptr},
      {"logical", "iso-8859-8-i"},
      {"koi8-ru", nullptr},  // a later revision's label
      {"utf-7", nullptr},
      {"", nullptr},
      {"\vutf-8", nullptr},  // a vertical tab is not trimmed
      {"utf-8 x", nullptr},
      {std::string("utf-8\0", 6), nullptr},
      {"iso-8859-1iso-8859-1iso-8859-1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Encoding* found = findEncoding(c.label);
    if (c.want == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, c.want);
      // Compares addresses: the lookup must hand out the table's own entry, not a copy.
      EXPECT_EQ(&encodingOf(found->id), found);
    }
  }
}

// All but the replacement encoding, which no label names by that name.
TEST(FindEncoding, EveryEncodingIsNamedByItsOwnCanonicalName) {
  for (std::size_t i = 0; i < kEncodingCount; ++i) {
    const Encoding& encoding = encodingOf(static_cast<EncodingId>(i));
    // encodingOf is called with the position cast to an id, so an entry out of order shows up
    // here.
    EXPECT_EQ(static_cast<std::size_t>(encoding.id), i);
    if (encoding.id == EncodingId::replacement) continue;
    const Encoding* found = findEncoding(encoding.name);
    ASSERT_NE(found, nullptr) << encoding.name;
    EXPECT_EQ(found->id, encoding.id);
  }
}

}  // namespace
}  // namespace corvane
