#include "xml/input_stage.h"

#include <algorithm>
#include <cstring>

#include "charset/decoding_source.h"
#include "io/prefixed_source.h"

namespace corvane {
namespace {

std::uint64_t countLineFeeds(const char* begin, const char* end) {
  return static_cast<std::uint64_t>(std::count(begin, end, '\n'));
}

}  // namespace

InputStage::InputStage(ByteSource& source, std::size_t blockSize, MaskKernel kernel)
    : source_(&source), kernel_(kernel), blockSize_(blockSize == 0 ? 1 : blockSize) {
  reserve(blockSize_);
  end_ = base_;
  buildMasks();
}

// Room for `bytes` bytes and the padding; the bytes in use are kept.
void InputStage::reserve(std::size_t bytes) {
  if (bytes <= capacity_) return;
  const std::size_t used = static_cast<std::size_t>(end_ - base_);
  // Chunks start on a 64-byte boundary, so a chunk never spans two cache lines pairs.
  auto storage = std::make_unique<char[]>(bytes + kPadding + kMaskChunk);
  char* base =
      storage.get() + (kMaskChunk - reinterpret_cast<std::uintptr_t>(storage.get()) % kMaskChunk);
  if (used != 0) std::memcpy(base, base_, used);
  storage_ = std::move(storage);
  base_ = base;
  end_ = base + used;
  capacity_ = bytes;
  const std::size_t words = (capacity_ + kPadding) / kMaskWordBits + 1;
  stops_.resize(words);
  nameEnds_.resize(words);
  const auto bitsOfBase = reinterpret_cast<std::uintptr_t>(base_) / 8;
  stopsOrigin_ = reinterpret_cast<std::uintptr_t>(stops_.data()) - bitsOfBase;
  nameEndsOrigin_ = reinterpret_cast<std::uintptr_t>(nameEnds_.data()) - bitsOfBase;
}

bool InputStage::fill(char*& keep, bool mayStopAtLimit) {
  lineFeedsBeforeBase_ += bufferLineFeeds_ - countLineFeeds(keep, end_);
  const auto kept = static_cast<std::size_t>(end_ - keep);
  if (kept != 0 && keep != base_) std::memmove(base_, keep, kept);
  end_ = base_ + kept;
  std::ptrdiff_t n = 0;
  atLimit_ = false;
  if (!ended_) {
    // A single-byte character takes up to three bytes in UTF-8.
    reserve(kept + (table_ != nullptr ? 3 * blockSize_ + 1 : blockSize_));
    for (;;) {
      n = source_->read(end_, blockSize_);
      if (n != 0 || !source_->atLimit()) break;
      if (mayStopAtLimit) {
        atLimit_ = true;
        break;
      }
      source_->passLimit();
    }
    if (n < 0) {
      ended_ = true;
      failed_ = true;
      n = 0;
    } else if (n == 0 && !atLimit_) {
      ended_ = true;
    }
  }
  char* const fresh = end_;
  end_ += n;
  keep = base_;
  buildMasks();
  if (table_ != nullptr && highBytes_ && n != 0) {
    translateNewBytes(fresh);
    buildMasks();
  }
  return n != 0;
}

// The new bytes from `from` to end_ are in the single-byte encoding; from
// their first byte of 0x80 or above on, they are decoded into place.
void InputStage::translateNewBytes(char* from) {
  char* high = std::find_if(from, end_, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (high == end_) return;
  untranslated_.assign(high, end_);
  end_ = decodeSingleByte(*table_, untranslated_.data(), untranslated_.size(), high);
}

void InputStage::buildMasks() {
  std::memset(end_, 0, kPadding);
  const std::size_t chunks = static_cast<std::size_t>(end_ - base_) / kMaskChunk + 1;
  const MaskSummary summary = kernel_(base_, chunks, stops_.data(), nameEnds_.data());
  bufferLineFeeds_ = summary.lineFeeds;
  highBytes_ = summary.highBytes;
}

std::uint64_t InputStage::lineFeedsBefore(const char* p) const {
  return lineFeedsBeforeBase_ + countLineFeeds(base_, p);
}

std::unique_ptr<ByteSource> InputStage::takeRest(const char* p) {
  // A declared encoding reads ahead and decodes what follows; it would take
  // a limit for the end of its input. From here on the input is read to its end.
  source_->dropLimits();
  lineFeedsBeforeBase_ += countLineFeeds(base_, p);
  const auto rest = failed_  ? PrefixedSource::Rest::failed
                    : ended_ ? PrefixedSource::Rest::ended
                             : PrefixedSource::Rest::open;
  // The bytes read so far, then the rest of the source. A second
  // declaration decodes the text that the first one's encoding made, so
  // a single-byte encoding the buffer was translated with goes on
  // translating the rest.
  std::string buffered(p, static_cast<const char*>(end_));
  std::unique_ptr<ByteSource> input;
  if (table_ != nullptr) {
    auto rawRest = std::make_unique<PrefixedSource>(std::string(), *source_, rest);
    auto translated =
        std::make_unique<DecodingSource>(std::move(rawRest), makeSingleByteDecoder(*table_), "");
    input = std::make_unique<PrefixedSource>(std::move(buffered), std::move(translated), rest);
    table_ = nullptr;
  } else {
    input = std::make_unique<PrefixedSource>(std::move(buffered), *source_, rest);
  }
  end_ = base_;
  bufferLineFeeds_ = 0;
  buildMasks();
  return input;
}

void InputStage::decodeFrom(std::unique_ptr<ByteSource> source, const SingleByteTable* table,
                            bool readableInParts) {
  readableInParts_ = readableInParts;
  // The old source may still be read through the new one, so it stays.
  ownedSources_.push_back(std::move(source));
  source_ = ownedSources_.back().get();
  table_ = table;
  ended_ = false;
  failed_ = false;
}

}  // namespace corvane
