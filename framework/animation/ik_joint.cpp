// IK chains: creation, settings, fades and the per-frame solve.
#include "framework/animation/ik_joint.h"

#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/affine_product.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/ik_joint_tracking.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/animation/tracked_angles.h"
#include "framework/animation/vector_lanes.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"

using namespace Zizuz;
using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::broadcastLane;
using namespace FDaeLanes;

namespace {

constexpr std::uint32_t kMaxChainLinks = 100;
// Directions shorter than this carry no bend: the joint is skipped.
constexpr float kShortestDirection = 1e-6f;

Matrix4 placementOf(const PMeshInstance* instance) {
    return instance != nullptr && instance->m_localToWorldMatrix != nullptr
               ? instance->m_localToWorldMatrix->getMatrix().toMatrix4()
               : Matrix4::identity();
}


// Columns long enough to give angles or an inverse.
bool usableRotation(const Matrix3& m) {
    for (int column = 0; column < 3; ++column) {
        if (Math::lengthSqr(m.getCol(column)) < kShortestDirection * kShortestDirection) {
            return false;
        }
    }
    return std::fabs(Math::determinant(m)) > 1e-12f;
}

Matrix4 withRotation(const Matrix4& m, const Matrix3& rotation) {
    return Matrix4(rotation, m.getTranslation());
}

}  // namespace

// The turn taking one direction onto another for a pass. A turn of at most
// a right angle is the quaternion (u x v, |u| |v| + u.v), the unit turn
// scaled by sqrt(n2): the sines of its Euler angles are quotients of its
// matrix's entries, which the scale leaves alone, so the passes take them
// without a root or a quotient for the turn. A wider one, where |u| |v| +
// u.v loses its digits, is the unit turn moved from the identity by the
// link's blend, n2 1.
struct FDaeIkJoint::Turn {
    __m128 q;
    float n2;
    bool scaled;
};

namespace {

using Turn = FDaeIkJoint::Turn;

// The turn taking direction u onto v (their squared lengths u2, v2, both
// long enough); false for nearly parallel directions, which need none. It
// stays in registers: the angles are taken from it at once.
[[gnu::always_inline]] inline bool turnBetween(__m128 u, __m128 v, float u2, float v2, float blend, Turn& turn) {
    // Both roots in one instruction, each lane rounded as std::sqrt's.
    const __m128 roots = _mm_sqrt_ps(_mm_set_ps(0.0f, 0.0f, v2, u2));
    const float lengths = _mm_cvtss_f32(roots) * _mm_cvtss_f32(broadcastLane<1>(roots));
    const float along = dot3(u, v);
    const __m128 axis = cross3(u, v);
    __m128 w;
    if (along >= 0.0f) {
        // cos a below 0.999999 without the quotient.
        if (!(along < 0.999999f * lengths)) {
            return false;
        }
        w = _mm_set_ss(lengths + along);
        turn.scaled = true;
    } else {
        const float cosine = along / lengths;
        if (!(std::fabs(cosine) < 0.999999f)) {
            return false;
        }
        // (axis sin(a/2), cos(a/2)) from the cosine without trigonometry.
        const float twiceCosHalf = _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(2.0f + 2.0f * cosine)));
        const float inverse = 1.0f / (lengths * twiceCosHalf);
        turn.q = _mm_mul_ps(_mm_mul_ps(axis, _mm_set1_ps(inverse)), _mm_set1_ps(blend));
        w = _mm_set_ss((0.5f * twiceCosHalf - 1.0f) * blend + 1.0f);
        turn.scaled = false;
    }
    const __m128 xyz = turn.scaled ? axis : turn.q;
    // (z, z, w, w), then (x, y, z, w).
    const __m128 zw = _mm_shuffle_ps(xyz, w, _MM_SHUFFLE(0, 0, 2, 2));
    turn.q = _mm_shuffle_ps(xyz, zw, _MM_SHUFFLE(2, 0, 1, 0));
    const __m128 squares = _mm_mul_ps(turn.q, turn.q);
    const __m128 pairs = _mm_add_ps(squares, _mm_movehl_ps(squares, squares));
    turn.n2 = turn.scaled ? _mm_cvtss_f32(_mm_add_ss(pairs, broadcastLane<1>(pairs))) : 1.0f;
    return true;
}

// The turn as the exact step takes it: a scaled one made a unit quaternion
// and moved from the identity by blend, (axis sin(a/2) blend,
// (cos(a/2) - 1) blend + 1), not renormalised.
[[gnu::always_inline]] inline __m128 blendedTurn(const Turn& turn, float blend) {
    if (!turn.scaled) {
        return turn.q;
    }
    const __m128 identity = _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f);
    const __m128 unit = _mm_div_ps(turn.q, _mm_sqrt_ps(_mm_set1_ps(turn.n2)));
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(unit, identity), _mm_set1_ps(blend)), identity);
}

}  // namespace

// A link's turn for a pass over rigid frames: whether the goal and the
// target have directions to bend by, and whether they are far enough apart
// to turn (the turn).
struct FDaeIkJoint::RigidTurn {
    Turn turn;
    bool bends;
    bool turns;
};

