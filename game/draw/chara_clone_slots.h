// The field's character-clone slots: nine slots, each keyed by the source
// character it copies and by its clone's id (1990 + slot number). While the
// clone mode is on, the scripts' character references of a source resolve
// to its clone. A released slot tells the listener the field installs, so
// that the clone's event assets are forgotten with it. The views, image
// layers and animated values of a slot come with the clone commands.
#pragma once

#include <cstdint>

class CharaCloneSlots {
public:
    static constexpr std::uint32_t kSlotCount = 9;
    static constexpr std::uint16_t kFirstCloneId = 1990;
    static constexpr std::uint16_t kNone = 0xFFFF;

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onCloneReleased(std::uint16_t cloneId) = 0;
    };
    void setListener(Listener* listener) { m_listener = listener; }

    // The slot of the source, else the first free one taken for it: the
    // clone's id, kNone when all nine are taken.
    std::uint16_t takeSlot(std::uint16_t sourceId);
    // The slot of a source or clone id (kNone: all nine) freed.
    void release(std::uint16_t id);
    // The slot holding the source or clone id, -1 when none.
    std::int32_t findSlot(std::uint16_t id) const;
    // The clone id that stands for the source, kNone when it has none.
    std::uint16_t getReplacement(std::uint16_t sourceId) const;

    bool isActive() const { return m_active != 0; }
    void setActive(bool on) { m_active = on ? 1 : 0; }
    std::uint8_t m_busy = 0;

private:
    void releaseSlot(std::uint32_t slot);

    std::uint16_t m_sources[kSlotCount] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    std::uint8_t m_active = 0;
    Listener* m_listener = nullptr;
};
