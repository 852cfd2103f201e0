#include "tools/demo/demo_quest_pictures.h"

#include "tools/demo/demo_paint.h"

namespace DemoTool {

Picture reportBackgroundPicture(bool chapter) {
    Picture p(1664, 992);
    const std::uint32_t top = chapter ? 0xFF14382Au : 0xFF142238u;
    const std::uint32_t bottom = chapter ? 0xFF0A1C14u : 0xFF0A101Cu;
    paintBands(p, {0, 0, 1664, 992}, top, bottom, 16);
    // The list's pane on the left, the rank table's on the right.
    fillRect(p, {60, 100, 840, 700}, 0xC0061020u);
    fillRect(p, {880, 240, 1560, 780}, 0xC0061020u);
    paintLine(p, {60, 100}, {840, 100}, 4.0f, 0xFFCCD5EDu);
    paintLine(p, {880, 240}, {1560, 240}, 4.0f, 0xFFCCD5EDu);
    return p;
}

Picture reportIconPicture() {
    Picture p(2048, 1024);
    // Rank badges: cell (9 - rank) of 224 x 160 in rows of five.
    for (std::int32_t cell = 0; cell < 10; ++cell) {
        const std::int32_t x = 224 * (cell % 5);
        const std::int32_t y = 160 * (cell / 5);
        const std::uint32_t shade = mixColour(0xFFE8B84Au, 0xFF6A8AB8u, static_cast<std::uint32_t>(cell * 25));
        paintEllipse(p, {static_cast<float>(x + 112), static_cast<float>(y + 80)}, 96.0f, 68.0f, shade);
        paintRing(p, {static_cast<float>(x + 112), static_cast<float>(y + 80)}, 60.0f, 68.0f, 0xFFFFFFFFu);
    }
    // Row marks: missed (0, 368), accepted (0, 400), the mission mark (48, 448),
    // the rank cursor (96, 448).
    fillRect(p, {0, 368, 32, 400}, 0xFFD03838u);
    fillRect(p, {0, 400, 32, 432}, 0xFF38C060u);
    paintEllipse(p, {72.0f, 472.0f}, 22.0f, 22.0f, 0xFFE8D040u);
    // The rank cursor's arrow (96, 448).
    paintPolygon(p, {{100.0f, 452.0f}, {140.0f, 472.0f}, {100.0f, 492.0f}}, 0xFFFFFFFFu);
    // The medal (0, 464) and the rank highlight bar (320, 416).
    paintEllipse(p, {24.0f, 480.0f}, 15.0f, 15.0f, 0xFFE8B84Au);
    fillRect(p, {320, 416, 1024, 464}, 0x80FFFFFFu);
    // Grade stamps: 288 x 288 cells from (0, 512), one more ring a grade.
    for (std::int32_t grade = 0; grade < 4; ++grade) {
        for (std::int32_t ring = 0; ring <= grade; ++ring) {
            const float outer = 130.0f - 26.0f * static_cast<float>(ring);
            paintRing(p, {static_cast<float>(288 * grade + 144), 656.0f}, outer - 12.0f, outer, 0xFFD03838u);
        }
    }
    return p;
}

Picture questBoardPicture() {
    Picture p(2048, 704);
    // The notice board's wooden frame and cork.
    fillRect(p, {0, 0, 672, 640}, 0xFF5A3A1Eu);
    fillRect(p, {24, 24, 648, 616}, 0xFFB08A58u);
    for (std::int32_t plank = 0; plank < 5; ++plank) {
        paintLine(p, {24.0f, 24.0f + 120.0f * static_cast<float>(plank)}, {648.0f, 24.0f + 120.0f * static_cast<float>(plank)},
                  3.0f, 0xFF7A5A30u);
    }
    // The list pane: a pinned sheet over the cork.
    fillRect(p, {672, 0, 1344, 640}, 0x00000000u);
    fillRect(p, {712, 260, 1304, 660 - 40}, 0xFFF4EEDCu);
    paintEllipse(p, {1008.0f, 276.0f}, 10.0f, 10.0f, 0xFFC03030u);
    // The detail panel's paper.
    fillRect(p, {1344, 0, 2048, 704}, 0x00000000u);
    fillRect(p, {1384, 40, 2008, 664}, 0xFFFBF7EAu);
    paintLine(p, {1384.0f, 100.0f}, {2008.0f, 100.0f}, 2.0f, 0xFF0043C6u);
    return p;
}

Picture noteMedalPicture() {
    Picture p(64, 64);
    paintEllipse(p, {32.0f, 32.0f}, 28.0f, 28.0f, 0xFFE8B84Au);
    return p;
}

}  // namespace DemoTool
