// Clip-bound records.
#include "game/objects/clip_bound.h"

#include "engine/scene/node.h"

// The shape kinds are numbered differently from the primitive codes: kind 0 gives 3 and kind 4
// gives 0. Kind 3 and the default 9 give 5.
std::int32_t BBClipBound::getPrimitiveCode() const {
    switch (m_kind) {
        case 4:
            return kPrimitiveSphere;
        case 2:
            return kPrimitiveCylinder;
        case 1:
            return kPrimitiveCapsule;
        case 0:
            return kPrimitiveBox;
        default:
            return kPrimitiveOther;
    }
}

// m_local is not part of the result.
Zizuz::Math::Matrix4 BBClipBound::getNodeMatrix() const {
    if (m_node == nullptr) {
        return Zizuz::Math::Matrix4::identity();
    }
    Zizuz::PMatrix4 world;
    m_node->computeWorldMatrix(world);
    return world.toMatrix4();
}
