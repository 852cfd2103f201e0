// ConstrainMove: a node of the character's own model moves the character.
// The binding keeps the character's transform of that moment; each frame the
// node's matrix in the model, carried by it, is where the character stands,
// turns and scales, the step between two frames going through the push pass
// as the frame's displacement. A new clip on the slot ends the binding.
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

namespace {

// The node's matrix in its model: a joint's palette entry, or the local
// matrices of the node up to the model's root, whose own matrix is the
// placement and is left out.
Matrix4 modelSpaceMatrix(const FDaeController& model, const FDaeController::NodeHandle& handle) {
    if (handle.m_instance != nullptr && handle.m_jointMatrices != nullptr) {
        return handle.m_jointMatrices[handle.m_joint] * handle.m_offset;
    }
    Matrix4 out = Matrix4::identity();
    for (const Zizuz::PScene::PNode* node = handle.m_node; node != nullptr && node != model.getRootNode();
         node = node->m_parent) {
        out = node->getLocalMatrix().toMatrix4() * out;
    }
    return out * handle.m_offset;
}

const char* nodeName(const FDaeController::NodeHandle& handle) {
    return handle.m_node != nullptr ? handle.m_node->getName().c_str() : nullptr;
}

}  // namespace

void CharWork::setConstrainMove(const char* node, std::int32_t flags, std::int32_t slot) {
    ConstrainMove& bind = m_constrainMove;
    if (node == nullptr || node[0] == '\0') {
        releaseConstrainMove(false);
        return;
    }
    if (bind.handle != nullptr) {
        const char* bound = nodeName(*bind.handle);
        if (bound != nullptr && std::strcmp(bound, node) == 0) {
            return;
        }
        releaseConstrainMove(false);
    }
    FDaeController::NodeHandle* handle = m_model != nullptr ? m_model->addNodeHandle(node, nullptr) : nullptr;
    if (handle == nullptr) {
        frameworkLog(1, "ConstrainMove::%s is not found.\n", node);
        return;
    }
    bind.handle = handle;
    bind.owner = this;
    bind.flags = flags;
    bind.slot = slot;
    const char* clip = slot >= 0 ? getClipName(static_cast<std::uint32_t>(slot)) : nullptr;
    ObjectText::copyBounded(bind.clip, sizeof bind.clip - 1, clip != nullptr ? clip : "");
    composeTransform(bind.binding, m_position, m_rotation, m_scale);
    bind.base = bind.last = m_position;
    bind.state = 0;
}

void CharWork::releaseConstrainMove(bool stopClip) {
    ConstrainMove& bind = m_constrainMove;
    if (stopClip && bind.slot >= 0 && m_model != nullptr) {
        stopAnimation(0.0f, static_cast<std::uint32_t>(bind.slot));
        if (FAnimationController* controller = m_model->getAnimationController()) {
            controller->update(0.0f);
        }
    }
    if (bind.handle != nullptr && m_model != nullptr) {
        (void)m_model->removeNodeHandle(bind.handle);
    }
    bind = ConstrainMove();
}

bool CharWork::updateConstrainMove() {
    ConstrainMove& bind = m_constrainMove;
    if (bind.handle == nullptr || m_model == nullptr) {
        return false;
    }
    const Matrix4 world = bind.binding * modelSpaceMatrix(*m_model, *bind.handle);
    Vector3 position = world.getTranslation();
    const Zizuz::Math::Matrix3 upper = world.getUpper3x3();
    const Vector3 scale(Zizuz::Math::length(upper.getCol(0)), Zizuz::Math::length(upper.getCol(1)),
                        Zizuz::Math::length(upper.getCol(2)));
    const Vector3 rotation = matrix3ToEuler(upper);
    if ((bind.flags & ConstrainMove::kFollowGround) != 0) {
        if (std::fabs(position.getY() - bind.base.getY()) > 0.005f) {
            bind.state |= ConstrainMove::kMovesVertically;
        } else {
            bind.state &= ~ConstrainMove::kMovesVertically;
        }
        CharGroundHit hit;
        if (!hasFlags(kFlagNoGroundSnap) &&
            getCharWorld().rayTest(position + Vector3(0.0f, 2.5f, 0.0f), position - Vector3(0.0f, 2.5f, 0.0f),
                                   CharWorld::kGroundMask, hit)) {
            position.setY(position.getY() + (hit.m_point.getY() - bind.base.getY()));
        }
    }
    setVectorB(position - bind.last);
    bind.last = position;
    setRotation(rotation);
    setScale(scale);
    const char* clip = bind.slot >= 0 ? getClipName(static_cast<std::uint32_t>(bind.slot)) : nullptr;
    if (std::strcmp(clip != nullptr ? clip : "", bind.clip) != 0) {
        releaseConstrainMove(true);
        return false;
    }
    return true;
}
