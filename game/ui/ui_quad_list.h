// Quads gathered into one triangle-list mesh for a sprite widget: six
// vertices a quad (position, texture coordinate, white), their texels
// divided by the sheet's size. Fixed capacity; quads past it are dropped.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

template <std::uint32_t Quads>
struct UIQuadList {
    static constexpr std::uint32_t kFloatsPerVertex = 9;
    float vertices[Quads * 6 * kFloatsPerVertex] = {};
    std::uint32_t quads = 0;
    float sheetWidth = 1.0f;
    float sheetHeight = 1.0f;

    UIQuadList(float width, float height)
        : sheetWidth(width > 0.0f ? width : 1.0f), sheetHeight(height > 0.0f ? height : 1.0f) {}

    std::uint32_t vertexCount() const { return quads * 6; }

    // The rectangle (x, y)-(x + w, y + h) showing the texels (u, v)-(u2, v2).
    bool add(float x, float y, float w, float h, float u, float v, float u2, float v2) {
        if (quads == Quads) {
            return false;
        }
        const float xs[2] = {x, x + w};
        const float ys[2] = {y, y + h};
        const float us[2] = {u / sheetWidth, u2 / sheetWidth};
        const float vs[2] = {v / sheetHeight, v2 / sheetHeight};
        // Two triangles: top-left, bottom-left, bottom-right; top-left,
        // bottom-right, top-right.
        const int corners[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
        float* out = vertices + quads * 6 * kFloatsPerVertex;
        for (const auto& corner : corners) {
            const float vertex[kFloatsPerVertex] = {xs[corner[0]], ys[corner[1]], 0.0f, us[corner[0]], vs[corner[1]],
                                                    1.0f, 1.0f, 1.0f, 1.0f};
            for (float value : vertex) {
                *out++ = value;
            }
        }
        ++quads;
        return true;
    }
};
