#include "cli/index_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/interruption.h"

namespace corvane {
namespace {

// Whether the file is the program's own standard output or error, which
// the caller keeps open: replacing it would leave their descriptor behind.
bool isStandardStream(const struct stat& file) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && stream.st_dev == file.st_dev && stream.st_ino == file.st_ino)
      return true;
  }
  return false;
}

}  // namespace

Result<IndexOutput> IndexOutput::open(const std::string& out, ReplacementFile::Naming naming) {
  const std::optional<ReplaceableTarget> target = replaceableTarget(out);
  if (target && !(target->existing && isStandardStream(*target->existing))) {
    // A file that could not be opened for writing is not replaced either.
    if (target->existing) {
      if (std::optional<Error> refused = checkWritable(out)) return *refused;
    }
    const InterruptionsHeld held;
    if (std::optional<ReplacementFile> file = ReplacementFile::create(*target, naming)) {
      if (!file->temporaryPath().empty()) removeIfInterrupted(file->temporaryPath());
      return IndexOutput(out, std::move(*file));
    }
  }
  Result<OpenFile> file = createForWriting(out);
  if (!file) return file.error();
  return IndexOutput(out, std::move(*file));
}

IndexOutput::~IndexOutput() {
  auto* replacement = std::get_if<ReplacementFile>(&file_);
  if (!replacement || replacement->temporaryPath().empty()) return;
  const InterruptionsHeld held;
  replacement->discard();
  stopRemovingIfInterrupted();
}

int IndexOutput::descriptor() const {
  return std::visit([](const auto& file) { return file.descriptor(); }, file_);
}

std::optional<Error> IndexOutput::complete() {
  auto* replacement = std::get_if<ReplacementFile>(&file_);
  if (!replacement) return std::nullopt;
  // Held from the new file's naming to its rename, so that an interruption
  // cannot leave the name behind.
  const InterruptionsHeld held;
  std::optional<Error> failure = replacement->replaceTarget(out_);
  stopRemovingIfInterrupted();
  return failure;
}

}  // namespace corvane
