#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

using NameId = std::uint32_t;

// Names by id, numbered from 0 in the order they are added. Each name has a
// record of a fixed size, found from its id by arithmetic: the name itself
// where it fits, as nearly all do, and its length. So a lookup or the
// writer reaches a name with one memory access, not one for where the name
// is and another for its bytes. Records live in segments that never move,
// so the views handed out stay valid as long as the records, also when
// they are moved.
class NameRecords {
 public:
  // Adds `name`, the next id.
  void add(std::string_view name);

  std::string_view operator[](NameId id) const {
    const char* at = record(id);
    const auto size = static_cast<unsigned char>(at[kSizeAt]);
    if (size <= kInlineBytes) [[likely]]
      return std::string_view(at, size);
    return longName(at);
  }
  // Every name handed out is followed by at least ByteBuffer::kReadableAfter
  // readable bytes, so it may be copied on with a fixed-size move.
  static constexpr bool kPaddedNames = true;
  void prefetch(NameId id) const { __builtin_prefetch(record(id)); }
  std::size_t size() const { return size_; }

 private:
  // A record: the name, if it is no longer than kInlineBytes, and its
  // length in the last byte; for a longer one, where it is kept and its
  // length, and kLongName in the last byte. A name begins its record, so a
  // fixed-size copy of a short one reads no other record's cache line.
  static constexpr std::size_t kRecordBytes = 32;
  static constexpr std::size_t kSizeAt = kRecordBytes - 1;
  static constexpr std::size_t kInlineBytes = kSizeAt;
  static constexpr unsigned char kLongName = 0xFF;
  // Segment s holds the records of the ids from kFirstRecords * (2^s - 1)
  // on, twice as many as the one before: a query's short tables stay small,
  // and a big table grows without moving a record.
  // (No id comes near the top of std::size_t: each takes a record.)
  static constexpr unsigned kFirstRecordsBits = 10;
  static constexpr std::size_t kFirstRecords = std::size_t{1} << kFirstRecordsBits;
  // Long names are kept one after the other in blocks of at least this size.
  static constexpr std::size_t kLongNamesBlock = std::size_t{1} << 16;

  char* record(NameId id) const {
    const auto segment =
        static_cast<unsigned>(std::bit_width(std::size_t{id} + kFirstRecords)) - (kFirstRecordsBits + 1);
    return reinterpret_cast<char*>(origins_[segment] + std::size_t{id} * kRecordBytes);
  }
  static std::string_view longName(const char* at);
  // Where a long name of `size` bytes is kept, padded.
  char* keepLong(std::size_t size);

  std::size_t size_ = 0;
  // For each segment, where its records would begin were its first id 0:
  // a record's address is then one multiply-add away. (The records are
  // aligned to their size, so none straddles two cache lines.) And the
  // blocks that hold the records and the long names.
  std::vector<std::uintptr_t> origins_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* longFree_ = nullptr;
  std::size_t longLeft_ = 0;
};

}  // namespace corvane
