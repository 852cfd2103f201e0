// The small joint drivers of the model controller's pose update: a unique
// joint holds one joint's bind pose (turned by an offset) whenever the
// animation stops driving it; a control joint post-multiplies a joint's or
// a scene node's animated matrix by a control matrix that game code writes,
// and a transform blend animates that matrix; a billboard turns a mesh
// instance to face the camera.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

namespace Zizuz {
struct PMatrix4;
namespace PRendering {
class PMeshInstance;
}
namespace PScene {
class PNode;
}
}  // namespace Zizuz

class FDaeUniqueJoint : public Zizuz::PMemoryBase {
public:
    FDaeUniqueJoint(Zizuz::PRendering::PMeshInstance* instance, std::uint32_t joint);

    // Offset = Rx x Ry x Rz of the angles in degrees (z applied first).
    void setOffsetRotation(const float* degrees);
    // The weight moves towards the animated rotation while the animation
    // writes the joint and towards the held pose while it does not.
    void step();
    const char* getJointName() const;

    Zizuz::PRendering::PMeshInstance* m_instance = nullptr;
    std::uint32_t m_joint = 0;
    Zizuz::Math::Quat m_heldRotation = Zizuz::Math::Quat::identity();
    Zizuz::Math::Matrix4 m_offset = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Vector3 m_heldScale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    float m_weight = 1.0f;
    float m_speed = 1.0f / 18.0f;

private:
    void holdBindPose();
};

class FDaeControlJoint : public Zizuz::PMemoryBase {
public:
    // Joint: local = animated x control (the animated matrix is kept).
    // Scene node: its matrix is multiplied every frame, so it accumulates.
    void step();
    // Undoes last frame's control: the joint gets its animated matrix back.
    void restore();
    const char* getName() const;

    Zizuz::PRendering::PMeshInstance* m_instance = nullptr;
    std::uint32_t m_joint = 0;
    Zizuz::Math::Matrix4* m_worldMatrices = nullptr;
    Zizuz::PScene::PNode* m_node = nullptr;
    Zizuz::Math::Matrix4 m_control = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 m_animatedLocal = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 m_animatedWorld = Zizuz::Math::Matrix4::identity();
    const Zizuz::PMatrix4* m_bindMatrix = nullptr;
};

class FDaeTransformBlend : public Zizuz::PMemoryBase {
public:
    explicit FDaeTransformBlend(FDaeControlJoint* controlJoint) : m_controlJoint(controlJoint) {}

    // From the current target to these values (angles in radians about x,
    // y and z) over the duration along the curve kind.
    void start(const Zizuz::Math::Vector3& translation, const Zizuz::Math::Vector3& angles,
               const Zizuz::Math::Vector3& scale, float duration, std::int32_t curve);
    // Writes the control matrix while a fade runs.
    void step(float dt);

    FDaeControlJoint* m_controlJoint = nullptr;
    Zizuz::Math::Vector3 m_targetTranslation = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_targetScale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    Zizuz::Math::Quat m_targetRotation = Zizuz::Math::Quat::identity();
    Zizuz::Math::Vector3 m_startTranslation = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_startScale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    Zizuz::Math::Quat m_startRotation = Zizuz::Math::Quat::identity();
    LerpedValue<float> m_blend;
};

class FDaeBillboard : public Zizuz::PMemoryBase {
public:
    // Faces the camera; nothing while there is none.
    void step(const float* camera);

    Zizuz::PRendering::PMeshInstance* m_instance = nullptr;
    // Radians; negative: no limit, 0: stays upright.
    float m_pitchLimit = -1.0f;
};
