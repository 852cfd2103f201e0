// The joint drivers of the model controller: unique joints, control joints
// with their transform blends and billboards, and the release of every
// driver record.
#include <cmath>

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/animation/spring_joint.h"
#include "framework/core/math_helpers.h"

using namespace Zizuz;
using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

namespace {

// Puts the scale on the right of the rotation, so each column is a rotated axis times its own
// scale component. That is why columnLengths3 can later read the size of the scale back from such
// a matrix.
Matrix4 composeRotationScale(const Quat& rotation, const Vector3& scale, const Vector3& translation) {
    return Matrix4(quaternionToMatrix3(rotation) * Matrix3::scale(scale), translation);
}

// For lists that own their records: the records are deleted first, then the list is reset so that
// no dangling pointer stays in it.
template <class T>
void deleteAll(PArray<T*>& list) {
    for (T* record : list) {
        delete record;
    }
    list.reset();
}

}  // namespace

// Takes the held pose at once, so that step has a rotation and scale to blend from even when
// setOffsetRotation is never called. The joint must be a valid index of the instance's mesh, as
// findJointByName delivers it; no method here checks it again.
FDaeUniqueJoint::FDaeUniqueJoint(PMeshInstance* instance, std::uint32_t joint) : m_instance(instance), m_joint(joint) {
    holdBindPose();
}

const char* FDaeUniqueJoint::getJointName() const { return m_instance->m_mesh->m_matrixNames[m_joint].c_str(); }

// Caches the pose the joint rests in: its bind matrix combined with m_offset, split into rotation
// and scale. The scale is taken out before the quaternion is made, because a scaled matrix does
// not convert to a rotation. No translation is held, since step keeps the one of the current pose.
void FDaeUniqueJoint::holdBindPose() {
    Matrix4 held;
    multiplyMatrix4(held, m_instance->m_mesh->m_defaultPose[m_joint].toMatrix4(), m_offset);
    m_heldRotation = Math::normalize(matrix3ToQuaternion(normalizedRotation(held)));
    columnLengths3(m_heldScale, held);
}

// Takes three angles in degrees, about X, Y and Z. The new offset replaces the old one instead of
// adding to it, and the held pose is derived again because step reads only that and not m_offset.
void FDaeUniqueJoint::setOffsetRotation(const float* degrees) {
    const Matrix3 turn = Matrix3::rotationX(degrees[0] * FMath::kDegreesToRadians) *
                         Matrix3::rotationY(degrees[1] * FMath::kDegreesToRadians) *
                         Matrix3::rotationZ(degrees[2] * FMath::kDegreesToRadians);
    m_offset = Matrix4(turn, Vector3::zero());
    holdBindPose();
}

// Blends the joint between its held pose (weight 0) and its current pose (weight 1), and writes
// the result back into the instance's current pose. It must therefore run after the animation has
// written that pose.
void FDaeUniqueJoint::step() {
    // A joint beyond the end of the flag list counts as not animated.
    const bool animated = m_joint < m_instance->m_jointFlags.count() && m_instance->m_jointFlags[m_joint] != 0;
    // Only the size of m_speed matters to callers; its sign is set here on each step. There is no
    // time step, so the speed is weight per call: with 0.25 an animated joint goes from 0 to 1 in
    // four calls, and back in four once its flag is clear.
    const float speed = std::fabs(m_speed);
    m_speed = animated ? speed : -speed;
    const float weight = m_weight + m_speed;
    m_weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
    const Matrix4 local = m_instance->m_currentPose[m_joint].toMatrix4();
    const Quat current = Math::normalize(matrix3ToQuaternion(normalizedRotation(local)));
    Quat rotation;
    quaternionSlerp(rotation, m_weight, m_heldRotation, current, kSlerpThreshold);
    // The scale is not blended: it is the animated one while the flag is set and the held one
    // otherwise. Only the rotation follows the weight.
    Vector3 scale = m_heldScale;
    if (animated) {
        columnLengths3(scale, local);
    }
    m_instance->m_currentPose[m_joint] =
        PMatrix4(composeRotationScale(Math::normalize(rotation), scale, local.getTranslation()));
}

