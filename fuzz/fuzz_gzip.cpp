// gzip input that is broken: it must never crash or hang, and must never
// give an answer that is not the data that was compressed.
//
// The first byte picks one of two ways. Even: the rest is a gzip stream as
// it stands, read in pieces of two sizes both ways; the end or the failure
// with its text must not depend on them, nor must the bytes of a stream
// that ends well (before a failure, an inflater may give out more or less
// of what it made of the broken data). Odd: the rest is
// compressed here into two members, one byte of the stream is changed, or
// the stream is cut, or bytes are put after it, as the next bytes say;
// reading it must fail, or give the data, or (for a cut right after the
// first member) the first member's part of it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gzip/gzip_source.h"
#include "gzip_stream.h"
#include "memory_source.h"

namespace {

// The bytes, then "|end" or "|error: " and the failure's text.
std::string inflate(const std::string& stream, std::size_t inputPiece, std::size_t readSize) {
  corvane::MemorySource source(stream, inputPiece);
  corvane::GzipSource gzip(source);
  std::string out;
  std::vector<char> block(readSize);
  for (;;) {
    const std::ptrdiff_t n = gzip.read(block.data(), block.size());
    if (n == 0) return out + "|end";
    if (n < 0) return out + "|error: " + gzip.error().message();
    out.append(block.data(), static_cast<std::size_t>(n));
  }
}

// What a read ended with: the bytes and "|end", or "|error: " and the text.
std::string outcome(const std::string& read) {
  const std::size_t failure = read.find("|error: ");
  return failure == std::string::npos ? read : read.substr(failure);
}

void readAsItStands(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const std::string stream(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string whole = inflate(stream, stream.size() + 1, 1 << 16);
  if (outcome(inflate(stream, 1 + data[0] % 13, 1 + data[1] % 61)) != outcome(whole)) std::abort();
}

void readDamaged(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return;
  const std::uint8_t how = data[0] % 3;
  const std::size_t at = data[1] | data[2] << 8;
  const std::uint8_t value = data[3];
  const unsigned level = data[4];
  const std::string payload(reinterpret_cast<const char*>(data) + 5, size - 5);
  const std::string firstPart = payload.substr(0, payload.size() / 2);
  const std::string first = corvane::gzipMember(firstPart, level, {"name", "", "extra", level % 2 == 0});
  std::string stream = first + corvane::gzipMember(payload.substr(firstPart.size()), level / 4);
  bool cutAfterFirst = false;
  switch (how) {
    case 0:
      if (value == 0) return;
      stream[at % stream.size()] = static_cast<char>(stream[at % stream.size()] ^ value);
      break;
    case 1:
      stream.resize(at % stream.size());
      cutAfterFirst = stream.size() == first.size();
      break;
    default:
      // Bytes that cannot start another member.
      stream.push_back(static_cast<char>(value == 0x1F ? 0 : value));
      stream.append(payload.substr(0, at % 8));
      break;
  }
  const std::string got = inflate(stream, 1 + value % 29, 1 + at % 4093);
  const bool failed = got.find("|error: ") != std::string::npos;
  if (!failed && got != (cutAfterFirst ? firstPart : payload) + "|end") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (data[0] % 2 == 0) {
    readAsItStands(data + 1, size - 1);
  } else {
    readDamaged(data + 1, size - 1);
  }
  return 0;
}
