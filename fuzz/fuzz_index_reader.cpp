// The index reader over arbitrary bytes: an answer or an error, never a
// crash and never memory reserved for counts the input cannot hold; and the
// one-author query form must agree with the full read, error for error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "indexfile/decode_index.h"
#include "io/memory_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  corvane::CoauthorLists lists;
  std::string fullError;
  corvane::MemorySource whole(input);
  const bool fullOk = corvane::decodeIndex(whole, lists, fullError);

  const std::string author = lists.empty() ? std::string("A") : lists.begin()->first;
  std::vector<std::string> names;
  std::string queryError;
  corvane::MemorySource pieces(input, 7);
  const bool queryOk = corvane::readCoauthorList(pieces, author, names, queryError, 64);

  if (fullOk != queryOk || fullError != queryError) std::abort();
  if (fullOk) {
    const auto it = lists.find(author);
    if (names != (it == lists.end() ? std::vector<std::string>{} : it->second)) std::abort();
  }
  return 0;
}
