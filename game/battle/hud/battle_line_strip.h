// A textured 3-D strip of the battle HUD: lerped position, rotation, scale,
// colour and additive colour, a texture with two scrolling texture offsets,
// and the vertices of its segments prepared for the frame. The target lines
// of giant-robot battles are made of two of them. Prepared vertices are
// handed to the renderer's 3-D pass when a draw submits them; until the
// battle's 3-D pass comes, the submission is recorded with its render mode.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

namespace Zizuz::PRendering {
class PTexture2D;
}

class BattleLineStrip : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kMaxSegments = 64;

    struct Vertex {
        Zizuz::Math::Vector3 position;
        float u = 0.0f;
        float v = 0.0f;
    };

    // segments along the length, the two edges across it, the texture's
    // rectangle in normalised coordinates.
    BattleLineStrip(std::uint32_t segments, std::int32_t variant, float edgeA, float edgeB, float u1, float v1,
                    float u2, float v2);

    void setTexture(Zizuz::PRendering::PTexture2D* value) { texture = value; }
    void setAnchor(float a, float b, float c) {
        anchor[0] = a;
        anchor[1] = b;
        anchor[2] = c;
    }
    void setColour(const Zizuz::Math::Vector4& value) { colour.set(value, 0.0f, 0); }
    void setAddColour(const Zizuz::Math::Vector4& value) { addColour.set(value, 0.0f, 0); }
    void update(float dt);
    // The segments' vertices from the placement: the strip runs along its
    // local y axis from the anchor, its length the y scale.
    void prepare();
    // Records the submission with the render mode (0 plain, 2 additive).
    void draw(std::int32_t mode);

    std::uint32_t segments = 32;
    std::int32_t variant = 0;
    float edges[2] = {0.5f, -0.5f};
    float uv[4] = {};
    float anchor[3] = {};
    float textureOffset[2] = {};
    LerpedValue<Zizuz::Math::Vector3> position;
    LerpedValue<Zizuz::Math::Vector3> rotation;
    LerpedValue<Zizuz::Math::Vector3> scale;
    LerpedValue<Zizuz::Math::Vector4> colour;
    LerpedValue<Zizuz::Math::Vector4> addColour;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    Vertex vertices[(kMaxSegments + 1) * 2];
    std::uint32_t vertexCount = 0;
    std::int32_t renderMode = -1;
    std::uint32_t submissions = 0;
};
