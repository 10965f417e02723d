#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charset/single_byte_table.h"
#include "io/byte_source.h"
#include "xml/stop_masks.h"

namespace corvane {

// The tokenizer's input: reads the source in blocks into one buffer,
// translates a single-byte encoding into UTF-8 in that buffer (only blocks
// that hold a byte of 0x80 or above need it), builds the stop masks of
// what it holds and counts its line feeds.
//
// The padding contract, which the whole tokenizer leans on: the bytes
// [base(), end()) are followed by kPadding zero bytes, and the masks cover
// them. A zero is a stop byte and a name end, belongs to no byte class and
// is no delimiter that any lookahead looks for, so every scan stops at
// end() without a bounds check of its own, and a lookahead of a few bytes
// that runs past end() sees no match there.
class InputStage {
 public:
  // Enough for two chunks past the last byte, and for eight-byte loads at
  // any byte before end().
  static constexpr std::size_t kPadding = 2 * kMaskChunk;

  InputStage(ByteSource& source, std::size_t blockSize, MaskKernel kernel);
  InputStage(const InputStage&) = delete;
  InputStage& operator=(const InputStage&) = delete;

  char* base() const { return base_; }
  char* end() const { return end_; }

  // Keeps the bytes from `keep` on, moved to the front, and reads a block
  // after them; `keep` follows its bytes. False when no byte could be
  // added: the input has ended, or failed (failed() tells), or, only where
  // `mayStopAtLimit` says so, the source stands at a limit (atLimit()
  // tells). Anywhere else a limit is passed without a word.
  bool fill(char*& keep, bool mayStopAtLimit = false);
  bool failed() const { return failed_; }

  bool atLimit() const { return atLimit_; }
  void passLimit() {
    atLimit_ = false;
    source_->passLimit();
  }
  // Whether the rest of the file may be read in parts: the input is the
  // file's bytes as they are, or translated byte by byte, so reading may
  // start at any "<" of the file.
  bool readableInParts() const { return readableInParts_; }
  const SingleByteTable* table() const { return table_; }
  const Error& error() const { return source_->error(); }

  // The first byte at or after `p` whose stop bit is set; end() at the latest.
  char* nextStop(char* p) const { return nextMarked(stops_.data(), stopsOrigin_, p); }
  // The first byte at or after `p` that ends a plain name; end() at the latest.
  char* nextNameEnd(char* p) const { return nextMarked(nameEnds_.data(), nameEndsOrigin_, p); }
  // Both at once, for a name followed by text.
  void nextNameEndAndStop(char* p, char*& nameEnd, char*& stop) const {
    const MaskWord names = wordFrom(nameEndsOrigin_, p);
    const MaskWord stops = wordFrom(stopsOrigin_, p);
    nameEnd = names != 0 ? p + std::countr_zero(names) : nextMarkedAfterWord(nameEnds_.data(), p);
    stop = stops != 0 ? p + std::countr_zero(stops) : nextMarkedAfterWord(stops_.data(), p);
  }

  // Line feeds read before `p`, which lies in the buffer.
  std::uint64_t lineFeedsBefore(const char* p) const;

  // Hands over the bytes from `p` on and everything the source still
  // holds, as a source of its own, and empties the buffer; after
  // decodeFrom() the buffer fills from what a declared encoding made of them.
  std::unique_ptr<ByteSource> takeRest(const char* p);
  // Reads `source` from now on; with a table, its bytes are that
  // single-byte encoding and are translated here. `readableInParts` says
  // that the source passes the rest of the file's bytes on unchanged.
  void decodeFrom(std::unique_ptr<ByteSource> source, const SingleByteTable* table,
                  bool readableInParts);
  // Decodes as another stage did, from the start: for a reader that starts
  // in the middle of a file whose declaration was read by another.
  void decodeAs(const SingleByteTable* table, bool readableInParts) {
    table_ = table;
    readableInParts_ = readableInParts;
  }

 private:
  void reserve(std::size_t bytes);
  void translateNewBytes(char* from);
  void buildMasks();
  char* nextMarked(const MaskWord* masks, std::uintptr_t origin, char* p) const {
    const MaskWord ahead = wordFrom(origin, p);
    if (ahead != 0) return p + std::countr_zero(ahead);
    return nextMarkedAfterWord(masks, p);
  }
  // The mask bits from byte `p` on, read through the mask's origin: the
  // address its bits for address 0 would have, were they there. The
  // buffer starts on a chunk boundary, so byte p's bit is bit p % 8 of the
  // mask byte at origin + p / 8. A word read from there sees at least 57
  // (i386: 25) bytes ahead, where the aligned word holding it sees 32 on
  // average: most names and pieces end within it. The word after the
  // aligned one always exists, so the read stays within the masks.
  static MaskWord wordFrom(std::uintptr_t origin, const char* p) {
    static_assert(std::endian::native == std::endian::little);
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    MaskWord ahead;
    std::memcpy(&ahead, reinterpret_cast<const char*>(origin + address / 8), sizeof ahead);
    return ahead >> address % 8;
  }
  // The first marked byte after the aligned word that holds byte `p`'s bit.
  char* nextMarkedAfterWord(const MaskWord* masks, const char* p) const {
    const MaskWord* word = masks + static_cast<std::size_t>(p - base_) / kMaskWordBits;
    do ++word;
    while (*word == 0);
    return base_ + static_cast<std::size_t>(word - masks) * kMaskWordBits +
           static_cast<std::size_t>(std::countr_zero(*word));
  }

  ByteSource* source_;
  std::vector<std::unique_ptr<ByteSource>> ownedSources_;  // each may read through the one before
  const SingleByteTable* table_ = nullptr;
  MaskKernel kernel_;
  std::size_t blockSize_;
  std::unique_ptr<char[]> storage_;
  std::size_t capacity_ = 0;  // bytes the buffer holds, padding not counted
  char* base_ = nullptr;
  char* end_ = nullptr;
  std::vector<MaskWord> stops_;
  std::vector<MaskWord> nameEnds_;
  std::uintptr_t stopsOrigin_ = 0;  // see wordFrom
  std::uintptr_t nameEndsOrigin_ = 0;
  std::vector<char> untranslated_;
  bool ended_ = false;
  bool failed_ = false;
  bool atLimit_ = false;
  bool readableInParts_ = true;
  bool highBytes_ = false;  // the last mask pass met a byte of 0x80 or above
  std::uint64_t lineFeedsBeforeBase_ = 0;
  std::uint64_t bufferLineFeeds_ = 0;  // in [base_, end_)
};

}  // namespace corvane
