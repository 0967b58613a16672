#pragma once
// The save file's records by "id", built in one pass over the file. The first record of an id is
// the one kept: every object with that id restores from it. Open addressing over a power-of-two
// table at most half full: a look-up is a few bit operations and nearly always one probe, and no
// record costs an allocation.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/xml.h"

namespace lurk {

class SaveRecordIndex {
public:
    explicit SaveRecordIndex(size_t expected);

    // Keeps `record` under `id` unless an earlier record has that id.
    void add(int id, const xml::Node& record);
    // The first record added with `id`, or null.
    const xml::Node* find(int id) const;

private:
    struct Slot {
        xml::Node record;
        int id = 0;
        bool used = false;
    };

    // Consecutive ids, the usual content, take consecutive slots, so a walk in the file's order
    // runs through the table in order; folding in the bits above the table's size spreads ids that
    // step by a power of two.
    size_t firstSlot(int id) const {
        const std::uint64_t bits = static_cast<std::uint32_t>(id);
        return static_cast<size_t>(bits ^ (bits >> sizeBits_)) & mask_;
    }
    void resize(size_t slotCount);

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int sizeBits_ = 0;
    size_t count_ = 0;
};

}  // namespace lurk
