#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "coauthors/name_table.h"

namespace corvane {

// The records that pair, back to back in one array of ids: each is its
// number of names, then the ids of its names. A record so says where it
// ends, and whoever reads its names finds their number beside them.
using RecordIds = std::vector<NameId>;

// Where an author appears: where one of its records begins in the records.
// There are as many appearances as names in records, which an appearance
// counts in 32 bits too.
using Appearance = std::uint32_t;

// Every author's appearances, the authors one after the other:
// firstAppearance[a] is where author a's begin, firstAppearance[a + 1] where
// they end, and each author's are in the order of the records. And for each
// author the sum over its appearances of the other names of the record,
// up to the largest 32-bit count: at least the size of its set.
struct AppearancesByAuthor {
  std::vector<std::uint32_t> firstAppearance;
  std::unique_ptr<Appearance[]> appearances;
  std::vector<std::uint32_t> setSizeBounds;
};

// A counting sort of the records by the authors in them, on every
// processor: each stretch of the records counts its authors' appearances,
// and once all are counted puts them in place, after those of the
// stretches before it.
AppearancesByAuthor sortByAuthor(const RecordIds& records, std::size_t authors, std::size_t workers);

}  // namespace corvane