namespace {

using TrackedAngles = FDaeIkJoint::TrackedAngles;

// Adds the angles of turn (for a blend of 1, or none: the identity) to the
// tracked ones, turning those whose sign disagrees with signs (when given,
// -1, 0 or 1 per axis) the other way, when nothing else of the exact step
// can act: the turn is no near-gimbal one and no clamp to the link's limits
// (wide ones, the same either way round; tracked.limits) can. False leaves
// tracked as it was, for the exact step.
// The sums' sines and cosines are left in sine and cosine.
[[gnu::always_inline]] inline bool addTurnWithoutTrigonometry(TrackedAngles& tracked, const Turn* turn,
                                                              const Vector3* signs, __m128& sine, __m128& cosine) {
    // The identity's angles (0, -0, 0), or the turn's.
    __m128 sines = _mm_set_ps(0.0f, 0.0f, -0.0f, 0.0f);
    __m128 cosines = _mm_set1_ps(1.0f);
    if ((turn != nullptr && !eulerSinesOfTurn(turn->q, turn->n2, sines, cosines)) ||
        !tracked.angles.addWithin(sines, cosines, tracked.limits, sine, cosine)) {
        return false;
    }
    FDaeTrackedAngles& angles = tracked.angles;
    if (signs != nullptr) {
        // In registers: scalar stores and a load of all four after them
        // would wait for the stores.
        sine = angles.matchSigns(sine, cosine, *signs);
    }
    tracked.moved = true;
    tracked.exact = false;
    return true;
}

// A point of the frame above a link (its fourth lane 0) in the link's
// animated frame, before the link's bend: the animated rotation's rows
// (tracked.animatedRows) times its offset from the link's origin.
[[gnu::always_inline]] inline __m128 inAnimatedFrame(const Matrix4& animated, const TrackedAngles& tracked, __m128 point) {
    const __m128 offset = _mm_and_ps(_mm_sub_ps(point, _mm_loadu_ps(animated.getCol(3).m_elements)), kXyzLanes());
    const __m128* rows = tracked.animatedRows;
    return _mm_and_ps(intoColumns(rows[0], rows[1], rows[2], offset), kXyzLanes());
}

// Names may be null in a damaged model; messages print them as empty.
const char* printable(const char* text) { return text != nullptr ? text : ""; }

float clampAxis(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

FDaeIkJoint::FDaeIkJoint(PMeshInstance* instance, std::uint32_t goalJoint, Matrix4* worldMatrices)
    : m_instance(instance), m_goalJoint(goalJoint), m_worldMatrices(worldMatrices) {}

const char* FDaeIkJoint::jointName(std::int32_t joint) const {
    return joint >= 0 ? m_instance->m_mesh->m_matrixNames[static_cast<std::uint32_t>(joint)].c_str() : nullptr;
}

std::int32_t FDaeIkJoint::parentOf(std::int32_t joint) const {
    return m_instance->m_mesh->m_matrixParents[static_cast<std::uint32_t>(joint)];
}

Matrix4 FDaeIkJoint::local(std::int32_t joint) const {
    return poseMatrix(m_instance->m_currentPose[static_cast<std::uint32_t>(joint)]);
}

void FDaeIkJoint::setLocal(std::int32_t joint, const Matrix4& matrix) {
    setPoseMatrix(m_instance->m_currentPose[static_cast<std::uint32_t>(joint)], matrix);
}

void FDaeIkJoint::rebuildWorld(std::int32_t joint) {
    // Straight from the pose, as the controller builds the palette.
    Zizuz::PScene::multiplyAffine(m_worldMatrices[parentOf(joint)],
                                  m_instance->m_currentPose[static_cast<std::uint32_t>(joint)].m_elements,
                                  m_worldMatrices[joint]);
}

bool FDaeIkJoint::createRootJoint(const char* rootName, std::int32_t iterations) {
    m_links.reset();
    m_followers.reset();
    m_iterations = iterations;
    const std::uint32_t joints = FDaeObjects::checkedJointCount(m_instance->m_mesh);
    // Parents come before their children, so the walk always ends.
    std::uint32_t count = 0;
    bool found = false;
    for (std::int32_t joint = static_cast<std::int32_t>(m_goalJoint); joint >= 0 && count < kMaxChainLinks;
         joint = parentOf(joint)) {
        ++count;
        if (FDaeObjects::sameTextIgnoringCase(jointName(joint), rootName)) {
            found = true;
            break;
        }
    }
    if (!found || m_links.resize(count) != ZE_RESULT_NO_ERROR) {
        const char* goal = jointName(static_cast<std::int32_t>(m_goalJoint));
        frameworkLog(1, "Warning!: Create IK RootJoint is failed. \"%s\"  -  \"%s\".\n", printable(goal), printable(rootName));
        m_links.reset();
        m_setsKnown = false;
        return false;
    }
    std::int32_t joint = static_cast<std::int32_t>(m_goalJoint);
    for (Link& link : m_links) {
        link = Link{};
        link.m_joint = joint;
        joint = parentOf(joint);
    }
    std::uint32_t followers = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t index = m_goalJoint; index < joints; ++index) {
            std::int32_t walk = static_cast<std::int32_t>(index);
            for (std::uint32_t step = 0; step < joints && walk >= 0 && walk != static_cast<std::int32_t>(m_goalJoint); ++step) {
                walk = parentOf(walk);
            }
            if (walk != static_cast<std::int32_t>(m_goalJoint)) {
                continue;
            }
            if (pass == 1) {
                m_followers[followers] = index;
            }
            ++followers;
        }
        if (pass == 0) {
            if (m_followers.resize(followers) != ZE_RESULT_NO_ERROR) {
                break;
            }
            followers = 0;
        }
    }
    m_setsKnown = jointSets(m_written, m_read);
    return true;
}

