// The boat course's follow camera on a running field's camera manager with
// scripted camera input: the turn factors of the speed setting, the swing
// held at 20 degrees and its decay by the float's speed, the pitch within 5
// to 20 degrees either way round, the mouse only with the stick at exactly
// zero, the heading's lag of at most 20 degrees, and the eye 12 units from
// a target just ahead of the float.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_boat.h"
#include "game/minigames/boat/mg12_camera.h"
#include "tests/game/minigames/boat/mg12_course_support.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRad = 0.017453292f;

class Mg12CameraTest : public Mg12Test::CourseFieldTest, public Mg12::CameraInputSource {
protected:
    void SetUp() override {
        CourseFieldTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<CharWork*> made;
        addCharacters({4201, 4202, 4203, 4200, 4204}, made);
        if (HasFatalFailure()) {
            return;
        }
        m_boat.useModels(made[0], made[1], made[2], nullptr);
        m_float.useModels(made[3], made[4], nullptr, nullptr, &m_boat);
        m_boat.boatModel->setPosition(Vector3(0.0f, -2.42f, 30.0f));
        m_float.model->setPosition(Vector3(0.0f, -2.58f, 0.0f));
        m_camera.boat = &m_boat;
        m_camera.banana = &m_float;
        m_camera.manager = &m_field->getCameraMngr();
        m_camera.input = this;
        m_camera.enabled = true;
        m_camera.reset();
    }
    Mg12::CameraInput readCameraInput() override { return m_input; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_camera.update(kDt);
        }
    }

    Mg12::CameraInput m_input;
    Mg12::Boat m_boat;
    Mg12::Banana m_float;
    Mg12::Camera m_camera;
};

TEST_F(Mg12CameraTest, TurnFactorsOfTheSpeedSetting) {
    struct Case {
        std::int32_t speed;
        float factor;
    };
    for (const Case c : {Case{0, 0.5f}, Case{3, 1.0f}, Case{10, 2.0f}, Case{6, 1.0f + 3.0f / 7.0f}}) {
        EXPECT_FLOAT_EQ(Mg12::Camera::turnFactor(c.speed), c.factor) << c.speed;
    }
}

TEST_F(Mg12CameraTest, ResetAimsFromTwelveUnitsAtAPointAheadOfTheFloat) {
    const CameraParam& live = m_field->getCameraMngr().getParam();
    // 4 units from the float towards the boat, 1 up.
    EXPECT_NEAR(live.target[0], 0.0f, 1e-4f);
    const float gap = std::sqrt(30.0f * 30.0f + 0.16f * 0.16f);
    EXPECT_NEAR(live.target[1], -2.58f + 4.0f * 0.16f / gap + 1.0f, 1e-5f);
    EXPECT_NEAR(live.target[2], 4.0f, 1e-4f);
    const Vector3 eye(live.eye[0], live.eye[1], live.eye[2]);
    const Vector3 target(live.target[0], live.target[1], live.target[2]);
    EXPECT_NEAR(Zizuz::Math::length(target - eye), 12.0f, 1e-3f);
    EXPECT_LT(eye.getZ(), target.getZ()) << "behind the float";
    EXPECT_NEAR(eye.getY() - target.getY(), 12.0f * std::sin(5.0f * kRad), 1e-3f) << "looking 5 degrees down";
    EXPECT_FLOAT_EQ(live.angle[2], 0.0f);
}

TEST_F(Mg12CameraTest, TheSwingStopsAt20DegreesAndDecaysByTheFloatsSpeed) {
    m_input.stickX = -1.0f;
    frames(600);
    EXPECT_FLOAT_EQ(m_camera.yawOffset, 0.34906584f);
    m_input.stickX = 0.0f;
    frames(1);
    EXPECT_FLOAT_EQ(m_camera.yawOffset, 0.34906584f * 0.999f) << "0.1 % a frame at rest";
    m_float.momentum = Vector3(25.0f, 0.0f, 0.0f);
    const float before = m_camera.yawOffset;
    frames(1);
    EXPECT_FLOAT_EQ(m_camera.yawOffset, before * 0.98f) << "2 % a frame at speed 25";
    m_float.momentum = Vector3(0.0f, 0.0f, 50.0f);
    const float faster = m_camera.yawOffset;
    frames(1);
    EXPECT_FLOAT_EQ(m_camera.yawOffset, faster * 0.98f) << "no faster above 25";
    // Held to the right it stops at -20 degrees.
    m_input.stickX = 1.0f;
    frames(600);
    EXPECT_FLOAT_EQ(m_camera.yawOffset, -0.34906584f);
}

