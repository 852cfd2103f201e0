/*
 * Checks which source moves the camera on an update: a bound script, a follow target or the
 * installed free-fly input. The fixture installs two static hooks, a fly-input function and a
 * probe cast, and their call counts show which path an update took. Camera positions are then
 * compared with values worked out from the target and the elapsed time. The last test reads the
 * component's registered members, first through its class descriptor and then from Lua. Since the
 * hooks and counters are static, SetUp sets the hooks and zeroes the call counts for each test,
 * and TearDown takes the hooks out again.
 */
#include "engine/scene/camera_controller_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Point3;
using Zizuz::Math::Vector3;
using Zizuz::PGameplay::PCameraControllerComponent;
using Zizuz::PPhysics::PCameraProbeHit;
using Zizuz::PPhysics::PPhysicsCharacterCamera;

// The scene library holds the camera without the physics library: its probes
// reach an open world through a cast of the test's own.
struct OpenWorld {
    // Reports no hit for each probe and leaves both non-const vectors unwritten, so the count is
    // the only trace of a call.
    static PCameraProbeHit cast(Zizuz::PPhysics::PPhysicsWorld&, const Vector3&, const Vector3&, Vector3&,
                                Vector3&) {
        s_casts += 1;
        return PCameraProbeHit::None;
    }
    static inline int s_casts = 0;
    // The result is a non-null token for setWorld; no PPhysicsWorld lives at this address. It
    // works only with a cast that ignores its world argument, as the one above does.
    Zizuz::PPhysics::PPhysicsWorld* asWorld() { return reinterpret_cast<Zizuz::PPhysics::PPhysicsWorld*>(this); }
};

// Records the free-fly input's calls and moves the controller forward by the time.
struct FlyInput {
    // The move and turn values are recorded but do not scale the motion, so the distance covered
    // depends on elapsed alone.
    static void drive(Zizuz::PWorldMatrixFlyController& controller, float elapsed, float move, float turn) {
        s_calls += 1;
        s_move = move;
        s_turn = turn;
        controller.moveForward(elapsed);
    }
    static inline int s_calls = 0;
    static inline float s_move = 0.0f;
    static inline float s_turn = 0.0f;
};

class CameraController : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        FlyInput::s_calls = 0;
        PCameraControllerComponent::setFreeFlyInput(&FlyInput::drive);
        PPhysicsCharacterCamera::setProbeCast(&OpenWorld::cast);
        OpenWorld::s_casts = 0;
        // An unrotated target at z = 10 keeps the follow goal easy to work out by hand.
        m_target.setMatrix(Matrix4::translation(Vector3(0, 0, 10)));
    }
    // Both hooks are static and would outlive the fixture, so a later test in the same process
    // would still call into these doubles.
    void TearDown() override {
        PCameraControllerComponent::setFreeFlyInput(nullptr);
        PPhysicsCharacterCamera::setProbeCast(nullptr);
    }
    Vector3 position() const { return m_camera.m_controller.getPosition(); }

    PCameraControllerComponent m_camera;
    Zizuz::PWorldMatrix m_target;
    OpenWorld m_world;
};

// Compares each axis with an absolute tolerance, since the expected positions are recomputed in
// float and need not match to the last bit.
void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.getX(), expected.getX(), 1e-4f);
    EXPECT_NEAR(actual.getY(), expected.getY(), 1e-4f);
    EXPECT_NEAR(actual.getZ(), expected.getZ(), 1e-4f);
}