FDaeIkJoint::Link* FDaeIkJoint::findLink(const char* jointName) {
    for (Link& link : m_links) {
        if (FDaeObjects::sameTextIgnoringCase(this->jointName(link.m_joint), jointName)) {
            return &link;
        }
    }
    return nullptr;
}

void FDaeIkJoint::setBlend(const char* jointName, float blend) {
    if (Link* link = findLink(jointName)) {
        link->m_linkBlend = blend;
    } else {
        frameworkLog(1, "Warning!: FDaeIkJoint::setBlend(): joint \"%s\" is not found.\n", printable(jointName));
    }
}

void FDaeIkJoint::setForceAngle(const char* jointName, float* degrees) {
    Link* link = findLink(jointName);
    if (link == nullptr) {
        frameworkLog(1, "Warning!: FDaeIkJoint::setForceAngle(): joint \"%s\" is not found.\n", printable(jointName));
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        degrees[axis] *= FMath::kDegreesToRadians;
    }
    link->m_forceAngle = Vector3(degrees[0], degrees[1], degrees[2]);
}

void FDaeIkJoint::setIsForceAngle(const char* jointName, bool flag) {
    if (Link* link = findLink(jointName)) {
        link->m_signMatch = flag;
    } else {
        frameworkLog(1, "Warning!: FDaeIkJoint::setIsForceAngle(): joint \"%s\" is not found.\n", printable(jointName));
    }
}

void FDaeIkJoint::setLimitAngle(const char* jointName, float* minDegrees, float* maxDegrees) {
    Link* link = findLink(jointName);
    if (link == nullptr) {
        frameworkLog(1, "Warning!: FDaeIkJoint::setLimitAngle(): joint \"%s\" is not found.\n", printable(jointName));
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        minDegrees[axis] *= FMath::kDegreesToRadians;
        maxDegrees[axis] *= FMath::kDegreesToRadians;
    }
    link->m_limitMin = Vector3(minDegrees[0], minDegrees[1], minDegrees[2]);
    link->m_limitMax = Vector3(maxDegrees[0], maxDegrees[1], maxDegrees[2]);
}

void FDaeIkJoint::setEnabled(bool on, float duration) {
    if (m_holdTime > 0.0f) {
        duration = 0.0f;
    }
    const float end = on ? 1.0f : 0.0f;
    const bool alreadyThere = on ? m_blend.target == 1.0f : m_blend.target < 0.00001f;
    // A fade that already heads there keeps running unless the new one is
    // quicker.
    if (alreadyThere && !(m_blend.duration > duration || duration == 0.0f)) {
        return;
    }
    m_blend.elapsed = 0.0f;
    m_blend.target = end;
    if (duration == 0.0f) {
        m_blend.start = m_blend.current = end;
        m_blend.duration = 0.0f;
        return;
    }
    m_blend.kind = 0;
    m_blend.duration = duration;
    m_blend.start = m_blend.current;
}

void FDaeIkJoint::reset() {
    m_holdTime = 0.5f;
    const float end = m_blend.target >= 0.999999f ? 1.0f : 0.0f;
    m_blend.start = m_blend.target = m_blend.current = end;
    m_blend.duration = m_blend.elapsed = 0.0f;
}

FDaeIkJoint::Link* FDaeIkJoint::getLink(std::uint32_t index) { return index < m_links.count() ? &m_links[index] : nullptr; }

const char* FDaeIkJoint::getLinkName(std::uint32_t index) const {
    return index < m_links.count() ? jointName(m_links[index].m_joint) : nullptr;
}

const char* FDaeIkJoint::getGoalName() const { return jointName(static_cast<std::int32_t>(m_goalJoint)); }

void FDaeIkJoint::setGoalOrientation(const Matrix4* matrix) {
    if (matrix != nullptr) {
        m_goalOrientation = *matrix;
        m_goalOrientationOn = true;
    } else {
        m_goalOrientation = Matrix4::identity();
        m_goalOrientationOn = false;
    }
}

void FDaeIkJoint::restorePose() {
    for (const Link& link : m_links) {
        if (link.m_savedLocal.getTranslation().getX() == kNeverSaved) {
            const auto joint = static_cast<std::uint32_t>(link.m_joint);
            m_instance->m_currentPose[joint] = m_instance->m_mesh->m_defaultPose[joint];
        } else {
            setLocal(link.m_joint, link.m_savedLocal);
        }
    }
}

void FDaeIkJoint::savePose() {
    for (Link& link : m_links) {
        link.m_savedLocal = local(link.m_joint);
    }
}

