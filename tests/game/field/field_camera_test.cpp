// The field's frames through the camera manager: the camera step follows the
// player character and the render's camera is the manager; the settings
// file's mouse camera turns it by the mouse, and its no-re-centre option
// keeps it from swinging behind a walking player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/camera_effects/camera_world.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/script/script_world.h"
#include "game/script/support_routines.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_services.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FieldCamera : public FieldTest::FieldOnMaps {
protected:
    void TearDown() override {
        m_app.getInputMapper().m_deltaX = 0;
        m_app.getInputMapper().m_deltaY = 0;
        FieldOnMaps::TearDown();
    }
    // The player standing at the origin facing +z, the camera behind it
    // looking along +z at yaw 0.
    CharWork* standingPlayer() {
        CharWork* player = m_field->addCharacter(m_field->getPlayerChrId());
        EXPECT_NE(player, nullptr);
        if (player != nullptr) {
            player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        }
        m_field->resetCamera();
        KX3CameraMngr& camera = m_field->getCameraMngr();
        camera.setAngles(Vector3(camera.getParam().pitch(), 0.0f, 0.0f), 0.0f, 0, 0);
        EXPECT_EQ(m_field->update(1.0f / 30.0f), 0);
        return player;
    }
    // Radians of yaw turned by the next frame, the signed shortest way.
    float yawTurnedByAFrame() {
        const float before = m_field->getCameraMngr().getParam().yaw();
        EXPECT_EQ(m_field->update(1.0f / 30.0f), 0);
        return FieldAngles::wrapPi(m_field->getCameraMngr().getParam().yaw() - before);
    }
    static constexpr float kPi = FieldAngles::kPi;
};

// A frame's mouse movement turns the camera at the settings file's speed
// (dx x speed x 0.25 degrees a frame at 30 frames a second and camera
// speed setting 3), and only with its mouse camera on.
TEST_F(FieldCamera, TheMouseTurnsTheCameraAtTheSettingsFilesSpeed) {
    ASSERT_NE(standingPlayer(), nullptr);
    ASSERT_EQ(m_app.getSystemSetting(CameraWorld::kSettingCameraSpeed), 3);
    struct Case {
        bool mouseCamera;
        float speed;
        std::int32_t dx;
        float degrees;
    };
    const Case cases[] = {{true, 2.0f, 24, -12.0f}, {true, 4.0f, 24, -24.0f}, {true, 2.0f, -24, 12.0f},
                          {false, 2.0f, 24, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mouse camera " << c.mouseCamera << ", speed " << c.speed << ", dx " << c.dx);
        m_app.getSettings().m_mouseCamera = c.mouseCamera;
        m_app.getSettings().m_cameraSpeed = c.speed;
        m_app.getInputMapper().m_deltaX = c.dx;
        const float turned = yawTurnedByAFrame();
        EXPECT_NEAR(turned, c.degrees * kPi / 180.0f, 1e-3f);
        // The turn's speed decays once the mouse rests.
        m_app.getInputMapper().m_deltaX = 0;
        for (int n = 0; n < 60; ++n) {
            ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        }
    }
}

// In the headset view the camera never shakes (a shaking view sickens the
// wearer); on the screen the same request shakes it.
TEST_F(FieldCamera, TheHeadsetViewRefusesCameraShakes) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    const Zizuz::Math::Vector4 amplitude(0.2f, 0.2f, 0.0f, 0.0f);
    for (const bool vr : {true, false}) {
        SCOPED_TRACE(vr ? "headset view" : "screen");
        (void)m_field->setVrMode(vr);
        ASSERT_EQ(m_field->isVrMode(), vr);
        camera.stopShake(0);
        camera.shake(amplitude, 0.05f, 1.0f, 0.0f, 0.0f, 0, 0);
        EXPECT_EQ(camera.getShakeChannel(0).isIdle(), vr);
    }
    camera.stopShake(0);
}

