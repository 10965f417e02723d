#include "bibliography/entities.h"

#include <array>
#include <cstdint>

#include "text/short_bytes.h"
#include "text/utf8.h"

namespace corvane {
namespace {

struct Entity {
  std::string_view name;
  std::string_view replacement;
};

// Each replacement is the ISO 8859-1 code of the letter, written with exactly
// three digits.
constexpr std::array<Entity, 66> kEntities{{
    {"quot", "&#034;"},   {"reg", "&#174;"},    {"micro", "&#181;"},  {"times", "&#215;"},
    {"Agrave", "&#192;"}, {"Aacute", "&#193;"}, {"Acirc", "&#194;"},  {"Atilde", "&#195;"},
    {"Auml", "&#196;"},   {"Aring", "&#197;"},  {"AElig", "&#198;"},  {"Ccedil", "&#199;"},
    {"Egrave", "&#200;"}, {"Eacute", "&#201;"}, {"Ecirc", "&#202;"},  {"Euml", "&#203;"},
    {"Igrave", "&#204;"}, {"Iacute", "&#205;"}, {"Icirc", "&#206;"},  {"Iuml", "&#207;"},
    {"ETH", "&#208;"},    {"Ntilde", "&#209;"}, {"Ograve", "&#210;"}, {"Oacute", "&#211;"},
    {"Ocirc", "&#212;"},  {"Otilde", "&#213;"}, {"Ouml", "&#214;"},   {"Oslash", "&#216;"},
    {"Ugrave", "&#217;"}, {"Uacute", "&#218;"}, {"Ucirc", "&#219;"},  {"Uuml", "&#220;"},
    {"Yacute", "&#221;"}, {"THORN", "&#222;"},  {"szlig", "&#223;"},  {"agrave", "&#224;"},
    {"aacute", "&#225;"}, {"acirc", "&#226;"},  {"atilde", "&#227;"}, {"auml", "&#228;"},
    {"aring", "&#229;"},  {"aelig", "&#230;"},  {"ccedil", "&#231;"}, {"egrave", "&#232;"},
    {"eacute", "&#233;"}, {"ecirc", "&#234;"},  {"euml", "&#235;"},   {"igrave", "&#236;"},
    {"iacute", "&#237;"}, {"icirc", "&#238;"},  {"iuml", "&#239;"},   {"eth", "&#240;"},
    {"ntilde", "&#241;"}, {"ograve", "&#242;"}, {"oacute", "&#243;"}, {"ocirc", "&#244;"},
    {"otilde", "&#245;"}, {"ouml", "&#246;"},   {"oslash", "&#248;"}, {"ugrave", "&#249;"},
    {"uacute", "&#250;"}, {"ucirc", "&#251;"},  {"uuml", "&#252;"},   {"yacute", "&#253;"},
    {"thorn", "&#254;"},  {"yuml", "&#255;"},
}};

constexpr std::size_t kShortestName = 3;
constexpr std::size_t kLongestName = 6;

// Every reference in the bibliography goes through lookup, so it is a perfect
// hash: the first two bytes already tell the 66 names apart, and these
// multipliers spread them over 256 slots without a collision (checked below).
constexpr std::size_t slotOf(std::string_view name) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(name[i]));
  };
  return (byte(0) * 28 + byte(1) * 6 + name.size()) & 0xFF;
}

constexpr char32_t codeOf(const Entity& e) {
  const auto digit = [&](std::size_t i) { return static_cast<char32_t>(e.replacement[i] - '0'); };
  return digit(2) * 100 + digit(3) * 10 + digit(4);
}

// A slot holds its name and its letter in UTF-8 (at most two bytes for a
// code below 256) itself, so a lookup reads one slot and nothing else.
struct Slot {
  std::array<char, kLongestName> name{};
  std::uint8_t nameSize = 0;  // 0: an empty slot
  std::uint8_t entity = 0;    // its index in kEntities
  std::array<char, 2> letter{};
  std::uint8_t letterSize = 0;
};
using SlotTable = std::array<Slot, 256>;

constexpr SlotTable buildSlots() {
  SlotTable slots{};
  for (std::size_t i = 0; i < kEntities.size(); ++i) {
    const Entity& e = kEntities[i];
    Slot& slot = slots[slotOf(e.name)];
    for (std::size_t j = 0; j < e.name.size(); ++j) slot.name[j] = e.name[j];
    slot.nameSize = static_cast<std::uint8_t>(e.name.size());
    slot.entity = static_cast<std::uint8_t>(i);
    char utf8[4]{};
    slot.letterSize = static_cast<std::uint8_t>(writeUtf8(utf8, codeOf(e)) - utf8);
    slot.letter = {utf8[0], utf8[1]};
  }
  return slots;
}

constexpr SlotTable kSlots = buildSlots();

constexpr bool wellFormed() {
  for (std::size_t i = 0; i < kEntities.size(); ++i) {
    const Entity& e = kEntities[i];
    if (e.name.size() < kShortestName || e.name.size() > kLongestName) return false;
    if (kSlots[slotOf(e.name)].entity != i) return false;  // lost to a collision
    const std::string_view r = e.replacement;
    if (r.size() != 6 || r.substr(0, 2) != "&#" || r[5] != ';') return false;
    for (char c : r.substr(2, 3))
      if (c < '0' || c > '9') return false;
    // The letter stands for the reference only where a numeric reference
    // means its own number: not 0, not the C1 codes that mean other
    // letters, and no "&" that would start another reference.
    const char32_t code = codeOf(e);
    if (code == 0 || code == '&' || code > 0xFF || (code >= 0x80 && code <= 0x9F)) return false;
  }
  return true;
}
static_assert(wellFormed(), "entity names must hash to distinct slots and map to \"&#NNN;\"");

}  // namespace

const EntityTable entities;

namespace {

// The slot of NAME, or nothing.
const Slot* slotOfName(std::string_view name) noexcept {
  if (name.size() < kShortestName || name.size() > kLongestName) return nullptr;
  const Slot& slot = kSlots[slotOf(name)];
  if (slot.nameSize != name.size() || !sameBytes(std::string_view(slot.name.data(), name.size()), name))
    return nullptr;
  return &slot;
}

}  // namespace

std::string_view EntityTable::lookup(std::string_view name) const noexcept {
  const Slot* const slot = slotOfName(name);
  return slot == nullptr ? std::string_view{} : kEntities[slot->entity].replacement;
}

std::string_view EntityTable::letter(std::string_view name) const noexcept { return lookupEntity(name); }

std::string_view lookupEntity(std::string_view name) {
  const Slot* const slot = slotOfName(name);
  return slot == nullptr ? std::string_view{} : std::string_view(slot->letter.data(), slot->letterSize);
}

std::size_t EntityTable::size() const noexcept { return kEntities.size(); }

}  // namespace corvane
