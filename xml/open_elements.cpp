#include "xml/open_elements.h"

namespace corvane {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

}  // namespace

void OpenElements::watch(const std::vector<std::string>& names) {
  watched_.clear();
  firstOfLength_.fill(0);
  padded_.assign(1, {});
  for (const std::string& name : names) {
    if (name.size() >= kLongestWatched || watched_.size() == 255) continue;
    watched_.push_back({name, firstOfLength_[name.size()]});
    firstOfLength_[name.size()] = static_cast<std::uint8_t>(watched_.size());
    PaddedName padded{};
    if (name.size() <= kPaddedName) name.copy(padded.bytes.data(), name.size());
    padded.sharesLength = watched_.back().nextOfLength != 0 ? 1 : 0;
    padded_.push_back(padded);
  }
}

void OpenElements::resolveNamespace(Element& e) {
  const std::string_view raw = rawName(e);
  const std::string_view prefix =
      e.localOffset == 0 ? std::string_view() : raw.substr(0, e.localOffset - 1);
  // Copied first: the arena may move when the namespace is appended.
  const std::string ns(namespaceOf(prefix));
  arena_.append(ns);
  e.namespaceSize = static_cast<std::uint32_t>(ns.size());
  e.hasNamespace = true;
}

std::string_view OpenElements::namespaceOf(std::string_view prefix) const {
  if (prefix == "xml") return kXmlNamespace;
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
    if (it->prefix == prefix) return it->value;
  }
  return prefix;
}

std::string_view OpenElements::namespaceOf(const Element& e) const {
  if (e.hasNamespace) return arena_.view(e.nameOffset + e.nameSize, e.namespaceSize);
  if (e.localOffset == 0) return {};
  const std::string_view prefix = rawName(e).substr(0, e.localOffset - 1);
  return prefix == "xml" ? kXmlNamespace : prefix;
}

bool OpenElements::operator==(const OpenElements& other) const {
  if (roots_ != other.roots_ || elements_.size() != other.elements_.size() ||
      bindings_ != other.bindings_)
    return false;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const Element& a = elements_[i];
    const Element& b = other.elements_[i];
    if (rawName(a) != other.rawName(b) || a.localOffset != b.localOffset ||
        a.ownBindings != b.ownBindings || a.id != b.id || namespaceOf(a) != other.namespaceOf(b))
      return false;
  }
  return true;
}

}  // namespace corvane
