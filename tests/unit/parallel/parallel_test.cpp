#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <random>
#include <thread>
#include <vector>

#include "parallel/background_consumer.h"
#include "parallel/ordered_output.h"
#include "parallel/parallel_chunks.h"

namespace corvane {
namespace {

// Chunks that take uneven, random times, so they finish out of order.
void pause(std::size_t chunk) {
  std::this_thread::sleep_for(std::chrono::microseconds((chunk * 7919) % 300));
}

// Zero workers is also what is left when the system starts no thread.
TEST(ProduceInOrder, ConsumesEveryChunkOnceInOrder) {
  for (std::size_t workers : {0, 1, 2, 5}) {
    for (std::size_t count : {0, 1, 3, 40}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(count) + " chunks");
      std::vector<std::size_t> seen;
      const bool complete = produceInOrder<std::vector<std::size_t>>(
          count, workers,
          [&](std::size_t chunk, std::size_t worker, std::vector<std::size_t>& buffer) {
            EXPECT_LT(worker, std::max<std::size_t>(workers, 1));
            pause(chunk);
            buffer.assign(chunk % 4 + 1, chunk);  // reused buffers must be refilled, not appended to
          },
          [&](const std::vector<std::size_t>& buffer) {
            seen.insert(seen.end(), buffer.begin(), buffer.end());
            return true;
          });
      EXPECT_TRUE(complete);
      std::vector<std::size_t> want;
      for (std::size_t chunk = 0; chunk < count; ++chunk) want.insert(want.end(), chunk % 4 + 1, chunk);
      EXPECT_EQ(seen, want);
    }
  }
}

TEST(ProduceInOrder, StopsAtTheFirstRefusal) {
  for (std::size_t workers : {0, 3}) {
    SCOPED_TRACE(workers);
    std::atomic<std::size_t> produced{0};
    std::vector<std::size_t> consumed;
    const bool complete = produceInOrder<std::size_t>(
        1000, workers,
        [&](std::size_t chunk, std::size_t, std::size_t& buffer) {
          pause(chunk);
          buffer = chunk;
          ++produced;
        },
        [&](std::size_t chunk) {
          consumed.push_back(chunk);
          return chunk != 5;
        });
    EXPECT_FALSE(complete);
    EXPECT_EQ(consumed, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    // Only the few chunks already under way are made after the refusal.
    EXPECT_LT(produced.load(), 20u);
  }
}

TEST(ForEachChunkInParallel, RunsEveryChunkOnceOnKnownWorkers) {
  for (std::size_t workers : {1, 3}) {
    std::vector<std::atomic<int>> runs(200);
    std::atomic<bool> workerInRange{true};
    forEachChunkInParallel(runs.size(), workers, [&](std::size_t chunk, std::size_t worker) {
      if (worker >= workers) workerInRange = false;
      ++runs[chunk];
    });
    EXPECT_TRUE(workerInRange);
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  }
}

TEST(BackgroundConsumer, ConsumesBatchesInOrderAndFinishesOnce) {
  std::vector<int> consumed;
  std::mt19937 random(3);
  auto consume = [&](const std::vector<int>& batch) {
    if (batch.size() % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    consumed.insert(consumed.end(), batch.begin(), batch.end());
  };
  std::vector<int> want;
  {
    BackgroundConsumer<std::vector<int>, decltype(consume)> consumer(consume);
    for (int i = 0; i < 5000; ++i) {
      consumer.filling().push_back(i);  // handed over batches come back cleared
      want.push_back(i);
      if (random() % 7 == 0) consumer.handOff();
    }
    consumer.filling().push_back(-1);
    want.push_back(-1);
    consumer.finish();
    EXPECT_EQ(consumed, want);
  }  // the destructor after finish() does nothing more
  EXPECT_EQ(consumed, want);
}

}  // namespace
}  // namespace corvane
