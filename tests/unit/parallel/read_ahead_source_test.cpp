#include "parallel/read_ahead_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_source.h"

namespace corvane {
namespace {

std::string numbered(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + ',';
  return text;
}

// Everything read, then "|end" or "|error: TEXT"; the end or failure must stay.
std::string readAll(ByteSource& source, std::size_t readSize) {
  std::string out;
  std::vector<char> block(readSize);
  for (;;) {
    const std::ptrdiff_t n = source.read(block.data(), block.size());
    if (n <= 0) {
      EXPECT_EQ(source.read(block.data(), block.size()), n) << "the end or failure stays";
      return out + (n == 0 ? "|end" : "|error: " + source.error().message());
    }
    out.append(block.data(), static_cast<std::size_t>(n));
  }
}

// The blocks are recycled many times over, and neither the reads here nor
// those of the source line up with them.
TEST(ReadAheadSource, GivesTheSourcesBytesThenItsEndOrFailure) {
  const std::string text = numbered(20000);
  for (const std::size_t blockSize : {std::size_t{1}, std::size_t{1000}, std::size_t{1} << 20}) {
    for (const std::size_t readSize : {std::size_t{1}, std::size_t{333}, std::size_t{1} << 16}) {
      if (blockSize == 1 && readSize == 1) continue;  // slow, and shows nothing more
      SCOPED_TRACE(::testing::Message() << blockSize << "-byte blocks, " << readSize << "-byte reads");
      MemorySource ending(text, 777);
      ReadAheadSource endingAhead(ending, blockSize);
      EXPECT_EQ(readAll(endingAhead, readSize), text + "|end");
      MemorySource failing(text, 777, Error("read f: input/output error"));
      ReadAheadSource failingAhead(failing, blockSize);
      EXPECT_EQ(readAll(failingAhead, readSize), text + "|error: read f: input/output error");
    }
  }
  MemorySource empty("");
  ReadAheadSource emptyAhead(empty);
  EXPECT_EQ(readAll(emptyAhead, 10), "|end");
}

// A reader that stops early leaves the thread waiting for a free block; it
// is stopped when the source goes away.
TEST(ReadAheadSource, GoesAwayWhileItsThreadWaits) {
  const std::string text = numbered(100000);
  for (const std::size_t taken : {std::size_t{0}, std::size_t{1}, std::size_t{5000}}) {
    MemorySource source(text, 100);
    ReadAheadSource ahead(source, 64);
    std::vector<char> block(taken + 1);
    if (taken > 0) {
      EXPECT_GT(ahead.read(block.data(), taken), 0);
    }
  }
}

}  // namespace
}  // namespace corvane
