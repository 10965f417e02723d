#include <isa-l/igzip_lib.h>

#include <memory>

#include "gzip_stream.h"

namespace corvane {

std::string deflateRaw(std::string_view data, unsigned level) {
  // The smallest working space of each level: the inputs here are small.
  static constexpr std::uint32_t kLevelBuffers[] = {ISAL_DEF_LVL0_MIN, ISAL_DEF_LVL1_MIN,
                                                    ISAL_DEF_LVL2_MIN, ISAL_DEF_LVL3_MIN};
  level %= ISAL_DEF_MAX_LEVEL + 1;
  const std::unique_ptr<std::uint8_t[]> levelBuffer(new std::uint8_t[kLevelBuffers[level] + 1]);
  isal_zstream stream;
  isal_deflate_init(&stream);
  stream.level = level;
  stream.level_buf = levelBuffer.get();
  stream.level_buf_size = kLevelBuffers[level];
  stream.end_of_stream = 1;
  stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<std::uint32_t>(data.size());
  std::string out;
  while (stream.internal_state.state != ZSTATE_END) {
    const std::size_t before = out.size();
    out.resize(before + 65536);
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + before);
    stream.avail_out = 65536;
    isal_deflate(&stream);
    out.resize(out.size() - stream.avail_out);
  }
  return out;
}

}  // namespace corvane
