#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/name_arena.h"
#include "text/short_bytes.h"

namespace corvane {

// The stack of open elements and the namespace bindings in force.
//
// Each element keeps its name as written. Its namespace is only worked
// out, and kept, while some binding is in force; without one, a prefix
// stands for itself. A start tag's local name is also looked up once among
// a few names the reader asked about, and the element carries the answer
// (its id) to its end tag.
class OpenElements {
 public:
  static constexpr std::uint32_t kNoPrefix = 0xFFFFFFFF;

  struct Element {
    std::uint32_t nameOffset;  // raw name in the arena
    std::uint32_t nameSize;
    std::uint32_t localOffset;    // 0, or the prefix and its colon
    std::uint32_t namespaceSize;  // when hasNamespace: the namespace follows the name in the arena
    std::uint32_t ownBindings;    // declared by this element's attributes
    std::uint8_t id;
    bool hasNamespace;  // false: the namespace follows from the prefix alone
  };

  // Local names to recognise; a start tag whose local name is the i-th gets
  // id i + 1, any other 0.
  void watch(const std::vector<std::string>& names);
  std::uint8_t idOf(std::string_view localName) const {
    if (localName.size() >= kLongestWatched) return 0;
    for (std::uint8_t i = firstOfLength_[localName.size()]; i != 0; i = watched_[i - 1].nextOfLength) {
      if (sameBytes(watched_[i - 1].name, localName)) return i;
    }
    return 0;
  }

  // The same for a name followed by at least 16 readable bytes: a name of a
  // length no watched name has is compared with none, and one of a watched
  // length takes no branch on which name it is.
  std::uint8_t idOfPadded(std::string_view localName) const {
    const std::size_t n = localName.size();
    if (n > kPaddedName) return idOf(localName);
    const std::uint8_t first = firstOfLength_[n];
    // Most names have no watched name of their length to be compared with.
    if (first == 0) return 0;
    const PaddedName& candidate = padded_[first];
    const bool hit = samePaddedBytes(candidate.bytes.data(), localName.data(), n);
    // A miss where another watched name has the same length looks further.
    if (candidate.sharesLength > static_cast<std::uint8_t>(hit)) [[unlikely]]
      return idOf(localName);
    return static_cast<std::uint8_t>(first * hit);  // no branch on which name
  }

  bool empty() const { return elements_.empty(); }
  const Element& top() const { return elements_.back(); }
  std::string_view rawName(const Element& e) const { return arena_.view(e.nameOffset, e.nameSize); }
  std::string_view localName(const Element& e) const {
    return arena_.view(e.nameOffset + e.localOffset, e.nameSize - e.localOffset);
  }

  // An unprefixed element declaring no namespace: the usual kind. Its name
  // lies in the tokenizer's buffer, followed by the buffer's padding.
  [[gnu::always_inline]] const Element& pushPlain(std::string_view name) {
    roots_ += elements_.empty();
    const auto offset = static_cast<std::uint32_t>(arena_.appendPadded(name));
    elements_.push_back(
        {offset, static_cast<std::uint32_t>(name.size()), 0, 0, 0, idOfPadded(name), false});
    Element& e = elements_.back();
    if (!bindings_.empty()) resolveNamespace(e);
    return e;
  }

  // Any start tag, in three steps: its name, taken before its attributes
  // can move the input; the bindings its attributes declare; then the
  // element itself, whose namespace sees those bindings.
  void beginStartTag(std::string_view rawName, std::size_t prefixSize) {
    pendingOffset_ = static_cast<std::uint32_t>(arena_.append(rawName));
    pendingSize_ = static_cast<std::uint32_t>(rawName.size());
    pendingLocalOffset_ = prefixSize == kNoPrefix ? 0 : static_cast<std::uint32_t>(prefixSize + 1);
    pendingBindings_ = 0;
  }
  void bind(std::string_view prefix, std::string_view value) {
    bindings_.push_back({std::string(prefix), std::string(value)});
    ++pendingBindings_;
  }
  const Element& endStartTag() {
    roots_ += elements_.empty();
    Element& e = elements_.emplace_back();
    e.nameOffset = pendingOffset_;
    e.nameSize = pendingSize_;
    e.localOffset = pendingLocalOffset_;
    e.ownBindings = pendingBindings_;
    e.id = idOf(localName(e));
    if (!bindings_.empty()) resolveNamespace(e);
    return e;
  }

  // Drops the innermost element. Its name's bytes stay readable in the
  // arena until the next start tag.
  void pop() {
    const Element& e = elements_.back();
    arena_.truncate(e.nameOffset);
    if (e.ownBindings != 0) bindings_.resize(bindings_.size() - e.ownBindings);
    elements_.pop_back();
  }

  // The namespace a prefix stands for; the empty prefix is that of an
  // unprefixed name, which takes the default namespace.
  std::string_view namespaceOf(std::string_view prefix) const;
  std::string_view namespaceOf(const Element& e) const;

  // The same elements, each with its name, namespace, bindings and id, in
  // the same place among the roots; the watched names are not compared.
  bool operator==(const OpenElements& other) const;

 private:
  static constexpr std::size_t kLongestWatched = 64;
  struct Binding {
    std::string prefix;  // empty for the default namespace
    std::string value;
    bool operator==(const Binding&) const = default;
  };
  struct Watched {
    std::string name;
    std::uint8_t nextOfLength;  // the next watched name of the same length, plus one
  };

  void resolveNamespace(Element& e);

  NameArena arena_;
  std::vector<Element> elements_;
  // Start tags met with no element open: tells one root element from another.
  std::uint64_t roots_ = 0;
  std::vector<Binding> bindings_;
  std::uint32_t pendingOffset_ = 0, pendingSize_ = 0, pendingLocalOffset_ = 0;
  std::uint32_t pendingBindings_ = 0;
  std::vector<Watched> watched_;
  std::array<std::uint8_t, kLongestWatched> firstOfLength_{};
  // A watched name of up to kPaddedName bytes, zero-padded to the bytes
  // samePaddedBytes reads, and whether an earlier watched name has the
  // same length (1) or not (0).
  static constexpr std::size_t kPaddedName = 16;
  struct PaddedName {
    std::array<char, kPaddedName> bytes;
    std::uint8_t sharesLength;
  };
  // By id, with a never-matching entry 0.
  std::vector<PaddedName> padded_ = {{}};
};

}  // namespace corvane
