// Spring joints: creation, resets, fades and the per-frame step.
#include "framework/animation/spring_joint.h"

#include <cmath>
#include <cstring>

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/affine_product.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/flushed_denormals.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/animation/vector_lanes.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"

using namespace Zizuz;
using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;
using namespace FDaeLanes;

namespace {

// Shorter vectors have no direction: the step leaves them alone.
constexpr float kShortest = 1e-6f;
constexpr float kGustSpeedDivisor = 1.2f;

// v no longer than limit. Within the limit (as most steps are) no root is
// taken.
__m128 clampLength(__m128 v, float limit) {
    const float length2 = dot3(v, v);
    if (!(length2 > limit * limit)) {
        return v;
    }
    const float length = std::sqrt(length2);
    return length > limit ? times(_mm_div_ps(v, _mm_set1_ps(length)), limit) : v;
}

// The translation of the affine product parent x local (its fourth lane 0),
// summed as PScene::multiplyAffine sums it, without the other three columns.
__m128 placedOrigin(const Matrix4& parent, const Matrix4& local) {
    const __m128 at = column(local, 3);
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(column(parent, 0), broadcastLane<0>(at)),
                                             _mm_mul_ps(column(parent, 1), broadcastLane<1>(at))),
                                  _mm_mul_ps(column(parent, 2), broadcastLane<2>(at)));
    return _mm_and_ps(_mm_add_ps(sum, column(parent, 3)), kXyzLanes());
}

// -v as Vector3's negation forms it: the signs of x, y and z turned.
__m128 negate3(__m128 v) { return _mm_xor_ps(v, _mm_set_ps(0.0f, -0.0f, -0.0f, -0.0f)); }

// The unit vector, or fallback when v is too short to have a direction.
Vector3 directionOr(const Vector3& v, const Vector3& fallback) {
    const float length = Math::length(v);
    return length >= kShortest ? v / length : fallback;
}

// directionOr on lanes.
__m128 directionOr(__m128 v, __m128 fallback) {
    const float length = length3(v);
    return length >= kShortest ? _mm_div_ps(v, _mm_set1_ps(length)) : fallback;
}

// inverse3 of N(m), or the identity for a matrix that has no inverse; a
// rotation's is its transpose. A rigid m is its own N(m) within rounding:
// its columns need no roots and quotients first.
[[gnu::noinline]] Matrix3 inverseRotation(const Matrix4& m) {
    if (isRigidRotation(m)) {
        return Math::transpose(m.getUpper3x3());
    }
    const Matrix3 rotation = normalizedRotation(m);
    if (isRigidRotation(rotation)) {
        return Math::transpose(rotation);
    }
    if (std::fabs(Math::determinant(rotation)) < 1e-6f) {
        return Matrix3::identity();
    }
    return matrix3Inverse(rotation);
}

// inverseRotation(m) x v: a rigid m's is its transpose, whose product is
// v's dot product with each of m's columns, without building it.
class IntoFrame {
public:
    explicit IntoFrame(const Matrix4& m) : m_frame(m), m_rigid(isRigidRotation(m)) {
        if (!m_rigid) {
            m_inverse = inverseRotation(m);
        }
    }
    __m128 operator()(__m128 v) const { return m_rigid ? transposedTimes(m_frame, v) : intoColumns(m_inverse, v); }

private:
    const Matrix4& m_frame;
    bool m_rigid;
    Matrix3 m_inverse;
};


float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The step's rare turns are kept out of its line: a crowd's springs run one
// controller after another, and the step's code comes back from memory for
// each, as much of it as lies between the parts that run.

// A gust's phase past a whole turn starts the next gust at a speed of its own.
[[gnu::cold, gnu::noinline]] void nextGust(float& phase, float& speed, float frequency) {
    phase = std::fmod(phase, 360.0f);
    speed = randomFloatRange(3.0f, 8.0f) / (kGustSpeedDivisor * frequency);
}

