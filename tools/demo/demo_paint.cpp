/*
 * Paints shapes into a picture pixel by pixel. Most smooth shapes walk a box around themselves,
 * measure how far each pixel's centre (x + 0.5, y + 0.5) lies inside the edge, and hand that to
 * blendPixel as a coverage from coverageOf; polygons and ridges work out the covered part of the
 * pixel instead. fillRect and paintBands overwrite, while the other shapes blend over what is
 * there, so the order of calls decides what ends up on top. Several shapes leave their box
 * unclipped and pass blendPixel coordinates that can lie outside the picture.
 */
#include "tools/demo/demo_paint.h"

#include <algorithm>
#include <cmath>

namespace DemoTool {
namespace {

// Turns a share of a pixel into 0 to 255, rounded to nearest: 0.5 gives 127.5 + 0.5 = 128. The
// clamp lets callers pass a raw distance below 0 or above 1.
std::uint32_t coverageOf(float share) {
    return static_cast<std::uint32_t>(std::clamp(share, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A plain cast cuts toward zero and would turn -0.5 into 0; the floor gives -1, which keeps boxes
// right left of and above the picture.
std::int32_t floorOf(float value) { return static_cast<std::int32_t>(std::floor(value)); }

std::int32_t ceilOf(float value) { return static_cast<std::int32_t>(std::ceil(value)); }

}  // namespace

// Alpha is mixed like the other channels. The share must not exceed 255, or 255 - share wraps
// round.
std::uint32_t mixColour(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
    std::uint32_t out = 0;
    for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        const std::uint32_t from = (a >> shift) & 0xFFu;
        const std::uint32_t to = (b >> shift) & 0xFFu;
        // Adding 127 rounds the division to nearest: from 16 to 32 at share 128 gives (2032 + 4096
        // + 127) / 255 = 24.
        const std::uint32_t mixed = (from * (255 - share) + to * share + 127) / 255;
        out |= mixed << shift;
    }
    return out;
}

void fillRect(Picture& picture, const PixelRect& rect, std::uint32_t colour) {
    // Clipping is done in signed numbers, so a rectangle starting at -3 begins at column 0 and
    // does not wrap to a huge unsigned one.
    const std::int32_t right = std::min(rect.right, static_cast<std::int32_t>(picture.width));
    const std::int32_t bottom = std::min(rect.bottom, static_cast<std::int32_t>(picture.height));
    for (std::int32_t y = std::max(rect.top, 0); y < bottom; ++y) {
        for (std::int32_t x = std::max(rect.left, 0); x < right; ++x) {
            picture.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), colour);
        }
    }
}

void paintRect(Picture& picture, const PixelRect& rect, std::uint32_t colour) {
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            blendPixel(picture, x, y, colour);
        }
    }
}

void paintEllipse(Picture& picture, Point centre, float radiusX, float radiusY, std::uint32_t colour) {
    // Both radii are divisors below.
    if (radiusX <= 0.0f || radiusY <= 0.0f) {
        return;
    }
    const float smaller = std::min(radiusX, radiusY);
    for (std::int32_t y = floorOf(centre.y - radiusY); y <= ceilOf(centre.y + radiusY); ++y) {
        for (std::int32_t x = floorOf(centre.x - radiusX); x <= ceilOf(centre.x + radiusX); ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre.x) / radiusX;
            const float dy = (static_cast<float>(y) + 0.5f - centre.y) / radiusY;
            // The distance to the edge in pixels, exact for a disc and an estimate for an ellipse.
            // With radii 10 and 5, a point one pixel inside the end of the long axis gives (1 -
            // 0.9) * 5 = 0.5, so the edge is softer there.
            const float inside = (1.0f - std::sqrt(dx * dx + dy * dy)) * smaller;
            // The edge fades over one pixel: half a pixel outside gives coverage 0, on the edge
            // 128, half a pixel inside 255. The other distance-based shapes use the same ramp.
            if (inside > -0.5f) {
                blendPixel(picture, x, y, colour, coverageOf(inside + 0.5f));
            }
        }
    }
}

void paintRing(Picture& picture, Point centre, float inner, float outer, std::uint32_t colour) {
    for (std::int32_t y = floorOf(centre.y - outer); y <= ceilOf(centre.y + outer); ++y) {
        for (std::int32_t x = floorOf(centre.x - outer); x <= ceilOf(centre.x + outer); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y);
            // The nearer of the two edges decides. A ring from 4 to 4.5 is at most 0.25 inside, so
            // its strongest coverage is 0.75, or 191, and a thin ring looks faint instead of
            // breaking up.
            const float inside = std::min(outer - d, d - inner);
            if (inside > -0.5f) {
                blendPixel(picture, x, y, colour, coverageOf(inside + 0.5f));
            }
        }
    }
}

