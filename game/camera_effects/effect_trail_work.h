// The resources some node kinds keep beyond their instance: a trail's ribbon
// of up to 129 sampled point pairs that fade point by point, a lightning
// bolt's jittering strip, and the light slot the field reads as a point
// light. The manager owns 256 trail works, 12 lightning works and 160 slots.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class EffectNodeWork;

namespace Zizuz {
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMeshInstance;
}
}  // namespace Zizuz

// One vertex of a trail ribbon or a bolt in the primitive layout 0x1007:
// position, normal, UV and colour.
struct EffectStripVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float colour[4];
};
static_assert(sizeof(EffectStripVertex) == 48);

// A strip's mesh, made when it is first drawn and kept with its work.
struct EffectStripMesh {
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    Zizuz::PRendering::PMeshInstance* instance = nullptr;
    // Made and refilled by the node draw; false when the mesh cannot be had.
    bool draw(const EffectStripVertex* vertices, std::uint32_t vertexCount, std::uint32_t capacity,
              const std::uint16_t* indices, std::uint32_t indexCount);
    void destroy();
};

class EffectTrailWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kPointCapacity = 129;
    static constexpr float kSampleInterval = 1.0f / 30.0f;
    static constexpr std::uint32_t kLevelCount = 4;
    // The most vertices a level builds: 129 x 5.
    static constexpr std::uint32_t kVertexCapacity = 129 * 5;

    struct Point {
        Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        Zizuz::Math::Vector4 colour = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
        float u = 0.0f;
        float v = 0.0f;
        float holdTime = 0.0f;
        float fadeTime = 0.5f;
        float hold = 0.0f;
        float fade = 0.5f;
        float alpha = 1.0f;
    };

    // Segments along and rows across for each level of detail.
    static std::uint32_t segmentsOf(std::uint32_t level) { return 128u >> level; }
    static std::uint32_t rowsOf(std::uint32_t level) { return level == 0 ? 4u : (level == 1 ? 2u : 1u); }

    bool isFree() const { return count < 0; }
    void reset();
    // Back to free.
    void release() { count = -1; }
    void addSample(float dt, const Zizuz::Math::Vector3& edgeA, const Zizuz::Math::Vector3& edgeB,
                   const Zizuz::Math::Vector4& colour, const float uvRect[4], float holdTime, float fadeTime);
    // The front follows the edges, points fade, the level is chosen and the
    // ribbon's vertices are built.
    void rebuild(float dt, const Zizuz::Math::Vector3& edgeA, const Zizuz::Math::Vector3& edgeB,
                 const Zizuz::Math::Vector3& cameraPosition);
    std::uint32_t livePoints() const;

    std::int32_t count = -1;
    Point edges[2][kPointCapacity];
    Zizuz::Math::Vector3 boxMin = Zizuz::Math::Vector3(1000000.0f, 1000000.0f, 1000000.0f);
    Zizuz::Math::Vector3 boxMax = Zizuz::Math::Vector3(-1000000.0f, -1000000.0f, -1000000.0f);
    Zizuz::Math::Vector3 sphereCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float sphereRadius = 0.0f;
    std::uint32_t level = 0;
    float sampleTimer = 0.0f;
    float vMin = 0.0f;
    float vMax = 1.0f;
    std::uint8_t emitting = 1;
    std::uint8_t smoothing = 0;
    std::uint8_t textured = 0;
    std::uint8_t finished = 0;
    // The ribbon built by the last rebuild: (segments + 1) x (rows + 1).
    EffectStripVertex vertices[kVertexCapacity];
    std::uint32_t vertexCount = 0;
    std::uint32_t builtSegments = 0;
    std::uint32_t builtRows = 0;
    EffectStripMesh meshes[kLevelCount];
};

class EffectLightningWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kOffsetCount = 20;
    static constexpr std::uint32_t kVertexCount = 40;

    // The bolt from start to end; nothing for a length of 0.
    void rebuild(float dt, const Zizuz::Math::Matrix4& start, const Zizuz::Math::Matrix4& end, const float uvRect[4],
                 float width, float jitterAmplitude, float jitterInterval, float endAlpha, float startAlpha,
                 bool twist, const Zizuz::Math::Vector3& cameraPosition);

    std::uint8_t inUse = 0;
    std::uint8_t ready = 0;
    float offsets[kOffsetCount] = {};
    float timer = 0.0f;
    std::uint32_t pointCount = 0;
    EffectStripVertex vertices[kVertexCount] = {};
    EffectStripMesh mesh;
};

struct EffectLightSlot {
    std::uint64_t reserved = 0;
    EffectNodeWork* node = nullptr;
};
