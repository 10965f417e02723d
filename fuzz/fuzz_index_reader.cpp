// The index reader over arbitrary bytes: an answer or an error, never a
// crash and never memory reserved for counts the input cannot hold; and the
// one-author query form must agree with the full read, error for error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "all_coauthor_lists.h"
#include "indexfile/decode_index.h"
#include "memory_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  corvane::MemorySource whole(input);
  const corvane::Result<corvane::CoauthorListMap> lists = corvane::readAllCoauthorLists(whole);

  const std::string author = !lists || lists->empty() ? std::string("A") : lists->begin()->first;
  corvane::MemorySource pieces(input, 7);
  const corvane::Result<std::vector<std::string>> names = corvane::readCoauthorList(pieces, author, 64);

  if (!lists != !names) std::abort();
  if (!lists) {
    if (lists.error().message() != names.error().message()) std::abort();
  } else {
    const auto it = lists->find(author);
    if (*names != (it == lists->end() ? std::vector<std::string>{} : it->second)) std::abort();
  }
  return 0;
}