void paintPolygon(Picture& picture, const std::vector<Point>& corners, std::uint32_t colour) {
    if (corners.size() < 3) {
        return;
    }
    float top = corners[0].y;
    float bottom = corners[0].y;
    float left = corners[0].x;
    float right = corners[0].x;
    for (const Point& p : corners) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // Only columns inside the picture are summed; entry 0 of row stands for column first.
    const std::int32_t first = std::max(floorOf(left), 0);
    const std::int32_t last = std::min(ceilOf(right), static_cast<std::int32_t>(picture.width));
    if (first >= last) {
        return;
    }
    // Four sub-rows a row; each span adds its exact share across.
    constexpr int kSubRows = 4;
    std::vector<float> row(static_cast<std::size_t>(last - first) + 1);
    std::vector<float> crossings;
    for (std::int32_t y = std::max(floorOf(top), 0); y < std::min(ceilOf(bottom), static_cast<std::int32_t>(picture.height));
         ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int sub = 0; sub < kSubRows; ++sub) {
            // The sub-rows are sampled at their middles: y + 0.125, 0.375, 0.625 and 0.875.
            const float sy = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) / kSubRows;
            crossings.clear();
            for (std::size_t n = 0; n < corners.size(); ++n) {
                const Point& a = corners[n];
                const Point& b = corners[(n + 1) % corners.size()];
                // One end counts and the other does not, so an outline passing through a corner at
                // this height crosses once, not twice, and the crossings come out even in number.
                // A level edge fails both tests, which keeps b.y - a.y from being 0 in the
                // division.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                    crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as enter and leave, which gives the even-odd rule: a region
            // wound round twice stays empty.
            for (std::size_t n = 0; n + 1 < crossings.size(); n += 2) {
                const float from = std::clamp(crossings[n], static_cast<float>(first), static_cast<float>(last));
                const float to = std::clamp(crossings[n + 1], static_cast<float>(first), static_cast<float>(last));
                for (std::int32_t x = floorOf(from); x < ceilOf(to) && x < last; ++x) {
                    // A span from 2.25 to 4.5 covers 0.75 of pixel 2, all of pixel 3 and 0.5 of
                    // pixel 4. Each sub-row adds a quarter of that, so four full ones reach 1.
                    const float covered = std::min(to, static_cast<float>(x + 1)) - std::max(from, static_cast<float>(x));
                    row[static_cast<std::size_t>(x - first)] += covered / kSubRows;
                }
            }
        }
        for (std::int32_t x = first; x < last; ++x) {
            const float share = row[static_cast<std::size_t>(x - first)];
            if (share > 0.0f) {
                blendPixel(picture, x, y, colour, coverageOf(share));
            }
        }
    }
}

void paintLine(Picture& picture, Point from, Point to, float width, std::uint32_t colour) {
    const float half = 0.5f * width;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length2 = dx * dx + dy * dy;
    for (std::int32_t y = floorOf(std::min(from.y, to.y) - half) - 1; y <= ceilOf(std::max(from.y, to.y) + half); ++y) {
        for (std::int32_t x = floorOf(std::min(from.x, to.x) - half) - 1; x <= ceilOf(std::max(from.x, to.x) + half);
             ++x) {
            const float px = static_cast<float>(x) + 0.5f - from.x;
            const float py = static_cast<float>(y) + 0.5f - from.y;
            // The nearest place on the line, 0 at from and 1 at to. The clamp rounds the ends:
            // from (0.5, 0.5) to (10.5, 0.5) with width 4, pixel 12 of row 0 gives 1.2, held at 1,
            // so it is 2 from the end, right on the edge. Equal end points give a disc.
            const float t = length2 > 0.0f ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
            const float inside = half - std::hypot(px - t * dx, py - t * dy);
            if (inside > -0.5f) {
                blendPixel(picture, x, y, colour, coverageOf(inside + 0.5f));
            }
        }
    }
}

void paintRidge(Picture& picture, std::int32_t left, std::int32_t right, std::int32_t bottom,
                const std::function<float(float)>& top, std::uint32_t colour) {
    for (std::int32_t x = std::max(left, 0); x < std::min(right, static_cast<std::int32_t>(picture.width)); ++x) {
        // The height is asked for once a column, at its centre, and only for columns inside the
        // picture.
        const float height = top(static_cast<float>(x) + 0.5f);
        for (std::int32_t y = std::max(floorOf(height), 0); y < bottom; ++y) {
            // At height 10.25 row 10 is covered by 11 - 10.25 = 0.75, and rows below it clamp to
            // full.
            blendPixel(picture, x, y, colour, coverageOf(static_cast<float>(y + 1) - height));
        }
    }
}

void paintGlow(Picture& picture, Point centre, float radius, std::uint32_t colour) {
    for (std::int32_t y = floorOf(centre.y - radius); y <= ceilOf(centre.y + radius); ++y) {
        for (std::int32_t x = floorOf(centre.x - radius); x <= ceilOf(centre.x + radius); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y);
            // Also keeps a radius of 0 away from the division.
            if (d < radius) {
                const float fall = 1.0f - d / radius;
                // Squaring eases the glow out toward the rim: halfway out the coverage is 0.25, or
                // 64.
                blendPixel(picture, x, y, colour, coverageOf(fall * fall));
            }
        }
    }
}

void paintBands(Picture& picture, const PixelRect& rect, std::uint32_t first, std::uint32_t last, std::uint32_t count) {
    if (count == 0 || rect.height() <= 0) {
        return;
    }
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        // Ten rows in 4 bands split as 3, 2, 3 and 2. The height is that of the unclipped
        // rectangle, so bands keep their places when part of it lies outside the picture.
        const std::uint32_t band = static_cast<std::uint32_t>(y - rect.top) * count / static_cast<std::uint32_t>(rect.height());
        // Four bands get shares 0, 85, 170 and 255, so the first and last colours are met exactly.
        // A single band takes the first colour and avoids dividing by 0.
        const std::uint32_t share = count > 1 ? band * 255 / (count - 1) : 0;
        fillRect(picture, {rect.left, y, rect.right, y + 1}, mixColour(first, last, share));
    }
}

}  // namespace DemoTool
