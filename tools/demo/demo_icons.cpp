#include "tools/demo/demo_icons.h"

#include "tools/demo/demo_fishing.h"

#include <cstdlib>

namespace DemoTool {
namespace {

// A pointed marker, tip down: rows 14 to 34 of the cell, narrowing from 28
// pixels to 1.
void drawDownTriangle(Picture& sheet, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    for (std::uint32_t row = 0; row < 21; ++row) {
        const std::uint32_t half = (20 - row) * 14 / 20;
        for (std::uint32_t x = 24 - half; x <= 24 + half; ++x) {
            sheet.set(left + x, top + 14 + row, colour);
        }
    }
}

// A ring about the cell's centre, radii 10 to 16.
void drawRing(Picture& sheet, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 48; ++x) {
            const std::int32_t dx = 2 * x + 1 - 48;
            const std::int32_t dy = 2 * y + 1 - 48;
            const std::int32_t d = dx * dx + dy * dy;
            if (d >= 20 * 20 && d <= 32 * 32) {
                sheet.set(left + static_cast<std::uint32_t>(x), top + static_cast<std::uint32_t>(y), colour);
            }
        }
    }
}

// A flask: a round body (radius 14 about (24, 30)) under a neck of 8 x 10.
void drawFlask(Picture& sheet, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 48; ++x) {
            const std::int32_t dx = 2 * x + 1 - 48;
            const std::int32_t dy = 2 * y + 1 - 60;
            const bool body = dx * dx + dy * dy <= 28 * 28;
            const bool neck = x >= 20 && x < 28 && y >= 6 && y < 16;
            if (body || neck) {
                sheet.set(left + static_cast<std::uint32_t>(x), top + static_cast<std::uint32_t>(y), colour);
            }
        }
    }
}

// A round button: a ring about the cell's centre round a filled middle.
void drawButton(Picture& sheet, std::uint32_t left, std::uint32_t top, std::uint32_t colour) {
    drawRing(sheet, left, top, colour);
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 48; ++x) {
            const std::int32_t dx = 2 * x + 1 - 48;
            const std::int32_t dy = 2 * y + 1 - 48;
            if (dx * dx + dy * dy <= 14 * 14) {
                sheet.set(left + static_cast<std::uint32_t>(x), top + static_cast<std::uint32_t>(y), colour);
            }
        }
    }
}

}  // namespace

Picture buttonSheetPicture() {
    Picture sheet(kButtonSheetWidth, kButtonSheetHeight);
    sheet.fill(0x00000000u);
    for (std::uint32_t icon = kFirstButtonIcon; icon < kFirstButtonIcon + kButtonIconCount; ++icon) {
        drawButton(sheet, buttonCellX(icon), buttonCellY(icon), kButtonColour);
    }
    return sheet;
}

Picture iconSheetPicture() {
    Picture sheet(kIconSheetSize, kIconSheetSize);
    sheet.fill(0x00000000u);
    drawDownTriangle(sheet, iconCellX(kPageWaitIcon), iconCellY(kPageWaitIcon), kPageWaitColour);
    drawRing(sheet, iconCellX(kAutoModeIcon), iconCellY(kAutoModeIcon), kAutoModeColour);
    drawFlask(sheet, iconCellX(kDemoItemIcon), iconCellY(kDemoItemIcon), kDemoItemIconColour);
    drawBaitIcon(sheet, iconCellX(kDemoBaitIcon), iconCellY(kDemoBaitIcon));
    return sheet;
}

}  // namespace DemoTool
