#include "indexfile/decode_index.h"

#include <cstdint>

namespace corvane {
namespace {

// Keeps the names of one author only.
class ListPicker {
 public:
  ListPicker(std::string_view author, std::vector<std::string>& names)
      : author_(author), names_(names) {}
  void reserveEntries(std::uint64_t) {}
  std::vector<std::string>* listFor(std::string_view author) {
    if (author != author_) return nullptr;
    names_.clear();
    return &names_;
  }

 private:
  std::string_view author_;
  std::vector<std::string>& names_;
};

}  // namespace

Result<std::vector<std::string>> readCoauthorList(ByteSource& source, std::string_view author,
                                                  std::size_t blockSize) {
  std::vector<std::string> names;
  ListPicker picker(author, names);
  if (std::optional<Error> failure = decodeIndex(source, picker, blockSize)) return std::move(*failure);
  return names;
}

}  // namespace corvane