// Undoes the last step by writing back the joint matrix saved there, so that the control is not
// applied a second time to a joint the animation leaves untouched.
void FDaeControlJoint::restore() {
    if (m_instance != nullptr) {
        m_instance->m_currentPose[m_joint] = PMatrix4(m_animatedLocal);
    }
}

void FDaeControlJoint::step() {
    if (m_instance == nullptr) {
        if (m_node != nullptr) {
            Matrix4 turned;
            multiplyMatrix4(turned, m_node->m_localMatrix.toMatrix4(), m_control);
            m_node->m_localMatrix = PMatrix4(turned);
        }
        return;
    }
    // Saved before the pose is overwritten below, since restore needs the matrix without the
    // control.
    m_animatedLocal = m_instance->m_currentPose[m_joint].toMatrix4();
    const std::int32_t parent = m_instance->m_mesh->m_matrixParents[m_joint];
    // m_worldMatrices starts at entry 1 of the world palette, so a parent index of -1 reads entry
    // 0, which still lies inside the palette. The result is the joint's world matrix without the
    // control.
    multiplyMatrix4(m_animatedWorld, m_worldMatrices[parent], m_animatedLocal);
    Matrix4 controlled;
    multiplyMatrix4(controlled, m_animatedLocal, m_control);
    m_instance->m_currentPose[m_joint] = PMatrix4(controlled);
}

// The text belongs to the mesh or the node, so it lives only as long as they do. Null comes back
// when the control has neither.
const char* FDaeControlJoint::getName() const {
    if (m_instance != nullptr) {
        return m_instance->m_mesh->m_matrixNames[m_joint].c_str();
    }
    return m_node != nullptr ? m_node->getName().c_str() : nullptr;
}

void FDaeTransformBlend::start(const Vector3& translation, const Vector3& angles, const Vector3& scale, float duration,
                               std::int32_t curve) {
    // The old target becomes the new start, so successive calls chain from target to target. These
    // copies must come before the targets are overwritten.
    m_startTranslation = m_targetTranslation;
    m_startScale = m_targetScale;
    m_startRotation = m_targetRotation;
    m_targetTranslation = translation;
    m_targetScale = scale;
    // Unit quaternion for a turn about one axis. The angle is in radians, unlike the degrees of
    // setOffsetRotation: pi about X gives sine 1 on X and a real part of about 0.
    auto halfAngle = [](float angle, int axis) {
        Vector3 v = Vector3::zero();
        v[axis] = std::sin(angle * 0.5f);
        return Quat(v, std::cos(angle * 0.5f));
    };
    m_targetRotation =
        multiplyQuat(multiplyQuat(halfAngle(angles.getX(), 0), halfAngle(angles.getY(), 1)), halfAngle(angles.getZ(), 2));
    m_blend.start = 0.0f;
    m_blend.target = 1.0f;
    m_blend.current = 0.0f;
    m_blend.elapsed = 0.0f;
    // A positive minimum keeps duration different from the elapsed time of 0. With both at 0, step
    // would take the blend for finished and never apply the target.
    m_blend.duration = duration > 0.0001f ? duration : 0.0001f;
    m_blend.kind = curve;
}

void FDaeTransformBlend::step(float dt) {
    // Equal times mark a finished blend. The control joint then keeps the matrix written by the
    // last step.
    if (m_blend.elapsed == m_blend.duration || m_controlJoint == nullptr) {
        return;
    }
    const float w = m_blend.update(dt);
    // Mixes the components linearly and brings the result back to unit length. Opposite
    // quaternions cancel out halfway, q * 0.5 + (-q) * 0.5 = 0, and the length check then gives
    // identity instead of dividing by zero.
    const Quat mixed = m_startRotation + (m_targetRotation - m_startRotation) * w;
    const float length = Math::length(mixed);
    const Quat rotation = length > 1e-6f ? mixed * (1.0f / length) : Quat::identity();
    const Vector3 scale = m_startScale + (m_targetScale - m_startScale) * w;
    const Vector3 translation = m_startTranslation + (m_targetTranslation - m_startTranslation) * w;
    m_controlJoint->m_control = composeRotationScale(rotation, scale, translation);
}

