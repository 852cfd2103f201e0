/*
 * Paints the minimap's icons and window pieces as plain shapes at fixed texel positions of 1024 x
 * 1024 sheets. The two picture functions start from the demo's existing sheets and paint over
 * them, so whatever lies outside the painted cells survives. The ring, disc, mark and needle
 * helpers first clear their whole cell to transparent, while the dot and diamond helpers write
 * only the texels of their shape. Helpers take the cell's top left corner and do no bounds check
 * of their own; the two paint functions test the sheet's size before calling them.
 */
#include "tools/demo/demo_minimap_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_pictures.h"

namespace DemoTool {
namespace {

// The right and bottom edges are excluded, so rectangles that share an edge do not overlap.
void minimapFill(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
              std::uint32_t colour) {
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            p.set(x, y, colour);
        }
    }
}

// Writes zero alpha as well as zero colour, so old sheet content does not show around a shape.
void minimapClear(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
    minimapFill(p, x0, y0, x1, y1, 0x00000000u);
}

// A ring between the two radii about the square's centre (256 texels),
// with every other eighth of it left out when ticked.
void minimapRing(Picture& p, std::uint32_t x0, std::uint32_t y0, float inner, float outer, std::uint32_t colour,
          bool ticked) {
    minimapClear(p, x0, y0, x0 + 256, y0 + 256);
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x) {
            // Distances run from texel centres, hence the half; the square's middle falls between
            // texels 127 and 128, which keeps the ring symmetrical.
            const float dx = static_cast<float>(x) + 0.5f - 128.0f;
            const float dy = static_cast<float>(y) + 0.5f - 128.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < inner || r > outer) {
                continue;
            }
            if (ticked) {
                // The angle becomes a turn from 0 to 1 and then one of 32 sectors of 11.25
                // degrees. Odd sectors are skipped except for the outermost 4 texels, so the dial
                // with radii 108 and 124 has an unbroken rim from 120 outwards and ticks below it.
                const float turn = std::atan2(dy, dx) / 6.2831855f + 0.5f;
                if (static_cast<int>(turn * 32.0f) % 2 == 1 && r < outer - 4.0f) {
                    continue;
                }
            }
            p.set(x0 + x, y0 + y, colour);
        }
    }
}

void minimapDisc(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t size, std::uint32_t colour) {
    minimapClear(p, x0, y0, x0 + size, y0 + size);
    // The radius is half the cell, so the disc touches all four edges and only the corners stay
    // transparent.
    const float half = static_cast<float>(size) / 2.0f;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = static_cast<float>(y) + 0.5f - half;
            if (dx * dx + dy * dy <= half * half) {
                p.set(x0 + x, y0 + y, colour);
            }
        }
    }
}

// A triangle pointing up in the 64 x 32 cell.
void minimapMark(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t colour) {
    minimapClear(p, x0, y0, x0 + 64, y0 + 32);
    for (std::uint32_t y = 0; y < 32; ++y) {
        // The half width grows from 2 in the top row to 2 + 31 * 14 / 31 = 16 in the last, so the
        // triangle goes from 4 to 32 texels wide and stays within the 64-texel cell.
        const std::uint32_t half = 2 + y * 14 / 31;
        for (std::uint32_t x = 32 - half; x < 32 + half; ++x) {
            p.set(x0 + x, y0 + y, colour);
        }
    }
}

// The needle in its 48 x 96 cell: a diamond, its upper half north.
void minimapNeedle(Picture& p, std::uint32_t x0, std::uint32_t y0) {
    minimapClear(p, x0, y0, x0 + 48, y0 + 96);
    for (std::uint32_t y = 0; y < 96; ++y) {
        // Counts rows from the nearer end, 0 at both tips and 47 in the two middle rows. There the
        // half width is 1 + 47 * 20 / 48 = 20 in whole numbers, a width of 40 in the 48-texel
        // cell.
        const std::uint32_t fromEnd = std::min(y, 95 - y);
        const std::uint32_t half = 1 + fromEnd * 20 / 48;
        for (std::uint32_t x = 24 - half; x < 24 + half; ++x) {
            p.set(x0 + x, y0 + y, y < 48 ? MinimapPieceColour::kNeedleNorth : MinimapPieceColour::kNeedleSouth);
        }
    }
}

// A disc of the radius about the 48-texel cell's centre.
void minimapDot(Picture& p, std::uint32_t x0, std::uint32_t y0, float radius, std::uint32_t colour) {
    // The cell is not cleared, so the sheet's earlier icon stays visible around the dot.
    for (std::uint32_t y = 0; y < 48; ++y) {
        for (std::uint32_t x = 0; x < 48; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 24.0f;
            const float dy = static_cast<float>(y) + 0.5f - 24.0f;
            if (dx * dx + dy * dy <= radius * radius) {
                p.set(x0 + x, y0 + y, colour);
            }
        }
    }
}

// A diamond filling most of the cell.
void minimapDiamond(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t colour) {
    for (std::uint32_t y = 0; y < 48; ++y) {
        for (std::uint32_t x = 0; x < 48; ++x) {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - 24.0f);
            const float dy = std::fabs(static_cast<float>(y) + 0.5f - 24.0f);
            // The sum of both distances gives a diamond rather than a disc; in the middle rows it
            // covers texels 4 to 43. As with the dot, the rest of the cell is kept.
            if (dx + dy <= 20.0f) {
                p.set(x0 + x, y0 + y, colour);
            }
        }
    }
}

}  // namespace

