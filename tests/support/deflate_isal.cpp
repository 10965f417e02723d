#include <isa-l/igzip_lib.h>

#include <vector>

#include "gzip_stream.h"

namespace corvane {

std::string deflateRaw(std::string_view data, unsigned level) {
  static constexpr std::uint32_t kLevelBuffers[] = {ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT,
                                                    ISAL_DEF_LVL2_DEFAULT, ISAL_DEF_LVL3_DEFAULT};
  level %= ISAL_DEF_MAX_LEVEL + 1;
  std::vector<std::uint8_t> levelBuffer(kLevelBuffers[level] + 1);
  isal_zstream stream;
  isal_deflate_init(&stream);
  stream.level = level;
  stream.level_buf = levelBuffer.data();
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