// A player walking across the view: the camera swings round behind it by
// itself, unless the settings file's no-re-centre option is on.
TEST_F(FieldCamera, TheNoRecentreOptionKeepsTheCameraFromSwingingBehindTheWalker) {
    for (const bool noRecentre : {false, true}) {
        SCOPED_TRACE(noRecentre ? "no re-centre" : "re-centre");
        m_app.getSettings().m_noCameraAutoCentre = noRecentre;
        CharWork* player = m_field->findChara(m_field->getPlayerChrId(), 1);
        if (player == nullptr) {
            player = standingPlayer();
        }
        ASSERT_NE(player, nullptr);
        player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        KX3CameraMngr& camera = m_field->getCameraMngr();
        camera.setAngles(Vector3(camera.getParam().pitch(), 0.0f, 0.0f), 0.0f, 0, 0);
        ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        const float start = camera.getParam().yaw();
        // Walking along +x, facing there.
        for (int n = 0; n < 45; ++n) {
            player->m_facing.setY(0.5f * kPi);
            player->setRotation(Vector3(0.0f, 0.5f * kPi, 0.0f));
            player->m_moveSpeed = 4.0f;
            const Vector3 from = player->getPosition();
            player->setPosition(from + Vector3(4.0f / 30.0f, 0.0f, 0.0f));
            player->m_prevPosition = from;
            // The camera alone: the field's player step would stop a
            // player that no stick moves.
            camera.update(1.0f / 30.0f);
        }
        const float turned = FieldAngles::wrapPi(camera.getParam().yaw() - start);
        if (noRecentre) {
            EXPECT_NEAR(turned, 0.0f, 1e-4f) << "the camera keeps its yaw";
        } else {
            // Behind a walker along +x the camera looks along +x: yaw -pi/2.
            EXPECT_LT(turned, -0.5f) << "the camera turns towards behind the player";
            EXPECT_GT(turned, -0.5f * kPi - 1e-3f) << "and not past it";
        }
        player->m_moveSpeed = 0.0f;
    }
}

TEST_F(FieldCamera, TheCameraStepFollowsThePlayer) {
    const KX3CameraMngr& camera = m_field->getCameraMngr();
    EXPECT_EQ(&m_field->getCamera(), static_cast<const Zizuz::PCamera*>(&camera)) << "frames are seen through it";

    CharWork* player = m_field->addCharacter(m_field->getPlayerChrId());
    ASSERT_NE(player, nullptr);
    player->setPosition(Vector3(2.0f, 0.0f, 5.0f));
    m_field->getEnvironment().defaultCamera.offset[1] = 1.2f;
    m_field->resetCamera();
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
    }
    ASSERT_TRUE(recorded("updateCamera"));
    EXPECT_FLOAT_EQ(camera.getFollowTarget().getX(), 2.0f);
    EXPECT_FLOAT_EQ(camera.getFollowTarget().getY(), 1.2f) << "player position plus the follow offset";
    EXPECT_FLOAT_EQ(camera.getFollowTarget().getZ(), 5.0f);
    EXPECT_GE(camera.getLiveEye().getY(), 0.70000005f - 1e-5f) << "never below the player's focus";
    EXPECT_TRUE(camera.isSphereVisible(Vector3(2.0f, 1.2f, 5.0f), 0.1f));
    EXPECT_FALSE(camera.isSphereVisible(camera.getEye() + camera.getViewDirection() * 5.0f, 0.1f));
}

// The widgets see the camera the field's step left: its eye, its axes and
// the field of view of its projection, so a panel placed before the camera
// stands on the view's axis where 2 units fill the view's height. A field
// that is gone leaves the widgets no camera.
TEST_F(FieldCamera, TheWidgetsSeeTheCameraTheStepLeft) {
    ASSERT_NE(standingPlayer(), nullptr);
    const KX3CameraMngr& camera = m_field->getCameraMngr();
    UIServices::CameraView view;
    ASSERT_TRUE(UIServices::getCameraView(&view));
    const Vector3 eye = camera.getEye();
    EXPECT_FLOAT_EQ(view.eye[0], eye.getX());
    EXPECT_FLOAT_EQ(view.eye[1], eye.getY());
    EXPECT_FLOAT_EQ(view.eye[2], eye.getZ());
    const Vector3 back = camera.getViewDirection();
    EXPECT_NEAR(view.axes[6], back.getX(), 1e-5f);
    EXPECT_NEAR(view.axes[7], back.getY(), 1e-5f);
    EXPECT_NEAR(view.axes[8], back.getZ(), 1e-5f);
    EXPECT_NEAR(view.fov, camera.m_FOV, 1e-4f);
    EXPECT_EQ(std::memcmp(view.viewProjection, &camera.m_viewProjectionMatrix, sizeof view.viewProjection), 0);

    UIItem panel;
    panel.placeBeforeCamera(-1.0f, 0.0f);
    const float distance = 1.0f / std::tan(camera.m_FOV / 2.0f);
    const Vector3 at = eye - back * distance;
    EXPECT_NEAR(panel.getPosition().getX(), at.getX(), 1e-4f);
    EXPECT_NEAR(panel.getPosition().getY(), at.getY(), 1e-4f);
    EXPECT_NEAR(panel.getPosition().getZ(), at.getZ(), 1e-4f);

    m_field->setStepRecorder(nullptr, nullptr);
    (void)m_app.exitScene();
    EXPECT_FALSE(UIServices::getCameraView(&view));
    m_field = nullptr;
}

