#include "coauthors/name_table.h"

#include "text/byte_buffer.h"
#include "text/short_bytes.h"

namespace corvane {

// samePaddedNames reads up to 16 bytes past a name, which names kept or
// handed over padded allow.
static_assert(ByteBuffer::kReadableAfter >= 16);

template <bool kPadded>
std::size_t NameTable::slotFor(std::string_view name, std::uint32_t hash) const {
  std::size_t i = home(hash);
  for (;; i = (i + 1) & (slots_.size() - 1)) {
    const Slot slot = slots_[i];
    if (slot.idPlusOne == 0) return i;
    if (slot.hash != hash) continue;
    const std::string_view kept = names_[slot.idPlusOne - 1];
    if (kPadded ? samePaddedNames(kept, name) : sameBytes(kept, name)) return i;
  }
}

template <bool kPadded>
NameId NameTable::intern(std::string_view name, std::uint32_t hash) {
  const std::size_t i = slotFor<kPadded>(name, hash);
  if (slots_[i].idPlusOne != 0) return slots_[i].idPlusOne - 1;
  const auto id = static_cast<NameId>(names_.size());
  names_.add(name);
  entered_ = names_.size();
  slots_[i] = Slot{hash, id + 1};
  if (2 * entered_ > slots_.size()) grow();
  return id;
}

template NameId NameTable::intern<false>(std::string_view name, std::uint32_t hash);
template NameId NameTable::intern<true>(std::string_view name, std::uint32_t hash);

template <bool kPadded>
NameId NameTable::findOrAppend(std::string_view name, std::uint32_t hash) {
  const Slot slot = slots_[slotFor<kPadded>(name, hash)];
  if (slot.idPlusOne != 0) return slot.idPlusOne - 1;
  const auto id = static_cast<NameId>(names_.size());
  names_.add(name);
  return id;
}

template NameId NameTable::findOrAppend<false>(std::string_view name, std::uint32_t hash);
template NameId NameTable::findOrAppend<true>(std::string_view name, std::uint32_t hash);

void NameTable::enterFrom(std::size_t first) {
  for (std::size_t id = first; id < names_.size(); ++id) {
    entered_ = id + 1;
    if (2 * entered_ > slots_.size()) grow();
    enter(Slot{hashOf(names_[static_cast<NameId>(id)]), static_cast<std::uint32_t>(id + 1)});
  }
}

// Puts `slot`, whose name no slot holds, where a lookup of it looks first.
void NameTable::enter(Slot slot) {
  std::size_t i = home(slot.hash);
  while (slots_[i].idPlusOne != 0) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = slot;
}

std::optional<NameId> NameTable::find(std::string_view name) {
  enterUnfound();
  const Slot slot = slots_[slotFor<false>(name, hashOf(name))];
  if (slot.idPlusOne == 0) return std::nullopt;
  return slot.idPlusOne - 1;
}

// Doubles the slots; each slot carries its hash, so no name is hashed again.
void NameTable::grow() {
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  for (const Slot slot : old) {
    if (slot.idPlusOne != 0) enter(slot);
  }
}

}  // namespace corvane
