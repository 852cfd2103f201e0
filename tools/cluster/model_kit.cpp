// The model kit's objects.
#include "tools/cluster/model_kit.h"

#include <cmath>
#include <utility>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/shape.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/scene_nodes.h"

namespace ZizuzTools {

using namespace Zizuz;
using namespace Zizuz::PAnimation;
using namespace Zizuz::PPhysics;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

namespace {

// The point is an offset from the parent, since the matrix holds a bare translation with no turn
// or scale. A null parent makes a root, as for "Root" and "Root2".
PNode* node(PCluster& cluster, const char* name, PNode* parent, const Math::Vector3& at) {
    return makeSceneNode(cluster, name, parent, Math::Matrix4::translation(at));
}

// The node shows the instance: both share its world matrix. The instance
// gets bounds around its cube, as loaded models' instances have.
bool show(PCluster& cluster, PNode* node, PMeshInstance* instance) {
    // Bounds come first, so a failure leaves the node without the instance's matrix. Neither
    // pointer is checked here: callers test both for null before the call.
    if (!attachCubeBounds(cluster, *instance)) {
        return false;
    }
    node->m_worldMatrix = instance->m_localToWorldMatrix;
    return true;
}

// Makes the shape the body's one shape. A null shape gives false, so the result of make can be
// passed straight in and its failure is reported here.
template <class T>
bool setOneShape(PPhysicsRigidBody& body, T* shape) {
    if (shape == nullptr) {
        return false;
    }
    // The list is emptied before the count and the single pointer are written by hand. With a
    // count of 1 the pointer sits in the list itself and no array is allocated, so the two fields
    // must be set together.
    body.m_shapes.reset();
    body.m_shapes.m_count = 1;
    body.m_shapes.m_u.m_single = shape;
    return true;
}

// Makes a body without any shape; the caller adds one with setOneShape. The body follows the
// target node, and several bodies may share one material.
PPhysicsRigidBody* body(PCluster& cluster, PNode* target, std::uint8_t type, PPhysicsMaterial* material) {
    auto* made = make<PPhysicsRigidBody>(cluster);
    if (made == nullptr) {
        return nullptr;
    }
    made->m_targetNode = target;
    made->m_rigidBodyType = type;
    made->m_material = material;
    // Only a dynamic body gets a mass, 2; static and kinematic ones are given 0.
    made->m_mass = type == ZE_RIGIDBODYTYPE_DYNAMIC ? 2.0f : 0.0f;
    return made;
}

// Replaces the bounds that show attached, so it has to run after show. The second field is an
// extent and not a maximum: -0.5 plus 1.0 puts the far side at 0.5. An instance that is null or
// has no bounds is passed over silently.
void setUnitBox(PMeshInstance* instance) {
    if (instance != nullptr && instance->m_bounds != nullptr) {
        for (int axis = 0; axis < 3; ++axis) {
            instance->m_bounds->m_min[axis] = -0.5f;
            instance->m_bounds->m_size[axis] = 1.0f;
        }
    }
}

// A node at the point showing a cube of its own, with a unit box.
PNode* cubeNode(PCluster& cluster, PGeometry::PMesh* cube, const char* name, PNode* parent, const Math::Vector3& at,
                const Math::Vector3& world) {
    // The node takes the offset from its parent while the instance takes the world position, and
    // nothing here derives one from the other. The caller has to pass a pair that agrees; under a
    // parent at the origin the two are equal.
    PNode* made = node(cluster, name, parent, at);
    PMeshInstance* instance = buildInstance(cluster, cube, world.getX(), world.getY(), world.getZ());
    if (made == nullptr || instance == nullptr || !show(cluster, made, instance)) {
        return nullptr;
    }
    setUnitBox(instance);
    return made;
}

// Makes a clip with a single rotation channel for the joint "Elbow". Its two keys carry the same
// turn about z, at 0 and at the given seconds. Null comes back when an object cannot be made or a
// buffer cannot grow.
PAnimationClip* elbowClip(PCluster& cluster, const char* name, float radians, float seconds = 1.0f) {
    auto* times = make<PAnimationChannelTimes>(cluster);
    auto* channel = make<PAnimationChannel>(cluster);
    auto* clip = make<PAnimationClip>(cluster);
    // Two times, and two rotations of four floats each, hence 8 values. The sizes are settled
    // before anything is written by index below.
    if (times == nullptr || channel == nullptr || clip == nullptr || times->m_timeKeys.resize(2) != ZE_RESULT_NO_ERROR ||
        channel->m_valueKeys.resize(8) != ZE_RESULT_NO_ERROR || channel->setTargetName("Elbow") != ZE_RESULT_NO_ERROR ||
        clip->setName(name) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    times->m_timeKeys[0] = 0.0f;
    times->m_timeKeys[1] = seconds;
    times->m_keyCount = 2;
    // The channel finds its target by node type and name, so "Elbow" must stay equal to the name
    // buildModelKit gives the arm's second joint.
    channel->m_type = kTargetSceneNode;
    channel->m_instanceObjectType = PNode::getStaticClassDescriptor();
    channel->m_keyType = getKeyDataType(kKeyRotation);
    channel->m_interp = kInterpRotation;
    channel->m_times = times;
    // The channel repeats the key count of its times object; the two have to agree, as value key n
    // belongs to time key n.
    channel->m_keyCount = 2;
    // The same rotation at both keys: the pose holds over the clip.
    const float s = std::sin(radians * 0.5f);
    // A rotation key is a quaternion in the order x, y, z, w, built from half the angle. For the
    // bent pose, 1.5707964 radians, z and w both come to about 0.7071; for the straight one they
    // are 0 and 1.
    const float c = std::cos(radians * 0.5f);
    for (std::uint32_t key = 0; key < 2; ++key) {
        channel->m_valueKeys[key * 4 + 0] = 0.0f;
        channel->m_valueKeys[key * 4 + 1] = 0.0f;
        channel->m_valueKeys[key * 4 + 2] = s;
        channel->m_valueKeys[key * 4 + 3] = c;
    }
    // The channel joins the clip only once it is filled in, and a failed append gives up the clip.
    if (clip->m_channels.pushBack(channel) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    return clip;
}

// "Step" at a quarter of the clip, an unnamed event at three quarters.
bool addEvents(PCluster& cluster, PAnimationClip& clip) {
    // The name lives in a separate info object. The first event points to it, and the second has a
    // null info, which is what makes it unnamed.
    auto* info = make<PAnimationEventInfo>(cluster);
    if (info == nullptr || PString::assign(info->m_name.m_buffer, kModelKitStepEvent) != ZE_RESULT_NO_ERROR ||
        clip.m_events.m_events.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // These are seconds and not fractions. They fall at a quarter and three quarters because the
    // clip passed in lasts the default one second; a longer clip would need other values.
    const float times[2] = {0.25f, 0.75f};
    for (std::uint32_t index = 0; index < 2; ++index) {
        PAnimationEvent& event = clip.m_events.m_events[index];
        // Each slot is reset first, so fields not set below hold the class's defaults. The ids
        // start at 1: index 0 gives id 1 and index 1 gives id 2.
        event = PAnimationEvent();
        event.m_time = times[index];
        event.m_id = index + 1;
        event.m_info = index == 0 ? info : nullptr;
    }
    return true;
}

// Builds a cube mesh with named joints and shows an instance of it on the node "Leg". The joints
// exist only as names, parents and poses in the mesh; no scene nodes are made for them.
bool buildLeg(PCluster& cluster, ModelKit& kit, PNode* root) {
    struct Joint {
        const char* m_name;
        std::int32_t m_parent;
        Math::Vector3 m_at;
    };
    // Each place is an offset from the parent joint, and a parent is an index into this same
    // table, listed before its children. Summed up, "Hip" is at height 3, "Knee" at 2, "Foot" at
    // 1, "Toe" at (0, 1, 0.5) and "Tail" at (0, 3, -0.5).
    const Joint joints[] = {{"Hip", -1, Math::Vector3(0.0f, 3.0f, 0.0f)},
                            {"Knee", 0, Math::Vector3(0.0f, -1.0f, 0.0f)},
                            {"Foot", 1, Math::Vector3(0.0f, -1.0f, 0.0f)},
                            {"Toe", 2, Math::Vector3(0.0f, 0.0f, 0.5f)},
                            {"Tail", 0, Math::Vector3(0.0f, 0.0f, -0.5f)}};
    // Counted from the table, so the mesh gets as many joints as there are rows and the loop below
    // stays within its arrays.
    constexpr std::uint32_t kJoints = sizeof joints / sizeof joints[0];
    PGeometry::PMesh* mesh = buildCubeMesh(cluster, kit.m_fixture, 1, kJoints);
    if (mesh == nullptr) {
        return false;
    }
    for (std::uint32_t index = 0; index < kJoints; ++index) {
        if (PString::assign(mesh->m_matrixNames[index].m_buffer, joints[index].m_name) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        mesh->m_matrixParents[index] = joints[index].m_parent;
        mesh->m_defaultPose[index] = PMatrix4(Math::Matrix4::translation(joints[index].m_at));
    }
    PNode* legNode = node(cluster, "Leg", root, Math::Vector3(0.0f, 0.0f, 0.0f));
    kit.m_leg = buildInstance(cluster, mesh);
    return legNode != nullptr && kit.m_leg != nullptr && show(cluster, legNode, kit.m_leg);
}


// One row of the rig: a joint's name, its parent's row (-1 for the top joint) and its offset from
// that parent.
struct RigJoint {
    const char* m_name;
    std::int32_t m_parent;
    float m_x, m_y, m_z;
};

// Parents are row numbers, so putting a joint in the middle shifts the rows after it and their
// children's parent numbers must follow. "Jaw" hangs on row 6, "Head": 3 for the pelvis, five
// steps of 0.3 up to the neck, 0.2 to the head and -0.05 give a height of 4.65. A missing row
// would leave a null name, while a surplus one does not compile.
const RigJoint kRig[kModelKitRigJoints] = {
    {"Pelvis", -1, 0.0f, 3.0f, 0.0f},      {"Spine1", 0, 0.0f, 0.3f, 0.0f},       {"Spine2", 1, 0.0f, 0.3f, 0.0f},
    {"Spine3", 2, 0.0f, 0.3f, 0.0f},       {"Spine4", 3, 0.0f, 0.3f, 0.0f},       {"Neck", 4, 0.0f, 0.3f, 0.0f},
    {"Head", 5, 0.0f, 0.2f, 0.0f},         {"Jaw", 6, 0.0f, -0.05f, 0.1f},        {"L_Clavicle", 4, 0.15f, 0.2f, 0.0f},
    {"L_UpperArm", 8, 0.2f, 0.0f, 0.0f},   {"L_ForeArm", 9, 0.4f, 0.0f, 0.0f},    {"L_Hand", 10, 0.4f, 0.0f, 0.0f},
    {"L_Finger", 11, 0.1f, 0.0f, 0.0f},    {"R_Clavicle", 4, -0.15f, 0.2f, 0.0f}, {"R_UpperArm", 13, -0.2f, 0.0f, 0.0f},
    {"R_ForeArm", 14, -0.4f, 0.0f, 0.0f},  {"R_Hand", 15, -0.4f, 0.0f, 0.0f},     {"R_Finger", 16, -0.1f, 0.0f, 0.0f},
    {"L_Thigh", 0, 0.15f, -0.1f, 0.0f},    {"L_Shin", 18, 0.0f, -0.8f, 0.0f},     {"L_Foot", 19, 0.0f, -0.8f, 0.0f},
    {"L_Toe", 20, 0.0f, 0.0f, 0.2f},       {"R_Thigh", 0, -0.15f, -0.1f, 0.0f},   {"R_Shin", 22, 0.0f, -0.8f, 0.0f},
    {"R_Foot", 23, 0.0f, -0.8f, 0.0f},     {"R_Toe", 24, 0.0f, 0.0f, 0.2f},       {"Hair0", 6, 0.0f, 0.1f, -0.1f},
    {"Hair1", 26, 0.0f, -0.1f, -0.1f},     {"Hair2", 6, 0.05f, 0.1f, -0.1f},      {"Hair3", 28, 0.0f, -0.1f, -0.1f},
};

// Works as buildLeg does, but from kRig. rigClip reads its channel names from the same table,
// which keeps the mesh's joints and the clip's targets matching.
bool buildRig(PCluster& cluster, ModelKit& kit, PNode* root) {
    PGeometry::PMesh* mesh = buildCubeMesh(cluster, kit.m_fixture, 1, kModelKitRigJoints);
    if (mesh == nullptr) {
        return false;
    }
    for (std::uint32_t index = 0; index < kModelKitRigJoints; ++index) {
        const RigJoint& joint = kRig[index];
        if (PString::assign(mesh->m_matrixNames[index].m_buffer, joint.m_name) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        mesh->m_matrixParents[index] = joint.m_parent;
        mesh->m_defaultPose[index] = PMatrix4(Math::Matrix4::translation(Math::Vector3(joint.m_x, joint.m_y, joint.m_z)));
    }
    PNode* rigNode = node(cluster, "Rig", root, Math::Vector3(0.0f, 0.0f, 0.0f));
    kit.m_rig = buildInstance(cluster, mesh);
    return rigNode != nullptr && kit.m_rig != nullptr && show(cluster, rigNode, kit.m_rig);
}

// "walk": one second of 31 keys, each joint swaying about x by up to 0.2
// radians, a phase of its own per joint.
PAnimationClip* rigClip(PCluster& cluster) {
    // 31 keys bound 30 equal steps: key 0 is at 0, key 15 at 0.5 and key 30 at exactly 1 second.
    constexpr std::uint32_t kKeys = 31;
    auto* times = make<PAnimationChannelTimes>(cluster);
    auto* clip = make<PAnimationClip>(cluster);
    if (times == nullptr || clip == nullptr || times->m_timeKeys.resize(kKeys) != ZE_RESULT_NO_ERROR ||
        clip->setName("walk") != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    for (std::uint32_t key = 0; key < kKeys; ++key) {
        times->m_timeKeys[key] = static_cast<float>(key) / static_cast<float>(kKeys - 1);
    }
    times->m_keyCount = kKeys;
    // One channel for each joint, and all of them point to the one times object made above, so
    // changing a time there moves that key for the whole figure.
    for (std::uint32_t index = 0; index < kModelKitRigJoints; ++index) {
        auto* channel = make<PAnimationChannel>(cluster);
        if (channel == nullptr || channel->m_valueKeys.resize(kKeys * 4) != ZE_RESULT_NO_ERROR ||
            channel->setTargetName(kRig[index].m_name) != ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
        channel->m_type = kTargetSceneNode;
        channel->m_instanceObjectType = PNode::getStaticClassDescriptor();
        channel->m_keyType = getKeyDataType(kKeyRotation);
        channel->m_interp = kInterpRotation;
        channel->m_times = times;
        channel->m_keyCount = kKeys;
        for (std::uint32_t key = 0; key < kKeys; ++key) {
            // The phase makes one full turn over the clip, so the last key repeats the first pose
            // up to rounding and the clip can loop without a jump. Each row of the table starts
            // 0.4 radians further on.
            const float phase = 6.2831853f * times->m_timeKeys[key] + 0.4f * static_cast<float>(index);
            // This is already half of the joint's angle, as the quaternion needs it, so 0.1 here
            // means a turn of up to 0.2 radians. Row 4 at key 0 has phase 1.6, whose sine is
            // almost 1, and so stands at nearly the full 0.2.
            const float half = 0.1f * std::sin(phase);
            channel->m_valueKeys[key * 4 + 0] = std::sin(half);
            channel->m_valueKeys[key * 4 + 1] = 0.0f;
            channel->m_valueKeys[key * 4 + 2] = 0.0f;
            channel->m_valueKeys[key * 4 + 3] = std::cos(half);
        }
        if (clip->m_channels.pushBack(channel) != ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
    }
    return clip;
}

}  // namespace

// Only success is reported; the clip itself was made in the cluster and is to be found there.
bool buildModelKitElbowClip(PCluster& cluster, const char* name, float radians, float seconds) {
    return elbowClip(cluster, name, radians, seconds) != nullptr;
}

// The effect comes first because the meshes draw with it, then the nodes, then what is shown on
// them. The level-of-detail group needs the arm and the proxy made earlier. On failure the
// function stops at once, leaving the objects made so far in the cluster and the kit partly
// filled, so neither should be used as a whole kit after false.
bool buildModelKit(PCluster& cluster, ModelKit& kit, const ModelKitOptions& options) {
    if (!buildDrawEffect(cluster, kit.m_fixture, options.m_effect)) {
        return false;
    }
    PGeometry::PMesh* arm = options.m_skinned ? buildSkinnedMesh(cluster, kit.m_fixture) : buildCubeMesh(cluster, kit.m_fixture);
    PGeometry::PMesh* cube = buildCubeMesh(cluster, kit.m_fixture);
    if (arm == nullptr || cube == nullptr) {
        return false;
    }
    // Only the skinned mesh has its joints named. The second name is the one the clips from
    // elbowClip aim at.
    if (options.m_skinned && (PString::assign(arm->m_matrixNames[0].m_buffer, "Shoulder") != ZE_RESULT_NO_ERROR ||
                              PString::assign(arm->m_matrixNames[1].m_buffer, "Elbow") != ZE_RESULT_NO_ERROR)) {
        return false;
    }
    PNode* root = node(cluster, "Root", nullptr, Math::Vector3(0.0f, 0.0f, 0.0f));
    PNode* armNode = node(cluster, "Arm", root, Math::Vector3(0.0f, 0.0f, 0.0f));
    PNode* tip = node(cluster, "ArmTip", armNode, Math::Vector3(0.0f, 2.0f, 0.0f));
    // A second node without a parent. Its child "Locator" is one unit above it, so it stands at
    // (5, 1, 0) in the world.
    PNode* root2 = node(cluster, "Root2", nullptr, Math::Vector3(5.0f, 0.0f, 0.0f));
    PNode* locator = node(cluster, "Locator", root2, Math::Vector3(0.0f, 1.0f, 0.0f));
    if (root == nullptr || armNode == nullptr || tip == nullptr || root2 == nullptr || locator == nullptr) {
        return false;
    }
    if (options.m_leg && !buildLeg(cluster, kit, root)) {
        return false;
    }
    if (options.m_rig && !buildRig(cluster, kit, root)) {
        return false;
    }
    kit.m_arm = buildInstance(cluster, arm);
    if (kit.m_arm == nullptr) {
        return false;
    }
    if (!show(cluster, armNode, kit.m_arm)) {
        return false;
    }

    // This one material is shared by the collision bodies here and by the water and floor bodies
    // further down.
    auto* material = make<PPhysicsMaterial>(cluster);
    if (material == nullptr) {
        return false;
    }
    material->m_staticFriction = 0.5f;
    struct Part {
        const char* m_name;
        float m_x;
        int m_type;  // -1: no body
        bool m_meshShape;
    };
    // The parts stand 3 units apart along x. The type is a plain int so that -1 can mark a part
    // without a body; it is narrowed to a byte only after that case has been taken out.
    const Part parts[] = {{"CAbox", 3.0f, ZE_RIGIDBODYTYPE_KINEMATIC, false}, {"CKbox", 6.0f, ZE_RIGIDBODYTYPE_DYNAMIC, false},
                          {"CBbox", 9.0f, ZE_RIGIDBODYTYPE_STATIC, false},    {"CSbox", 12.0f, ZE_RIGIDBODYTYPE_STATIC, false},
                          {"COwall", 15.0f, ZE_RIGIDBODYTYPE_STATIC, true},   {"CPproxy", 18.0f, -1, false}};
    for (const Part& part : parts) {
        PNode* partNode = node(cluster, part.m_name, root, Math::Vector3(part.m_x, 0.0f, 0.0f));
        // "Root" is at the origin, so the part's offset from it serves as the instance's world
        // position too. Moving "Root" would part the two.
        PMeshInstance* instance = buildInstance(cluster, cube, part.m_x, 0.0f, 0.0f);
        if (partNode == nullptr || instance == nullptr) {
            return false;
        }
        if (!show(cluster, partNode, instance)) {
            return false;
        }
        if (options.m_objectNodes) {
            setUnitBox(instance);
        }
        // The part without a body is kept in the kit, where the level-of-detail group picks it up
        // as its second level.
        if (part.m_type < 0) {
            kit.m_proxy = instance;
            continue;
        }
        PPhysicsRigidBody* made = body(cluster, partNode, static_cast<std::uint8_t>(part.m_type), material);
        if (made == nullptr) {
            return false;
        }
        // The closed mesh shape needs geometry of its own, filled with the occluder's cube. Both
        // pointers are tested before use, so setOneShape cannot fail on null here.
        if (part.m_meshShape) {
            auto* shape = make<PPhysicsMesh>(cluster);
            auto* geometry = make<PGeometry::PShape>(cluster);
            if (shape == nullptr || geometry == nullptr ||
                POccluderGeometry::buildOccluderCubeMesh(*geometry) != ZE_RESULT_NO_ERROR) {
                return false;
            }
            shape->m_shape = geometry;
            setOneShape(*made, shape);
        } else if (!setOneShape(*made, make<PPhysicsBox>(cluster))) {
            return false;
        }
        // Only the kinematic and the dynamic body are handed out through the kit; the static parts
        // are reached through the cluster.
        if (part.m_type == ZE_RIGIDBODYTYPE_KINEMATIC) {
            kit.m_kinematic = made;
        } else if (part.m_type == ZE_RIGIDBODYTYPE_DYNAMIC) {
            made->m_inertiaTensor = Math::Vector3(1.0f, 2.0f, 3.0f);
            made->m_linearDamping = 0.25f;
            made->m_angularDamping = 0.75f;
            made->m_initialLinearVelocity = Math::Vector3(0.0f, 1.0f, 0.0f);
            kit.m_dynamic = made;
        }
    }

    // The same point is passed as offset and as world position, which holds because these nodes
    // sit directly under "Root" at the origin.
    if (options.m_characterNodes) {
        const std::pair<const char*, float> locators[] = {{"NODE_CENTER", 1.0f}, {"DLC2", 1.1f}, {"NODE_HEAD", 1.6f}};
        for (const auto& [name, height] : locators) {
            const Math::Vector3 at(0.0f, height, 0.0f);
            if (cubeNode(cluster, cube, name, root, at, at) == nullptr) {
                return false;
            }
        }
    }
    if (options.m_bike) {
        const std::pair<const char*, Math::Vector3> wheels[] = {{"tire_01", Math::Vector3(0.0f, 0.5f, 1.2f)},
                                                               {"tire_02", Math::Vector3(-0.6f, 0.5f, -1.2f)},
                                                               {"tire_03", Math::Vector3(0.6f, 0.5f, -1.2f)}};
        for (const auto& [name, at] : wheels) {
            if (cubeNode(cluster, cube, name, root, at, at) == nullptr) {
                return false;
            }
        }
    }
    if (options.m_objectNodes) {
        // "Body_night" is the one cube here whose parent is not at the origin: its offset (0, 1,
        // 0) under "Body" at (0, 0, -3) gives the world position (0, 1, -3). The chain of tests
        // stops at the first failure, so "Body" is known to exist before it is used as a parent.
        PNode* bodyNode = cubeNode(cluster, cube, "Body", root, Math::Vector3(0, 0, -3), Math::Vector3(0, 0, -3));
        if (bodyNode == nullptr ||
            cubeNode(cluster, cube, "Body_night", bodyNode, Math::Vector3(0, 1, 0), Math::Vector3(0, 1, -3)) == nullptr ||
            cubeNode(cluster, cube, "minimap_icon", root, Math::Vector3(0, 4, 0), Math::Vector3(0, 4, 0)) == nullptr ||
            cubeNode(cluster, cube, "Lamp", root, Math::Vector3(0, 6, 0), Math::Vector3(0, 6, 0)) == nullptr) {
            return false;
        }
        struct Ground {
            const char* m_name;
            const char* m_point;
            float m_x;
            PPhysicsRigidBody** m_out;
        };
        // Each row carries the address of the kit's pointer to fill, so one loop serves both
        // bodies. Without this option both pointers stay null.
        const Ground grounds[] = {{"CAwater", "CAwater_point", -3.0f, &kit.m_water},
                                  {"CAfloor", "CAfloor_point", -6.0f, &kit.m_floor}};
        for (const Ground& ground : grounds) {
            const Math::Vector3 at(ground.m_x, 0.0f, 0.0f);
            PNode* groundNode = cubeNode(cluster, cube, ground.m_name, root, at, at);
            // The point is a bare node with no instance, one unit above its ground:
            // "CAwater_point" ends up at (-3, 1, 0).
            if (groundNode == nullptr || node(cluster, ground.m_point, groundNode, Math::Vector3(0, 1, 0)) == nullptr) {
                return false;
            }
            *ground.m_out = body(cluster, groundNode, ZE_RIGIDBODYTYPE_STATIC, material);
            auto* box = make<PPhysicsBox>(cluster);
            if (*ground.m_out == nullptr || box == nullptr || !setOneShape(**ground.m_out, box)) {
                return false;
            }
            // Half of the unit box's edge, so the physics box covers the same -0.5 to 0.5 as the
            // instance's bounds. The box bodies of the parts above keep the class's default
            // extents.
            box->m_halfExtents = Math::Vector3(0.5f, 0.5f, 0.5f);
        }
    }

    if (options.m_lod) {
        auto* group = make<PLOD::PLODGroup>(cluster);
        if (group == nullptr || group->resizeLevels(2) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        // Both instances must exist by now: the arm is the first level and "CPproxy" the second.
        PMeshInstance* levels[2] = {kit.m_arm, kit.m_proxy};
        for (std::uint32_t index = 0; index < 2; ++index) {
            PLOD::PLODLevel& level = group->m_levels[index];
            level.m_meshInstances.reset();
            level.m_meshInstances.m_count = 1;
            level.m_meshInstances.m_u.m_single = levels[index];
            // The levels meet without a gap: index 0 covers 0 to 10 and index 1 covers 10 to 20.
            level.m_minimumThreshold = 10.0f * static_cast<float>(index);
            level.m_maximumThreshold = 10.0f * static_cast<float>(index + 1);
        }
    }

    if (options.m_animation) {
        PAnimationClip* straight = elbowClip(cluster, "straight", 0.0f);
        PAnimationClip* bent = elbowClip(cluster, "bent", kModelKitBentRadians);
        // The bent clip is tested ahead of the straight one because addEvents takes it by
        // reference and must not be given null.
        if (bent == nullptr || !addEvents(cluster, *bent)) {
            return false;
        }
        kit.m_set = make<PAnimationSet>(cluster);
        if (straight == nullptr || bent == nullptr || kit.m_set == nullptr ||
            kit.m_set->appendAnimation(straight) != ZE_RESULT_NO_ERROR ||
            kit.m_set->appendAnimation(bent) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        // The clip "walk" moves the rig's joints, so it is added only when the rig was built. It
        // follows "straight" and "bent", which puts it third in the set.
        if (options.m_rig) {
            PAnimationClip* walk = rigClip(cluster);
            if (walk == nullptr || kit.m_set->appendAnimation(walk) != ZE_RESULT_NO_ERROR) {
                return false;
            }
        }
        // Compiling comes after the last append, so that it takes in every clip of the set, "walk"
        // included.
        if (kit.m_set->compile(cluster) != ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    return true;
}

}  // namespace ZizuzTools