void paintMinimapIcons(Picture& sheet) {
    // A smaller sheet is left untouched, because the cells below have fixed positions that could
    // lie outside it.
    if (sheet.width < 1024 || sheet.height < 1024) {
        return;
    }
    using namespace MinimapIconColour;
    const auto cell = [](std::uint16_t icon, std::uint32_t& x, std::uint32_t& y) {
        x = iconCellX(icon);
        y = iconCellY(icon);
    };
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    cell(157, x, y);
    minimapDot(sheet, x, y, 6.0f, kTrail);
    cell(141, x, y);
    minimapDot(sheet, x, y, 12.0f, kCharacter);
    for (const std::uint16_t monster : {145, 147, 152}) {
        cell(monster, x, y);
        minimapDiamond(sheet, x, y, kMonster);
    }
    for (const std::uint16_t marker : {128, 129, 130, 137, 153, 154, 155, 156, 159}) {
        cell(marker, x, y);
        minimapDot(sheet, x, y, 16.0f, kMarker);
    }
    for (const std::uint16_t box : {149, 150}) {
        cell(box, x, y);
        // The box is 32 x 24 texels, centred with margins of 8 at the sides and 12 above and
        // below.
        for (std::uint32_t v = 12; v < 36; ++v) {
            for (std::uint32_t u = 8; u < 40; ++u) {
                sheet.set(x + u, y + v, kBox);
            }
        }
    }
    // The arrow: icon 376 of the five-to-a-row block right of x 768, its
    // cell 192 x 96, pointing along +x (its tail at the left).
    const std::uint32_t ax = 768 + (376 - 336) % 5 * 48;
    // Icon 376 is 40 places after 336, which is column 0 of row 8, so the arrow's cell starts at x
    // 768 and y 8 * 48 = 384.
    const std::uint32_t ay = (376 - 336) / 5 * 48;
    for (std::uint32_t v = 0; v < 96; ++v) {
        const float dy = std::fabs(static_cast<float>(v) + 0.5f - 48.0f);
        for (std::uint32_t u = 40; u < 170; ++u) {
            // The half height shrinks by 0.4 a texel towards the tip. At the tail it is 130 * 0.4
            // = 52, more than the cell's half of 48, so the first columns fill the full height; at
            // texel 168 it is 0.8, which leaves two rows.
            const float reach = (170.0f - static_cast<float>(u)) * 0.4f;
            if (dy <= reach) {
                sheet.set(ax + u, ay + v, kArrow);
            }
        }
    }
}

Picture minimapIconSheetPicture() {
    Picture sheet = iconSheetPicture();
    paintMinimapIcons(sheet);
    return sheet;
}

void paintMinimapPieces(Picture& window, bool todoIcons) {
    if (window.width < 1024 || window.height < 1024) {
        return;
    }
    // The three 256-texel squares start at x 192, 448 and 704 and meet edge to edge, and the
    // needle's cell ends at 192. Since each helper clears its cell, moving one into another would
    // erase part of whichever was painted first.
    minimapDisc(window, 448, 384, 256, MinimapPieceColour::kBackPlate);
    minimapRing(window, 704, 384, 108.0f, 124.0f, MinimapPieceColour::kDial, true);
    minimapRing(window, 192, 384, 122.0f, 128.0f, MinimapPieceColour::kOuterRing, false);
    minimapMark(window, 928, 944, MinimapPieceColour::kNorthMark);
    minimapMark(window, 928, 984, MinimapPieceColour::kFlaggedMark);
    minimapMark(window, 928, 864, MinimapPieceColour::kSecondMark);
    minimapMark(window, 928, 904, MinimapPieceColour::kFlaggedMark);
    minimapDisc(window, 960, 576, 64, MinimapPieceColour::kButtonPlate);
    minimapFill(window, 8, 344, 88, 376, MinimapPieceColour::kModeLabel);
    // The floor plate and the tint patch: white, tinted where they are drawn.
    minimapFill(window, 288, 336, 336, 384, 0xFFFFFFFFu);
    minimapFill(window, 249, 345, 279, 375, 0xFFFFFFFFu);
    // Without the flag, the texels from x 336 to 480 keep what the sheet held; the to-do plate,
    // which starts at 480, is painted either way.
    if (todoIcons) {
        minimapFill(window, 336, 336, 384, 384, MinimapPieceColour::kTodoDone);
        minimapFill(window, 384, 336, 432, 384, MinimapPieceColour::kTodoOpen);
        minimapFill(window, 432, 336, 480, 384, MinimapPieceColour::kTodoNew);
    }
    minimapFill(window, 480, 336, 576, 384, MinimapPieceColour::kTodoPlate);
    minimapNeedle(window, 144, 384);
}

Picture minimapWindowPicture() {
    const Picture cells = windowImagePicture("I_WINDOW1");
    Picture window(1024, 1024);
    // Copies row by row because the source may have another width than 1024; the smaller of both
    // sizes bounds each copy, at 4 bytes a texel.
    for (std::uint32_t y = 0; y < std::min<std::uint32_t>(cells.height, 1024); ++y) {
        std::memcpy(window.at(0, y), cells.at(0, y), std::size_t{std::min<std::uint32_t>(cells.width, 1024)} * 4);
    }
    // Painted after the copy, so the pieces replace any window cells beneath them.
    paintMinimapPieces(window);
    return window;
}

}  // namespace DemoTool
