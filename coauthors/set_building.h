#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "coauthors/name_table.h"
#include "coauthors/records_by_author.h"

namespace corvane {

// Where one thread keeps the sets it works out: large blocks, each filled
// with the pieces of sets one after the other. A piece that outgrows the
// room left in its block moves to a new one, once; no set moves later, and
// the memory comes in a few large blocks rather than one per piece.
class SetStore {
 public:
  void beginPiece() { piece_ = at_; }
  // How many members the piece under way has so far.
  std::size_t pieceSize() const { return static_cast<std::size_t>(at_ - piece_); }
  const NameId* piece() const { return piece_; }
  void push(NameId id) {
    *room(1) = id;
    ++at_;
  }
  // Where `n` more members may be written; extendTo(end) takes in those
  // written up to `end`.
  NameId* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) moveToNewBlock(n);
    return at_;
  }
  void extendTo(NameId* end) { at_ = end; }
  std::span<const NameId> endPiece() const { return {piece_, at_}; }
  // Hands the blocks over to `owner`.
  void moveBlocksTo(std::vector<std::unique_ptr<NameId[]>>& owner) {
    for (std::unique_ptr<NameId[]>& block : blocks_) owner.push_back(std::move(block));
    blocks_.clear();
  }

 private:
  static constexpr std::size_t kBlockIds = std::size_t{1} << 22;

  void moveToNewBlock(std::size_t more) {
    const std::size_t kept = pieceSize();
    const std::size_t size = std::max(kBlockIds, 2 * kept + more);
    // Not cleared: every member is written before it is read.
    std::unique_ptr<NameId[]> block(new NameId[size]);
    std::copy(piece_, at_, block.get());
    // A block that held nothing but this piece is of no more use.
    if (!blocks_.empty() && piece_ == blocks_.back().get()) blocks_.pop_back();
    piece_ = block.get();
    at_ = piece_ + kept;
    end_ = piece_ + size;
    blocks_.push_back(std::move(block));
  }

  std::vector<std::unique_ptr<NameId[]>> blocks_;
  NameId* piece_ = nullptr;
  NameId* at_ = nullptr;
  NameId* end_ = nullptr;
};

// Working space for working out sets: one bit per name, to tell the
// members found so far apart; clear between sets.
class SetWorkspace {
 public:
  explicit SetWorkspace(std::size_t authors) : taken_((authors + 63) / 64, 0) {}

  // Adds the set of `author` to the piece under way in `store`: the other
  // names of every record it appears in, each once, in the order first met.
  void appendSet(NameId author, const Appearance* first, const Appearance* last, const NameId* recordIds,
                 const Appearance* allEnd, SetStore& store) {
    std::uint64_t* const taken = taken_.data();
    const std::size_t begin = store.pieceSize();
    // Marked as met from the start, the author is no member of its own set
    // through the other names of a record.
    taken[author / 64] |= bitOf(author);
    bool listedTwice = false;
    for (const Appearance* it = first; it != last; ++it) {
      // The records lie all over memory; ask for the next ones early,
      // across authors too, since sets are worked out in id order.
      if (allEnd - it > 4) __builtin_prefetch(recordIds + it[4].start);
      // Pairing goes by position: a record that names the author twice
      // pairs the author with itself.
      if (it != first && it->start == it[-1].start) {
        listedTwice = true;
        continue;
      }
      // Whether a name was met before follows no pattern: every name is
      // written, and only a new one is kept, without a branch.
      const NameId* ids = recordIds + it->start;
      NameId* out = store.room(it->size);
      for (std::uint32_t i = 0; i < it->size; ++i) {
        const NameId other = ids[i];
        const std::uint64_t word = taken[other / 64];
        const std::uint64_t bit = bitOf(other);
        taken[other / 64] = word | bit;
        *out = other;
        out += (word & bit) == 0;
      }
      store.extendTo(out);
    }
    const NameId* members = store.piece();
    for (std::size_t i = begin; i < store.pieceSize(); ++i) taken[members[i] / 64] &= ~bitOf(members[i]);
    taken[author / 64] &= ~bitOf(author);
    if (listedTwice) store.push(author);
  }

 private:
  // Name `id` is bit bitOf(id) of word id / 64.
  static std::uint64_t bitOf(NameId id) { return std::uint64_t{1} << (id % 64); }

  std::vector<std::uint64_t> taken_;
};

}  // namespace corvane
