#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace corvane {

// Makes the chunks [0, count) on `workers` threads, produce(chunk, worker,
// buffer), and hands them to consume(buffer) on the calling thread in chunk
// order. `worker` (below `workers`) tells which thread makes the chunk, for
// working space of its own.
// Making a chunk and sending the one before it overlap, and so does making
// several chunks at once. A fixed ring of buffers circulates, so memory
// stays the same whatever the count, and a reused buffer keeps its room.
//
// consume returns false to stop: no later chunk is consumed, no new chunk
// is started, and produceInOrder returns false once the chunks under way
// are done. It returns true when every chunk was consumed.
//
// Without workers (none asked for, or none the system would start), the
// calling thread makes each chunk, as worker 0, and consumes it before the
// next.
template <class Buffer, class Produce, class Consume>
bool produceInOrder(std::size_t count, std::size_t workers, Produce&& produce, Consume&& consume) {
  workers = std::min(workers, count);
  const std::size_t ringSize = 2 * workers + 1;
  struct Slot {
    Buffer buffer;
    bool ready = false;
  };
  std::vector<Slot> ring(ringSize);
  std::mutex mutex;
  std::condition_variable slotFreed;
  std::condition_variable chunkReady;
  std::size_t nextToStart = 0;
  std::size_t consumed = 0;
  bool stopped = false;

  auto work = [&](std::size_t worker) {
    for (;;) {
      std::size_t chunk;
      {
        std::unique_lock lock(mutex);
        // Chunks are started in order, so the one to consume next is always
        // under way or done, and its slot never waits for a later one.
        if (stopped || nextToStart == count) return;
        chunk = nextToStart++;
        slotFreed.wait(lock, [&] { return stopped || chunk < consumed + ringSize; });
        if (stopped) return;
      }
      Slot& slot = ring[chunk % ringSize];
      produce(chunk, worker, slot.buffer);
      {
        std::lock_guard lock(mutex);
        slot.ready = true;
      }
      chunkReady.notify_one();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);
  try {
    for (std::size_t worker = 0; worker < workers; ++worker) threads.emplace_back(work, worker);
  } catch (const std::system_error&) {
    // The workers that did start share the chunks.
  }
  if (threads.empty()) {
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
      produce(chunk, 0, ring[0].buffer);
      if (!consume(ring[0].buffer)) return false;
    }
    return true;
  }

  bool complete = true;
  for (std::size_t chunk = 0; chunk < count; ++chunk) {
    Slot& slot = ring[chunk % ringSize];
    {
      std::unique_lock lock(mutex);
      chunkReady.wait(lock, [&] { return slot.ready; });
    }
    complete = consume(slot.buffer);
    {
      std::lock_guard lock(mutex);
      slot.ready = false;
      consumed = chunk + 1;
      stopped = !complete;
    }
    slotFreed.notify_all();
    if (!complete) break;
  }
  for (std::thread& thread : threads) thread.join();
  return complete;
}

}  // namespace corvane
