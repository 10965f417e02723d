#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

#include "parallel/worker_count.h"

namespace corvane {

// Calls work(chunk, worker) once for every chunk in [0, count), spread over
// `workers` threads that take the next chunk as they finish the last, so
// uneven chunks still keep them all busy. `worker` (below `workers`) tells
// which thread runs the call, for working space of its own. Returns when
// all calls have returned.
template <class Work>
void forEachChunkInParallel(std::size_t count, std::size_t workers, Work&& work) {
  workers = std::max<std::size_t>(1, std::min(workers, count));
  std::atomic<std::size_t> next{0};
  auto run = [&](std::size_t worker) {
    for (std::size_t chunk; (chunk = next.fetch_add(1, std::memory_order_relaxed)) < count;)
      work(chunk, worker);
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  try {
    for (std::size_t worker = 1; worker < workers; ++worker) threads.emplace_back(run, worker);
  } catch (const std::system_error&) {
    // A thread the system refuses leaves its share to the others.
  }
  run(0);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace corvane
