/*
 * Holds a strip's placement and colours as lerped values and turns the placement into a vertex
 * list. update moves the values on, prepare builds the vertices from their current state, and draw
 * only notes the render mode and counts the call. update has to come before prepare for the
 * vertices to show the latest placement.
 */
#include "game/battle/hud/battle_line_strip.h"

#include <cmath>

// The count is capped because prepare writes one row more than there are segments, two vertices
// each: 64 segments fill 65 * 2 = 130 vertices, the whole array.
BattleLineStrip::BattleLineStrip(std::uint32_t segmentCount, std::int32_t kind, float edgeA, float edgeB, float u1,
                                 float v1, float u2, float v2)
    : segments(segmentCount < kMaxSegments ? segmentCount : kMaxSegments), variant(kind) {
    edges[0] = edgeA;
    edges[1] = edgeB;
    uv[0] = u1;
    uv[1] = v1;
    uv[2] = u2;
    uv[3] = v2;
    const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
    position.set(zero, 0.0f, 0);
    rotation.set(zero, 0.0f, 0);
    scale.set(Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    colour.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    addColour.set(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
}

void BattleLineStrip::update(float dt) {
    position.update(dt);
    rotation.update(dt);
    scale.update(dt);
    colour.update(dt);
    addColour.update(dt);
}

void BattleLineStrip::prepare() {
    const Zizuz::Math::Vector3 r = rotation.current;
    const Zizuz::Math::Vector3 s = scale.current;
    const Zizuz::Math::Vector3 p = position.current;
    // Pitch about x, then yaw about y.
    const float cx = std::cos(r.getX());
    const float sx = std::sin(r.getX());
    const float cy = std::cos(r.getY());
    const float sy = std::sin(r.getY());
    // The anchor is added before the scale, so it is measured in unscaled strip units.
    auto place = [&](float x, float y) {
        const float lx = (x + anchor[0]) * s.getX();
        const float ly = (y + anchor[1]) * s.getY();
        const float lz = anchor[2] * s.getZ();
        const float y1 = ly * cx - lz * sx;
        const float z1 = ly * sx + lz * cx;
        return Zizuz::Math::Vector3(p.getX() + lx * cy + z1 * sy, p.getY() + y1, p.getZ() - lx * sy + z1 * cy);
    };
    vertexCount = 0;
    for (std::uint32_t n = 0; n <= segments; ++n) {
        const float t = segments != 0 ? static_cast<float>(n) / static_cast<float>(segments) : 0.0f;
        // With v1 0, v2 2 and 4 segments, row 1 gets v 0.5 plus the offset chosen by the variant's
        // lowest bit.
        const float v = uv[1] + (uv[3] - uv[1]) * t + textureOffset[variant & 1];
        for (std::uint32_t edge = 0; edge < 2; ++edge) {
            Vertex& out = vertices[vertexCount++];
            // t runs from 0 to 1, so an anchor y of -0.5 makes the strip start at its position.
            out.position = place(edges[edge], t + 0.5f);
            out.u = edge == 0 ? uv[0] : uv[2];
            out.v = v;
        }
    }
}

void BattleLineStrip::draw(std::int32_t mode) {
    renderMode = mode;
    ++submissions;
}