bool FDaeIkJoint::bendLink(std::uint32_t index, std::int32_t pass, const Vector3& effector, const Vector3& target,
                           TrackedAngles* tracked) {
    Link& link = m_links[index];
    const Matrix4& world = m_worldMatrices[link.m_joint];
    // Four lanes at a time: the bend runs for every link of every pass, and
    // each sum keeps the order of the vector forms it stands for.
    const __m128 origin = _mm_loadu_ps(world.getCol(3).m_elements);
    const __m128 e = _mm_and_ps(_mm_sub_ps(_mm_loadu_ps(effector.m_elements), origin), kXyzLanes());
    const __m128 t = _mm_and_ps(_mm_sub_ps(_mm_loadu_ps(target.m_elements), origin), kXyzLanes());
    constexpr float kShortest2 = kShortestDirection * kShortestDirection;
    const float effector2 = dot3(e, e);
    const float target2 = dot3(t, t);
    if (effector2 < kShortest2 || target2 < kShortest2) {
        return false;
    }
    // The joint's frame: usable columns and a determinant, whose cross
    // products give the inverse as well. Only directions are taken into
    // the joint, so the inverse's scale (1 / determinant) is left out.
    const __m128 a = _mm_loadu_ps(world.getCol(0).m_elements);
    const __m128 b = _mm_loadu_ps(world.getCol(1).m_elements);
    const __m128 c = _mm_loadu_ps(world.getCol(2).m_elements);
    if (dot3(a, a) < kShortest2 || dot3(b, b) < kShortest2 || dot3(c, c) < kShortest2) {
        return false;
    }
    const __m128 r2 = cross3(a, b);
    const float determinant = dot3(c, r2);
    if (!(std::fabs(determinant) > 1e-12f)) {
        return false;
    }
    // The rows r0, r1, r2 of the inverse's cofactors as columns: each
    // direction taken into the joint is then a sum of three scaled columns.
    __m128 k0 = cross3(b, c);
    __m128 k1 = cross3(c, a);
    __m128 k2 = r2;
    __m128 k3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(k0, k1, k2, k3);
    const __m128 u = intoColumns(k0, k1, k2, e);
    const __m128 v = intoColumns(k0, k1, k2, t);
    // Both as unit vectors of the joint's frame must keep a length.
    const float scale2 = kShortest2 * determinant * determinant;
    const float u2 = dot3(u, u);
    const float v2 = dot3(v, v);
    if (u2 < scale2 * effector2 || v2 < scale2 * target2) {
        return false;
    }
    Turn turn;
    const bool turns = turnBetween(u, v, u2, v2, link.m_effectiveBlend, turn);
    Matrix3 bend;
    bendAngles(bend, link, pass, turns ? &turn : nullptr, tracked, false);
    turnLocal(link, bend);
    return true;
}

// Inline into both passes: the call and its saved registers cost a bend
// more than its sums.
[[gnu::always_inline]] inline void FDaeIkJoint::bendAngles(Matrix3& bend, Link& link, std::int32_t pass, const Turn* turn,
                                                          TrackedAngles* tracked, bool rigid) {
    const float blend = link.m_effectiveBlend;
    // A whole blend only adds the turn's angles, on the first pass matching
    // their signs to the animated rotation's where asked.
    bool matchSigns = false;
    Vector3 signs = Vector3::zero();
    if (pass == 0 && link.m_signMatch && rigid) {
        matchSigns = true;
        signs = tracked->animatedSigns;
    } else if (pass == 0 && link.m_signMatch) {
        // The first pass still sees the animated local matrix.
        const Matrix3 animated = link.m_solvedLocal.getUpper3x3();
        matchSigns = usableRotation(animated);
        signs = matchSigns ? matrix3ToEulerSigns(animated) : signs;
    }
    __m128 sine;
    __m128 cosine;
    if (tracked != nullptr && (pass != 0 || link.m_signMatch) && blend == 1.0f &&
        addTurnWithoutTrigonometry(*tracked, turn, matchSigns ? &signs : nullptr, sine, cosine)) {
        eulerSinesToColumns(bend, sine, cosine);
        return;
    }
    // The identity's angles, or the turn's.
    Vector3 angles(0.0f, -0.0f, 0.0f);
    if (turn != nullptr) {
        Quat q;
        _mm_storeu_ps(q.m_elements, blendedTurn(*turn, blend));
        angles = matrix3ToEuler(quaternionToMatrix3(q));
    }
    angles = angles + (tracked != nullptr && tracked->moved && !tracked->exact ? tracked->angles.angles() : link.m_angles);
    if (pass == 0) {
        if (!link.m_signMatch) {
            angles = angles + link.m_forceAngle;
        } else if (matchSigns) {
            for (int axis = 0; axis < 3; ++axis) {
                if (signs[axis] * angles[axis] < 0.0f) {
                    angles[axis] = -angles[axis];
                }
            }
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        angles[axis] = clampAxis(angles[axis], link.m_limitMin[axis], link.m_limitMax[axis]) * link.m_effectiveBlend;
    }
    link.m_angles = angles;
    if (tracked != nullptr) {
        tracked->angles.setExact(angles);
        tracked->moved = true;
        tracked->exact = true;
        eulerSinesToMatrix3(bend, tracked->angles.m_sines, tracked->angles.m_cosines);
    } else {
        eulerToMatrix3(bend, angles);
    }
}

void FDaeIkJoint::turnLocal(Link& link, const Matrix3& bend) {
    // The animated rotation turned by the bend, four lanes at a time in the
    // order of Matrix3's product; the translation stays.
    const __m128 a0 = _mm_loadu_ps(link.m_localBeforeIk.getCol(0).m_elements);
    const __m128 a1 = _mm_loadu_ps(link.m_localBeforeIk.getCol(1).m_elements);
    const __m128 a2 = _mm_loadu_ps(link.m_localBeforeIk.getCol(2).m_elements);
    for (int column = 0; column < 3; ++column) {
        const Vector3& by = bend.getCol(column);
        const __m128 turned = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(by.getX())), _mm_mul_ps(a1, _mm_set1_ps(by.getY()))),
                                         _mm_mul_ps(a2, _mm_set1_ps(by.getZ())));
        _mm_storeu_ps(link.m_solvedLocal.getCol(column).m_elements, _mm_and_ps(turned, kXyzLanes()));
    }
}