// The script commands reach the manager through the field's script world
// (whose characters are not there yet: the reset turns to yaw 0).
TEST_F(FieldCamera, TheScriptCameraResetDrivesTheManager) {
    ScriptFieldMap* scripts = getFieldMap();
    ASSERT_NE(scripts, nullptr);
    ASSERT_NE(scripts->getCamera(), nullptr);
    KX3CameraMngr& camera = m_field->getCameraMngr();
    CameraParam& base = camera.getFollowParam();
    base.angle[0] = 0.4f;
    base.distance = 7.0f;
    base.fov = 0.9f;
    base.offset[1] = 1.25f;
    camera.setAngles(Zizuz::Math::Vector3(0.1f, 2.0f, 0.0f), 0.0f, 0, 0);
    camera.clearFlags(KX3CameraMngr::kSnap);

    resetFieldCamera(0, 500);
    EXPECT_TRUE(camera.isBlending()) << "half a second back to the base view";
    EXPECT_TRUE(camera.isSnapRequested());
    EXPECT_FLOAT_EQ(camera.getParam().pitch(), 0.4f);
    EXPECT_FLOAT_EQ(camera.getParam().yaw(), 0.0f);
    EXPECT_FLOAT_EQ(camera.getParam().fov, 0.9f);
    EXPECT_FLOAT_EQ(camera.getParam().distance, 7.0f);
    EXPECT_FLOAT_EQ(camera.getParam().offset[1], 1.25f);
    EXPECT_FLOAT_EQ(camera.getDistanceFactor(), 1.5f);
}

// A key-frame target relative to a field character follows it while the
// field holds it and falls back to world coordinates once it has gone.
TEST_F(FieldCamera, KeyFramesFollowAnAnchorTheFieldHolds) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    CharWork* anchor = m_field->addCharacter(321);
    ASSERT_NE(anchor, nullptr);
    anchor->setPosition(Vector3(10.0f, 0.0f, 0.0f));
    anchor->setRotation(Vector3(0.0f, 1.5707964f, 0.0f));
    camera.beginKeyRecording();
    camera.setTarget(Vector3(0.0f, 1.0f, 2.0f), 0.0f, 0, 0);
    camera.prepareKeyAnimation();
    camera.startKeyAnimation(anchor, nullptr);
    camera.advanceAnimations(0.0f);
    EXPECT_NEAR(camera.getLiveTarget().getX(), 12.0f, 1e-4f) << "turned a quarter about y, then placed";
    EXPECT_NEAR(camera.getLiveTarget().getY(), 1.0f, 1e-4f);
    EXPECT_NEAR(camera.getLiveTarget().getZ(), 0.0f, 1e-4f);

    m_field->releaseCharacter(321);
    camera.startKeyAnimation(anchor, nullptr);
    camera.advanceAnimations(0.0f);
    EXPECT_NEAR(camera.getLiveTarget().getX(), 0.0f, 1e-4f) << "gone: world coordinates";
    EXPECT_NEAR(camera.getLiveTarget().getZ(), 2.0f, 1e-4f);
}

// The map's named cameras go with the field even when it never left its map
// (the leak checker of the sanitizer build watches this one).
TEST(FieldCameraRecords, AFieldMapFreesItsNamedCamerasWhenDestroyed) {
    auto field = std::make_unique<FieldMap>(0, nullptr);
    auto* gate = new MapCamera();
    std::snprintf(gate->name, sizeof gate->name, "%s", "Gate");
    ASSERT_TRUE(field->getCameraMngr().addMapCamera(gate));
    {
        const KX3CameraMngr copy(field->getCameraMngr());
        EXPECT_EQ(copy.findNamedEntry("gate"), gate) << "a copy shares the records";
    }
    EXPECT_EQ(field->getCameraMngr().findNamedEntry("GATE"), gate) << "and leaves them to the field";
    field.reset();
}

}  // namespace
