#include "coauthors/records_by_author.h"

#include <algorithm>
#include <limits>

#include "parallel/parallel_chunks.h"

namespace corvane {
namespace {

// Where each of `stretches` stretches of about as many ids begins, cut
// between records, and where the last ends. The records are walked from
// the start to find the cuts: a hop a record.
std::vector<std::size_t> stretchStarts(const RecordIds& records, std::size_t stretches) {
  std::vector<std::size_t> starts{0};
  std::size_t at = 0;
  for (std::size_t s = 1; s < stretches; ++s) {
    const std::size_t share = records.size() / stretches * s;
    while (at < share) at += 1 + records[at];
    starts.push_back(at);
  }
  starts.push_back(records.size());
  return starts;
}

// An author's count of appearances in a stretch, then where the stretch's
// next one goes; and the other names of its records in the stretch. Kept
// together: the two are met at once.
struct AuthorTally {
  std::uint32_t appearances;
  std::uint32_t otherNames;
};

// `a` + `b`, or the largest count where that does not fit: a set bound
// that stops there still bounds the set, which holds fewer names than
// 32-bit ids can tell apart. (A name listed 2^16 times in one record
// would otherwise wrap its bound to 0.)
std::uint32_t addUpToTheMost(std::uint32_t a, std::uint32_t b) {
  std::uint32_t sum;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint32_t>::max() : sum;
}

}  // namespace

AppearancesByAuthor sortByAuthor(const RecordIds& records, std::size_t authors, std::size_t workers) {
  const std::size_t stretches = std::max<std::size_t>(1, std::min(workers, records.size()));
  const std::vector<std::size_t> starts = stretchStarts(records, stretches);

  // Each made on its own: a copy of a first one would hold one more for a while.
  std::vector<std::vector<AuthorTally>> tallies(stretches);
  for (std::vector<AuthorTally>& tally : tallies) tally.resize(authors, AuthorTally{0, 0});
  forEachChunkInParallel(stretches, workers, [&](std::size_t s, std::size_t) {
    AuthorTally* const tally = tallies[s].data();
    const NameId* at = records.data() + starts[s];
    const NameId* const end = records.data() + starts[s + 1];
    while (at != end) {
      const NameId names = *at++;
      for (const NameId* const recordEnd = at + names; at != recordEnd; ++at) {
        AuthorTally& t = tally[*at];
        ++t.appearances;
        t.otherNames = addUpToTheMost(t.otherNames, names - 1);
      }
    }
  });
  AppearancesByAuthor sorted{std::vector<std::uint32_t>(authors + 1), nullptr,
                             std::vector<std::uint32_t>(authors)};
  std::size_t placed = 0;
  for (std::size_t a = 0; a < authors; ++a) {
    sorted.firstAppearance[a] = static_cast<std::uint32_t>(placed);
    std::uint32_t bound = 0;
    for (std::vector<AuthorTally>& stretch : tallies) {
      const std::uint32_t count = stretch[a].appearances;
      bound = addUpToTheMost(bound, stretch[a].otherNames);
      stretch[a].appearances = static_cast<std::uint32_t>(placed);
      placed += count;
    }
    sorted.setSizeBounds[a] = bound;
  }
  sorted.firstAppearance[authors] = static_cast<std::uint32_t>(placed);
  // Not cleared first: each is put in place once.
  sorted.appearances.reset(new Appearance[placed]);
  forEachChunkInParallel(stretches, workers, [&](std::size_t s, std::size_t) {
    AuthorTally* const place = tallies[s].data();
    Appearance* const appearances = sorted.appearances.get();
    const NameId* const begin = records.data();
    const NameId* at = begin + starts[s];
    const NameId* const end = begin + starts[s + 1];
    while (at != end) {
      const auto record = static_cast<Appearance>(at - begin);
      const NameId names = *at++;
      for (const NameId* const recordEnd = at + names; at != recordEnd; ++at)
        appearances[place[*at].appearances++] = record;
    }
  });
  return sorted;
}

}  // namespace corvane