TEST_F(Mg12CameraTest, ThePitchStaysWithin5And20DegreesEitherWayRound) {
    struct Case {
        bool inverted;
        float stickY;
        float pitch;
    };
    for (const Case c : {Case{false, 1.0f, 0.08726646f}, Case{false, -1.0f, 0.34906584f},
                         Case{true, 1.0f, 0.34906584f}, Case{true, -1.0f, 0.08726646f}}) {
        m_camera.reset();
        m_input.invertVertical = c.inverted;
        m_input.stickY = c.stickY;
        frames(600);
        EXPECT_FLOAT_EQ(m_camera.pitch, c.pitch) << c.inverted << " " << c.stickY;
    }
    // A turn of one frame at speed 10: twice the base 60 degrees a second.
    m_camera.reset();
    m_input = Mg12::CameraInput{};
    m_input.speed = 10;
    m_input.stickY = -1.0f;
    frames(1);
    EXPECT_NEAR(m_camera.pitch, 0.08726646f + 120.0f * kRad * kDt, 1e-6f);
}

TEST_F(Mg12CameraTest, TheMouseMovesTheCameraOnlyWithTheStickAtZero) {
    m_input.mouseCamera = true;
    m_input.mouseSensitivity = 40.0f;
    m_input.mouseDx = 20;
    // A stick inside its dead zone but not at zero: no mouse.
    m_input.stickX = 0.05f;
    frames(1);
    EXPECT_FLOAT_EQ(m_camera.yawOffset, 0.0f);
    m_input.stickX = 0.0f;
    frames(1);
    // 20 counts at 40 x 0.25 / 40 x 60 = 15 degrees a second.
    EXPECT_NEAR(m_camera.yawOffset, -20.0f * kDt * 15.0f * kRad, 1e-6f);
    // With the mouse camera off the mouse does nothing.
    m_camera.reset();
    m_input.mouseCamera = false;
    frames(1);
    EXPECT_FLOAT_EQ(m_camera.yawOffset, 0.0f);
}

TEST_F(Mg12CameraTest, TheHeadingNeverLagsMoreThan20Degrees) {
    m_float.model->setRotation(Vector3(0.0f, 90.0f * kRad, 0.0f));
    frames(1);
    const Vector3 v = Zizuz::Math::rotate(m_camera.heading, Vector3(0.0f, 0.0f, 1.0f));
    const float lag = std::acos(std::clamp(v.getX(), -1.0f, 1.0f));
    EXPECT_NEAR(lag, 20.0f * kRad, 1e-4f);
    // It keeps closing the gap from there.
    frames(300);
    const Vector3 later = Zizuz::Math::rotate(m_camera.heading, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_LT(std::acos(std::clamp(later.getX(), -1.0f, 1.0f)), 10.0f * kRad);
    // The other way round.
    m_float.model->setRotation(Vector3(0.0f, -90.0f * kRad, 0.0f));
    frames(1);
    const Vector3 back = Zizuz::Math::rotate(m_camera.heading, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(std::acos(std::clamp(-back.getX(), -1.0f, 1.0f)), 20.0f * kRad, 1e-4f);
}

TEST_F(Mg12CameraTest, SidewaysSpeedRollsTheCameraUpTo10Degrees) {
    const CameraParam& live = m_field->getCameraMngr().getParam();
    m_float.momentum = Vector3(30.0f, 0.0f, 0.0f);
    frames(1);
    EXPECT_NEAR(live.angle[2], -0.5f * 10.0f * kRad, 1e-5f);
    m_float.momentum = Vector3(-100.0f, 0.0f, 0.0f);
    frames(1);
    EXPECT_NEAR(live.angle[2], 10.0f * kRad, 1e-6f);
    // Disabled, nothing changes.
    m_camera.enabled = false;
    m_float.momentum = Vector3(30.0f, 0.0f, 0.0f);
    frames(1);
    EXPECT_NEAR(live.angle[2], 10.0f * kRad, 1e-6f);
}

}  // namespace
