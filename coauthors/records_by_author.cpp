#include "coauthors/records_by_author.h"

#include <algorithm>

#include "parallel/parallel_chunks.h"

namespace corvane {

AppearancesByAuthor sortByAuthor(const std::vector<NameId>& recordIds,
                                 std::vector<std::size_t> recordEnds, std::size_t authors,
                                 std::size_t workers) {
  const std::size_t records = recordEnds.size();
  const std::size_t stretches = std::max<std::size_t>(1, std::min(workers, records));
  // Stretches of about as many names each, cut between records.
  std::vector<std::size_t> firstRecord(stretches + 1, records);
  for (std::size_t s = 0; s < stretches; ++s) {
    const std::size_t names = recordIds.size() / stretches * s;
    firstRecord[s] = static_cast<std::size_t>(
        std::upper_bound(recordEnds.begin(), recordEnds.end(), names) - recordEnds.begin());
  }
  firstRecord[0] = 0;
  const auto firstName = [&](std::size_t record) { return record == 0 ? 0 : recordEnds[record - 1]; };

  // Counted per stretch, then turned into where the stretch's next
  // appearance of each author goes.
  std::vector<std::vector<std::uint32_t>> next(stretches, std::vector<std::uint32_t>(authors, 0));
  forEachChunkInParallel(stretches, workers, [&](std::size_t s, std::size_t) {
    std::uint32_t* const count = next[s].data();
    const std::size_t end = firstName(firstRecord[s + 1]);
    for (std::size_t i = firstName(firstRecord[s]); i < end; ++i) ++count[recordIds[i]];
  });
  // The appearances are not cleared first: each is put in place once.
  AppearancesByAuthor sorted{std::vector<std::uint32_t>(authors + 1),
                             std::unique_ptr<Appearance[]>(new Appearance[recordIds.size()])};
  std::size_t at = 0;
  for (std::size_t a = 0; a < authors; ++a) {
    sorted.firstAppearance[a] = static_cast<std::uint32_t>(at);
    for (std::vector<std::uint32_t>& stretch : next) {
      const std::uint32_t count = stretch[a];
      stretch[a] = static_cast<std::uint32_t>(at);
      at += count;
    }
  }
  sorted.firstAppearance[authors] = static_cast<std::uint32_t>(at);
  forEachChunkInParallel(stretches, workers, [&](std::size_t s, std::size_t) {
    std::uint32_t* const place = next[s].data();
    Appearance* const appearances = sorted.appearances.get();
    std::size_t begin = firstName(firstRecord[s]);
    for (std::size_t r = firstRecord[s]; r < firstRecord[s + 1]; ++r) {
      const std::size_t end = recordEnds[r];
      const Appearance record{static_cast<std::uint32_t>(begin),
                              static_cast<std::uint32_t>(end - begin)};
      for (std::size_t i = begin; i < end; ++i) appearances[place[recordIds[i]]++] = record;
      begin = end;
    }
  });
  return sorted;
}

}  // namespace corvane
