/*
 * Checks how the physics classes are described to the reflection system and what a script can
 * reach through those descriptions. The first tests read the descriptors directly and compare
 * member names, flags, parents and method lists. The PhysicsScriptAccess tests then run short
 * scripts against real C++ objects to see the same flags and methods take effect. Both kinds call
 * ensurePhysicsTestsStarted() before anything else, so the classes are registered when they are
 * looked at.
 */
#include "engine/physics/utility_physics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/class_member.h"
#include "engine/core/engine_array_reflection.h"
#include "engine/physics/camera/physics_character_camera.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_mesh.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;
using namespace Zizuz::PPhysics;

// Flags expected on pointers to other engine objects, such as m_next or m_world: marked as a
// pointer and also kept from scripts. The flags are compared for equality, so one bit too many
// fails as well as one too few.
constexpr std::uint32_t kLink = PClassMember::kFlagPointer | PClassMember::kFlagHidden;
constexpr std::uint32_t kHidden = PClassMember::kFlagHidden;

// Follows the descriptor's own list, so the result keeps its order. The names are copied into
// strings, which lets a list taken earlier be compared after the module has been started again.
std::vector<std::string> methodNames(PClassDescriptor* descriptor) {
    std::vector<std::string> names;
    for (PClassMember* method = descriptor->m_methods.first(); method != nullptr;
         method = descriptor->m_methods.next(method)) {
        names.emplace_back(method->m_name);
    }
    return names;
}

using Members = std::vector<std::pair<std::string, std::uint32_t>>;

