#pragma once
#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace corvane {

// Passes batches from the calling thread to one background thread, which
// calls consume(batch) on each in the order they were handed over, then
// clears it. A few batches circulate: the caller fills one while the
// background thread works through the others, so short stretches where one
// side is slower than the other cost neither of them a wait. Should the
// system refuse the thread, each batch is consumed when it is handed over.
template <class Batch, class Consume>
class BackgroundConsumer {
 public:
  explicit BackgroundConsumer(Consume consume) : consume_(std::move(consume)) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    }
  }
  BackgroundConsumer(const BackgroundConsumer&) = delete;
  BackgroundConsumer& operator=(const BackgroundConsumer&) = delete;
  ~BackgroundConsumer() { finish(); }

  Batch& filling() { return batches_[filled_ % kBatches]; }

  void handOff() {
    if (!thread_.joinable()) {
      consumeBatch(filling());
      return;
    }
    {
      std::unique_lock lock(mutex_);
      ++filled_;
      // The next batch to fill must have been consumed.
      changed_.wait(lock, [this] { return filled_ - consumed_ < kBatches; });
    }
    changed_.notify_all();
  }

  // Hands over the batch being filled and returns once everything handed
  // over was consumed; what the batches fed may then be used on the calling
  // thread until the next hand-over.
  void drain() {
    handOff();
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return consumed_ == filled_; });
  }

  // Hands over the batch being filled and returns once everything handed
  // over was consumed. Nothing may be handed over after it.
  void finish() {
    if (finished_) return;
    finished_ = true;
    handOff();
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  static constexpr std::size_t kBatches = 4;

  void run() {
    for (;;) {
      std::size_t taken;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return consumed_ < filled_ || closed_; });
        if (consumed_ == filled_) return;
        taken = consumed_;
      }
      consumeBatch(batches_[taken % kBatches]);
      {
        std::lock_guard lock(mutex_);
        consumed_ = taken + 1;
      }
      changed_.notify_all();
    }
  }

  void consumeBatch(Batch& batch) {
    consume_(batch);
    batch.clear();
  }

  Consume consume_;
  std::array<Batch, kBatches> batches_;
  std::size_t filled_ = 0;    // batches handed over
  std::size_t consumed_ = 0;  // of those, the ones consumed
  bool closed_ = false;
  bool finished_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;  // started once everything above exists
};

}  // namespace corvane
