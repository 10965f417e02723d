#pragma once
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
  // Where each run of kFirstRecords ids would begin were its first id 0
  // (see origins_).
  using ChunkOrigin = std::uintptr_t;

 public:
  // Reads names by id. A reader is a copy of the one pointer a name takes,
  // so a loop that holds it keeps that pointer in a register even while it
  // stores bytes, which could otherwise be taken for stores to the records'
  // own fields. It stays valid until the next name is added.
  class Reader {
   public:
    std::string_view operator[](NameId id) const {
      const char* at = record(id);
      const auto size = static_cast<unsigned char>(at[kSizeAt]);
      if (size <= kInlineBytes) [[likely]]
        return std::string_view(at, size);
      return longName(at);
    }
    void prefetch(NameId id) const { __builtin_prefetch(record(id)); }

   private:
    friend class NameRecords;
    explicit Reader(const ChunkOrigin* chunkOrigins) : chunkOrigins_(chunkOrigins) {}
    // A record's address is one load and a multiply-add from its id.
    const char* record(NameId id) const {
      return reinterpret_cast<const char*>(chunkOrigins_[id >> kFirstRecordsBits] +
                                           std::size_t{id} * kRecordBytes);
    }
    const ChunkOrigin* chunkOrigins_;
  };

  // Adds `name`, the next id.
  void add(std::string_view name);

  Reader reader() const { return Reader(chunkOrigins_.data()); }
  std::string_view operator[](NameId id) const { return reader()[id]; }
  // Every name handed out is followed by at least ByteBuffer::kReadableAfter
  // readable bytes, so it may be copied on with a fixed-size move.
  static constexpr bool kPaddedNames = true;
  void prefetch(NameId id) const { reader().prefetch(id); }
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
  // Each segment holds at least as many records as all before it, the
  // first kFirstRecords: a query's short tables stay small, and a big table
  // grows without moving a record.
  // (No id comes near the top of std::size_t: each takes a record.)
  static constexpr unsigned kFirstRecordsBits = 10;
  static constexpr std::size_t kFirstRecords = std::size_t{1} << kFirstRecordsBits;
  // A segment from a quarter of kWholeBytes on is a whole multiple of
  // kWholeBytes, the size of a huge page: large blocks go on such pages,
  // and a segment of 512 KiB or 1 MiB would hold a whole one, most of it
  // unused, as would the partly filled end of one of any other size.
  static constexpr std::size_t kWholeBytes = std::size_t{2} << 20;
  static constexpr std::size_t kWholeRecords = kWholeBytes / kRecordBytes;
  // Long names are kept one after the other in blocks of at least this size.
  static constexpr std::size_t kLongNamesBlock = std::size_t{1} << 16;

  char* record(NameId id) const { return const_cast<char*>(reader().record(id)); }
  static std::string_view longName(const char* at);
  // Where a long name of `size` bytes is kept, padded.
  char* keepLong(std::size_t size);

  std::size_t size_ = 0;
  // For each segment, where its records would begin were its first id 0:
  // a record's address is then one multiply-add away. (The records are
  // aligned to their size, so none straddles two cache lines.) Kept for
  // every kFirstRecords ids, so the id alone finds its segment's. And the
  // blocks that hold the records and the long names.
  std::vector<ChunkOrigin> chunkOrigins_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* longFree_ = nullptr;
  std::size_t longLeft_ = 0;
};

}  // namespace corvane