// A spring on a chain's joint takes its rest, limit axis and bone from the
// joint's animated rotation.
[[gnu::cold, gnu::noinline]] void followAnimatedRotation(const Matrix4& local, const Vector3& scale,
                                                          const Vector3& initialDirection, const Vector3& limitAxis,
                                                          Vector3& restDirection, Vector3& currentLimitAxis,
                                                          Vector3& bone) {
    const Matrix3 animated = normalizedRotation(local, scale);
    restDirection = directionOr(animated * initialDirection, restDirection);
    currentLimitAxis = directionOr(animated * limitAxis, currentLimitAxis);
    bone = directionOr(animated * bone, bone);
}

}  // namespace

FDaeSpringJoint::FDaeSpringJoint(FDaeController* controller, PRendering::PMeshInstance* instance, std::uint32_t joint,
                                 Matrix4* worldMatrices)
    : m_controller(controller),
      m_rootNode(controller != nullptr ? controller->getRootNode() : nullptr),
      m_instance(instance),
      m_joint(joint),
      m_worldMatrices(worldMatrices) {}

const char* FDaeSpringJoint::getJointName() const { return m_instance->m_mesh->m_matrixNames[m_joint].c_str(); }

void FDaeSpringJoint::initFromBindPose() {
    const Matrix4 bind = m_instance->m_mesh->m_defaultPose[m_joint].toMatrix4();
    const Matrix3 rotation = normalizedRotation(bind);
    m_boneAxis = directionOr(rotation.getCol(1), Vector3::yAxis());
    m_initialDirection = directionOr(rotation.getCol(2), Vector3::zAxis());
    m_limitAxis = m_initialDirection;
    m_restRotation = Math::normalize(matrix3ToQuaternion(rotation));
    m_outputRotation = m_restRotation;
    m_windPhase = takeSpringWindPhase();
    m_windPhaseSpeed = randomFloatRange(3.0f, 8.0f) / (kGustSpeedDivisor * m_windFrequency);
    m_oscillatorVelocity = 0.0f;
    m_oscillator = 0.0f;
}

void FDaeSpringJoint::setConstraintTarget(const char* name) {
    for (FDaeSpringJoint* other : m_controller->m_springJoints) {
        if (FDaeObjects::sameText(other->getJointName(), name)) {
            m_partner = other;
            m_partnerBlend = 0.25f;
            other->m_partner = this;
            other->m_partnerBlend = 0.25f;
            return;
        }
    }
    frameworkLog(1, "FDaeSpringJoint::setConstraintTarget(): \"%s\" is not found.\n", name != nullptr ? name : "");
}

void FDaeSpringJoint::setAngleLimitAxis(const float* degrees) {
    const Matrix3 bind = normalizedRotation(m_instance->m_mesh->m_defaultPose[m_joint].toMatrix4());
    const Vector3 z = directionOr(bind.getCol(2), Vector3::zAxis());
    Matrix3 turn;
    eulerToMatrix3(turn, Vector3(degrees[0], degrees[1], degrees[2]) * FMath::kDegreesToRadians);
    m_limitAxis = directionOr(turn * z, z);
    m_currentLimitAxis = m_limitAxis;
}

void FDaeSpringJoint::reset() {
    m_restDirection = m_initialDirection;
    m_tip = m_initialDirection;
    m_currentLimitAxis = m_limitAxis;
    m_velocity = Vector3::zero();
    m_externalForce = Vector3::zero();
    m_ramp = 0.0f;
}

void FDaeSpringJoint::restartFromPose() {
    const Matrix3 rotation = normalizedRotation(m_instance->m_currentPose[m_joint].toMatrix4());
    m_outputRotation = Math::normalize(matrix3ToQuaternion(rotation));
    m_tip = directionOr(rotation.getCol(2), m_initialDirection);
    m_restDirection = m_initialDirection;
    m_currentLimitAxis = m_limitAxis;
    m_velocity = Vector3::zero();
    m_externalForce = Vector3::zero();
    m_ramp = 0.0f;
}

void FDaeSpringJoint::fadeIn(float seconds) {
    if (m_fadeSpeed < 0.0f) {
        restartFromPose();
    }
    m_fadeSpeed = seconds == 0.0f ? 1.0f : 1.0f / (60.0f * seconds);
}

void FDaeSpringJoint::fadeOut(float seconds) { m_fadeSpeed = seconds == 0.0f ? -1.0f : -1.0f / (60.0f * seconds); }

