#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Co-author lists held as plain strings, in the order they are walked:
// small, simple, and built by hand, for the index writer.
struct CoauthorListEntry {
  std::string author;
  std::vector<std::string> names;
};

class CoauthorListVector {
 public:
  class Walker {
   public:
    explicit Walker(const std::vector<CoauthorListEntry>& entries) : entries_(&entries) {}
    template <class F>
    void forEachEntryIn(std::size_t first, std::size_t last, F&& f) const {
      for (std::size_t i = first; i < last; ++i)
        f(std::string_view((*entries_)[i].author), (*entries_)[i].names);
    }

   private:
    const std::vector<CoauthorListEntry>* entries_;
  };

  CoauthorListVector() = default;
  explicit CoauthorListVector(std::vector<CoauthorListEntry> entries) : entries_(std::move(entries)) {}

  std::size_t entryCount() const { return entries_.size(); }
  Walker walker() const { return Walker(entries_); }
  std::vector<CoauthorListEntry>& entries() { return entries_; }
  const std::vector<CoauthorListEntry>& entries() const { return entries_; }

 private:
  std::vector<CoauthorListEntry> entries_;
};

}  // namespace corvane
