#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "coauthors/name_table.h"

namespace corvane {

// Where an author appears: the stretch of the record ids that holds one of
// its records.
struct Appearance {
  std::uint32_t start;
  std::uint32_t size;
};

// Every author's appearances, the authors one after the other:
// firstAppearance[a] is where author a's begin, firstAppearance[a + 1] where
// they end, and each author's are in the order of the records. There are as
// many appearances as record ids, which an Appearance counts in 32 bits too.
struct AppearancesByAuthor {
  std::vector<std::uint32_t> firstAppearance;
  std::unique_ptr<Appearance[]> appearances;
};

// A counting sort of the records by the authors in them, on every
// processor: each stretch of the records counts its authors' appearances,
// and once all are counted puts them in place, after those of the
// stretches before it. `recordEnds` is gone when it returns: the
// appearances say all the sets need of the records.
AppearancesByAuthor sortByAuthor(const std::vector<NameId>& recordIds,
                                 std::vector<std::size_t> recordEnds, std::size_t authors,
                                 std::size_t workers);

}  // namespace corvane
