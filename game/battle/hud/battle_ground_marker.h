// One flat marker lying on the battlefield: a disc or a quad with its eased
// placement, two colours, a texture window and the world matrix its drawing
// reads; the battle's marker manager shows an action's area and line with
// them, and the link beams and the giant robots' target lines draw their own
// shapes through the two mesh pairs a user may create.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

class BattleCharWork;

namespace Zizuz::PGeometry {
class PMesh;
}
namespace Zizuz::PRendering {
class PMeshInstance;
class PTexture2D;
}

class BattleGroundMarker : public Zizuz::PMemoryBase {
public:
    // States: free, the disc at an action's target point and the line from
    // the owner are this manager's; the others belong to other users (1 to 3
    // follow the owner's target point, 4 to 8 follow the owner and face it,
    // 3 pulses).
    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kAreaDisc = 1;
    static constexpr std::int32_t kPulsing = 3;
    static constexpr std::int32_t kLine = 4;
    static constexpr std::int32_t kDisc = 1;
    static constexpr std::int32_t kQuad = 14;
    static constexpr std::int32_t kOutlineDraw = 1;
    static constexpr std::int32_t kPlainDraw = 2;

    using Vector3 = Zizuz::Math::Vector3;
    using Vector4 = Zizuz::Math::Vector4;

    BattleGroundMarker();
    ~BattleGroundMarker();
    BattleGroundMarker(const BattleGroundMarker&) = delete;
    BattleGroundMarker& operator=(const BattleGroundMarker&) = delete;

    // Everything back to a free plain marker (the meshes forgotten, not
    // deleted).
    void reset();
    // No owner, the placement at rest at the origin with unit scale.
    void resetTransform();
    // The meshes deleted, then reset: the marker is free.
    void release();
    void update(float dt);
    // translation(position) x rotation x scale about the pivot.
    void updateWorldMatrix();
    bool isFree() const { return state == kFree; }
    // Drawn where its world matrix puts it: a custom mesh the user built
    // (through the soft technique in the manager's pass, plainly else), or
    // the battle HUD's disc or square picture laid flat on the ground.
    // Nothing while its alpha is 0.
    void draw(bool managerPass) const;
    // The battle UI script's picture of a plain marker: the large or the
    // small disc, the large or the small square, by its size on the ground.
    std::int32_t plainImageSlot() const;
    static constexpr std::int32_t kLargeDiscSlot = 26;
    static constexpr std::int32_t kSmallDiscSlot = 27;
    static constexpr std::int32_t kLargeSquareSlot = 28;
    static constexpr std::int32_t kSmallSquareSlot = 29;

    Zizuz::PGeometry::PMesh* meshA = nullptr;
    Zizuz::PRendering::PMeshInstance* instanceA = nullptr;
    Zizuz::PGeometry::PMesh* meshB = nullptr;
    Zizuz::PRendering::PMeshInstance* instanceB = nullptr;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    float pivot[3] = {};
    LerpedValue<Vector3> position;
    LerpedValue<Vector3> rotation;
    LerpedValue<Vector3> scale;
    LerpedValue<Vector4> colour;
    LerpedValue<Vector4> colour2;
    float textureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float age = 0.0f;
    std::int32_t state = kFree;
    BattleCharWork* owner = nullptr;
    std::int32_t drawMode = kPlainDraw;
    std::int32_t shape = -1;
    Zizuz::PArray<Vector3> extra;
    float worldMatrix[16] = {};
    float spareA[3] = {};
    float spareB[3] = {};
    float spareC[3] = {1.0f, 1.0f, 1.0f};
};
