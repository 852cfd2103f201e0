/*
 * Paints flat-coloured blocks with one-texel borders into pictures, which the sheet builders
 * return by value. Each builder sizes its picture from the header's cell constants, then places
 * blocks edge to edge so that they cover it completely. The digit strip and the frame find each
 * cell's origin from its column and row, and the gauge stacks two halves.
 */
#include "tools/demo/demo_widget_pictures.h"

namespace DemoTool {

namespace {

// A w x h block at (x, y): its outermost texels the border, the rest flat.
void block(Picture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
           std::uint32_t colour, std::uint32_t border) {
    for (std::uint32_t dy = 0; dy < h; ++dy) {
        for (std::uint32_t dx = 0; dx < w; ++dx) {
            // With w or h zero the loops don't run, so w - 1 and h - 1 never wrap here.
            const bool edge = dx == 0 || dy == 0 || dx == w - 1 || dy == h - 1;
            picture.set(x + dx, y + dy, edge ? border : colour);
        }
    }
}

}  // namespace

std::uint32_t digitColour(std::uint32_t d) {
    static const std::uint32_t kColours[10] = {0xFFFFFFFFu, 0xFFFF4040u, 0xFF40FF40u, 0xFF4040FFu, 0xFFFFFF40u,
                                               0xFFFF40FFu, 0xFF40FFFFu, 0xFFFF8000u, 0xFF8000FFu, 0xFF808080u};
    // Larger numbers wrap round: 13 gets the colour of 3.
    return kColours[d % 10];
}

Picture digitStripPicture(bool twoRows) {
    const std::uint32_t columns = twoRows ? 5 : 10;
    const std::uint32_t rows = twoRows ? 2 : 1;
    Picture picture(columns * kDigitCellWidth, rows * kDigitCellHeight);
    for (std::uint32_t d = 0; d < 10; ++d) {
        // Digits fill row by row. In two rows digit 7 has column 2 and row 1, so its cell starts
        // at (32, 24).
        const std::uint32_t column = d % columns;
        const std::uint32_t row = d / columns;
        block(picture, column * kDigitCellWidth, row * kDigitCellHeight, kDigitCellWidth, kDigitCellHeight,
              digitColour(d), kDigitBorder);
    }
    return picture;
}

Picture framePicture() {
    Picture picture(3 * kFrameCell, 3 * kFrameCell);
    for (std::uint32_t row = 0; row < 3; ++row) {
        for (std::uint32_t column = 0; column < 3; ++column) {
            // A cell off both the middle row and the middle column is a corner; one off just one
            // of them is an edge.
            const bool corner = row != 1 && column != 1;
            const bool centre = row == 1 && column == 1;
            block(picture, column * kFrameCell, row * kFrameCell, kFrameCell, kFrameCell,
                  centre ? kFrameCentre : (corner ? kFrameCorner : kFrameEdge), 0xFF000000u);
        }
    }
    return picture;
}

Picture gaugePicture() {
    Picture picture(kGaugeWidth, 32);
    block(picture, 0, 0, kGaugeWidth, 16, kGaugeBackground, 0xFF000000u);
    block(picture, 0, 16, kGaugeWidth, 16, kGaugeFill, 0xFFFFFFFFu);
    return picture;
}

}  // namespace DemoTool
