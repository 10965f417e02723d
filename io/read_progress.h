#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace corvane {

// How many bytes of a file have been read so far: the sources that read it
// add each block, on whatever thread they run, and whoever shows progress
// looks at the sum.
class ReadProgress {
 public:
  void add(std::size_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }
  std::uint64_t bytes() const { return bytes_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> bytes_{0};
};

}  // namespace corvane
