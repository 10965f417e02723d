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
  slots_[i] = Slot{hash, id + 1};
  if (2 * names_.size() > slots_.size()) grow();
  return id;
}

template NameId NameTable::intern<false>(std::string_view name, std::uint32_t hash);
template NameId NameTable::intern<true>(std::string_view name, std::uint32_t hash);

std::optional<NameId> NameTable::find(std::string_view name) const {
  const Slot slot = slots_[slotFor<false>(name, hashOf(name))];
  if (slot.idPlusOne == 0) return std::nullopt;
  return slot.idPlusOne - 1;
}

// Doubles the slots; each slot carries its hash, so no name is hashed again.
void NameTable::grow() {
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  for (const Slot slot : old) {
    if (slot.idPlusOne == 0) continue;
    std::size_t i = home(slot.hash);
    while (slots_[i].idPlusOne != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
}

}  // namespace corvane
