// The character-clone slots: taken per source, freed one by one or all.
#include "game/draw/chara_clone_slots.h"

// Asking again for a source that has a slot gives the same id; otherwise the lowest free slot is
// taken. Slot 2 gives 1992.
std::uint16_t CharaCloneSlots::takeSlot(std::uint16_t sourceId) {
    if (sourceId == kNone) {
        return kNone;
    }
    std::int32_t slot = findSlot(sourceId);
    for (std::uint32_t n = 0; slot < 0 && n < kSlotCount; ++n) {
        if (m_sources[n] == kNone) {
            slot = static_cast<std::int32_t>(n);
        }
    }
    if (slot < 0) {
        return kNone;
    }
    m_sources[slot] = sourceId;
    return static_cast<std::uint16_t>(kFirstCloneId + slot);
}

std::int32_t CharaCloneSlots::findSlot(std::uint16_t id) const {
    if (id == kNone) {
        return -1;
    }
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        // Free slots are passed over, so the clone id 1992 finds slot 2 only while that slot is
        // taken.
        if (m_sources[n] != kNone && (m_sources[n] == id || kFirstCloneId + n == id)) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

// Compares with the sources alone, where findSlot also accepts clone ids.
std::uint16_t CharaCloneSlots::getReplacement(std::uint16_t sourceId) const {
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        if (sourceId != kNone && m_sources[n] == sourceId) {
            return static_cast<std::uint16_t>(kFirstCloneId + n);
        }
    }
    return kNone;
}

void CharaCloneSlots::release(std::uint16_t id) {
    if (id == kNone) {
        for (std::uint32_t n = 0; n < kSlotCount; ++n) {
            releaseSlot(n);
        }
        return;
    }
    if (const std::int32_t slot = findSlot(id); slot >= 0) {
        releaseSlot(static_cast<std::uint32_t>(slot));
    }
}

void CharaCloneSlots::releaseSlot(std::uint32_t slot) {
    // A slot that is already free is skipped, so the listener is not told of the same release
    // twice.
    if (m_sources[slot] == kNone) {
        return;
    }
    m_sources[slot] = kNone;
    // The slot is empty before the listener hears of it, so a lookup from the callback no longer
    // finds the clone there.
    if (m_listener != nullptr) {
        m_listener->onCloneReleased(static_cast<std::uint16_t>(kFirstCloneId + slot));
    }
}
