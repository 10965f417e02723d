#pragma once
#include <cstddef>
#include <string>

#include "io/byte_source.h"

namespace corvane {

// Opens PATH for reading; returns the descriptor, or -1 with the
// "open PATH: description" text in `error`.
int openForReading(const std::string& path, std::string& error);

// Opens PATH for reading and writing, creating it (0666 less the umask)
// or emptying it; returns the descriptor, or -1 with the error text.
int createForWriting(const std::string& path, std::string& error);

// Writes the whole block, continuing after short writes and interrupts.
// Returns false with the "write PATH: description" text on failure.
bool writeAll(int fd, const char* data, std::size_t size, const std::string& path,
              std::string& error);

// Reads an open file; failures read "read PATH: description".
class FileSource final : public ByteSource {
 public:
  FileSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  std::ptrdiff_t read(char* dst, std::size_t capacity) override;
  const std::string& errorText() const override { return error_; }

 private:
  int fd_;
  std::string path_;
  std::string error_;
};

}  // namespace corvane
