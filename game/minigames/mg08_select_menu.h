// The mini-game selection menu as the field map creates and steps it; the
// card and casino games come with their own subsystem.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/core/lerped_value.h"

class Mg08SelectMenu : public Zizuz::PMemoryBase {
public:
    Mg08SelectMenu();
    virtual ~Mg08SelectMenu() = default;
    bool isOpen() const { return m_open; }
    void update(float) {}

    LerpedValue<float> m_values[10];
    std::int32_t m_selection = -1;
    std::uint32_t m_word = 0x63000100;
    std::uint8_t m_rows[3][20];

private:
    bool m_open = false;
};
