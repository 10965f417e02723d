#pragma once
// Small steps over names and characters that the tokenizer's files share.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "xml/byte_class.h"
#include "xml/xml_names.h"

namespace corvane {

// Names are a few bytes long: a plain loop beats a library call.
inline std::size_t findColon(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':') return i;
  }
  return std::string_view::npos;
}

// Whether a scanned name is a valid XML name; an ASCII one only needs its
// first byte looked at.
inline bool validName(std::string_view name, std::uint8_t classesSeen) {
  if (!(classesSeen & kHighByte)) return hasClass(static_cast<unsigned char>(name[0]), kNameStart);
  return isXmlName(name);
}

// The end of the run of name bytes at s; `classesSeen` gathers the classes
// of the bytes in it (a colon, bytes >= 0x80). The padding ends it.
inline char* scanNameBytes(char* s, std::uint8_t& classesSeen) {
  for (std::uint8_t cls; (cls = kByteClass[static_cast<unsigned char>(*s)]) & kNameByte; ++s)
    classesSeen |= cls;
  return s;
}

// Which namespace an attribute of this name declares: the default one
// ("xmlns"), a prefix's ("xmlns:prefix"), or none.
enum class NamespaceDeclaration : std::uint8_t { none, defaultNamespace, prefix };
inline NamespaceDeclaration declaredBy(std::string_view attribute) {
  if (attribute.size() < 5 || std::memcmp(attribute.data(), "xmlns", 5) != 0)
    return NamespaceDeclaration::none;
  if (attribute.size() == 5) return NamespaceDeclaration::defaultNamespace;
  return attribute.size() > 6 && attribute[5] == ':' ? NamespaceDeclaration::prefix
                                                     : NamespaceDeclaration::none;
}

inline unsigned byteAt(const char* p) { return static_cast<unsigned char>(*p); }

inline bool isXmlChar(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace corvane
