// The field HUD's date block at the upper left: the plate of the active
// party group with the group's name, the month and day in large digits, the
// weekday, the part of the day and an optional counter, all from scenario
// works and flags; the calendar keeps no state of its own.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class KX3App;

class UIItem_ActiveCalendar : public UIItem {
public:
    static constexpr float kX = 80.0f;
    // Set: nothing is drawn.
    static constexpr std::uint16_t kHiddenFlag = 923;
    // Set: no date digits and no weekday, the plate raised by 48.
    static constexpr std::uint16_t kCompactFlag = 935;
    static constexpr std::uint32_t kMaxPieces = 16;

    // One quad cut from "I_WINDOW2": its screen rectangle and texels.
    struct Piece {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float texels[4] = {};
    };
    struct Layout {
        Piece pieces[kMaxPieces];
        std::uint32_t count = 0;
        void add(float x, float y, float width, float height, float left, float top, float right, float bottom);
    };

    // The pieces the calendar at (x, y) draws as the works and flags stand.
    static void layout(const KX3App& app, float x, float y, Layout& out);
    void render() override;
};
