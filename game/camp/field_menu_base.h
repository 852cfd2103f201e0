// The base of every menu that opens over the field: what it saves of the
// application and the field when it opens and gives back when it closes.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FieldMenuHost;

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

    // The field state a menu opened straight from the field changes and
    // gives back: the saved words forgotten (right before beginMenu); the
    // field paused, the HUD's prompts and popups closed, the input latched
    // (beginMenu); what beginMenu saved put back (endMenu). A field that
    // was paused before the menu stays paused after it.
    void clearSavedState();
    void beginMenu(FieldMenuHost& host);
    void endMenu(FieldMenuHost& host);
    std::uint32_t getSavedStateFlags() const { return m_savedStateFlags; }
    std::int32_t getSavedModeWord() const { return m_savedModeWord; }
    bool isPausedByMenu() const { return m_pausedByMenu[0] != 0; }

protected:
    std::uint32_t m_savedStateFlags = 0;
    std::int32_t m_savedModeWord = 0;
    std::uint8_t m_pausedByMenu[2] = {};
    bool m_open = false;
    bool m_closeRequested = false;
    std::uint32_t m_updates = 0;
};