void FDaeIkJoint::runPasses(const Vector3& target) {
    // Chains are built with at most kMaxChainLinks links; a longer one
    // (grown by hand) takes the exact steps throughout.
    TrackedAngles tracking[kMaxChainLinks];
    const bool tracks = startTracking(tracking, kMaxChainLinks);
    if (tracks && rigidFrames()) {
        runRigidPasses(target, tracking);
    } else {
        runWorldPasses(target, tracks ? tracking : nullptr);
    }
    endPasses(tracks ? tracking : nullptr);
}

bool FDaeIkJoint::startTracking(TrackedAngles* tracking, std::uint32_t capacity) const {
    const std::uint32_t count = m_links.count();
    if (count > capacity) {
        return false;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        TrackedAngles& tracked = tracking[index];
        tracked.angles.reset();
        tracked.moved = false;
        tracked.exact = true;
        tracked.limits = FDaeTrackedAngles::limitsOf(m_links[index].m_limitMin, m_links[index].m_limitMax);
    }
    return true;
}

void FDaeIkJoint::endPasses(const TrackedAngles* tracking) {
    for (std::uint32_t index = 1; tracking != nullptr && index < m_links.count(); ++index) {
        if (tracking[index].moved && !tracking[index].exact) {
            m_links[index].m_angles = tracking[index].angles.angles();
        }
    }
    // The goal is the first of its followers, whose worlds endSolve builds
    // from the pose: its world is read before that only to orient it.
    const bool goalFollows = m_followers.count() != 0 && m_followers[0] == m_goalJoint;
    rebuildLinkWorlds(goalFollows && !m_goalOrientationOn ? 1 : 0);
}

bool FDaeIkJoint::rigidFrames() const {
    const std::uint32_t count = m_links.count();
    if (!isRigidRotation(m_worldMatrices[parentOf(m_links[count - 1].m_joint)])) {
        return false;
    }
    for (std::uint32_t index = 1; index < count; ++index) {
        if (!isRigidRotation(m_links[index].m_localBeforeIk)) {
            return false;
        }
    }
    return true;
}

void FDaeIkJoint::runWorldPasses(const Vector3& target, TrackedAngles* tracking) {
    const std::uint32_t count = m_links.count();
    const float tolerance2 = m_tolerance * m_tolerance;
    bool reached = false;
    for (std::int32_t pass = 0; pass < m_iterations && !reached; ++pass) {
        // A pass turns the links from the goal up: a link's world depends
        // only on the links above it, which this pass has not turned yet.
        rebuildLinkWorlds(1);
        // The goal's origin in the frame of the link about to turn; turning
        // that link leaves it where it is in that frame.
        __m128 goal = _mm_loadu_ps(m_links[0].m_solvedLocal.getCol(3).m_elements);
        for (std::uint32_t index = 1; index < count; ++index) {
            Vector3 effector;
            _mm_storeu_ps(effector.m_elements,
                          _mm_and_ps(transformPoint(m_worldMatrices[m_links[index].m_joint], goal), kXyzLanes()));
            if (Math::lengthSqr(effector - target) <= tolerance2) {
                reached = true;
                break;
            }
            (void)bendLink(index, pass, effector, target, tracking != nullptr ? &tracking[index] : nullptr);
            goal = transformPoint(m_links[index].m_solvedLocal, goal);
        }
        if (!reached) {
            ++m_iterationsDone;
        }
    }
}

void FDaeIkJoint::runRigidPasses(const Vector3& target, TrackedAngles* tracking) {
    const __m128 inRootFrame = beginRigidPasses(target, tracking);
    const float tolerance2 = m_tolerance * m_tolerance;
    for (std::int32_t pass = 0; pass < m_iterations; ++pass) {
        __m128 goal = startRigidPass(inRootFrame, tracking);
        bool reached = false;
        for (std::uint32_t index = 1; index < m_links.count() && !reached; ++index) {
            RigidTurn step;
            reached = !turnRigidLink(index, tracking[index], tolerance2, goal, step);
            if (!reached) {
                bendRigidLink(index, pass, tracking[index], step, goal);
            }
        }
        if (reached) {
            break;
        }
        ++m_iterationsDone;
    }
    endRigidPasses(tracking);
}

__m128 FDaeIkJoint::beginRigidPasses(const Vector3& target, TrackedAngles* tracking) {
    const std::uint32_t count = m_links.count();
    // Rigid frames keep lengths: each link's test and turn are taken in its
    // own frame, where its origin is zero, the goal's offset is carried up
    // the chain as it is and the target is carried down it from the root's
    // parent, a rigid inverse being its rotation's transpose. The worlds are
    // built once, after the passes.
    const Matrix4& above = m_worldMatrices[parentOf(m_links[count - 1].m_joint)];
    const __m128 outOfAbove = _mm_and_ps(_mm_sub_ps(_mm_loadu_ps(target.m_elements), _mm_loadu_ps(above.getCol(3).m_elements)),
                                         kXyzLanes());
    for (std::uint32_t index = 1; index < count; ++index) {
        m_links[index].m_bend = Matrix3::identity();
        const Matrix4& animated = m_links[index].m_localBeforeIk;
        __m128* rows = tracking[index].animatedRows;
        rows[0] = _mm_and_ps(column(animated, 0), kXyzLanes());
        rows[1] = _mm_and_ps(column(animated, 1), kXyzLanes());
        rows[2] = _mm_and_ps(column(animated, 2), kXyzLanes());
        __m128 unused = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], unused);
        if (m_links[index].m_signMatch) {
            tracking[index].animatedSigns = rigidEulerSigns(animated.getUpper3x3());
        }
    }
    // The root is the one link whose frame the passes do not move the
    // target in: only its bend changes from pass to pass.
    const __m128 targetAbove = transposedTimes(above, outOfAbove);
    return inAnimatedFrame(m_links[count - 1].m_localBeforeIk, tracking[count - 1], targetAbove);
}

