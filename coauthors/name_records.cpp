#include "coauthors/name_records.h"

#include <algorithm>
#include <cstring>

#include "text/byte_buffer.h"

namespace corvane {

std::string_view NameRecords::longName(const char* at) {
  const char* bytes;
  std::size_t size;
  std::memcpy(&bytes, at, sizeof bytes);
  std::memcpy(&size, at + sizeof bytes, sizeof size);
  return std::string_view(bytes, size);
}

void NameRecords::add(std::string_view name) {
  const std::size_t id = size_;
  if (id == kFirstRecords * chunkOrigins_.size()) {
    // Each segment holds as many records as those before it and
    // kFirstRecords more, and from kWholeRecords on a whole multiple of
    // them. Its last record is followed by room to spare, which pads its
    // name (what those bytes hold means nothing).
    std::size_t records = id + kFirstRecords;
    if (records * kRecordBytes >= kWholeBytes / 4)
      records = (records + kWholeRecords - 1) / kWholeRecords * kWholeRecords;
    blocks_.push_back(std::unique_ptr<char[]>(
        new char[records * kRecordBytes + kRecordBytes + ByteBuffer::kReadableAfter]));
    const auto block = reinterpret_cast<std::uintptr_t>(blocks_.back().get());
    const std::uintptr_t first = block + (-block & (kRecordBytes - 1));
    chunkOrigins_.resize(chunkOrigins_.size() + records / kFirstRecords, first - id * kRecordBytes);
  }
  ++size_;
  char* const at = record(static_cast<NameId>(id));
  const std::size_t size = name.size();
  if (size <= kInlineBytes) {
    std::memcpy(at, name.data(), size);
    at[kSizeAt] = static_cast<char>(size);
    return;
  }
  char* const kept = keepLong(size);
  std::memcpy(kept, name.data(), size);
  const char* const bytes = kept;
  std::memcpy(at, &bytes, sizeof bytes);
  std::memcpy(at + sizeof bytes, &size, sizeof size);
  at[kSizeAt] = static_cast<char>(kLongName);
}

char* NameRecords::keepLong(std::size_t size) {
  // Each name is followed by the next one or by the room a block keeps to
  // spare at its end, which pads it (what those bytes hold means nothing).
  if (size + ByteBuffer::kReadableAfter > longLeft_) {
    const std::size_t block = std::max(kLongNamesBlock, size + ByteBuffer::kReadableAfter);
    blocks_.push_back(std::unique_ptr<char[]>(new char[block]));
    longFree_ = blocks_.back().get();
    longLeft_ = block;
  }
  char* const at = longFree_;
  longFree_ += size;
  longLeft_ -= size;
  return at;
}

}  // namespace corvane
