// BBClipBound: a volume on a node of a field object that the field map tests
// against the camera and the characters (a box, capsule, cylinder or sphere
// with a local transform on the node).
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

namespace Zizuz::PScene {
class PNode;
}

class BBClipBound : public Zizuz::PMemoryBase {
public:
    // Primitive codes the field map draws its tests with.
    static constexpr std::int32_t kPrimitiveSphere = 0;
    static constexpr std::int32_t kPrimitiveCylinder = 1;
    static constexpr std::int32_t kPrimitiveCapsule = 2;
    static constexpr std::int32_t kPrimitiveBox = 3;
    static constexpr std::int32_t kPrimitiveOther = 5;

    std::int32_t getPrimitiveCode() const;
    // The attach node's world matrix; identity without a node.
    Zizuz::Math::Matrix4 getNodeMatrix() const;

    // A shape kind of the object layer's names (9: none).
    std::int32_t m_kind = 9;
    // Box: full size; capsule and cylinder: radius, height and a third
    // value; sphere: the radius three times.
    float m_extents[3] = {};
    Zizuz::Math::Matrix4 m_local = Zizuz::Math::Matrix4::identity();
    const Zizuz::PScene::PNode* m_node = nullptr;
};
