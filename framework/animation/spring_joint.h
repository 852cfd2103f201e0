// A spring joint: secondary motion for one skeleton joint (hair, cloth
// strips, tails). Its tip is a damped spring-pendulum in the parent joint's
// frame, pushed against the model's own motion, by the root's movement, a
// gusting wind, gravity and a linked partner; the joint then turns so that
// its local Z axis follows the tip, blended with the animated rotation.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class FDaeController;
class FDaeIkJoint;

namespace Zizuz {
namespace PRendering {
class PMeshInstance;
}
namespace PScene {
class PNode;
}
}  // namespace Zizuz

class FDaeSpringJoint : public Zizuz::PMemoryBase {
public:
    FDaeSpringJoint(FDaeController* controller, Zizuz::PRendering::PMeshInstance* instance, std::uint32_t joint,
                    Zizuz::Math::Matrix4* worldMatrices);

    // The bind-pose values and the joint's wind phase.
    void initFromBindPose();
    // The first spring joint of that exact joint name (itself included) and
    // this one become partners, each taking a quarter of the other's force.
    void setConstraintTarget(const char* name);
    // The bind Z axis turned by these angles (degrees) is the limit axis.
    void setAngleLimitAxis(const float* degrees);
    void reset();
    // Like reset, but from the joint's current local matrix.
    void restartFromPose();
    // Over seconds; the fade moves per step, not per second.
    void fadeIn(float seconds);
    void fadeOut(float seconds);
    // The step with denormals flushed, as the controller takes it.
    void update(float dt);
    // What every spring joint on one root node reads of the model's
    // placement in a step: its matrix, its inverse rotation and world down
    // in model space. The controller takes it once for all of them.
    struct Placement {
        Zizuz::Math::Matrix4 m_matrix;
        Zizuz::Math::Matrix3 m_intoModel;
        Zizuz::Math::Vector3 m_down;
    };
    static Placement placementOf(const Zizuz::PScene::PNode* rootNode);
    // placementOf(m_rootNode), taken again only when the node's local matrix
    // has changed since the last call: a model standing still keeps it.
    const Placement& rootPlacement();
    // update with the placement of m_rootNode given, under the caller's
    // FDaeFlushedDenormals as the controller takes it: true when it built the
    // joint's world (from its parent's), false when it left the joint alone
    // (faded out).
    bool update(float dt, const Placement& placement);
    const char* getJointName() const;

    FDaeController* m_controller = nullptr;
    Zizuz::PScene::PNode* m_rootNode = nullptr;
    FDaeSpringJoint* m_partner = nullptr;
    float m_partnerBlend = 0.0f;
    Zizuz::PRendering::PMeshInstance* m_instance = nullptr;
    std::uint32_t m_joint = 0;
    // The instance's model-space world palette; index -1 is the identity.
    Zizuz::Math::Matrix4* m_worldMatrices = nullptr;
    Zizuz::Math::Quat m_outputRotation = Zizuz::Math::Quat::identity();
    Zizuz::Math::Quat m_restRotation = Zizuz::Math::Quat::identity();
    float m_poseFade = 0.0f;
    Zizuz::Math::Vector3 m_boneAxis = Zizuz::Math::Vector3::yAxis();
    Zizuz::Math::Vector3 m_prevPosition = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_prevRootPosition = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_force = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_combinedForce = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_rootForce = Zizuz::Math::Vector3::zero();
    float m_windPhase = 0.0f;
    float m_windPhaseSpeed = 0.0f;
    bool m_worldForcesOn = true;
    // A word the owner sets on every joint of the model; the joint keeps it
    // for the owner's own use and never reads it.
    std::int32_t m_mode = 0;
    float m_wind = 1.0f;
    float m_windFrequency = 1.0f;
    float m_oscillatorVelocity = 0.0f;
    float m_oscillator = 0.0f;
    float m_forceScale = 1.0f;
    float m_blend = 1.0f;
    float m_fade = 1.0f;
    float m_fadeSpeed = 0.0f;
    std::int32_t m_calcType = 0;
    std::int32_t m_rotType = 0;
    Zizuz::Math::Vector3 m_initialDirection = Zizuz::Math::Vector3::zAxis();
    Zizuz::Math::Vector3 m_restDirection = Zizuz::Math::Vector3::zAxis();
    Zizuz::Math::Vector3 m_tip = Zizuz::Math::Vector3::zAxis();
    Zizuz::Math::Vector3 m_velocity = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_externalForce = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_gravityDirection = Zizuz::Math::Vector3::zero();
    float m_gravity = 0.0f;
    float m_strength = 0.1f;
    float m_damper = 0.85f;
    float m_ramp = 0.0f;
    float m_angleLimit = 3.1415927f;
    Zizuz::Math::Vector3 m_limitAxis = Zizuz::Math::Vector3::zAxis();
    Zizuz::Math::Vector3 m_currentLimitAxis = Zizuz::Math::Vector3::zAxis();

private:
    // The pendulum step in the parent's frame.
    void integrate();
    // The simulated frame (or, not pointed, the animated rotation) blended
    // by w with the animated rotation of local, whose columns have the
    // lengths scale: what a fade or a partial blend shows. Out of the step's
    // line, as most steps take the frame whole.
    [[gnu::cold, gnu::noinline]] Zizuz::Math::Matrix3 blendWithAnimated(const Zizuz::Math::Matrix3& frame, bool pointed,
                                                                        float w, const Zizuz::Math::Matrix4& local,
                                                                        const Zizuz::Math::Vector3& scale);
    // The controller's chain whose goal has this joint's name, or null.
    // Found again only when the controller's chain count has changed:
    // chains are only ever added, and go only with the springs themselves.
    FDaeIkJoint* ownChain();

    FDaeIkJoint* m_ownChain = nullptr;
    std::uint32_t m_chainsSeen = ~0u;
    Placement m_placement;
    Zizuz::PMatrix4 m_placedFrom;
    bool m_placementKept = false;
};