void FDaeSpringJoint::integrate() {
    const float keep = m_damper * m_ramp;
    const __m128 tip = load3(m_tip);
    const __m128 velocity =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(times(_mm_sub_ps(load3(m_restDirection), tip), m_strength), times(load3(m_velocity), keep)),
                              times(load3(m_gravityDirection), m_gravity * 0.1f)),
                   load3(m_externalForce));
    store3(m_velocity, velocity);
    const Vector3 old = m_tip;
    store3(m_tip, _mm_add_ps(tip, velocity));
    m_ramp = m_ramp + 0.01f < 1.0f ? m_ramp + 0.01f : 1.0f;

    // acos gives at most pi: a limit of pi or more never acts.
    if (m_angleLimit < Math::kPi && Math::length(m_tip) >= kShortest) {
        const Vector3 u = Math::normalize(m_tip);
        const Vector3& axis = m_currentLimitAxis;
        const float angle = clampedAcos(Math::dot(axis, u));
        if (angle > m_angleLimit) {
            // A tip pointing straight away from the axis turns about any
            // perpendicular.
            Vector3 pivot = Math::cross(axis, u);
            if (Math::length(pivot) < kShortest) {
                pivot = Math::cross(axis, std::fabs(axis.getX()) < 0.9f ? Vector3::xAxis() : Vector3::yAxis());
            }
            const Quat back = Quat::rotation(-(angle - m_angleLimit), Math::normalize(pivot));
            m_tip = Math::rotate(back, m_tip);
            m_velocity = m_tip - old;
        }
    }
    if (m_rotType >= 1 && m_rotType <= 3) {
        m_tip[m_rotType - 1] = 0.0f;
    }
    if (m_calcType == 1) {
        m_restDirection = m_gravityDirection;
    }
}

FDaeIkJoint* FDaeSpringJoint::ownChain() {
    const std::uint32_t chains = m_controller->m_ikChains.count();
    if (chains != m_chainsSeen) {
        m_chainsSeen = chains;
        m_ownChain = m_controller->findIkJoint(getJointName());
    }
    return m_ownChain;
}