// Inline into both walks (one chain, two side by side), as is the bend.
[[gnu::always_inline]] inline __m128 FDaeIkJoint::startRigidPass(__m128 inRootFrame, TrackedAngles* tracking) {
    // The target in each link's frame as the pass finds it: the links above
    // one are not turned before it.
    const std::uint32_t root = m_links.count() - 1;
    __m128 inFrame = transposedTimes(m_links[root].m_bend, inRootFrame);
    tracking[root].target = inFrame;
    for (std::uint32_t index = root; index-- > 1;) {
        inFrame = transposedTimes(m_links[index].m_bend, inAnimatedFrame(m_links[index].m_localBeforeIk, tracking[index], inFrame));
        tracking[index].target = inFrame;
    }
    return _mm_and_ps(_mm_loadu_ps(m_links[0].m_localBeforeIk.getCol(3).m_elements), kXyzLanes());
}

[[gnu::always_inline]] inline bool FDaeIkJoint::turnRigidLink(std::uint32_t index, const TrackedAngles& tracked,
                                                             float tolerance2, __m128 goal, RigidTurn& step) const {
    constexpr float kShortest2 = kShortestDirection * kShortestDirection;
    const __m128 toTarget = _mm_sub_ps(tracked.target, goal);
    if (dot3(toTarget, toTarget) <= tolerance2) {
        return false;
    }
    const float u2 = dot3(goal, goal);
    const float v2 = dot3(tracked.target, tracked.target);
    step.bends = u2 >= kShortest2 && v2 >= kShortest2;
    step.turns = step.bends && turnBetween(goal, tracked.target, u2, v2, m_links[index].m_effectiveBlend, step.turn);
    return true;
}

[[gnu::always_inline]] inline void FDaeIkJoint::bendRigidLink(std::uint32_t index, std::int32_t pass, TrackedAngles& tracked,
                                                             const RigidTurn& step, __m128& goal) {
    Link& link = m_links[index];
    // The bend stays in registers for the goal's next frame: read back from
    // the link, its columns would wait on their stores each step.
    Matrix3 bend = link.m_bend;
    if (step.bends) {
        bendAngles(bend, link, pass, step.turns ? &step.turn : nullptr, &tracked, true);
        link.m_bend = bend;
    }
    const Matrix4& animated = link.m_localBeforeIk;
    goal = _mm_add_ps(intoColumns(animated, intoColumns(bend, goal)),
                      _mm_and_ps(_mm_loadu_ps(animated.getCol(3).m_elements), kXyzLanes()));
}

void FDaeIkJoint::endRigidPasses(TrackedAngles* tracking) {
    for (std::uint32_t index = 1; index < m_links.count(); ++index) {
        if (tracking[index].moved) {
            turnLocal(m_links[index], m_links[index].m_bend);
        }
    }
}

void FDaeIkJoint::rebuildLinkWorlds(std::uint32_t lowest) {
    const std::uint32_t count = m_links.count();
    if (count <= lowest) {
        return;
    }
    // Each link is the parent of the one before it.
    const Link* links = m_links.begin();
    std::int32_t parent = parentOf(links[count - 1].m_joint);
    for (std::uint32_t index = count; index-- > lowest;) {
        const std::int32_t joint = links[index].m_joint;
        Zizuz::PScene::multiplyAffine(m_worldMatrices[parent], links[index].m_solvedLocal, m_worldMatrices[joint]);
        parent = joint;
    }
}

bool FDaeIkJoint::solve() {
    Vector3 target;
    if (!beginSolve(target)) {
        return false;
    }
    runPasses(target);
    endSolve();
    return true;
}

bool FDaeIkJoint::beginSolve(Vector3& target) {
    m_iterationsDone = 0;
    const std::uint32_t count = m_links.count();
    if (count < 2) {
        return false;
    }
    const float w = m_blend.update(m_timeStep);
    const Matrix4 placement = placementOf(m_instance);
    for (Link& link : m_links) {
        link.m_previousAngles = link.m_angles;
        link.m_angles = Vector3::zero();
        multiplyMatrix4(link.m_worldBeforeIk, placement, m_worldMatrices[link.m_joint]);
        link.m_localBeforeIk = local(link.m_joint);
        link.m_solvedLocal = link.m_localBeforeIk;
        link.m_effectiveBlend = w * link.m_linkBlend;
    }
    if (w < 0.00001f) {
        return false;
    }

    target = m_targetPointer != nullptr ? Vector3(m_targetPointer[0], m_targetPointer[1], m_targetPointer[2]) : m_target;
    if (!m_placementInverted || std::memcmp(&m_invertedPlacement, &placement, sizeof placement) != 0) {
        inverseWithUnitW(m_placementInverse, placement);
        m_invertedPlacement = placement;
        m_placementInverted = true;
    }
    target = (m_placementInverse * Math::Vector4(target, 1.0f)).getXYZ();
    return true;
}

