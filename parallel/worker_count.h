#pragma once
#include <cstddef>
#include <thread>

namespace corvane {

// How many threads share work that splits into independent pieces: one per
// processor, and at least one when the system does not say.
inline std::size_t workerCount() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors == 0 ? 1 : processors;
}

}  // namespace corvane
