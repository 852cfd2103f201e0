// The model kit: a model cluster as the model controller reads one. The
// drawing fixture's skinned mesh on "Arm" (joints "Shoulder" and "Elbow"),
// two parentless roots, a leaf under the arm, collision nodes of every kind
// letter with cube meshes and bodies ("CAbox" kinematic, "CKbox" dynamic with
// inertia and damping, "CBbox" and "CSbox" static, "COwall" with a closed
// mesh shape, "CPproxy" without a body), a locator under the second root, a
// level-of-detail group of two levels and an animation set of the clips
// "straight" and "bent" (the elbow turned 90 degrees about z; its events are
// "Step" at 0.25 s, id 1, and an unnamed one at 0.75 s, id 2). With the leg
// option a second skinned instance on "Leg" under "Root": joints "Hip" (3
// units up), "Knee" and "Foot" (each 1 below its parent), "Toe" (0.5 ahead
// of the foot on z) and "Tail" (0.5 behind the hip), all unturned. With the
// object option, the nodes field objects look for under "Root", each with a
// unit cube mesh whose box is set (-0.5 to 0.5): "Body" (0, 0, -3) with the
// child "Body_night" (0, 1, 0), "minimap_icon" (0, 4, 0), "Lamp" (0, 6, 0),
// "CAwater" (-3, 0, 0) with a static box body and "CAfloor" (-6, 0, 0) with
// a static box body, each of the two with a locator "CAwater_point" or
// "CAfloor_point" one above it; the collision cubes of the kit get the same
// boxes.
#pragma once

#include <cstdint>

#include "tools/cluster/draw_fixture.h"

namespace Zizuz {
class PCluster;
namespace PAnimation {
class PAnimationSet;
}
namespace PPhysics {
class PPhysicsRigidBody;
}
namespace PScene {
class PNode;
}
}  // namespace Zizuz

namespace ZizuzTools {

struct ModelKit {
    DrawFixture m_fixture;
    Zizuz::PRendering::PMeshInstance* m_arm = nullptr;
    Zizuz::PRendering::PMeshInstance* m_proxy = nullptr;
    Zizuz::PRendering::PMeshInstance* m_leg = nullptr;
    Zizuz::PRendering::PMeshInstance* m_rig = nullptr;
    Zizuz::PAnimation::PAnimationSet* m_set = nullptr;
    Zizuz::PPhysics::PPhysicsRigidBody* m_kinematic = nullptr;
    Zizuz::PPhysics::PPhysicsRigidBody* m_dynamic = nullptr;
    Zizuz::PPhysics::PPhysicsRigidBody* m_water = nullptr;
    Zizuz::PPhysics::PPhysicsRigidBody* m_floor = nullptr;
};

struct ModelKitOptions {
    bool m_skinned = true;
    bool m_animation = true;
    bool m_lod = true;
    bool m_leg = false;
    bool m_objectNodes = false;
    // A character's locators under "Root": "NODE_CENTER" at (0, 1, 0),
    // "DLC2" at (0, 1.1, 0) and "NODE_HEAD" at (0, 1.6, 0), each a unit cube
    // so that it has a world matrix.
    bool m_characterNodes = false;
    // A bike's wheels under "Root", each a unit cube: "tire_01" in front at
    // (0, 0.5, 1.2), "tire_02" and "tire_03" behind at (-0.6, 0.5, -1.2) and
    // (0.6, 0.5, -1.2).
    bool m_bike = false;
    // A 30-joint skinned figure on "Rig" under "Root" and its clip "walk"
    // (every joint swaying about x): see kModelKitRigJoints.
    bool m_rig = false;
    // The effect every mesh of the kit draws with.
    DrawEffectOptions m_effect;
};

// The rig's joints: "Pelvis" 3 units up, a spine of four, neck, head and jaw,
// both arms from the clavicle to a finger ("L_…", "R_…"), both legs from the
// thigh to the toe (two-bone chains "L_Foot"/"L_Thigh", "R_Foot"/"R_Thigh")
// and four hair joints under the head ("Hair0"…"Hair3") for spring joints.
inline constexpr std::uint32_t kModelKitRigJoints = 30;

// False when an object cannot be made. Needs the rendering, physics and
// animation classes registered.
bool buildModelKit(Zizuz::PCluster& cluster, ModelKit& kit, const ModelKitOptions& options = {});

inline constexpr const char* kModelKitStepEvent = "Step";

// A cluster of one clip of the kit's elbow held at a turn about z over its
// seconds (the clip of a motion package's asset); false when it cannot be made.
bool buildModelKitElbowClip(Zizuz::PCluster& cluster, const char* name, float radians, float seconds = 1.0f);

// The bent pose's elbow rotation, about z.
constexpr float kModelKitBentRadians = 1.5707964f;

}  // namespace ZizuzTools