FDaeSpringJoint::Placement FDaeSpringJoint::placementOf(const PScene::PNode* rootNode) {
    Placement placement;
    placement.m_matrix = rootNode != nullptr ? rootNode->m_localMatrix.toMatrix4() : Matrix4::identity();
    placement.m_intoModel = inverseRotation(placement.m_matrix);
    placement.m_down = directionOr(placement.m_intoModel * Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
    return placement;
}

const FDaeSpringJoint::Placement& FDaeSpringJoint::rootPlacement() {
    const PMatrix4 from = m_rootNode != nullptr ? m_rootNode->m_localMatrix : PMatrix4::identity();
    if (!m_placementKept || std::memcmp(&from, &m_placedFrom, sizeof from) != 0) {
        m_placement = placementOf(m_rootNode);
        m_placedFrom = from;
        m_placementKept = true;
    }
    return m_placement;
}

void FDaeSpringJoint::update(float dt) {
    const FDaeFlushedDenormals flushed;
    (void)update(dt, placementOf(m_rootNode));
}

bool FDaeSpringJoint::update(float dt, const Placement& placed) {
    const bool paused = dt == 0.0f;
    m_fade = clamp01(m_fade + m_fadeSpeed);
    const float w = m_fade * m_blend;
    if (w == 0.0f) {
        return false;
    }
    // The vector sums four lanes at a time, each lane in the scalar forms'
    // order: the same bits without their one operation per axis.
    PRendering::PMeshInstance& instance = *m_instance;
    const std::int32_t parent = instance.m_mesh->m_matrixParents[m_joint];
    const Matrix4 local = poseMatrix(instance.m_currentPose[m_joint]);
    Matrix4& world = m_worldMatrices[m_joint];
    const Matrix4& parentWorld = m_worldMatrices[parent];
    // Of the joint's world as the pose leaves it, the step reads only where
    // it stands; the whole is built at the end, from the frame the step turns to.
    const __m128 position = placedOrigin(parentWorld, local);

    const IntoFrame intoParent(parentWorld);
    const float gust = std::sin(m_windPhase * FMath::kDegreesToRadians) * 0.5f + 0.5f;

    __m128 force = _mm_setzero_ps();
    if (!paused) {
        const __m128 own = clampLength(times(_mm_sub_ps(position, load3(m_prevPosition)), 10.0f * m_forceScale), 0.03f);
        store3(m_prevPosition, position);
        force = negate3(own);
        if (m_worldForcesOn) {
            const __m128 root = load3(placed.m_matrix.getTranslation());
            const __m128 fromSource = _mm_sub_ps(root, load3(windSource()));
            const float distance = length3(fromSource);
            const __m128 wind =
                distance > 0.0f ? times(_mm_div_ps(fromSource, _mm_set1_ps(distance)), 0.015f * windStrength() * m_wind)
                                : fromSource;
            const __m128 moved = clampLength(times(_mm_sub_ps(load3(m_prevRootPosition), root), m_forceScale), 0.03f);
            store3(m_prevRootPosition, root);
            const __m128 rootForce0 = load3(m_rootForce);
            const __m128 rootForce = _mm_add_ps(rootForce0, times(_mm_sub_ps(moved, rootForce0), 0.25f));
            store3(m_rootForce, rootForce);
            const float velocity = (0.0f - m_oscillator) * 0.01f + m_oscillatorVelocity * 0.85f + gust;
            m_oscillatorVelocity = velocity;
            m_oscillator += velocity;
            const float k = m_oscillator * 0.02f + 1.0f;
            const __m128 combined0 = load3(m_combinedForce);
            const __m128 combined =
                _mm_add_ps(combined0, times(_mm_sub_ps(times(_mm_add_ps(wind, rootForce), k), combined0), 0.5f));
            store3(m_combinedForce, combined);
            force = _mm_add_ps(intoColumns(placed.m_intoModel, combined), force);
        }
        store3(m_force, force);
    }
    if (m_partner != nullptr) {
        force = _mm_add_ps(force, times(load3(m_partner->m_force), m_partnerBlend));
    }
    if (!paused) {
        m_windPhase += m_windPhaseSpeed;
        if (m_windPhase >= 360.0f) {
            nextGust(m_windPhase, m_windPhaseSpeed, m_windFrequency);
        }
    }
    Vector3 bone = m_boneAxis;

    FDaeIkJoint* chain = ownChain();
    Vector3 scale;
    store3(scale, columnLengths(local));
    if (chain != nullptr && chain->findLink(getJointName()) != nullptr) {
        followAnimatedRotation(local, scale, m_initialDirection, m_limitAxis, m_restDirection, m_currentLimitAxis, bone);
    }
    if (!paused) {
        store3(m_externalForce, intoParent(force));
        store3(m_gravityDirection, directionOr(intoParent(load3(placed.m_down)), _mm_setzero_ps()));
        integrate();
    }

    const __m128 tip = load3(m_tip);
    const float tipLength = length3(tip);
    const bool pointed = tipLength >= kShortest;
    Matrix3 rotation = Matrix3::identity();
    if (pointed) {
        // An up along the tip gives no frame: any other axis serves (the
        // test is the unit tip's, without its quotient).
        __m128 across = cross3(load3(bone), tip);
        float acrossLength = length3(across);
        if (acrossLength < kShortest * tipLength) {
            bone = std::fabs(m_tip.getX()) < 0.9f * tipLength ? Vector3::xAxis() : Vector3::yAxis();
            across = cross3(load3(bone), tip);
            acrossLength = length3(across);
        }
        // The frame looking along the tip: Z along it, X across it and the
        // bone, Y the cross product of those two unit vectors at right
        // angles (unit too); what a look-at from the origin towards -tip
        // with the bone as up gives.
        const __m128 z = _mm_div_ps(tip, _mm_set1_ps(tipLength));
        const __m128 x = _mm_div_ps(across, _mm_set1_ps(acrossLength));
        store3(rotation.getCol(0), x);
        store3(rotation.getCol(1), cross3(z, x));
        store3(rotation.getCol(2), z);
    }
    // A whole weight ends the slerp at the simulated frame itself: the
    // animated rotation is read, and the frame taken to a quaternion and
    // back, only where the two are mixed.
    if (w != 1.0f || !pointed) {
        rotation = blendWithAnimated(rotation, pointed, w, local, scale);
    }
    // The frame's columns scaled by the animated ones' lengths, on the
    // animated translation.
    const __m128 lengths = load3(scale);
    Matrix4 result;
    _mm_storeu_ps(result.getCol(0).m_elements, _mm_and_ps(_mm_mul_ps(column(rotation, 0), broadcastLane<0>(lengths)), kXyzLanes()));
    _mm_storeu_ps(result.getCol(1).m_elements, _mm_and_ps(_mm_mul_ps(column(rotation, 1), broadcastLane<1>(lengths)), kXyzLanes()));
    _mm_storeu_ps(result.getCol(2).m_elements, _mm_and_ps(_mm_mul_ps(column(rotation, 2), broadcastLane<2>(lengths)), kXyzLanes()));
    _mm_storeu_ps(result.getCol(3).m_elements, _mm_or_ps(load3(local.getTranslation()), _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f)));
    if (!isFiniteMatrix(result)) {
        Zizuz::PScene::multiplyAffine(parentWorld, local, world);
        return true;
    }
    setPoseMatrix(instance.m_currentPose[m_joint], result);
    Zizuz::PScene::multiplyAffine(parentWorld, result, world);
    return true;
}

