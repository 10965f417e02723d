#include "all_coauthor_lists.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {
namespace {

class ListsBuilder {
 public:
  explicit ListsBuilder(CoauthorListMap& lists) : lists_(lists) {}
  void reserveEntries(std::uint64_t count) { lists_.reserve(static_cast<std::size_t>(count)); }
  std::vector<std::string>* listFor(std::string_view author) {
    std::vector<std::string>& names = lists_[std::string(author)];
    names.clear();
    return &names;
  }

 private:
  CoauthorListMap& lists_;
};

}  // namespace

Result<CoauthorListMap> readAllCoauthorLists(ByteSource& source, std::size_t blockSize) {
  CoauthorListMap lists;
  ListsBuilder builder(lists);
  if (std::optional<Error> failure = decodeIndex(source, builder, blockSize)) return std::move(*failure);
  return lists;
}

}  // namespace corvane