TEST_F(CameraController, FreeFlyInputDrivesItWithoutAScriptOrTarget) {
    EXPECT_EQ(&m_camera.getComponentType(), PCameraControllerComponent::getStaticClassDescriptor());
    m_camera.updateCamera(0.5f);
    EXPECT_EQ(FlyInput::s_calls, 1);
    EXPECT_EQ(FlyInput::s_move, 1.0f);
    EXPECT_EQ(FlyInput::s_turn, 1.0f);
    // Forward is the negative z axis, so half a second from the origin ends at z = -0.5.
    expectNear(position(), Vector3(0, 0, -0.5f));
    // Every frame, whether or not time passed.
    m_camera.updateCamera(0.0f);
    EXPECT_EQ(FlyInput::s_calls, 2);
    // No input installed: the camera stays.
    PCameraControllerComponent::setFreeFlyInput(nullptr);
    // The position still holds the first update's result: the zero-time update added nothing and
    // this one has no function to call.
    m_camera.updateCamera(0.5f);
    expectNear(position(), Vector3(0, 0, -0.5f));
}

TEST_F(CameraController, AFollowTargetHandsItToThePhysicsCameraUntilCleared) {
    // Following needs both a world and a target; the second half of this test takes the world away
    // to show it.
    m_camera.m_followPhysics.setWorld(m_world.asWorld());
    m_camera.setFollowTarget(&m_target);
    m_camera.updateCamera(0.1f);
    EXPECT_EQ(FlyInput::s_calls, 0);
    // One update makes 20 probes when none of them hits, which shows that the physics camera did
    // the work.
    EXPECT_EQ(OpenWorld::s_casts, 20);
    // The camera's goal is behind the target against its z axis and above it;
    // it starts from the origin and closes 6^t - 1 of the way in one update.
    const Vector3 goal(0, 2.8f, 6);
    // For 0.1 seconds this is 1.196 - 1 = 0.196, so the camera ends near (0, 0.549, 1.177). The
    // goal itself lies 4 behind the target at z = 10 and 2.8 above it.
    const float closed = std::pow(6.0f, 0.1f) - 1.0f;
    expectNear(position(), goal * closed);
    const Vector3 lookAt(0, 0.3f, 10);
    // getDirection gives the backward axis, hence the minus sign. The view is aimed from the
    // position already moved to, not from the goal, at a point 0.3 above the target.
    expectNear(-m_camera.m_controller.getDirection(), Zizuz::Math::normalize(lookAt - goal * closed));
    // Without a physics world the camera stays where it was.
    m_camera.m_followPhysics.setWorld(nullptr);
    // The target jumps far away so that any following still going on would show in the position.
    m_target.setMatrix(Matrix4::translation(Vector3(50, 0, 0)));
    m_camera.updateCamera(0.1f);
    expectNear(position(), goal * closed);
    m_camera.setFollowTarget(nullptr);
    m_camera.updateCamera(0.1f);
    // A count of exactly one also proves that the update without a world did not fall back to the
    // free-fly input.
    EXPECT_EQ(FlyInput::s_calls, 1) << "cleared: free-fly input at the next frame";
}