void FDaeBillboard::step(const float* camera) {
    if (camera == nullptr || m_instance == nullptr || m_instance->m_localToWorldMatrix == nullptr) {
        return;
    }
    const Matrix4 world = m_instance->m_localToWorldMatrix->getMatrix().toMatrix4();
    const Vector3 position = world.getTranslation();
    const Vector3 eye(camera[0], camera[1], camera[2]);
    const Vector3 toCamera = eye - position;
    // A camera at the instance, or straight above it with no limit, gives no
    // facing: the instance keeps its turn.
    const float horizontal = toCamera.getX() * toCamera.getX() + toCamera.getZ() * toCamera.getZ();
    // The horizontal value is a squared distance, so 1e-12 stands for the same 1e-6 as the length
    // test beside it.
    if (Math::length(toCamera) < 1e-6f || horizontal < 1e-12f) {
        return;
    }
    Matrix4 facing;
    // The target is the camera mirrored through the instance: with the instance at the origin and
    // the camera at (0, 0, 5), it is (0, 0, -5).
    makeLookAtLimited(facing, position, position * 2.0f - eye, m_pitchLimit);
    // The facing matrix replaces the instance's axes, so the scale is measured on the old world
    // matrix and multiplied back into the new columns.
    Vector3 lengths;
    columnLengths3(lengths, world);
    Matrix4 turned = facing;
    for (int axis = 0; axis < 3; ++axis) {
        turned.setCol(axis, facing.getCol(axis) * lengths[axis]);
    }
    turned.setTranslation(position);
    m_instance->m_localToWorldMatrix->setMatrix(turned);
}

// The first match in instance order wins, and the two outputs are written only when true is
// returned.
bool FDaeController::findJointByName(const char* name, std::uint32_t* instanceIndex, std::uint32_t* joint) const {
    if (name == nullptr) {
        return false;
    }
    for (std::uint32_t index = 0; index < m_modelInstances.count(); ++index) {
        const PMeshInstance* instance = m_modelInstances[index];
        const std::uint32_t joints = FDaeObjects::checkedJointCount(instance->m_mesh);
        // Callers index the current pose and take the world palette without further checks, so an
        // instance lacking either is passed over here.
        if (joints == 0 || instance->m_currentPose.count() < joints || index >= m_worldPalettes.count() ||
            m_worldPalettes[index] == nullptr) {
            continue;
        }
        for (std::uint32_t at = 0; at < joints; ++at) {
            if (FDaeObjects::sameText(instance->m_mesh->m_matrixNames[at].c_str(), name)) {
                *instanceIndex = index;
                *joint = at;
                return true;
            }
        }
    }
    return false;
}

FDaeUniqueJoint* FDaeController::createUniqueJoint(const char* jointName) {
    std::uint32_t instance = 0;
    std::uint32_t joint = 0;
    if (!findJointByName(jointName, &instance, &joint)) {
        return nullptr;
    }
    return FDaeObjects::appendOrDelete(m_uniqueJoints, new FDaeUniqueJoint(m_modelInstances[instance], joint));
}

// A name reaches the first driver that has it. The sign of the speed does not matter, because step
// takes its absolute value.
void FDaeController::setUniqueJointSpeed(const char* jointName, float speed) {
    const bool all = jointName == nullptr || jointName[0] == '\0';
    for (FDaeUniqueJoint* unique : m_uniqueJoints) {
        if (all) {
            unique->m_speed = speed;
        } else if (FDaeObjects::sameText(unique->getJointName(), jointName)) {
            unique->m_speed = speed;
            return;
        }
    }
}

