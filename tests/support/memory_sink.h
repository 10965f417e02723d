#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "indexfile/byte_sink.h"

namespace corvane {

// Collects an index stream in memory and counts the write requests. Like
// a regular file, it can go back over what it was given, unless made as
// one that cannot, like a pipe. It may be told to refuse one write request,
// as a full disk would.
class MemorySink final : public ByteSink {
 public:
  enum GoingBack { canGoBack, cannotGoBack };
  explicit MemorySink(GoingBack goingBack = canGoBack) : goingBack_(goingBack) {}

  // Refuses the `request`-th write request (counting from 1).
  void refuseWrite(std::size_t request) { refused_ = request; }

  std::optional<Error> write(const char* data, std::size_t size) override {
    if (++writeCount_ == refused_) return Error("write index: no space left on device");
    bytes_.append(data, size);
    return std::nullopt;
  }
  std::optional<std::uint64_t> position() override {
    if (goingBack_ == cannotGoBack) return std::nullopt;
    return bytes_.size();
  }
  std::optional<Error> overwrite(std::uint64_t at, const char* data, std::size_t size) override {
    bytes_.replace(static_cast<std::size_t>(at), size, data, size);
    ++overwriteCount_;
    return std::nullopt;
  }
  std::optional<Error> cutBackTo(std::uint64_t at) override {
    bytes_.resize(static_cast<std::size_t>(at));
    ++cutCount_;
    return std::nullopt;
  }

  const std::string& bytes() const { return bytes_; }
  // Write requests made, the refused one included.
  std::size_t writeCount() const { return writeCount_; }
  std::size_t overwriteCount() const { return overwriteCount_; }
  std::size_t cutCount() const { return cutCount_; }

 private:
  GoingBack goingBack_;
  std::string bytes_;
  std::size_t refused_ = 0;
  std::size_t writeCount_ = 0;
  std::size_t overwriteCount_ = 0;
  std::size_t cutCount_ = 0;
};

}  // namespace corvane
