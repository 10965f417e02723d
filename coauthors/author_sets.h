#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "coauthors/coauthor_index.h"

namespace corvane {

// The sets of a range of authors of an index, worked out from the records
// each time a range is asked for, into room kept from one range to the
// next. One per thread: it keeps working space of its own.
class AuthorSets {
 public:
  explicit AuthorSets(const CoauthorIndex& index)
      : index_(&index), taken_((index.authorCount() + kWordBits - 1) / kWordBits, 0) {}

  // Works out the sets of the authors [first, last), replacing the last range's.
  void workOut(std::size_t first, std::size_t last) {
    first_ = first;
    at_ = 0;
    begins_.clear();
    for (std::size_t author = first; author < last; ++author) {
      begins_.push_back(at_);
      appendSet(static_cast<NameId>(author));
    }
    begins_.push_back(at_);
    // Ids a walk may read past the last set; each names the range's first
    // author, which is all a read ahead needs.
    std::fill_n(room(kReadableAfter), kReadableAfter, static_cast<NameId>(first));
  }
  // The set of `author`, in the order its members were first met; `author`
  // must lie in the range last worked out.
  std::span<const NameId> of(NameId author) const {
    const std::size_t i = author - first_;
    return {members_.get() + begins_[i], members_.get() + begins_[i + 1]};
  }
  // The range's sets lie back to back, and past the last one at least this
  // many more ids may be read, each that of an author of the index: a walk
  // in id order may ask ahead for the members of the next sets without
  // looking where they end.
  static constexpr std::size_t kReadableAfter = 64;

 private:
  // Appends the set of `author`: the other names of every record it
  // appears in, each once, in the order first met.
  void appendSet(NameId author) {
    Word* const taken = taken_.data();
    const NameId* const records = index_->records();
    const Appearance* const allEnd = index_->allAppearancesEnd();
    const Appearance* const first = index_->appearancesBegin(author);
    const Appearance* const last = index_->appearancesEnd(author);
    const std::size_t begin = at_;
    // Marked as met from the start, the author is no member of its own set
    // through the other names of a record.
    taken[author / kWordBits] |= bitOf(author);
    bool listedTwice = false;
    for (const Appearance* it = first; it != last; ++it) {
      // The records lie all over memory; ask for the next ones early,
      // across authors too, since sets are worked out in id order.
      if (allEnd - it > kAhead) __builtin_prefetch(records + it[kAhead]);
      // Pairing goes by position: a record that names the author twice
      // pairs the author with itself.
      if (it != first && *it == it[-1]) {
        listedTwice = true;
        continue;
      }
      // Whether a name was met before follows no pattern: every name is
      // written, and only a new one is kept, without a branch.
      const NameId* ids = records + *it;
      const NameId names = *ids++;
      const NameId* const idsEnd = ids + names;
      NameId* out = room(names);
      for (; ids != idsEnd; ++ids) {
        const NameId other = *ids;
        Word& word = taken[other / kWordBits];
        const Word bit = bitOf(other);
        const Word before = word;
        word = before | bit;
        *out = other;
        out += (before & bit) == 0;
      }
      at_ = static_cast<std::size_t>(out - members_.get());
    }
    const NameId* const members = members_.get() + begin;
    const NameId* const membersEnd = members_.get() + at_;
    // The only bits set are the members' and the author's own, so the words
    // that hold them are cleared whole, without reading them first.
    for (const NameId* m = members; m != membersEnd; ++m) taken[*m / kWordBits] = 0;
    taken[author / kWordBits] = 0;
    if (listedTwice) {
      *room(1) = author;
      ++at_;
    }
  }

  // Where `n` more members may be written.
  NameId* room(std::size_t n) {
    if (capacity_ - at_ < n) {
      capacity_ = std::max({kFirstCapacity, 2 * capacity_, at_ + n});
      std::unique_ptr<NameId[]> members(new NameId[capacity_]);
      std::copy(members_.get(), members_.get() + at_, members.get());
      members_ = std::move(members);
    }
    return members_.get() + at_;
  }

  // The bits go in words of the machine's own size (unsigned long on both
  // targets), so the i386 build does not handle every word as two halves;
  // a type other than NameId's, so a store to the bits is never taken for
  // one to the members.
  using Word = unsigned long;
  static constexpr unsigned kWordBits = 8 * sizeof(Word);
  // Name `id` is bit bitOf(id) of word id / kWordBits.
  static Word bitOf(NameId id) { return Word{1} << (id % kWordBits); }
  // How many appearances on the records are asked for.
  static constexpr std::ptrdiff_t kAhead = 4;
  static constexpr std::size_t kFirstCapacity = std::size_t{1} << 16;

  const CoauthorIndex* index_;
  std::vector<Word> taken_;            // one bit per name: the members met so far; clear between sets
  std::unique_ptr<NameId[]> members_;  // not cleared: every member is written before it is read
  std::size_t capacity_ = 0;
  std::size_t at_ = 0;
  std::size_t first_ = 0;
  std::vector<std::size_t> begins_;  // where each set of the range begins
};

}  // namespace corvane
