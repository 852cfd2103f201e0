// FDaeNodeHandle: one named node of a model posed by game code over what its
// animation gives it. On a joint the pose is a control joint's matrix eased
// by its transform blend; on a scene node without a joint the pose becomes
// the node's local matrix.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class FDaeController;
class FDaeControlJoint;
class FDaeTransformBlend;
namespace Zizuz::PScene {
class PNode;
}

class FDaeNodeHandle : public Zizuz::PMemoryBase {
public:
    // A new handle on the model's node of that name; the node's earlier
    // control is replaced. Null when the model has no such node.
    static FDaeNodeHandle* create(FDaeController& model, const char* name);
    // Takes the handle's control off its model and frees the handle (null:
    // nothing).
    static void destroy(FDaeNodeHandle* handle);

    // The node's local transform: translation, Euler angles in radians and
    // scale, reached over the blend time (below 0.0001 s counts as 0.0001)
    // along the curve kind.
    void setLocalTransform(const Zizuz::Math::Vector3& translation, const Zizuz::Math::Vector3& angles,
                           const Zizuz::Math::Vector3& scale, float blendTime, std::int32_t mode);

    FDaeController* m_model = nullptr;
    FDaeControlJoint* m_control = nullptr;
    FDaeTransformBlend* m_blend = nullptr;
    Zizuz::PScene::PNode* m_node = nullptr;
};
