#include "game/battle/link/link_exp_window.h"

int LinkExpWindow::addEntry(std::uint16_t charA, std::uint16_t charB, std::uint8_t level, std::uint32_t experience,
                            std::uint32_t gain) {
    LinkExpEntry entry;
    entry.charA = charA;
    entry.charB = charB;
    entry.level = level;
    entry.baseExp = experience;
    entry.gain = gain;
    return entries.pushBack(entry) == Zizuz::ZE_RESULT_NO_ERROR ? 0 : 13;
}

void LinkExpWindow::reset() {
    current = 0;
    (void)entries.reset();
    levelled = 0;
    state = kIdle;
}
