// The field's menus as the field map creates, sets up, steps and deletes
// them: each knows whether it is open and counts its steps. Their screens
// come with the camp menus and the field menu screens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class CharWork;

class FieldMenuBase : public Zizuz::PMemoryBase {
public:
    virtual ~FieldMenuBase() = default;
    virtual int setup() { return 0; }
    virtual int close() {
        m_open = false;
        return 0;
    }
    virtual void update(float) {
        ++m_updates;
        if (m_closeRequested) {
            m_closeRequested = false;
            m_open = false;
        }
    }
    bool isOpen() const { return m_open; }
    void open() { m_open = true; }
    // The menu closes on its next update, as when the player leaves it.
    void requestClose() { m_closeRequested = m_open; }
    std::uint32_t getUpdateCount() const { return m_updates; }

protected:
    bool m_open = false;
    bool m_closeRequested = false;
    std::uint32_t m_updates = 0;
};

class CampMenu : public FieldMenuBase {
public:
    // The page and option the menu was opened on.
    std::int32_t m_page = 0;
    std::int32_t m_option = 0;
    // The active-voice kind the menu recorded (24-26), 0 none, and the three
    // pending lists the field empties once the menu has closed.
    std::int32_t m_activeVoiceKind = 0;
    std::uint32_t m_pendingCounts[3] = {};
    // The characters the menu shows (owned by the menu's screens).
    Zizuz::PArray<CharWork*> m_figures;
};
class PauseMenu : public FieldMenuBase {};
class NoteMenu : public FieldMenuBase {
public:
    // The page shown; page 10 leaves the field running.
    std::int32_t m_page = 0;
    std::int32_t m_option = 0;
};
class HelpMenu : public FieldMenuBase {};
class ShopMenu : public FieldMenuBase {
public:
    Zizuz::PArray<CharWork*> m_figures;
};
// Until the horse menu's screens come it opens as the other menus do; the
// bike paint it applies is kept on the bike character.
class HorseMenu : public FieldMenuBase {
public:
    // A character the menu lets ride and the seats it may take: bit 0 the
    // driver's, bit 1 the second, bit 2 a bike's rear seat.
    struct RiderInfo {
        std::uint16_t id = 0xFFFF;
        std::uint32_t flags = 0;
    };
    static void SetBikePaint(CharWork* bike, std::int32_t paintItem, std::int32_t option);
    // Until the menu's own lists come, every party member may take any seat;
    // the count written (at most the capacity).
    static std::uint32_t BuildBikeRiderInfo(const std::uint16_t* party, std::uint32_t count, RiderInfo* out,
                                            std::uint32_t capacity);
    static std::uint32_t BuildHorseRiderInfo(const std::uint16_t* party, std::uint32_t count, RiderInfo* out,
                                             std::uint32_t capacity);
};
class PartySelectMenu : public FieldMenuBase {};
class VardanPartyMenu : public FieldMenuBase {};
// The five extra field screens.
class ExtraMenuSet : public FieldMenuBase {};
