// Two small immediate pieces of panel chrome: a row of adjacent segments
// cut from one texture row, and the pair of bobbing scroll arrows of a
// list (from the common atlas "I_WINDOW5").
#pragma once

#include <cstdint>

#include "game/draw/three_slice.h"

// `count` quads side by side at (x, y), each `height` high and destWidth[i]
// wide, from the source rectangles (srcX[i], srcY, srcWidth[i], srcHeight);
// the pen advances by the destination widths. Draw flags 0. A null texture
// draws nothing; null `drawer` draws with drawTexture.
void drawSegmentRow(Zizuz::PRendering::PTexture2D* texture, float x, float y, float height, float srcY,
                    float srcHeight, std::uint8_t count, const float* srcX, const float* srcWidth,
                    const float* destWidth, const float* colour, const float* addColour,
                    PanelQuadDrawer drawer = nullptr);

// The up arrow at (x, y) and the down arrow 24 below it, 32 x 24 each, bobbing
// outwards by 0 to 3 pixels once a second of the play time (seconds).
void drawScrollArrows(double playTime, Zizuz::PRendering::PTexture2D* texture, float x, float y,
                      const float* colour, const float* addColour, PanelQuadDrawer drawer = nullptr);
