/*
 * Runs Lua snippets against the script bindings of the application, its viewports, debug lines,
 * input mapper, sprite collections and VR tracker, and compares the outcome with the C++ objects
 * behind them. The fixture fills an application with known values and publishes it to scripts as
 * the global app, which each test uses. Tests pass further objects in with setObject and read
 * results back as numbers, text, booleans or type names. Viewports, the motion controller and the
 * tracker belong to the test that made them, which detaches them from the application at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/framework/application_viewport.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/world_matrix_controller.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/framework/framework_classes.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/engine/sprite/sprite_test_support.h"
#include "tools/cluster/sprite_fixture.h"

namespace {

// A controller that records what it was asked to do.
class RecordingController : public Zizuz::PWorldMatrixController {
public:
    void setFromMatrix(const Zizuz::Math::Matrix4&) override {}
    // std::to_string writes six decimals, so calls are compared as text such as "forward
    // 0.000000", and smaller differences do not show.
    void moveForward(float distance) override { calls.push_back("forward " + std::to_string(distance)); }
    void pan(float right, float up) override { calls.push_back("pan " + std::to_string(right) + " " + std::to_string(up)); }
    void rotate(float yaw, float pitch) override {
        calls.push_back("rotate " + std::to_string(yaw) + " " + std::to_string(pitch));
    }
    std::vector<std::string> calls;
};

// Scripts reach m_app through GetApplicationForScript, which looks up the single application. A
// test that constructed a second application would put that link at risk.
class FrameworkScripts : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        FrameworkTest::ensureFrameworkClassesStarted();
        ZizuzTest::ScriptTest::SetUp();
        // The values differ from one another, so a getter bound to the wrong field gives a wrong
        // number. 2.5 and 0.25 are exact in binary, which is why the tests may compare them for
        // equality.
        m_app.displaySettings.width = 800;
        m_app.displaySettings.height = 400;
        m_app.totalTime = 2.5;
        m_app.elapsedTime = 0.25;
        m_app.frameCount = 9;
        m_app.requestedVrTrackedDevices = 1;
        // run() returns the error text, so an empty string means that the script succeeded. The
        // global app stays defined for the snippets that follow.
        ASSERT_EQ(run("app = Zizuz.PApplication.GetApplicationForScript()"), "");
    }
    FrameworkTest::RecordingApplication m_app;
};

TEST_F(FrameworkScripts, ApplicationMethodsReadTheApplication) {
    EXPECT_EQ(number("app:getWidth()"), 800);
    EXPECT_EQ(number("app:getHeight()"), 400);
    EXPECT_EQ(number("app:getTotalElapsedTime()"), 2.5);
    EXPECT_EQ(number("app:getElapsedTime()"), 0.25);
    EXPECT_EQ(number("app:getFrameCount()"), 9);
    EXPECT_EQ(number("app:getRequestedVrTrackedDevices()"), 1);
    EXPECT_EQ(text("app:getPlatformId()"), "D3D11");
    EXPECT_EQ(number("app:getViewportCount()"), 0);
    // An index with nothing behind it gives nil and not a script error, here with an empty list.
    EXPECT_EQ(typeOf("app:getViewport(0)"), "nil");
    EXPECT_EQ(number("app:getInput('jump')"), 0);
    EXPECT_FALSE(boolean("app:getInputToggled('jump')"));
    EXPECT_NE(typeOf("app:getWorld()"), "nil");
    EXPECT_EQ(number("app:getInputMapper():getMouseX()"), 0);
    EXPECT_EQ(number("app:getInputMapper():getMouseY()"), 0);
    EXPECT_EQ(typeOf("app:getInputMapper():getMotionControllerDevice(0)"), "nil");
    Zizuz::PCameraOrthographic camera;
    setObject("camera", static_cast<Zizuz::PCameraProjection*>(&camera));
    EXPECT_EQ(run("app:setCamera(camera)"), "");
}

TEST_F(FrameworkScripts, ViewportsAndDebugLinesFromScripts) {
    auto* viewport = new Zizuz::PFramework::PApplicationViewport(m_app);
    // A new viewport has an aspect of 1, at which setRect keeps the rectangle as given, so 300 x
    // 200 reads back unchanged although it is not square.
    viewport->setRect(10, 20, 300, 200);
    ASSERT_EQ(m_app.addViewport(viewport), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(number("app:getViewportCount()"), 1);
    EXPECT_EQ(number("app:getViewport(0):getX()"), 10);
    EXPECT_EQ(number("app:getViewport(0):getY()"), 20);
    EXPECT_EQ(number("app:getViewport(0):getWidth()"), 300);
    EXPECT_EQ(number("app:getViewport(0):getHeight()"), 200);
    EXPECT_EQ(number("app:getViewport(0):getAspect()"), 1);
    EXPECT_EQ(typeOf("app:getViewport(1)"), "nil");
    ASSERT_EQ(run("local d = app:getDebugUtils() "
                  "d:drawLine(Vector(1,2,3,9), Vector(4,5,6,9), Vector(1,0,0,1), Vector(0,1,0,1))"),
              "");
    ASSERT_EQ(m_app.debugUtils.getLineCount(), 1u);
    // The script passed 9 as the fourth component of the start, yet 1 is stored. The other
    // components are kept, as the end's third one, 6, shows.
    EXPECT_EQ(m_app.debugUtils.getLine(0).m_start[3], 1.0f);
    EXPECT_EQ(m_app.debugUtils.getLine(0).m_end[2], 6.0f);
    ASSERT_EQ(run("app:getDebugUtils():clear()"), "");
    EXPECT_EQ(m_app.debugUtils.getLineCount(), 0u);
    // The test owns the viewport. The list is emptied as well, because m_app outlives this test
    // body and would keep a dangling pointer.
    delete viewport;
    m_app.viewports.reset();
}

TEST_F(FrameworkScripts, UpdateCameraDrivesTheController) {
    RecordingController controller;
    setObject("controller", static_cast<Zizuz::PWorldMatrixController*>(&controller));
    Zizuz::PFramework::PInputMapper& mapper = m_app.getInputMapper();
    // The fields are set directly in place of real mouse input: a move of (40, -20) with the left
    // button held.
    mapper.m_deltaX = 40;
    mapper.m_deltaY = -20;
    mapper.m_left = 1;
    ASSERT_EQ(run("app:updateCamera(controller, 0.5, 2, 3)"), "");
    // t = 2 x 40 / 800 = 0.1, u = -2 x -20 / 400 = 0.1.
    ASSERT_EQ(controller.calls.size(), 1u);
    // The last script argument, 3, scales the rotation: 3 x 0.1 = 0.3, with the sign turned round
    // for the yaw.
    EXPECT_EQ(controller.calls[0], "rotate -0.300000 0.300000");
    controller.calls.clear();
    mapper.m_left = 0;
    mapper.m_right = 1;
    mapper.m_middle = 1;
    ASSERT_EQ(run("app:updateCamera(controller, 0.5, 2, 3)"), "");
    // Two held buttons give two calls from one update, forward before pan. The second pan value is
    // 2 x 0.1 = 0.2; the first is twice that, in line with a width of 800 being twice the height
    // of 400.
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"forward 0.000000", "pan 0.400000 0.200000"}));
    controller.calls.clear();
    // Without movement the controller is not called at all, though both buttons are still held.
    // That differs from the forward call with 0 above, where the mouse did move.
    mapper.m_deltaX = mapper.m_deltaY = 0;
    ASSERT_EQ(run("app:updateCamera(controller, 0.5, 2, 3)"), "");
    EXPECT_TRUE(controller.calls.empty());
}

TEST_F(FrameworkScripts, MotionControllersTakeTheirVibrationFromScripts) {
    // Constructing the device is enough for the mapper to find it as device 0 below; no call here
    // adds it to a list.
    Zizuz::PFramework::PInputDeviceMotionController controller;
    setObject("controller", &controller);
    ASSERT_EQ(run("controller:setVibration(200)"), "");
    EXPECT_EQ(controller.m_vibrationLevel, 200);
    EXPECT_EQ(controller.m_vibrationChanged, 1);
    EXPECT_TRUE(boolean("app:getInputMapper():getMotionControllerDevice(0) == controller"));
    // The device sits in a linked list through this base class, and it is a local variable. It has
    // to leave the list before it is destroyed, or its neighbours would point at dead memory.
    static_cast<Zizuz::PSimpleDoubleListElement<Zizuz::PFramework::PInputDevice>&>(controller).unlink();
}

TEST_F(FrameworkScripts, SpriteCollectionsAreAddedAndRemovedFromScripts) {
    Zizuz::PCluster materials;
    ZizuzTools::SpriteFixture fixture;
    SpriteTest::ensureSpritesStarted();
    ASSERT_TRUE(ZizuzTools::buildSpriteEffect(materials, fixture));
    setObject("material", fixture.m_material);
    setObject("texture", fixture.m_texture);
    // Without a texture there is nothing to draw: no collection.
    ASSERT_EQ(run("missing = app:addSpriteCollection(nil, material, 4, false)"), "");
    EXPECT_TRUE(boolean("missing == nil"));
    EXPECT_EQ(m_app.spriteCollections.count(), 0u);
    ASSERT_EQ(run("sprites = app:addSpriteCollection(texture, material, 4, false)"), "");
    ASSERT_EQ(m_app.spriteCollections.count(), 1u);
    // New collections are appended, so this one is at index 0 and the next at 1. The script's
    // third argument reads back as the maximum sprite count.
    Zizuz::PSprite::PSpriteCollection* added = m_app.spriteCollections[0];
    EXPECT_EQ(added->m_material, fixture.m_material);
    EXPECT_EQ(added->m_textureAtlas, fixture.m_texture);
    EXPECT_EQ(added->getMaxSpriteCount(), 4u);
    EXPECT_TRUE(boolean("sprites ~= nil"));
    ASSERT_EQ(run("others = app:addSpriteCollection(texture, material, 2, true)"), "");
    ASSERT_EQ(m_app.spriteCollections.count(), 2u);
    Zizuz::PSprite::PSpriteCollection* other = m_app.spriteCollections[1];
    // Sprites in use in the first collection.
    ASSERT_EQ(added->map(), Zizuz::ZE_RESULT_NO_ERROR);
    // addSprite returns an id counted from 0, so any result of 0 or more means success. The
    // collection stays mapped across its removal, until unmap() further down.
    ASSERT_GE(added->addSprite(), 0);
    ASSERT_GE(added->addSprite(), 0);
    ASSERT_EQ(added->getCurrentSpriteCount(), 2u);
    // A collection outside the list changes the list in no way.
    Zizuz::PSprite::PSpriteCollection stranger;
    setObject("stranger", &stranger);
    ASSERT_EQ(run("app:removeSpriteCollection(stranger)"), "");
    EXPECT_EQ(m_app.spriteCollections.count(), 2u);
    // The removed one is emptied, not deleted: its ids are free again.
    ASSERT_EQ(run("app:removeSpriteCollection(sprites)"), "");
    ASSERT_EQ(m_app.spriteCollections.count(), 1u);
    // The later entry moves down from index 1 to 0, so an index taken before a removal no longer
    // fits.
    EXPECT_EQ(m_app.spriteCollections[0], other);
    EXPECT_EQ(added->getCurrentSpriteCount(), 0u);
    EXPECT_FALSE(added->isInCollection(0));
    EXPECT_EQ(added->addSprite(), 0) << "ids are handed out from the first again";
    added->unmap();
    ASSERT_EQ(run("app:removeSpriteCollection(others)"), "");
    EXPECT_EQ(m_app.spriteCollections.count(), 0u);
    // An object of another class where the material belongs is a script error.
    EXPECT_NE(run("app:addSpriteCollection(texture, app, 1, false)"), "");
    // app is a valid object of the wrong class, and the call is refused before anything joins the
    // list.
    EXPECT_EQ(m_app.spriteCollections.count(), 0u);
}

TEST_F(FrameworkScripts, TheVrTrackerAndItsDevicesFromScripts) {
    EXPECT_EQ(typeOf("app:getVrTracker()"), "nil");
    Zizuz::PVr::PVrTracker tracker;
    // The count and the records are separate. With a count of 1, record 1 can still be read,
    // because access is limited by the two records and not by the count; record 0 was never filled
    // and still reads as invalid.
    tracker.m_trackedDeviceCount = 1;
    tracker.m_needsRecalibration = 1;
    tracker.getTrackedDevice(1).m_type = Zizuz::PVr::kVrTrackedDeviceController;
    m_app.vrTracker = &tracker;
    ASSERT_EQ(run("tracker = app:getVrTracker()"), "");
    EXPECT_EQ(number("tracker:getTrackedDeviceCount()"), 1);
    EXPECT_TRUE(boolean("tracker:needsRecalibration()"));
    EXPECT_FALSE(boolean("tracker:shouldShowBrightnessWarning()"));
    EXPECT_EQ(number("tracker:getTrackedDevice(1).m_type"), Zizuz::PVr::kVrTrackedDeviceController);
    EXPECT_EQ(number("tracker:getTrackedDevice(0).m_type"), Zizuz::PVr::kVrTrackedDeviceInvalid);
    // Past the two records there is none.
    EXPECT_EQ(typeOf("tracker:getTrackedDevice(2)"), "nil");
    // tracker is a local variable and m_app outlives it, so the pointer is cleared before it can
    // dangle.
    m_app.vrTracker = nullptr;
}

}  // namespace