void FDaeIkJoint::endSolve() {
    const std::uint32_t count = m_links.count();
    for (std::uint32_t index = 1; index < count; ++index) {
        setLocal(m_links[index].m_joint, m_links[index].m_solvedLocal);
    }

    if (m_goalOrientationOn) {
        applyGoalOrientation();
    }
    smooth();
    for (const std::uint32_t follower : m_followers) {
        rebuildWorld(static_cast<std::int32_t>(follower));
    }
    // A degenerate pose must not reach the drawn matrices: the chain keeps
    // the animated pose instead.
    bool sound = true;
    for (const Link& link : m_links) {
        sound = sound && isFiniteMatrix(m_instance->m_currentPose[static_cast<std::uint32_t>(link.m_joint)]) &&
                isFiniteMatrix(m_worldMatrices[link.m_joint]);
    }
    if (!sound) {
        for (Link& link : m_links) {
            setLocal(link.m_joint, link.m_localBeforeIk);
            link.m_angles = Vector3::zero();
        }
        for (std::uint32_t index = count; index-- > 0;) {
            rebuildWorld(m_links[index].m_joint);
        }
        for (const std::uint32_t follower : m_followers) {
            rebuildWorld(static_cast<std::int32_t>(follower));
        }
    }
}

bool FDaeIkJoint::jointSets(JointSet& written, JointSet& read) const {
    written = JointSet{};
    read = JointSet{};
    const auto add = [](JointSet& set, std::int64_t joint) {
        if (joint < 0 || joint >= 64 * 2) {
            return false;
        }
        set.m_bits[joint / 64] |= std::uint64_t{1} << (joint % 64);
        return true;
    };
    bool known = true;
    for (const Link& link : m_links) {
        known = add(written, link.m_joint) && known;
    }
    for (const std::uint32_t follower : m_followers) {
        known = add(written, follower) && known;
    }
    read = written;
    // The root's parent may be -1, the identity above every palette.
    const std::int32_t above = parentOf(m_links[m_links.count() - 1].m_joint);
    return known && (above < 0 || add(read, above));
}

bool FDaeIkJoint::independent(const FDaeIkJoint& a, const FDaeIkJoint& b) {
    // A chain too short reads and writes nothing.
    if (a.m_links.count() < 2 || b.m_links.count() < 2) {
        return &a != &b;
    }
    // A target read through a pointer may be any matrix of the other's;
    // another instance has its own pose and palette.
    if (&a == &b || a.m_targetPointer != nullptr || b.m_targetPointer != nullptr) {
        return false;
    }
    if (a.m_instance != b.m_instance) {
        return true;
    }
    if (!a.m_setsKnown || !b.m_setsKnown) {
        return false;
    }
    std::uint64_t meet = 0;
    for (int word = 0; word < 2; ++word) {
        meet |= (a.m_read.m_bits[word] & b.m_written.m_bits[word]) | (b.m_read.m_bits[word] & a.m_written.m_bits[word]);
    }
    return meet == 0;
}

