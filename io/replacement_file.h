#pragma once
#include <sys/stat.h>

#include <optional>
#include <string>

#include "io/file.h"
#include "text/error.h"

namespace corvane {

// A path whose file can be replaced as a whole: where a chain of symbolic
// links from it ends, and the regular file there, if there is one yet.
struct ReplaceableTarget {
  std::string path;
  std::optional<struct stat> existing;
};

// PATH's target when PATH names a regular file, through any symbolic links,
// or names nothing yet (a link may dangle); nothing for a directory, a
// device, a pipe, a path that cannot be looked at, or one that ends in "/".
std::optional<ReplaceableTarget> replaceableTarget(const std::string& path);

// A new file written beside a target, which it replaces in one step once
// it is whole; until then the target keeps what it held, or stays absent.
class ReplacementFile {
 public:
  enum class Naming {
    // Unnamed where the system offers it: nothing of it outlives the
    // process, however the process ends, until it replaces the target.
    kUnnamedWherePossible,
    kNamed,
  };

  // Creates the new file in the directory of TARGET.path, with the
  // permission bits and, where the process may set it, the owner of the
  // existing file, or else 0666 less the umask. Nothing when the directory
  // takes no new file, or would not let it take the existing one's place.
  static std::optional<ReplacementFile> create(const ReplaceableTarget& target, Naming naming);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  // A named file that has not replaced its target is removed.
  ~ReplacementFile();

  int descriptor() const { return file_.descriptor(); }
  // The name the file has in the directory until it replaces the target;
  // empty while it has none.
  const std::string& temporaryPath() const { return temporaryPath_; }

  // Puts the file in the target's place. On failure the file is gone and
  // the target is as it was; the error reads "write SHOWN: description".
  std::optional<Error> replaceTarget(const std::string& shownPath);
  // Removes the file's name, if it has one, so that nothing of it stays.
  void discard();

 private:
  ReplacementFile(OpenFile file, std::string target, std::string temporaryPath);
  // Links an unnamed file into the directory under a fresh name.
  std::optional<Error> giveName(const std::string& shownPath);

  OpenFile file_;
  std::string target_;
  std::string temporaryPath_;
};

}  // namespace corvane
