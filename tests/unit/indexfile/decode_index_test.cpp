#include "indexfile/decode_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "all_coauthor_lists.h"
#include "indexfile/profile_limits.h"
#include "io/file.h"
#include "memory_source.h"
#include "stream_bytes.h"

namespace corvane {
namespace {

using testing::hexBytes;

std::string msg(std::string_view bodyHex) { return testing::message(hexBytes(bodyHex)); }

const std::string kDefinitions = hexBytes(testing::kDefinitionsHex);
const std::string kMapDefinition = msg(testing::kMapDefinitionBody);
const std::string kListDefinition = msg(testing::kListDefinitionBody);
const std::string kExampleValue = hexBytes(testing::kExampleValueHex);
const std::string kExample = kDefinitions + kExampleValue;  // 44 bytes
const CoauthorListMap kExampleLists{{"A", {"B"}}, {"B", {"A"}}};

constexpr const char* kMismatch = "type mismatch: expected map from text to list of texts, received ";

struct Case {
  std::string_view name;
  std::string stream;
  std::string error;  // empty when the read succeeds with `lists`
  CoauthorListMap lists = {};
};

// Streams the reader accepts, with what it reads from them.
std::vector<Case> acceptedStreams() {
  return {
      {"the 44-byte example", kExample, "", kExampleLists},
      {"the 34-byte empty index", kDefinitions + msg("FF 84 00 00"), ""},
      {"anything after the value message is never read",
       kExample + kExampleValue + msg("FF 84 01") + hexBytes("FF FF"), "", kExampleLists},
      {"bytes after the value inside its message are never checked",
       kDefinitions + msg("FF 84 00 01 01 41 00 DE AD BE EF"),
       "",
       {{"A", {}}}},
      {"definitions swapped", kListDefinition + kMapDefinition + kExampleValue, "", kExampleLists},
      {"ids renumbered: list 70, map 71",
       msg("FF 8D 04 01 02 FF 8E 00 01 0C 01 FF 8C 00 00") + msg("FF 8B 02 01 02 FF 8C 00 01 0C 00 00") +
           msg("FF 8E 00 02 01 41 01 01 42 01 42 01 01 41"),
       "", kExampleLists},
      {"id 64 can be defined",
       msg("FF 83 04 01 02 FF 84 00 01 0C 01 FF 80 00 00") + msg("7F 02 01 02 FF 80 00 01 0C 00 00") +
           kExampleValue,
       "", kExampleLists},
      {"a named map header",
       msg("FF 83 04 01 01 01 4D 01 FF 84 00 01 0C 01 FF 82 00 00") + kListDefinition + kExampleValue,
       "", kExampleLists},
      {"final end markers left out",
       msg("FF 83 04 01 02 FF 84 00 01 0C 01 FF 82") + msg("FF 81 02 01 02 FF 82 00 01 0C") +
           kExampleValue,
       "", kExampleLists},
      {"unused definitions of every kind, referring to undefined ids",
       msg("FF 8B 01 01 02 FF 8C 00 01 FF C6 01 06 00 00") +  // array of 3 of 99
           msg("FF 8D 03 01 02 FF 8E 00 01 02 01 01 61 01 0C 00 02 FF C6 00 00 00") +  // structure
           msg("FF 8F 05 01 02 FF 90 00 00 00") +                                      // own encoding
           msg("FF 91 06 01 02 FF 92 00 00 00") +                                      // binary form
           msg("FF 93 07 01 02 FF 94 00 00 00") +                                      // text form
           msg("FF 95 03 02 05") +  // five field entries, the body ends before any
           msg("FF 97 04") +        // a map descriptor cut off by the end of its body
           kExample,
       "", kExampleLists},
      {"a type id counts by its low 32 bits",
       msg("FB 02 00 00 00 83 04 01 02 FF 84 00 01 0C 01 FF 82 00 00") + kListDefinition +
           msg("FB 01 FF FF FF 7B 00 02 01 41 01 01 42 01 42 01 01 41"),
       "", kExampleLists},
      {"a later entry for the same author replaces the earlier",
       kDefinitions + msg("FF 84 00 02 01 41 01 01 42 01 41 01 01 43"),
       "",
       {{"A", {"C"}}}},
      {"a name twice in one list stays twice",
       kDefinitions + msg("FF 84 00 01 01 41 02 01 42 01 42"),
       "",
       {{"A", {"B", "B"}}}},
      {"empty author, empty name, empty list",
       kDefinitions + msg("FF 84 00 02 00 01 00 01 41 00"),
       "",
       {{"", {""}}, {"A", {}}}},
  };
}

// Streams the reader refuses, with the error each one gives.
std::vector<Case> refusedStreams() {
  const std::string mapTwiceError = "duplicate type: id 66 is defined twice";
  return {
      // The input ends.
      {"an empty file", "", "EOF"},
      {"the two definitions alone", kDefinitions, "EOF"},
      {"cut to 10 bytes", kExample.substr(0, 10), "unexpected EOF"},
      {"cut to 30 bytes: the value's length alone", kExample.substr(0, 30), "unexpected EOF"},
      {"cut to 43 bytes", kExample.substr(0, 43), "unexpected EOF"},
      {"cut inside a message length", hexBytes("FE 01"), "unexpected EOF"},
      {"a length just below the limit over a short file", hexBytes("FC 3F FF FF FF FF 84 00"),
       "unexpected EOF"},
      // Message lengths and type ids.
      {"a message length of 0 before the value", kDefinitions + hexBytes("00") + kExampleValue, "EOF"},
      {"a first message length C0", hexBytes("C0"),
       "integer out of range: count byte 0xC0 announces 64 bytes, at most 8 are allowed"},
      {"a first message length of 2^30", hexBytes("FC 40 00 00 00"), "invalid message length"},
      {"a body that ends inside its type id", kDefinitions + msg("FF"), "unexpected EOF"},
      {"a type id with an out-of-range count byte", kDefinitions + msg("C0 00"),
       "integer out of range: count byte 0xC0 announces 64 bytes, at most 8 are allowed"},
      // Definitions.
      {"the map defined a second time", kDefinitions + kMapDefinition + kExampleValue,
       "extra data in buffer"},
      {"the map defined a second time, id alone", kDefinitions + msg("FF 83") + kExampleValue,
       mapTwiceError},
      {"id 10 defined with a descriptor", msg("13 02 01 02 14 00 01 0C 00 00"), "extra data in buffer"},
      {"id 10 defined, id alone", msg("13"),
       "duplicate type: id 10 is predefined and cannot be defined in a stream"},
      {"the lowest 32-bit id defined", msg("FC FF FF FF FF"),
       "duplicate type: id -2147483648 is predefined and cannot be defined in a stream"},
      {"one extra byte after a descriptor",
       testing::message(hexBytes(testing::kMapDefinitionBody) + hexBytes("00")), "extra data in buffer"},
      {"a type descriptor field beyond the last", msg("FF 83 08"),
       "descriptor field out of range: field 7 of a type descriptor, whose last field is 6"},
      {"a map descriptor field after its last", msg("FF 83 04 01 02 FF 84 00 01 0C 01 FF 82 01"),
       "descriptor field out of range: field 3 of a map descriptor, whose last field is 2"},
      {"a field delta too large to add", msg("FF 83 F8 FF FF FF FF FF FF FF FF"),
       "descriptor field out of range: field 18446744073709551614 of a type descriptor, whose last "
       "field is 6"},
      {"a field out of range with bytes left", msg("FF 83 08 00"), "extra data in buffer"},
      {"a map key type id beyond 32 bits", msg("FF 83 04 01 02 FF 84 00 01 FB 01 00 00 00 00"),
       "map key type id 2147483648 is out of range: type ids are signed 32-bit numbers"},
      {"a header id beyond 32 bits with bytes left", msg("FF 83 04 01 02 FB 01 00 00 00 01 00"),
       "extra data in buffer"},
      {"an array length beyond 32 bits", msg("FF 8B 01 03 FB 01 00 00 00 00"),
       CORVANE_PROFILE_MACOS ? "EOF"
                             : "array length 2147483648 is out of range: it must fit in a signed "
                               "32-bit number"},
      {"a descriptor that ends where a field value should begin", msg("FF 83 04 01 02"), "EOF"},
      {"a header name longer than the body", msg("FF 83 04 01 01 09"),
       "text of 9 bytes runs past the end of its message: 0 bytes left"},
      {"a header name longer than the body, bytes left", msg("FF 83 04 01 01 09 4D"),
       "extra data in buffer"},
      {"a broken definition in a body the file does not hold", hexBytes("14 FF 83 08"),
       "unexpected EOF"},
      // The value's type.
      {"a value without definitions", kExampleValue, std::string(kMismatch) + "type 66 (not defined)"},
      {"a map key type id 2",
       msg("FF 83 04 01 02 FF 84 00 01 04 01 FF 82 00 00") + kListDefinition + kExampleValue,
       std::string(kMismatch) + "map from signed integer to list of texts"},
      {"a list of signed integers",
       kMapDefinition + msg("FF 81 02 01 02 FF 82 00 01 04 00 00") + kExampleValue,
       std::string(kMismatch) + "map from text to list of signed integers"},
      {"a predefined element type", msg("FF 83 04 01 02 FF 84 00 01 0C 01 0C 00 00") + kExampleValue,
       std::string(kMismatch) + "map from text to text"},
      {"a map that also encodes itself",
       msg("FF 83 04 01 02 FF 84 00 01 0C 01 FF 82 00 01 01 02 FF 84 00 00 00") + kListDefinition +
           kExampleValue,
       std::string(kMismatch) + "type 66 (own encoding)"},
      {"a value of a predefined type", msg("04 00 00"), std::string(kMismatch) + "signed integer"},
      {"a value of type 0", msg("00 00 00"), std::string(kMismatch) + "type 0 (not defined)"},
      {"a mismatch in a body the file does not hold", hexBytes("10 FF 84 00"), "unexpected EOF"},
      // The value.
      {"singleton marker 01", kDefinitions + msg("FF 84 01 00"),
       "corrupted data: singleton marker is 1, expected 0"},
      {"a corrupted value in a body the file does not hold", kDefinitions + hexBytes("10 FF 84 01"),
       "unexpected EOF"},
      {"the body stops after the type id", kDefinitions + msg("FF 84"), "EOF"},
      {"the body stops before the entry count", kDefinitions + msg("FF 84 00"), "EOF"},
      {"the body stops at an author", kDefinitions + msg("FF 84 00 01"), "EOF"},
      {"the body stops at a list count", kDefinitions + msg("FF 84 00 01 01 41"), "EOF"},
      {"the body stops before a name", kDefinitions + msg("FF 84 00 01 01 41 02 01 42"),
       "list of 2 names runs past the end of its message"},
      {"an author longer than the body", kDefinitions + msg("FF 84 00 01 05 41"),
       "text of 5 bytes runs past the end of its message: 1 byte left"},
      {"a name longer than the body", kDefinitions + msg("FF 84 00 01 01 41 01 03 42"),
       "text of 3 bytes runs past the end of its message: 1 byte left"},
      {"an entry count cut short", kDefinitions + msg("FF 84 00 FE 01"),
       "integer of 2 bytes runs past the end of its message: 1 byte left"},
      {"an entry count of 1,000,000,000 in a tiny message",
       kDefinitions + msg("FF 84 00 FC 3B 9A CA 00"), "EOF"},
      {"a list count of 67,108,865", kDefinitions + msg("FF 84 00 01 01 41 FC 04 00 00 01"),
       CORVANE_PROFILE_MACOS ? "list of 67108865 names is too big: at most 67108864 names are allowed"
                             : "list of 67108865 names runs past the end of its message"},
      {"a list count of 134,217,729", kDefinitions + msg("FF 84 00 01 01 41 FC 08 00 00 01 01 42"),
       "list of 134217729 names is too big: at most " + std::to_string(kMaxListNames) +
           " names are allowed"},
  };
}

// Block sizes of the reader, and bytes handed out per read of the source.
struct Reading {
  std::size_t block;
  std::size_t chunk;
};
constexpr Reading kReadings[] = {{kIndexReadBlockSize, kIndexReadBlockSize}, {1, 1}, {7, 7}, {16, 3}};

// Both readers must agree with the case: the full read, and the query form
// for every author of the result and for one without an entry.
void expectReadersAgree(const Case& c) {
  SCOPED_TRACE(c.name);
  for (const Reading& r : kReadings) {
    SCOPED_TRACE("block " + std::to_string(r.block) + ", chunk " + std::to_string(r.chunk));
    MemorySource source(c.stream, r.chunk);
    const Result<CoauthorListMap> lists = readAllCoauthorLists(source, r.block);
    EXPECT_EQ(lists ? "" : lists.error().message(), c.error);
    if (lists) {
      EXPECT_EQ(*lists, c.lists);
    }

    std::vector<std::string> authors{"nobody"};
    for (const auto& entry : c.lists) authors.push_back(entry.first);
    for (const std::string& author : authors) {
      SCOPED_TRACE("query " + author);
      MemorySource querySource(c.stream, r.chunk);
      const Result<std::vector<std::string>> names = readCoauthorList(querySource, author, r.block);
      EXPECT_EQ(names ? "" : names.error().message(), c.error);
      if (!names) continue;
      const auto entry = c.lists.find(author);
      EXPECT_EQ(*names, entry == c.lists.end() ? std::vector<std::string>{} : entry->second);
    }
  }
}

TEST(DecodeIndex, AcceptedStreams) {
  for (const Case& c : acceptedStreams()) expectReadersAgree(c);
}

TEST(DecodeIndex, RefusedStreams) {
  for (const Case& c : refusedStreams()) expectReadersAgree(c);
}

TEST(DecodeIndex, ReadFailuresArePassedOnUnchanged) {
  const std::string ioError = "read index: input/output error";
  struct FailureCase {
    std::string_view name;
    std::string before;  // what the source hands out before failing
    std::string want;
  };
  const FailureCase cases[] = {
      {"at the start", "", ioError},
      {"inside a definition", kExample.substr(0, 10), ioError},
      {"inside the value", kExample.substr(0, 35), ioError},
      {"while skipping past a broken value", kDefinitions + hexBytes("10 FF 84 01"), ioError},
      {"after the value message: never reached", kExample, ""},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySource source(c.before, c.before.size() + 1, Error(ioError));
    const Result<CoauthorListMap> lists = readAllCoauthorLists(source, 4);
    EXPECT_EQ(lists ? "" : lists.error().message(), c.want);

    MemorySource querySource(c.before, c.before.size() + 1, Error(ioError));
    const Result<std::vector<std::string>> names = readCoauthorList(querySource, "A", 4);
    EXPECT_EQ(names ? "" : names.error().message(), c.want);
  }
}

TEST(DecodeIndex, ADirectoryOpensAndFailsToRead) {
  const std::string path = ::testing::TempDir();
  const Result<OpenFile> directory = openForReading(path);
  ASSERT_TRUE(directory) << directory.error().message();
  FileSource source(directory->descriptor(), path);
  const Result<std::vector<std::string>> names = readCoauthorList(source, "A");
  ASSERT_FALSE(names);
  EXPECT_EQ(names.error().message(), "read " + path + ": is a directory");
}

}  // namespace
}  // namespace corvane
