#include "gzip/gzip_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gzip_stream.h"
#include "memory_source.h"

namespace corvane {
namespace {

// Text that deflates into long back references, many of them reaching
// across any output block a reader asks for.
std::string sampleText(std::size_t records) {
  std::string text = "<dblp>\n";
  for (std::size_t i = 0; i < records; ++i) {
    text += "<article key=\"journals/x/" + std::to_string(i * 7919 % 10007) + "\"><author>Author " +
            std::to_string(i % 97) + "</author><title>On " + std::to_string(i * i % 1009) +
            " things.</title></article>\n";
  }
  return text + "</dblp>\n";
}

// What reading the stream gives: the bytes, then "|end" or "|error: TEXT".
std::string readAll(const std::string& compressed, std::size_t inputChunk, std::size_t readSize) {
  MemorySource source(compressed, inputChunk);
  GzipSource gzip(source);
  std::string out;
  std::vector<char> block(readSize);
  for (;;) {
    const std::ptrdiff_t n = gzip.read(block.data(), block.size());
    if (n == 0) return out + "|end";
    if (n < 0) return out + "|error: " + gzip.error().message();
    out.append(block.data(), static_cast<std::size_t>(n));
  }
}

TEST(GzipSource, MembersReadAsTheirConcatenationHoweverTheBytesArrive) {
  const std::string text = sampleText(3000);
  const std::string third = text.substr(0, text.size() / 3);
  const std::string rest = text.substr(text.size() / 3);
  struct Case {
    std::string_view name;
    std::string stream;
    std::string want;
  };
  const Case cases[] = {
      {"one member", gzipMember(text), text},
      {"one member at another level", gzipMember(text, 3), text},
      {"every optional header field",
       gzipMember(text, 1, {"dblp.xml", "a comment", std::string("\0x\0y", 4), true}), text},
      {"an empty extra field", gzipMember(text, 1, {"", "", "", true}), text},
      {"members, empty ones among them",
       gzipMember("") + gzipMember(third, 0) + gzipMember("", 2) +
           gzipMember(rest, 1, {"n", "", "", true}),
       text},
      {"only empty members", gzipMember("") + gzipMember(""), ""},
  };
  for (const Case& c : cases) {
    for (const std::size_t inputChunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      for (const std::size_t readSize : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
        // Byte by byte both ways takes long for the big ones; the small
        // reads of chunked input show the same.
        if (inputChunk == 1 && readSize == 1 && c.stream.size() > 1000) continue;
        SCOPED_TRACE(::testing::Message() << c.name << ", input in " << inputChunk << "-byte pieces, "
                                          << readSize << "-byte reads");
        EXPECT_EQ(readAll(c.stream, inputChunk, readSize), c.want + "|end");
      }
    }
  }
}

TEST(GzipSource, FaultsFailTheReadAfterTheBytesBeforeThem) {
  const std::string text = "<dblp><article><author>A</author><author>B</author></article></dblp>\n";
  const std::string member = gzipMember(text);
  const std::string header = member.substr(0, 10);
  const std::string check = member.substr(member.size() - 8);
  std::string crc = member;
  crc[crc.size() - 8] ^= 1;
  std::string length = member;
  length[length.size() - 4] ^= 1;
  std::string method = member;
  method[2] = 7;
  std::string reserved = member;
  reserved[3] = '\x20';
  std::string headerCrc = gzipMember(text, 1, {"", "", "", true});
  headerCrc[10] ^= 1;
  struct Case {
    std::string_view name;
    std::string stream;
    std::string want;
  };
  const Case cases[] = {
      {"a CRC-32 that does not match", crc, text + "|error: CRC or length mismatch"},
      {"a length that does not match", length, text + "|error: CRC or length mismatch"},
      {"a block of the reserved type", header + std::string("\x07\x00", 2) + check,
       "|error: invalid compressed data"},
      {"a method other than deflate", method, "|error: invalid gzip header"},
      {"a reserved flag", reserved, "|error: invalid gzip header"},
      {"a header CRC that does not match", headerCrc, "|error: invalid gzip header"},
      {"bytes after the last member", member + "junk",
       text + "|error: trailing bytes after the last gzip member"},
      {"zeros after the last member", member + std::string(4, '\0'),
       text + "|error: trailing bytes after the last gzip member"},
      {"half a magic after the last member", member + "\x1F",
       text + "|error: compressed data ends early"},
      {"no member at all", "", "|error: compressed data ends early"},
      {"not gzip", "<dblp/>", "|error: invalid gzip header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(c.stream, 1 << 20, 1 << 20), c.want);
    EXPECT_EQ(readAll(c.stream, 1, 5), c.want);
  }
}

// A stream cut anywhere but between two members ends early, whatever part
// of a member the cut falls in.
TEST(GzipSource, EveryCutInsideAMemberEndsEarly) {
  const std::string first = "<dblp><article><author>A</author>";
  const std::string second = "<author>B</author></article></dblp>\n";
  const std::string one = gzipMember(first, 1, {"name", "comment", "extra", true});
  const std::string stream = one + gzipMember(second);
  for (std::size_t cut = 0; cut < stream.size(); ++cut) {
    SCOPED_TRACE(::testing::Message() << "cut after " << cut << " of " << stream.size() << " bytes");
    const std::string got = readAll(stream.substr(0, cut), 1 << 20, 1 << 20);
    if (cut == one.size()) {
      EXPECT_EQ(got, first + "|end");
    } else {
      EXPECT_TRUE(got.ends_with("|error: compressed data ends early")) << got;
    }
  }
}

TEST(GzipSource, AFailureOfTheCompressedSourcePassesOn) {
  const std::string member = gzipMember("<dblp/>");
  MemorySource source(member + member.substr(0, 10), 1 << 20,
                      Error("read dblp.xml.gz: input/output error"));
  GzipSource gzip(source);
  char out[64];
  EXPECT_EQ(gzip.read(out, sizeof out), 7);
  EXPECT_EQ(gzip.read(out, sizeof out), -1);
  EXPECT_EQ(gzip.error().message(), "read dblp.xml.gz: input/output error");
  EXPECT_EQ(gzip.read(out, sizeof out), -1);
}

}  // namespace
}  // namespace corvane