void FDaeIkJoint::solvePair(FDaeIkJoint& a, FDaeIkJoint& b, bool (&solved)[2]) {
    Vector3 targets[2];
    solved[0] = a.beginSolve(targets[0]);
    solved[1] = b.beginSolve(targets[1]);
    TrackedAngles tracking[2][kPairedLinks];
    const bool side = solved[0] && solved[1] && a.startTracking(tracking[0], kPairedLinks) &&
                      b.startTracking(tracking[1], kPairedLinks) && a.rigidFrames() && b.rigidFrames();
    if (!side) {
        // Each as its own solve would: neither reads what the other writes.
        if (solved[0]) {
            a.runPasses(targets[0]);
            a.endSolve();
        }
        if (solved[1]) {
            b.runPasses(targets[1]);
            b.endSolve();
        }
        return;
    }
    // A link of one and a link of the other in turn: the processor runs one
    // chain's square roots and divisions while the other's wait. Each keeps
    // its own passes, and its own end when its goal reaches the target.
    FDaeIkJoint* chains[2] = {&a, &b};
    __m128 inRootFrame[2];
    float tolerance2[2];
    bool on[2] = {true, true};
    for (int k = 0; k < 2; ++k) {
        inRootFrame[k] = chains[k]->beginRigidPasses(targets[k], tracking[k]);
        tolerance2[k] = chains[k]->m_tolerance * chains[k]->m_tolerance;
    }
    // Both chains' steps in the lanes of shared registers where they can
    // take them; else link by link in turn.
    if (!runRigidPassesInLanes(a, b, tracking, inRootFrame)) {
        for (std::int32_t pass = 0;; ++pass) {
            on[0] = on[0] && pass < a.m_iterations;
            on[1] = on[1] && pass < b.m_iterations;
            if (!on[0] && !on[1]) {
                break;
            }
            __m128 goal[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
            if (on[0]) {
                goal[0] = a.startRigidPass(inRootFrame[0], tracking[0]);
            }
            if (on[1]) {
                goal[1] = b.startRigidPass(inRootFrame[1], tracking[1]);
            }
            bool reached[2] = {false, false};
            for (std::uint32_t index = 1;; ++index) {
                const bool stepA = on[0] && !reached[0] && index < a.m_links.count();
                const bool stepB = on[1] && !reached[1] && index < b.m_links.count();
                if (!stepA && !stepB) {
                    break;
                }
                // Each half of one chain's step beside the same half of the
                // other's: the turns' roots and quotients, then the bends.
                RigidTurn steps[2];
                if (stepA) {
                    reached[0] = !a.turnRigidLink(index, tracking[0][index], tolerance2[0], goal[0], steps[0]);
                }
                if (stepB) {
                    reached[1] = !b.turnRigidLink(index, tracking[1][index], tolerance2[1], goal[1], steps[1]);
                }
                if (stepA && !reached[0]) {
                    a.bendRigidLink(index, pass, tracking[0][index], steps[0], goal[0]);
                }
                if (stepB && !reached[1]) {
                    b.bendRigidLink(index, pass, tracking[1][index], steps[1], goal[1]);
                }
            }
            for (int k = 0; k < 2; ++k) {
                if (on[k] && !reached[k]) {
                    ++chains[k]->m_iterationsDone;
                }
                on[k] = on[k] && !reached[k];
            }
        }
    }
    a.endRigidPasses(tracking[0]);
    b.endRigidPasses(tracking[1]);
    a.endPasses(tracking[0]);
    b.endPasses(tracking[1]);
    a.endSolve();
    b.endSolve();
}

void FDaeIkJoint::applyGoalOrientation() {
    const std::int32_t goal = static_cast<std::int32_t>(m_goalJoint);
    Matrix4& world = m_worldMatrices[goal];
    if (!usableRotation(world.getUpper3x3()) || !usableRotation(m_goalOrientation.getUpper3x3())) {
        return;
    }
    const Quat current = Math::normalize(matrix3ToQuaternion(world.getUpper3x3()));
    const Quat wanted = Math::normalize(matrix3ToQuaternion(m_goalOrientation.getUpper3x3()));
    Quat delta;
    quatRelative(delta, current, wanted);
    const Matrix3 turn = quaternionToMatrix3(delta);
    const Matrix4 goalLocal = local(goal);
    setLocal(goal, withRotation(goalLocal, goalLocal.getUpper3x3() * turn));
    world = withRotation(world, world.getUpper3x3() * turn);
}

void FDaeIkJoint::smooth() {
    // The passes left each link's world its parent's times its local: it
    // stands until the link or one above it is smoothed. The goal's
    // orientation turned the goal's world by itself.
    bool worldsStand = true;
    for (std::uint32_t index = m_links.count(); index-- > 0;) {
        Link& link = m_links[index];
        if (m_holdTime > 0.0f) {
            // Taken once per link: a chain of n links loses n steps a frame.
            m_holdTime = m_holdTime - m_timeStep > 0.0f ? m_holdTime - m_timeStep : 0.0f;
            link.m_previousAngles = link.m_angles;
        } else if (m_followRate != 1.0f && Math::lengthSqr(link.m_angles - link.m_previousAngles) > 0.0001f) {
            // A whole follow rate takes all of the change: the solved pose
            // stands as the passes left it, not rebuilt from its angles.
            link.m_angles = link.m_previousAngles + (link.m_angles - link.m_previousAngles) * m_followRate;
            Matrix3 bend;
            eulerToMatrix3(bend, link.m_angles);
            Matrix4 smoothed;
            multiplyMatrix4(smoothed, link.m_localBeforeIk, Matrix4(bend, Vector3::zero()));
            setLocal(link.m_joint, smoothed);
            worldsStand = false;
        }
        if (!worldsStand || (index == 0 && m_goalOrientationOn)) {
            rebuildWorld(link.m_joint);
        }
    }
}

FDaeIkJoint* FDaeController::createIkJoint(const char* goalName, const char* rootName, bool warn, std::int32_t iterations) {
    if (findIkJoint(goalName) != nullptr) {
        if (warn) {
            frameworkLog(1, "Warning!: FDaeIkJoint:: Create IK Joint is failed. \"%s\" is already exist.\n", goalName);
        }
        return nullptr;
    }
    std::uint32_t instance = 0;
    std::uint32_t joint = 0;
    if (!findJointByName(goalName, &instance, &joint)) {
        if (warn) {
            frameworkLog(1, "Warning!: FDaeIkJoint:: Create IK Joint is failed. \"%s\" is not found.\n",
                         printable(goalName));
        }
        return nullptr;
    }
    auto* chain = new FDaeIkJoint(m_modelInstances[instance], joint, m_worldPalettes[instance] + 1);
    if (chain != nullptr) {
        chain->createRootJoint(rootName, iterations);
    }
    return FDaeObjects::appendOrDelete(m_ikChains, chain);
}

FDaeIkJoint* FDaeController::findIkJoint(const char* name) const {
    for (FDaeIkJoint* chain : m_ikChains) {
        if (FDaeObjects::sameTextIgnoringCase(chain->getGoalName(), name)) {
            return chain;
        }
    }
    return nullptr;
}

void FDaeController::resetIkJoints() {
    for (FDaeIkJoint* chain : m_ikChains) {
        chain->reset();
    }
}

void FDaeController::restoreIkPose() {
    if (!m_ikEnabled || (getJointSwitches() & kJointSwitchIk) == 0) {
        return;
    }
    for (FDaeIkJoint* chain : m_ikChains) {
        chain->restorePose();
    }
}

void FDaeController::saveIkPose() {
    for (FDaeIkJoint* chain : m_ikChains) {
        chain->savePose();
    }
}
