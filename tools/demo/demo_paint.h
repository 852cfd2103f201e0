// Shapes the demo's pictures are painted from: rectangles, discs, ellipses,
// polygons, ridges, bands and soft glows, each composed over what is
// already there (tools/demo/demo_lettering.h blendPixel), with edges
// smoothed over one pixel. Colours are 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/demo/demo_lettering.h"

namespace DemoTool {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Sets every pixel of the rectangle (no blending).
void fillRect(Picture& picture, const PixelRect& rect, std::uint32_t colour);
// Composes the colour over the rectangle.
void paintRect(Picture& picture, const PixelRect& rect, std::uint32_t colour);
void paintEllipse(Picture& picture, Point centre, float radiusX, float radiusY, std::uint32_t colour);
inline void paintDisc(Picture& picture, Point centre, float radius, std::uint32_t colour) {
    paintEllipse(picture, centre, radius, radius, colour);
}
// A ring between the two radii.
void paintRing(Picture& picture, Point centre, float inner, float outer, std::uint32_t colour);
// A polygon (any winding, even-odd rule), its corners in order.
void paintPolygon(Picture& picture, const std::vector<Point>& corners, std::uint32_t colour);
// A line of the width between two points, round at its ends.
void paintLine(Picture& picture, Point from, Point to, float width, std::uint32_t colour);
// Every pixel of the columns [left, right) from the ridge's height at that
// column (top(x), in pixels) down to the row bottom.
void paintRidge(Picture& picture, std::int32_t left, std::int32_t right, std::int32_t bottom,
                const std::function<float(float)>& top, std::uint32_t colour);
// A disc whose alpha falls from the colour's at the centre to 0 at the radius.
void paintGlow(Picture& picture, Point centre, float radius, std::uint32_t colour);
// Rows [top, bottom) of the rectangle in count equal bands, each a flat
// mix from the first colour to the last: a sky that packs small.
void paintBands(Picture& picture, const PixelRect& rect, std::uint32_t first, std::uint32_t last, std::uint32_t count);

// The colour a share (0 to 255) of the way from a to b, channel by channel.
std::uint32_t mixColour(std::uint32_t a, std::uint32_t b, std::uint32_t share);
// The colour with its alpha replaced.
constexpr std::uint32_t withAlpha(std::uint32_t colour, std::uint32_t alpha) {
    return (colour & 0x00FFFFFFu) | (alpha << 24);
}

// Deterministic numbers for scattering details: the same seed, the same
// numbers, on every machine.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    std::uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // In [low, high).
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(next() % 10000u) / 10000.0f;
    }

private:
    std::uint32_t m_state;
};

}  // namespace DemoTool
