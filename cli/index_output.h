#pragma once
#include <optional>
#include <string>
#include <variant>

#include "io/file.h"
#include "io/replacement_file.h"
#include "text/error.h"

namespace corvane {

// The file an index build writes `-out` into. A regular file, or a path
// that names nothing yet, gets a new file in the same directory, which
// replaces it (through symbolic links, the file they lead to) only once the
// whole index is in it: a build that fails or is cut short leaves the old
// index, or nothing, and a reader sees the old index or the new one, never
// a part. Anything else, such as a device, a pipe or the program's own
// standard output, is written straight through, and so is a file whose
// directory takes no new file: it is emptied and written in place.
class IndexOutput {
 public:
  // The error reads "open OUT: description", as opening OUT would give it.
  static Result<IndexOutput> open(
      const std::string& out,
      ReplacementFile::Naming naming = ReplacementFile::Naming::kUnnamedWherePossible);

  IndexOutput(IndexOutput&&) = default;
  IndexOutput& operator=(IndexOutput&&) = delete;
  // Without complete(), a new file goes, and the target stays as it was.
  ~IndexOutput();

  int descriptor() const;
  // Puts the new file in the target's place, once every byte of the index
  // has been handed to the system. The error reads "write OUT: description".
  std::optional<Error> complete();

 private:
  IndexOutput(std::string out, std::variant<ReplacementFile, OpenFile> file)
      : out_(std::move(out)), file_(std::move(file)) {}

  std::string out_;
  std::variant<ReplacementFile, OpenFile> file_;
};

}  // namespace corvane
