/*
 * Linear probing by id: add and find walk the same slots from firstSlot, and add's growth check
 * leaves free slots, so both walks end.
 */
#include "game/SaveRecordIndex.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace lurk {

// An expected 20 asks for 40 slots and gets 64; the least is 16.
SaveRecordIndex::SaveRecordIndex(size_t expected) { resize(std::bit_ceil(std::max<size_t>(expected * 2, 16))); }

void SaveRecordIndex::add(int id, const xml::Node& record) {
    // In 16 slots the ninth record doubles the table to 32.
    if ((count_ + 1) * 2 > slots_.size()) resize(slots_.size() * 2);
    for (size_t i = firstSlot(id);; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (!slot.used) {
            slot = {record, id, true};
            ++count_;
            return;
        }
        if (slot.id == id) return;
    }
}

const xml::Node* SaveRecordIndex::find(int id) const {
    for (size_t i = firstSlot(id);; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (!slot.used) return nullptr;
        if (slot.id == id) return &slot.record;
    }
}

void SaveRecordIndex::resize(size_t slotCount) {
    std::vector<Slot> kept = std::exchange(slots_, std::vector<Slot>(slotCount));
    mask_ = slotCount - 1;
    sizeBits_ = std::countr_zero(slotCount);
    count_ = 0;
    // The mask and shift changed with the size, so each record is placed anew.
    for (const Slot& slot : kept) {
        if (slot.used) add(slot.id, slot.record);
    }
}

}  // namespace lurk
