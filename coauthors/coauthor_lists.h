#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "coauthors/author_sets.h"
#include "coauthors/coauthor_index.h"

namespace corvane {

// The list form of a finished co-author index, as a view: authors in id
// order, each list in its set's order. Walking it copies no name; each
// walker works out the sets of the ranges it walks.
class CoauthorLists {
 public:
  // The co-authors of one author, as names.
  class Names {
   public:
    class iterator {
     public:
      iterator(NameRecords::Reader names, const NameId* at) : names_(names), at_(at) {}
      std::string_view operator*() const { return names_[*at_]; }
      // The names lie all over memory: walking a list, ask ahead for the
      // name kAhead members on. Most lists are short, so the asking runs on
      // into the lists worked out after this one, which the walk reads next,
      // and past the last of them (AuthorSets::kReadableAfter).
      iterator& operator++() {
        ++at_;
        names_.prefetch(at_[kAhead]);
        return *this;
      }
      bool operator!=(const iterator& other) const { return at_ != other.at_; }
      bool operator==(const iterator& other) const { return at_ == other.at_; }

     private:
      static constexpr std::size_t kAhead = 32;
      static_assert(kAhead < AuthorSets::kReadableAfter, "at_[kAhead] is read at the end too");
      NameRecords::Reader names_;
      const NameId* at_;
    };
    // `ids` are a set of an AuthorSets, which may be read on past their end.
    Names(const CoauthorIndex& index, std::span<const NameId> ids)
        : names_(index.nameReader()), ids_(ids) {}
    std::size_t size() const { return ids_.size(); }
    iterator begin() const { return {names_, ids_.data()}; }
    iterator end() const { return {names_, ids_.data() + ids_.size()}; }

   private:
    NameRecords::Reader names_;
    std::span<const NameId> ids_;
  };

  // Walks ranges of authors, working out their sets as it goes.
  class Walker {
   public:
    explicit Walker(const CoauthorIndex& index) : index_(&index), sets_(index) {}
    // Calls f(author, names) for the authors [first, last); `names` holds
    // until the next call.
    template <class F>
    void forEachEntryIn(std::size_t first, std::size_t last, F&& f) {
      sets_.workOut(first, last);
      for (auto id = static_cast<NameId>(first); id < last; ++id) {
        f(index_->name(id), Names(*index_, sets_.of(id)));
      }
    }
    // The co-author relation is symmetric, so the sizes alone tell how
    // often each name is written. Only a size is kept, so the sets are
    // worked out one at a time: the room they take is that of the largest.
    template <class F>
    void forEachListSizeIn(std::size_t first, std::size_t last, F&& f) {
      for (auto id = static_cast<NameId>(first); id < last; ++id) {
        sets_.workOut(id, id + 1);
        f(index_->name(id), sets_.of(id).size());
      }
    }
    // The same with a bound of each size, which needs no set worked out.
    template <class F>
    void forEachListSizeBoundIn(std::size_t first, std::size_t last, F&& f) const {
      for (auto id = static_cast<NameId>(first); id < last; ++id) {
        f(index_->name(id), index_->setSizeBound(id));
      }
    }

   private:
    const CoauthorIndex* index_;
    AuthorSets sets_;
  };

  // Every name lies in the index's name records, which pad them.
  static constexpr bool kPaddedNames = NameRecords::kPaddedNames;

  explicit CoauthorLists(const CoauthorIndex& index) : index_(index) {}
  std::size_t entryCount() const { return index_.authorCount(); }
  Walker walker() const { return Walker(index_); }

 private:
  const CoauthorIndex& index_;
};

// Every author of the index gets a list, because no set of the index is
// empty: a name is only entered when a record pairs it.
inline CoauthorLists mapToSlice(const CoauthorIndex& index) { return CoauthorLists(index); }

}  // namespace corvane
