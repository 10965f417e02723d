#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "io/byte_source.h"

namespace corvane {

// Bytes already taken from a source, handed out again ahead of whatever the
// source still holds, so that nothing is lost or read twice. `rest` tells
// how reading the source had gone: an end or a failure already met is met
// again after the prefix, without asking the source once more. The
// source's limits hold after the prefix.
class PrefixedSource final : public ByteSource {
 public:
  enum class Rest { open, ended, failed };

  PrefixedSource(std::string prefix, ByteSource& source, Rest rest = Rest::open)
      : prefix_(std::move(prefix)), source_(source), rest_(rest) {}
  // The same, owning the source.
  PrefixedSource(std::string prefix, std::unique_ptr<ByteSource> source, Rest rest = Rest::open)
      : PrefixedSource(std::move(prefix), *source, rest) {
    owned_ = std::move(source);
  }

  std::ptrdiff_t read(char* dst, std::size_t capacity) override {
    if (offset_ < prefix_.size()) {
      const std::size_t n = std::min(capacity, prefix_.size() - offset_);
      std::memcpy(dst, prefix_.data() + offset_, n);
      offset_ += n;
      return static_cast<std::ptrdiff_t>(n);
    }
    if (rest_ == Rest::failed) return -1;
    if (rest_ == Rest::ended) return 0;
    return source_.read(dst, capacity);
  }
  const Error& error() const override { return source_.error(); }
  bool atLimit() const override {
    return offset_ == prefix_.size() && rest_ == Rest::open && source_.atLimit();
  }
  void passLimit() override {
    if (atLimit()) source_.passLimit();
  }
  void dropLimits() override { source_.dropLimits(); }

 private:
  std::string prefix_;
  std::size_t offset_ = 0;
  ByteSource& source_;
  Rest rest_;
  std::unique_ptr<ByteSource> owned_;
};

// The first bytes of a source, read to look at them, and how reading it
// went; PrefixedSource(head.bytes, source, head.rest) hands them back ahead
// of the rest.
struct SourceHead {
  std::string bytes;
  PrefixedSource::Rest rest = PrefixedSource::Rest::open;
};

// Reads `size` bytes of `source`, fewer where it ends or fails first.
inline SourceHead readHead(ByteSource& source, std::size_t size) {
  SourceHead head;
  head.bytes.resize(size);
  std::size_t have = 0;
  while (have < size && head.rest == PrefixedSource::Rest::open) {
    const std::ptrdiff_t n = source.read(head.bytes.data() + have, size - have);
    if (n > 0) {
      have += static_cast<std::size_t>(n);
    } else {
      head.rest = n == 0 ? PrefixedSource::Rest::ended : PrefixedSource::Rest::failed;
    }
  }
  head.bytes.resize(have);
  return head;
}

}  // namespace corvane
