#include "gzip_stream.h"

#include "gzip/inflater.h"

namespace corvane {
namespace {

void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::string gzipMember(std::string_view data, unsigned level, const MemberHeader& header) {
  const char flags =
      static_cast<char>((header.headerCrc ? 0x02 : 0) | (header.extra.empty() ? 0 : 0x04) |
                        (header.name.empty() ? 0 : 0x08) | (header.comment.empty() ? 0 : 0x10));
  std::string member = {'\x1F', '\x8B', 8, flags, 0, 0, 0, 0, 0, '\xFF'};
  if (!header.extra.empty()) {
    appendLittleEndian(member, static_cast<std::uint32_t>(header.extra.size()), 2);
    member += header.extra;
  }
  for (const std::string* text : {&header.name, &header.comment}) {
    if (!text->empty()) member.append(*text).push_back('\0');
  }
  if (header.headerCrc) appendLittleEndian(member, crc32Update(0, member.data(), member.size()), 2);
  member += deflateRaw(data, level);
  appendLittleEndian(member, crc32Update(0, data.data(), data.size()), 4);
  appendLittleEndian(member, static_cast<std::uint32_t>(data.size()), 4);
  return member;
}

}  // namespace corvane