Matrix3 FDaeSpringJoint::blendWithAnimated(const Matrix3& frame, bool pointed, float w, const Matrix4& local,
                                           const Vector3& scale) {
    const Quat animated = Math::normalize(matrix3ToQuaternion(normalizedRotation(local, scale)));
    // The frame's columns are unit and square to each other, so its
    // quaternion is a unit one.
    const Quat simulated = pointed ? matrix3ToQuaternion(frame) : animated;
    Quat from = animated;
    if (w < 1.0f) {
        const PRendering::PMeshInstance& instance = *m_instance;
        const bool written = m_joint < instance.m_jointFlags.count() && instance.m_jointFlags[m_joint] != 0;
        if (!written) {
            quaternionSlerp(m_outputRotation, 0.1f, m_outputRotation, m_restRotation, kSlerpThreshold);
            m_poseFade = 1.0f;
        } else {
            m_poseFade = m_poseFade - 1.0f / 60.0f > 0.0f ? m_poseFade - 1.0f / 60.0f : 0.0f;
            quaternionSlerp(m_outputRotation, m_poseFade, animated, m_outputRotation, kSlerpThreshold);
        }
        from = m_outputRotation;
    }
    Quat turned;
    quaternionSlerp(turned, w, from, simulated, kSlerpThreshold);
    return quaternionToMatrix3(Math::normalize(turned));
}

FDaeSpringJoint* FDaeController::createSpringJoint(const char* jointName) {
    std::uint32_t instance = 0;
    std::uint32_t joint = 0;
    if (!findJointByName(jointName, &instance, &joint)) {
        return nullptr;
    }
    auto* spring = new FDaeSpringJoint(this, m_modelInstances[instance], joint, m_worldPalettes[instance] + 1);
    if (spring != nullptr) {
        spring->initFromBindPose();
        spring->reset();
    }
    return FDaeObjects::appendOrDelete(m_springJoints, spring);
}

FDaeSpringJoint* FDaeController::findSpringJoint(const char* jointName) const {
    for (FDaeSpringJoint* spring : m_springJoints) {
        if (FDaeObjects::sameText(spring->getJointName(), jointName)) {
            return spring;
        }
    }
    return nullptr;
}

void FDaeController::resetSpringJoints() {
    for (FDaeSpringJoint* spring : m_springJoints) {
        spring->reset();
    }
}

void FDaeController::setSpringJointMode(std::int32_t mode) {
    for (FDaeSpringJoint* spring : m_springJoints) {
        spring->m_mode = mode;
    }
}

void FDaeController::setSpringWorldForces(bool on) {
    for (FDaeSpringJoint* spring : m_springJoints) {
        spring->m_worldForcesOn = on;
    }
}
