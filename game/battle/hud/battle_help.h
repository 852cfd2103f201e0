// The battle's help bar as the controller uses it: a text per line (the
// style line 6, the command line 12, ...) and which lines show. Its frame,
// icons and fades come with the battle status HUD.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleHelp : public UIItem {
public:
    static constexpr std::uint32_t kLines = 16;
    static constexpr std::uint32_t kTextLength = 191;

    ~BattleHelp() override = default;

    // The line's text (cut at 191 characters; null empties it).
    void setLine(std::uint32_t line, const char* text, std::int32_t option);
    const char* getLine(std::uint32_t line) const { return line < kLines ? m_text[line] : ""; }
    void showLine(std::uint32_t line);
    void hideLine(std::uint32_t line);
    bool isLineShown(std::uint32_t line) const { return line < kLines && (m_shown & (1u << line)) != 0; }
    // A line lit (opacity 1) or dimmed (0.5).
    void lightLine(std::uint32_t line) { setOpacity(line, 1.0f); }
    void dimLine(std::uint32_t line) { setOpacity(line, 0.5f); }
    float getLineOpacity(std::uint32_t line) const { return line < kLines ? m_opacity[line] : 0.0f; }
    // Set while the guide runs a change of its own: the help pass leaves it.
    std::uint8_t busy = 0;

private:
    void setOpacity(std::uint32_t line, float opacity) {
        if (line < kLines) {
            m_opacity[line] = opacity;
        }
    }
    float m_opacity[kLines] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                               1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    char m_text[kLines][kTextLength + 1] = {};
    std::uint32_t m_shown = 0;
};
