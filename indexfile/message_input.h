#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "indexfile/primitives.h"
#include "indexfile/stream_error.h"
#include "io/byte_source.h"

namespace corvane {

// Reads the messages of an index stream one after the other, streaming each
// body through one block buffer instead of holding it whole: the value
// message holds the whole index, and only the part being decoded needs to
// be in memory.
//
// Items are read with the same rules as from a body held in memory. The
// input's own failures (the file ends inside the announced body, a read is
// refused) are reported as soon as they are met; errors in the bytes are
// only final once skipBody() has confirmed that the whole body is there.
class MessageInput {
 public:
  // The buffer starts at `blockSize` bytes and grows only for an item
  // longer than that.
  MessageInput(ByteSource& source, std::size_t blockSize);

  // Reads the next message length and makes that message current. The
  // previous body must have been read or skipped to its end.
  StreamError beginMessage();

  // Bytes of the current body not yet read, whether buffered or still in
  // the file.
  std::uint64_t bodyLeft() const { return window() + unbuffered_; }

  Decoded<std::uint64_t> getUnsigned();
  Decoded<std::int64_t> getSigned();
  // The view points into the buffer and lasts until the next read.
  Decoded<std::string_view> getText();

  // Passes over up to `count` texts that have a one-byte length and are
  // wholly buffered, stopping at the first that is not; returns how many it
  // passed. Whatever it stops at goes through getText() with all its checks.
  std::uint64_t skipBufferedTexts(std::uint64_t count) {
    const unsigned char* p = pos_;
    std::uint64_t skipped = 0;
    while (skipped < count && p != limit_) {
      const std::size_t length = *p;
      if (length >= 0x80 || length >= static_cast<std::size_t>(limit_ - p)) break;
      p += 1 + length;
      ++skipped;
    }
    pos_ = p;
    return skipped;
  }

  // How many of `count` items, each at least `minItemBytes` long, the body
  // bytes already read could hold: the most room worth reserving for a count
  // taken from the file.
  std::uint64_t roomFor(std::uint64_t count, std::size_t minItemBytes) const {
    return std::min<std::uint64_t>(count, window() / minItemBytes);
  }

  // Reads past the rest of the current body, failing if the file ends first.
  StreamError skipBody();

 private:
  std::size_t window() const { return static_cast<std::size_t>(limit_ - pos_); }
  Decoded<std::uint64_t> getUnsignedInGeneral();
  Decoded<std::string_view> getTextInGeneral();
  // Makes at least `need` bytes of the body (no more than bodyLeft())
  // available from pos_.
  StreamError fill(std::size_t need);
  // Makes at least `need` bytes from pos_ available, body or not.
  StreamError fillRaw(std::size_t need);
  // One read from the source after the unread bytes, which are fewer than
  // `want`; they are first moved to the front, and the buffer grows towards
  // `want` when they fill it.
  StreamError readMore(std::size_t want);
  void startBody(std::uint64_t length);

  ByteSource& source_;
  std::size_t capacity_;
  std::unique_ptr<unsigned char[]> buffer_;
  const unsigned char* pos_;      // next byte to decode
  const unsigned char* limit_;    // end of the current body's bytes in the buffer
  unsigned char* end_;            // end of the bytes read into the buffer
  std::uint64_t unbuffered_ = 0;  // bytes of the current body still in the file
};

// Nearly every item of an index is a one-byte integer or a short text
// whose length byte and bytes are already buffered: those take the inline
// paths, everything else the general ones.
inline Decoded<std::uint64_t> MessageInput::getUnsigned() {
  if (pos_ != limit_ && *pos_ < 0x80) return {*pos_++, {}};
  return getUnsignedInGeneral();
}

inline Decoded<std::int64_t> MessageInput::getSigned() {
  const Decoded<std::uint64_t> folded = getUnsigned();
  return {unfoldSigned(folded.value), folded.error};
}

inline Decoded<std::string_view> MessageInput::getText() {
  if (pos_ != limit_) {
    const std::size_t length = *pos_;
    if (length < 0x80 && length < window()) {
      const std::string_view text(reinterpret_cast<const char*>(pos_ + 1), length);
      pos_ += 1 + length;
      return {text, {}};
    }
  }
  return getTextInGeneral();
}

}  // namespace corvane