FDaeControlJoint* FDaeController::createControlJoint(const char* name, bool withBlend) {
    auto* control = new FDaeControlJoint();
    if (control == nullptr) {
        return nullptr;
    }
    std::uint32_t instance = 0;
    std::uint32_t joint = 0;
    if (findJointByName(name, &instance, &joint)) {
        control->m_instance = m_modelInstances[instance];
        control->m_joint = joint;
        control->m_worldMatrices = m_worldPalettes[instance] + 1;
        control->m_bindMatrix = &control->m_instance->m_mesh->m_defaultPose[joint];
        // Starting from the bind matrix gives restore a valid pose to write even before the first
        // step.
        control->m_animatedLocal = control->m_bindMatrix->toMatrix4();
    } else {
        // Reached when no joint has the name. Testing the root first avoids the log message
        // findNode writes without one.
        control->m_node = m_rootNode != nullptr && name != nullptr ? findNode(name) : nullptr;
        withBlend = false;
        if (control->m_node == nullptr) {
            delete control;
            return nullptr;
        }
    }
    if (FDaeObjects::appendOrDelete(m_controlJoints, control) == nullptr) {
        return nullptr;
    }
    if (withBlend) {
        createTransformBlend(control);
    }
    return control;
}

// Keeps one blend per control joint, which is what lets removeControlJoint stop at the first blend
// it finds.
FDaeTransformBlend* FDaeController::createTransformBlend(FDaeControlJoint* control) {
    for (FDaeTransformBlend* blend : m_transformBlends) {
        if (blend->m_controlJoint == control) {
            return blend;
        }
    }
    return FDaeObjects::appendOrDelete(m_transformBlends, new FDaeTransformBlend(control));
}

FDaeControlJoint* FDaeController::findControlJoint(const char* name) const {
    for (FDaeControlJoint* control : m_controlJoints) {
        if (FDaeObjects::sameText(control->getName(), name)) {
            return control;
        }
    }
    return nullptr;
}

FDaeTransformBlend* FDaeController::findTransformBlend(const char* name) const {
    for (FDaeTransformBlend* blend : m_transformBlends) {
        if (blend->m_controlJoint != nullptr && FDaeObjects::sameText(blend->m_controlJoint->getName(), name)) {
            return blend;
        }
    }
    return nullptr;
}

void FDaeController::removeControlJoint(FDaeControlJoint* control) {
    // The blend goes first because it points at the control joint and its step writes through that
    // pointer. Filling the gap with the last entry changes the order of the list.
    for (std::uint32_t index = 0; index < m_transformBlends.count(); ++index) {
        if (m_transformBlends[index]->m_controlJoint == control) {
            delete m_transformBlends[index];
            FDaeObjects::removeSwapLast(m_transformBlends, index);
            break;
        }
    }
    // Only a control joint found in the list is deleted; another pointer is left alone.
    for (std::uint32_t index = 0; index < m_controlJoints.count(); ++index) {
        if (m_controlJoints[index] == control) {
            delete control;
            FDaeObjects::removeSwapLast(m_controlJoints, index);
            return;
        }
    }
}

FDaeBillboard* FDaeController::createBillboard(const char* nodeName, float pitchLimit) {
    PNode* node = m_rootNode != nullptr && nodeName != nullptr ? findNode(nodeName) : nullptr;
    PMeshInstance* instance = node != nullptr ? findMeshInstanceEntry(node) : nullptr;
    // A node without a mesh has nothing to turn.
    if (instance == nullptr) {
        return nullptr;
    }
    auto* billboard = new FDaeBillboard();
    if (billboard == nullptr) {
        return nullptr;
    }
    billboard->m_instance = instance;
    billboard->m_pitchLimit = pitchLimit;
    if (FDaeObjects::appendOrDelete(m_billboards, billboard) == nullptr) {
        return nullptr;
    }
    if (instance->m_bounds != nullptr) {
        instance->m_bounds->m_visibilityFlags = kBoundsBillboard;
    }
    return billboard;
}

void FDaeController::releaseDrivers() {
    // Blends go before the control joints they point at.
    deleteAll(m_transformBlends);
    deleteAll(m_controlJoints);
    deleteAll(m_uniqueJoints);
    deleteAll(m_springJoints);
    deleteAll(m_ikChains);
    deleteAll(m_billboards);
    m_uvAnimations.reset();
    m_uvAnimationStates.reset();
}
