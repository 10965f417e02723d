#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "io/byte_source.h"

namespace corvane {

// Reads `source` on a thread of its own, a few blocks ahead of whoever
// reads from here, so that making the bytes (inflating them, say) and using
// them overlap. The blocks circulate: memory stays the same however long
// the input. The end or the failure of `source` comes after the bytes
// before it, and stays. Should the system refuse the thread, `source` is
// read when asked.
class ReadAheadSource final : public ByteSource {
 public:
  static constexpr std::size_t kDefaultBlock = std::size_t{1} << 19;
  static constexpr std::size_t kBlocks = 4;

  explicit ReadAheadSource(ByteSource& source, std::size_t blockSize = kDefaultBlock)
      : source_(source), blockSize_(blockSize == 0 ? 1 : blockSize) {
    for (Block& block : blocks_) block.bytes.reset(new char[blockSize_]);
    try {
      thread_ = std::thread([this] { readAhead(); });
    } catch (const std::system_error&) {
    }
  }
  ReadAheadSource(const ReadAheadSource&) = delete;
  ReadAheadSource& operator=(const ReadAheadSource&) = delete;
  ~ReadAheadSource() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  std::ptrdiff_t read(char* dst, std::size_t capacity) override {
    if (!thread_.joinable()) return source_.read(dst, capacity);
    if (current_ == nullptr || (offset_ == current_->size && current_->last == 1)) {
      // Hand the block used up back, and wait for the next one.
      {
        std::unique_lock lock(mutex_);
        if (current_ != nullptr) ++taken_;
        changed_.wait(lock, [this] { return filled_ > taken_; });
      }
      changed_.notify_all();
      current_ = &blocks_[taken_ % kBlocks];
      offset_ = 0;
    }
    if (offset_ == current_->size) return current_->last;
    const std::size_t n = std::min(capacity, current_->size - offset_);
    std::memcpy(dst, current_->bytes.get() + offset_, n);
    offset_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  // Why a read gave -1; only then.
  const Error& error() const override { return source_.error(); }

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    // What a read of `source` gave after the bytes: 1 when there may be
    // more, 0 at the end, -1 at a failure.
    std::ptrdiff_t last = 1;
  };

  void readAhead() {
    for (std::size_t next = 0;; ++next) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || next < taken_ + kBlocks; });
        if (stopping_) return;
      }
      Block& block = blocks_[next % kBlocks];
      block.size = 0;
      block.last = 1;
      while (block.size < blockSize_ && block.last == 1) {
        const std::ptrdiff_t n = source_.read(block.bytes.get() + block.size, blockSize_ - block.size);
        if (n > 0) {
          block.size += static_cast<std::size_t>(n);
        } else {
          block.last = n;
        }
      }
      {
        std::lock_guard lock(mutex_);
        filled_ = next + 1;
      }
      changed_.notify_all();
      if (block.last != 1) return;
    }
  }

  ByteSource& source_;
  std::size_t blockSize_;
  Block blocks_[kBlocks];
  std::size_t filled_ = 0;          // blocks made ready
  std::size_t taken_ = 0;           // of those, the ones used up
  const Block* current_ = nullptr;  // the block being used up, once there is one
  std::size_t offset_ = 0;          // in it
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;  // started once everything above exists
};

}  // namespace corvane
