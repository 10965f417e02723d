#include "indexfile/message_input.h"

#include <cstring>

#include "indexfile/stream_format.h"

namespace corvane {
namespace {

// Room that is written before it is read: clearing it first would cost a
// pass over a megabyte for nothing.
std::unique_ptr<unsigned char[]> uninitializedBytes(std::size_t size) {
  return std::unique_ptr<unsigned char[]>(new unsigned char[size]);
}

}  // namespace

MessageInput::MessageInput(ByteSource& source, std::size_t blockSize)
    : source_(source),
      capacity_(std::max<std::size_t>(blockSize, 1)),
      buffer_(uninitializedBytes(capacity_)),
      pos_(buffer_.get()),
      limit_(buffer_.get()),
      end_(buffer_.get()) {}

StreamError MessageInput::beginMessage() {
  if (StreamError failure = fillRaw(1)) {
    // Running out between two messages is the clean end of the stream.
    if (failure.kind == StreamErrorKind::unexpectedEnd) failure.kind = StreamErrorKind::endOfData;
    return failure;
  }
  const unsigned first = *pos_;
  std::size_t prefixSize = 1;
  if (first >= 256 - 8) prefixSize += 256 - first;
  if (StreamError failure = fillRaw(prefixSize)) return failure;
  BodyCursor cursor{pos_, pos_ + prefixSize};
  const Decoded<std::uint64_t> length = corvane::getUnsigned(cursor);
  pos_ = limit_ = cursor.pos;
  if (!length.ok()) return length.error;
  if (length.value >= kMessageBodyLimit) return StreamError::of(StreamErrorKind::invalidLength);
  startBody(length.value);
  return {};
}

void MessageInput::startBody(std::uint64_t length) {
  const auto buffered = static_cast<std::size_t>(end_ - pos_);
  if (length <= buffered) {
    limit_ = pos_ + length;
    unbuffered_ = 0;
  } else {
    limit_ = end_;
    unbuffered_ = length - buffered;
  }
}

Decoded<std::uint64_t> MessageInput::getUnsignedInGeneral() {
  if (window() < kMaxUnsignedBytes && unbuffered_ != 0) {
    const StreamError failure =
        fill(static_cast<std::size_t>(std::min<std::uint64_t>(kMaxUnsignedBytes, bodyLeft())));
    if (failure) return {0, failure};
  }
  // With fewer than 9 bytes in the window, they are the whole rest of the
  // body, so the item's own checks see what the body has left.
  BodyCursor cursor{pos_, limit_};
  const Decoded<std::uint64_t> value = corvane::getUnsigned(cursor);
  pos_ = cursor.pos;
  return value;
}

Decoded<std::string_view> MessageInput::getTextInGeneral() {
  const Decoded<std::uint64_t> length = getUnsigned();
  if (!length.ok()) return {{}, length.error};
  if (length.value > window()) {
    if (length.value > bodyLeft()) return {{}, StreamError::textBeyondBody(length.value, bodyLeft())};
    if (const StreamError failure = fill(static_cast<std::size_t>(length.value))) return {{}, failure};
  }
  const std::string_view text(reinterpret_cast<const char*>(pos_),
                              static_cast<std::size_t>(length.value));
  pos_ += length.value;
  return {text, {}};
}

StreamError MessageInput::skipBody() {
  pos_ = limit_;
  while (unbuffered_ != 0) {
    // Everything buffered belongs to the body, so the whole buffer is free.
    unsigned char* start = buffer_.get();
    const std::ptrdiff_t count = source_.read(reinterpret_cast<char*>(start), capacity_);
    if (count < 0) return StreamError::readFailed(source_.error().message());
    if (count == 0) return StreamError::of(StreamErrorKind::unexpectedEnd);
    const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, unbuffered_));
    unbuffered_ -= taken;
    pos_ = limit_ = start + taken;
    end_ = start + count;
  }
  return {};
}

StreamError MessageInput::fill(std::size_t need) {
  while (window() < need) {
    if (StreamError failure = readMore(need)) return failure;
  }
  return {};
}

StreamError MessageInput::fillRaw(std::size_t need) {
  while (static_cast<std::size_t>(end_ - pos_) < need) {
    if (StreamError failure = readMore(need)) return failure;
  }
  return {};
}

StreamError MessageInput::readMore(std::size_t want) {
  // Fewer than `want` bytes are kept, so moving them to the front costs less
  // than the item they begin, and every read can fill the rest of the buffer.
  const auto kept = static_cast<std::size_t>(end_ - pos_);
  const auto bodyKept = static_cast<std::size_t>(limit_ - pos_);
  unsigned char* target = buffer_.get();
  if (kept == capacity_) {
    // The item is longer than the buffer. Doubling means the buffer never
    // outgrows twice the bytes that actually arrived, whatever the file
    // claims.
    const std::size_t grown = std::min(2 * capacity_, want);
    auto bigger = uninitializedBytes(grown);
    std::memcpy(bigger.get(), pos_, kept);
    target = bigger.get();
    buffer_ = std::move(bigger);
    capacity_ = grown;
  } else if (pos_ != target) {
    std::memmove(target, pos_, kept);
  }
  pos_ = target;
  limit_ = target + bodyKept;
  end_ = target + kept;
  const std::ptrdiff_t count = source_.read(reinterpret_cast<char*>(end_),
                                            static_cast<std::size_t>(buffer_.get() + capacity_ - end_));
  if (count < 0) return StreamError::readFailed(source_.error().message());
  if (count == 0) return StreamError::of(StreamErrorKind::unexpectedEnd);
  end_ += count;
  const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, unbuffered_));
  limit_ += taken;
  unbuffered_ -= taken;
  return {};
}

}  // namespace corvane
