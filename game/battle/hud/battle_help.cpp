#include "game/battle/hud/battle_help.h"

#include <cstdio>

void BattleHelp::setLine(std::uint32_t line, const char* text, std::int32_t) {
    if (line < kLines) {
        std::snprintf(m_text[line], sizeof m_text[line], "%s", text != nullptr ? text : "");
    }
}

void BattleHelp::showLine(std::uint32_t line) {
    if (line < kLines) {
        m_shown |= 1u << line;
    }
}

void BattleHelp::hideLine(std::uint32_t line) {
    if (line < kLines) {
        m_shown &= ~(1u << line);
    }
}
