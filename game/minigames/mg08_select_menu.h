// The card game's deck menu as the field map creates and steps it and the
// scripts open it: a start mode and the preset slot and id of its first
// opening. Its screens come with the card game; until then an opened menu
// has nothing to show and closes at its next update.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/core/lerped_value.h"

class Mg08SelectMenu : public Zizuz::PMemoryBase {
public:
    // The start modes (Mg08MenuMode).
    static constexpr std::uint32_t kEdit = 0;
    static constexpr std::uint32_t kSelect = 1;

    Mg08SelectMenu();
    virtual ~Mg08SelectMenu() = default;
    // Opens in the mode set just before (whether open or not).
    void open();
    void close();
    int forceClose() {
        close();
        return 0;
    }
    bool isOpen() const { return m_open; }
    void update(float dt);

    LerpedValue<float> m_values[10];
    std::int32_t m_selection = -1;
    std::uint32_t m_word = 0x63000100;
    std::uint8_t m_rows[3][20];
    std::uint32_t mode = kEdit;
    std::uint8_t presetSlot = 0;
    std::uint8_t presetId = 0;

private:
    bool m_open = false;
};
