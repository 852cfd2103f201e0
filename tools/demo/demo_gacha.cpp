/*
 * Paints one transparent sheet with flat rectangles at fixed texel positions, in three blocks:
 * list rows at the left, result plates at the upper right and a label grid below them. Two single
 * cells, whose bounds the header gives, go on last. The blocks don't overlap, so their order is
 * free.
 */
#include "tools/demo/demo_gacha.h"

#include "tools/demo/demo_paint.h"

namespace DemoTool {

namespace {

void paintCell(Picture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
               std::uint32_t colour) {
    // The casts are needed because a braced list refuses unsigned variables for signed edges.
    fillRect(picture,
             {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
              static_cast<std::int32_t>(bottom)},
             colour);
}

void paintCell(Picture& picture, const GachaCell& cell) {
    paintCell(picture, cell.left, cell.top, cell.right, cell.bottom, cell.colour);
}

}  // namespace

Picture gachaMenuPicture() {
    Picture picture(2048, 1024);
    picture.fill(0x00000000u);
    // The list rows by kind: items, single draws, characters and episodes.
    static constexpr std::uint32_t kRows[][3] = {{0, 0, 0xFF30506Cu},   {0, 176, 0xFF3C6050u}, {0, 352, 0xFF6A4C30u},
                                                 {592, 0, 0xFF56406Cu}, {592, 176, 0xFF406C6Au}, {592, 352, 0xFF6C4058u}};
    for (const auto& [u, v, colour] : kRows) {
        // Rows repeat every 592 by 176 texels; the inset of 4 leaves 8 clear between neighbours,
        // as 172 to 180 down the first column.
        paintCell(picture, u + 4, v + 4, u + 588, v + 172, colour);
    }
    // The result plates by rarity, one row each.
    static constexpr std::uint32_t kPlates[] = {0xFF707070u, 0xFF3070D0u, 0xFFC050D0u, 0xFFE0B030u};
    for (std::uint32_t r = 0; r < 4; ++r) {
        paintCell(picture, 1184, 72 * r, 1184 + 400, 72 * r + 64, kPlates[r]);
    }
    // The label grid: 288 x 80 cells from (1184, 304), three columns.
    for (std::uint32_t column = 0; column < 3; ++column) {
        for (std::uint32_t row = 0; row < 7; ++row) {
            const std::uint32_t x = 1184 + 288 * column;
            const std::uint32_t y = 304 + 80 * row;
            if (x + 288 <= 2048) {
                // Column 2 starts at 1760 and ends exactly at 2048. Row 6 has 0x70 in each colour
                // byte, so the subtraction never borrows from the next byte.
                paintCell(picture, x + 8, y + 16, x + 280, y + 64, 0xFFD0D0D0u - 0x00101010u * row);
            }
        }
    }
    paintCell(picture, kGachaNewMarkCell);
    paintCell(picture, kGachaTrialEmblemCell);
    return picture;
}

}  // namespace DemoTool