TEST(PhysicsClassRegistration, MembersAreRegisteredInOrderWithTheirFlags) {
    ensurePhysicsTestsStarted();
    // Each row is compared as a whole vector, so a missing, additional, renamed or reordered
    // member fails, as does a changed flag. Anyone who changes the registration of one of these
    // classes has to change its row too.
    const struct {
        PClassDescriptor* descriptor;
        Members members;
    } cases[] = {
        {PPhysicsShapeBase::getStaticClassDescriptor(),
         {{"m_hollow", kHidden}, {"m_mass", kHidden}, {"m_density", kHidden}, {"m_material", kLink},
          {"m_transform", kHidden}, {"m_scale", kHidden}, {"m_type", kHidden}}},
        {PPhysicsCylinderBase::getStaticClassDescriptor(), {{"m_radiusArray", 0}, {"m_height", kHidden}}},
        {PPhysicsCapsuleBase::getStaticClassDescriptor(), {{"m_radiusArray", 0}, {"m_height", kHidden}}},
        {PPhysicsTaperedCapsule::getStaticClassDescriptor(),
         {{"m_upperRadiusArray", 0}, {"m_lowerRadiusArray", 0}, {"m_height", kHidden}}},
        {PPhysicsMeshBase::getStaticClassDescriptor(), {{"m_shape", kLink}}},
        {PPhysicsHeightmapBase::getStaticClassDescriptor(), {{"m_terrain", kLink}}},
        {PPhysicsModel::getStaticClassDescriptor(), {{"m_next", kLink}, {"m_rigidBodies", kLink}, {"m_world", kLink}}},
        {PPhysicsWorldBase::getStaticClassDescriptor(),
         {{"m_gravity", kHidden}, {"m_timeStep", kHidden}, {"m_worldMin", kHidden}, {"m_worldMax", kHidden},
          {"m_models", kLink}, {"m_characterControllers", kLink}, {"m_kinematicRigidBodies", kLink}}},
        {PPhysicsCallbackData::getStaticClassDescriptor(),
         {{"m_collisionObjectA", 0}, {"m_collisionObjectB", 0}, {"m_impactPosition", 0}, {"m_amount", 0}}},
        {PPhysicsCharacterCamera::getStaticClassDescriptor(),
         {{"m_collisionRadius", 0}, {"m_targetDistance", 0}, {"m_targetHeight", 0}, {"m_contactEpsilon", 0},
          {"m_minimumCameraDistance", 0}, {"m_smoothingRate", 0}, {"m_springTension", 0},
          {"m_nearCameraYAdjust", 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registeredMembers(c.descriptor), c.members) << c.descriptor->m_name;
    }
    const Members body = registeredMembers(PPhysicsRigidBodyBase::getStaticClassDescriptor());
    // The size is asserted first because the lines below index up to 22. Only four entries are
    // spot-checked, the first and the last among them, so a swap between two others would pass
    // here.
    ASSERT_EQ(body.size(), 23u);
    EXPECT_EQ(body[0], std::make_pair(std::string("m_next"), kLink));
    EXPECT_EQ(body[12], std::make_pair(std::string("m_shapes"), kHidden));
    EXPECT_EQ(body[16], std::make_pair(std::string("m_reserved"), kLink));
    EXPECT_EQ(body[22], std::make_pair(std::string("m_scriptHandler"), kHidden));
}

TEST(PhysicsClassRegistration, DescriptorKindsParentsAndTheCapsuleIsNoCylinder) {
    ensurePhysicsTestsStarted();
    EXPECT_TRUE(PPhysicsShapeBase::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_FALSE(PPhysicsShape::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_TRUE(PPhysicsInterface::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_TRUE(PRaycastResult::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_FALSE(PPhysicsRigidBodyBase::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagAbstract));
    PClassDescriptor* capsule = PPhysicsCapsule::getStaticClassDescriptor();
    EXPECT_TRUE(PClassDescriptor::derivesFrom(capsule, PPhysicsShape::getStaticClassDescriptor()));
    // A capsule has a radius array and a height just as a cylinder does, but its base hangs
    // directly under PPhysicsShape. Code that asks whether a shape derives from the cylinder class
    // must therefore not expect capsules to answer yes.
    EXPECT_FALSE(PClassDescriptor::derivesFrom(capsule, PPhysicsCylinder::getStaticClassDescriptor()));
    EXPECT_EQ(PPhysicsCapsuleBase::getStaticClassDescriptor()->m_parent, PPhysicsShape::getStaticClassDescriptor());
    EXPECT_FALSE(PClassDescriptor::derivesFrom(PPhysicsTaperedCapsule::getStaticClassDescriptor(),
                                               PPhysicsTaperedCylinder::getStaticClassDescriptor()));
    // The spelling counts, including the space before the star, because the text is compared
    // character by character.
    EXPECT_STREQ(Zizuz::PClassOf<Zizuz::PSharray<PPhysicsShape*>>::get()->m_name, "PSharray<PPhysicsShape *>");
}

TEST(PhysicsClassRegistration, StartingTheModuleTwiceAddsNoMembersOrMethods) {
    ensurePhysicsTestsStarted();
    PClassDescriptor* body = PPhysicsRigidBody::getStaticClassDescriptor();
    const std::vector<std::string> methods = methodNames(body);
    // Taken from the base class, where the body's members are registered, while the methods above
    // are read from PPhysicsRigidBody itself. Both lists are recorded before the second start so
    // that duplicates would show as a difference.
    const Members members = registeredMembers(PPhysicsRigidBodyBase::getStaticClassDescriptor());
    // The module is already running at this point, so this call has to succeed without registering
    // anything again.
    ASSERT_EQ(getUtilityPhysics().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(methodNames(body), methods);
    EXPECT_EQ(registeredMembers(PPhysicsRigidBodyBase::getStaticClassDescriptor()), members);
    EXPECT_EQ(methods.size(), 13u);
    EXPECT_EQ(methods.back(), "getTargetWorldMatrix") << "on the body as well as on its base";
    EXPECT_EQ(methodNames(PPhysicsCharacterCamera::getStaticClassDescriptor()),
              (std::vector<std::string>{"update", "setTargetDistance", "setTargetHeight", "getCameraPosition",
                                        "getCameraTarget", "getCameraDirection", "setCameraPosition"}));
    EXPECT_EQ(methodNames(PPhysicsCharacterControllerBase::getStaticClassDescriptor()),
              (std::vector<std::string>{"getVelocity", "getIsOnGround"}));
}

class PhysicsScriptAccess : public ScriptTest {
public:
    // The physics module is started before the base fixture sets itself up, so the physics classes
    // are registered by then.
    void SetUp() override {
        ensurePhysicsTestsStarted();
        ScriptTest::SetUp();
    }
};

TEST_F(PhysicsScriptAccess, HiddenMembersStopTheScriptAndVisibleOnesAnswer) {
    PPhysicsRigidBody body;
    PPhysicsCharacterController controller;
    PPhysicsCharacterCamera camera;
    setObject("body", &body);
    setObject("controller", &controller);
    setObject("camera", &camera);
    // run() hands back the error text, and an empty string when the script succeeds, as the
    // assignments below show. The message names the class of the object the script holds.
    EXPECT_NE(run("return body.m_mass").find("Member 'm_mass' from 'PPhysicsRigidBody' is hidden"), std::string::npos);
    EXPECT_NE(run("return controller.m_velocity").find("is hidden"), std::string::npos);
    // The member itself is hidden, as the line above shows, so a script gets the speed through the
    // method instead; 10 is the value of a freshly made controller.
    EXPECT_EQ(number("controller:getVelocity()"), 10.0);
    EXPECT_EQ(number("camera.m_targetDistance"), 4.0);
    // The member is visible and can be written: the assignment changes the C++ camera directly,
    // and the setter called afterwards changes the same field.
    EXPECT_EQ(run("camera.m_targetDistance = 6"), "");
    EXPECT_EQ(camera.m_targetDistance, 6.0f);
    EXPECT_EQ(run("camera:setTargetDistance(7)"), "");
    EXPECT_EQ(camera.m_targetDistance, 7.0f);
    EXPECT_EQ(number("body:getCollisionGroup()"), 15.0);
    EXPECT_FALSE(boolean("body:isEnabled() == false"));
}

TEST_F(PhysicsScriptAccess, ANilReceiverCallsNothingAndAnswersNothing) {
    PPhysicsRigidBody body;
    setObject("body", &body);
    // Called with a dot, so nil is passed explicitly as the receiver. The answer is "no value",
    // meaning that nothing at all was returned, which Lua tells apart from a returned nil.
    EXPECT_EQ(typeOf("body.getMass(nil)"), "no value");
    EXPECT_EQ(typeOf("body.changeRigidBodyTypeToDynamic(nil)"), "no value");
    // The call with nil must not have reached the one body that exists; it keeps the static type
    // it was created with.
    EXPECT_EQ(body.m_rigidBodyType, ZE_RIGIDBODYTYPE_STATIC);
}

TEST_F(PhysicsScriptAccess, AScriptCastAnswersTheBodyItHitAndFillsItsOutValues) {
    TestWorld scene;
    TestBox& box = scene.addBox(Zizuz::Math::Vector3(1, 1, 1), Zizuz::Math::Vector3(0, 0, 5),
                                ZE_RIGIDBODYTYPE_STATIC);
    setObject("world", &scene.m_world);
    // The script creates p and n first because the cast writes its results into them. They are
    // local to this chunk, so the numbers needed later are copied into globals, which the
    // following number() calls can still read.
    EXPECT_EQ(run("local p = Vector(0, 0, 0, 0)\n"
                  "local n = Vector(0, 0, 0, 0)\n"
                  "hit = world:castRayFromScript(Vector(0, 0, 0), Vector(0, 0, 10), p, n)\n"
                  "hitZ = p.z\n"
                  "normalZ = n.z"),
              "");
    // The box reaches 1 unit to each side of z = 5, so a ray from the origin along +z meets its
    // near face at z = 4. The normal there points back towards the start of the ray, hence -1.
    EXPECT_NEAR(number("hitZ"), 4.0, 1e-3);
    EXPECT_NEAR(number("normalZ"), -1.0, 1e-5);
    EXPECT_EQ(typeOf("hit"), "userdata");
    // Calling a method on the result shows that the script received a usable body and not just an
    // opaque handle.
    EXPECT_TRUE(boolean("hit:getMass() == 1"));
    (void)box;
}

}  // namespace
