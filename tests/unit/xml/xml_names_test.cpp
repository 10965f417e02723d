#include "xml/xml_names.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace corvane {
namespace {

std::string utf8(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

// The XML 1.0 name classes at the edges of their ranges: whether the
// character may begin a name, and whether it may follow the first one.
TEST(XmlNames, CharacterClassesAtTheEdgesOfTheirRanges) {
  struct Case {
    char32_t code;
    bool starts;
    bool follows;
  };
  const Case cases[] = {
      {0x00B6, false, false}, {0x00B7, false, true},  // an extender
      {0x00BF, false, false}, {0x00C0, true, true},   {0x00D6, true, true},    {0x00D7, false, false},
      {0x00D8, true, true},   {0x00F7, false, false}, {0x00FF, true, true},    {0x0131, true, true},
      {0x0132, false, false}, {0x0134, true, true},   {0x02D0, false, true},   {0x02FF, false, false},
      {0x0300, false, true},  {0x0345, false, true},  {0x0346, false, false},  // combining
      {0x0386, true, true},   {0x0387, false, true},  {0x0660, false, true},   // a digit
      {0x0E46, false, true},  {0x3005, false, true},  {0x3006, false, false},  {0x3007, true, true},
      {0x3029, true, true},   {0x302A, false, true},  {0x4E00, true, true},    {0x9FA5, true, true},
      {0x9FA6, false, false}, {0xABFF, false, false}, {0xAC00, true, true},    {0xD7A3, true, true},
      {0xD7A4, false, false}, {0xFF21, false, false}, {0x10000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << static_cast<unsigned>(c.code));
    EXPECT_EQ(isXmlName(utf8(c.code) + "a"), c.starts);
    EXPECT_EQ(isXmlName("a" + utf8(c.code)), c.follows);
  }
}

TEST(XmlNames, AsciiNamesAndMalformedBytes) {
  for (const char* name : {"a", "_1", ":x", "a-1.b:c", "A\xC3\x80"})
    EXPECT_TRUE(isXmlName(name)) << name;
  for (const char* name : {"", "1a", "-a", ".a", "a\xC3", "\xC3\x28", "a\xED\xA0\x80"})
    EXPECT_FALSE(isXmlName(name)) << name;
}

}  // namespace
}  // namespace corvane