// A script drives the camera through its methods; the world update leaves it alone.
TEST_F(CameraController, AScriptMovesItAndTheWorldUpdateDoesNot) {
    // The tick function is empty, so any movement in this test comes from the chunks run by hand
    // below.
    std::unique_ptr<Zizuz::PScripting::PScript> script = makeScript("function tick(self) end", "camera.lua");
    collectFunctionNames(*script);
    lua_State* context = Zizuz::PScripting::createScriptContext(script.get());
    ASSERT_NE(context, nullptr);
    m_camera.bindScript(nullptr, script.get(), context);
    // World and target are both set, so the bound script alone can be what holds the camera still
    // in the next update.
    m_camera.m_followPhysics.setWorld(m_world.asWorld());
    m_camera.setFollowTarget(&m_target);
    m_camera.updateCamera(0.5f);
    EXPECT_EQ(FlyInput::s_calls, 0);
    expectNear(position(), Vector3(0, 0, 0));

    // The object is passed as a PBase pointer together with its class descriptor, which tells the
    // script side what the object is.
    Zizuz::PScripting::pushZizuzObject(context, static_cast<Zizuz::PBase*>(&m_camera),
                                       PCameraControllerComponent::getStaticClassDescriptor());
    lua_setglobal(context, "camera");
    // From the origin, moveForward(2) gives z = -2 and movePerpendicular(1, 3) adds x = 1 and y =
    // 3, while rotate(0, 0) turns nothing. The end position is (1, 3, -2). The two returned flags
    // record the target before and after it is cleared.
    const char* chunk =
        "local hadTarget = camera:getFollowTarget() ~= nil\n"
        "camera:setFollowTarget(nil)\n"
        "camera:moveForward(2)\n"
        "camera:movePerpendicular(1, 3)\n"
        "camera:rotate(0, 0)\n"
        "camera:reset()\n"
        "return hadTarget, camera:getFollowTarget() == nil\n";
    ASSERT_EQ(luaL_loadstring(context, chunk), LUA_OK);
    ASSERT_EQ(lua_pcall(context, 0, 2, 0), LUA_OK) << lua_tostring(context, -1);
    // Results are pushed in order, so hadTarget is at -2 and the check for a cleared target is at
    // -1.
    EXPECT_TRUE(lua_toboolean(context, -2));
    EXPECT_TRUE(lua_toboolean(context, -1));
    // Drops the two results so that the next chunk starts on an empty stack.
    lua_settop(context, 0);
    EXPECT_EQ(m_camera.getFollowTarget(), nullptr);
    // reset leaves the placed camera where it was.
    expectNear(position(), Vector3(1, 3, -2));
    ASSERT_EQ(luaL_dostring(context, "camera:setPosition(Vector(4, 0, 0)) camera:lookAt(Vector(4, 0, 10))"), LUA_OK)
        << lua_tostring(context, -1);
    expectNear(position(), Vector3(4, 0, 0));
    // Looking along +z: the backward axis is -z.
    expectNear(m_camera.m_controller.getDirection(), Vector3(0, 0, -1));
    m_camera.updateCamera(0.5f);
    EXPECT_EQ(FlyInput::s_calls, 0) << "a bound script keeps the camera";
    m_camera.unbindScript();
    // With neither script nor target left, the update goes to the free-fly input again.
    m_camera.updateCamera(0.5f);
    EXPECT_EQ(FlyInput::s_calls, 1);
    // The component was unbound above, so it is no longer bound to this context when the context
    // goes away.
    Zizuz::PScripting::destroyScriptContext(context);
}

// Data and scripts reach the controller too, after the four references, as the base controller.
TEST_F(CameraController, RegistersItsControllerAfterItsReferences) {
    Zizuz::PClassDescriptor* descriptor = PCameraControllerComponent::getStaticClassDescriptor();
    std::vector<std::string> names;
    for (Zizuz::PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
         member = descriptor->m_dataMembers.next(member)) {
        names.push_back(member->m_name);
    }
    // The vectors are compared element by element, so a changed registration order fails as surely
    // as a missing name.
    EXPECT_EQ(names, (std::vector<std::string>{"m_camera", "m_isMainCamera", "m_followTarget", "m_nodeToUpdate",
                                               "m_controller"}));
    Zizuz::PClassDataMember* controller = Zizuz::PClassDescriptor::findDataMember(descriptor, "m_controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_type, Zizuz::PWorldMatrixController::getStaticClassDescriptor());

    std::unique_ptr<Zizuz::PScripting::PScript> script = makeScript("function tick(self) end", "camera.lua");
    // Nothing is bound to the camera here; the context only serves to evaluate the expression
    // below.
    lua_State* context = Zizuz::PScripting::createScriptContext(script.get());
    ASSERT_NE(context, nullptr);
    Zizuz::PScripting::pushZizuzObject(context, static_cast<Zizuz::PBase*>(&m_camera),
                                       PCameraControllerComponent::getStaticClassDescriptor());
    lua_setglobal(context, "camera");
    ASSERT_EQ(luaL_dostring(context, "return camera.m_controller ~= nil"), LUA_OK) << lua_tostring(context, -1);
    EXPECT_TRUE(lua_toboolean(context, -1));
    Zizuz::PScripting::destroyScriptContext(context);
}

}  // namespace
