// The player on foot under real input: SDL's keyboard and a virtual
// controller under a virtual X server feed the application's actions, the
// field's player step moves a character on a Bullet ground and wall, and an
// assembled animation script records the motions it starts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "tests/framework/app/sdl_input_rig.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using namespace Zizuz::PFramework;
using Zizuz::Math::Vector3;

constexpr float kDt = 1.0f / 60.0f;
// Each motion function counts its starts in its own work value.
struct Motion {
    const char* name;
    std::uint32_t work;
};
constexpr Motion kMotions[] = {{"AniWait", 180}, {"AniWalk", 181}, {"AniRun", 182}, {"AniDash", 183},
                               {"AniIdle", 184}, {"AniTurn", 185}, {"AniFall", 186}, {"AniLand", 187}};

std::string motionScript() {
    std::string source = ".script chr0001\n";
    for (const Motion& m : kMotions) {
        source += ".function \"" + std::string(m.name) + "\" @" + m.name + "\n";
    }
    for (const Motion& m : kMotions) {
        const std::string w = std::to_string(m.work);
        source += std::string(m.name) + ":\n  set_work " + w + " [ work:" + w + " 1 + ]\n  return\n";
    }
    return source;
}

constexpr const char* kFlatMap = R"(Ops version=1
  MapSetting
)";

class PlayerOnFoot : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kFlatMap);
        writeScript("scripts/ani/dat/chr0001.dat", motionScript());
        // The climb's shared functions count their starts in works 190 and 191.
        writeScript("scripts/scena/dat/system.dat",
                    ".script system\n.function \"AniClimbUp\" @up\n.function \"LP_climbup_End\" @end\n"
                    "up:\n  set_work 190 [ work:190 1 + ]\n  return\n"
                    "end:\n  set_work 191 [ work:191 1 + ]\n  return\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        m_input.open("player");
        m_input.openPad(0x0002, "field pad", &m_stick);
        m_input.startDevices(m_app);

        m_boxes = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_boxes->addBox(btVector3(0, -1, 0), btVector3(60, 1, 60), 2);  // ground, top at 0
        m_boxes->world()->updateAabbs();
        enter("m0100", "DefaultEntry");
        m_player = m_field->addCharacter(1);
        ASSERT_NE(m_player, nullptr);
        m_player->setCollisionRadius(0.4f);
        ASSERT_TRUE(m_player->loadAniScript("chr0001", false, false));
        m_player->setPosition(Vector3(0, 0, 0));
        m_field->setPlayerChr(1);
        m_field->m_player = m_player;
        m_player->setActionState(100);
    }
    void TearDown() override {
        m_field->m_player = nullptr;
        m_boxes.reset();
        m_input.close(&m_app);
        FieldOnMaps::TearDown();
    }
    void key(SDL_Scancode code, bool down) { m_input.key(code, down); }
    // The left stick's x and y as the player sees it (up is +y).
    void tilt(float x, float y) {
        SDL_JoystickSetVirtualAxis(m_stick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767.0f));
        SDL_JoystickSetVirtualAxis(m_stick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767.0f));
    }
    // One frame: input, then the field's step (which runs the animation
    // threads and moves, turns and drops the characters).
    void frame() {
        m_input.latch(m_app);
        ASSERT_EQ(m_app.KX3App::handleInputs(kDt), 0);
        ASSERT_EQ(m_field->update(kDt), 0);
        // Without a model the character's step leaves the rotation to its owner.
        m_player->setRotationAndTurn(m_player->m_facing, false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    std::int32_t starts(const char* name) const {
        for (const Motion& m : kMotions) {
            if (std::string(m.name) == name) {
                return m_app.getWork(m.work);
            }
        }
        return -1;
    }
    float horizontal(const Vector3& a, const Vector3& b) const {
        const float dx = a.getX() - b.getX();
        const float dz = a.getZ() - b.getZ();
        return std::sqrt(dx * dx + dz * dz);
    }
    // The ground direction the stick's up pushes toward: the camera's view.
    Vector3 forward() const {
        Vector3 look = m_field->getCameraMngr().getLiveTarget() - m_field->getCameraMngr().getEye();
        look.setY(0.0f);
        return look / Zizuz::Math::length(look);
    }

    FrameworkTest::SdlInputRig m_input;
    SDL_Joystick* m_stick = nullptr;
    std::unique_ptr<GameAppTest::BulletBoxes> m_boxes;
    CharWork* m_player = nullptr;
};

TEST_F(PlayerOnFoot, HoldWalkRunDashAndRelease) {
    frames(3);  // the pad settles
    ASSERT_NE(m_app.m_firstPad, nullptr);
    const Vector3 start = m_player->getPosition();
    // Full tilt: nothing moves until the stick has been held 0.1 s.
    tilt(0.0f, 1.0f);
    frames(5);
    EXPECT_FLOAT_EQ(horizontal(m_player->getPosition(), start), 0.0f);
    EXPECT_FLOAT_EQ(m_player->m_moveSpeed, 0.0f);
    frames(90);
    EXPECT_FLOAT_EQ(m_player->m_moveSpeed, 8.0f) << "full tilt runs";
    EXPECT_GE(starts("AniWalk"), 1);
    EXPECT_GE(starts("AniRun"), 1);
    const Vector3 moved = m_player->getPosition() - start;
    EXPECT_GT(Zizuz::Math::dot(moved, forward()), 5.0f) << "up on the stick goes the camera's way";
    // Released: the character stops in the same frame.
    tilt(0.0f, 0.0f);
    frame();
    EXPECT_FLOAT_EQ(m_player->m_moveSpeed, 0.0f);
    const Vector3 stopped = m_player->getPosition();
    frames(30);
    EXPECT_LT(horizontal(m_player->getPosition(), stopped), 0.5f) << "only the stop's skid";
    EXPECT_GE(starts("AniWait"), 1);

    // Half tilt walks at 1.6.
    tilt(0.0f, 0.5f);
    frames(40);
    EXPECT_FLOAT_EQ(m_player->m_moveSpeed, 1.6f);
    tilt(0.0f, 0.0f);
    frames(2);

    // The keyboard's up with the dash key held dashes.
    key(SDL_SCANCODE_LSHIFT, true);
    key(SDL_SCANCODE_W, true);
    frames(90);
    EXPECT_FLOAT_EQ(m_player->m_moveSpeed, 12.0f);
    EXPECT_GE(starts("AniDash"), 1);
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_LSHIFT, false);
    // The key's release reaches the stick within a frame; the stop comes with it.
    for (int i = 0; i < 3 && m_field->m_playerControl.m_stick.m_level != 0.0f; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(m_field->m_playerControl.m_stick.m_level, 0.0f);
    EXPECT_FLOAT_EQ(m_player->m_moveSpeed, 0.0f);
}

TEST_F(PlayerOnFoot, AReversalAtWalkingLevelTurnsOnTheSpot) {
    frames(3);
    tilt(0.0f, 0.5f);
    frames(30);
    ASSERT_GT(m_player->m_moveSpeed, 0.0f);
    const float yaw = m_player->getRotation().getY();
    const std::int32_t turnsBefore = starts("AniTurn");
    // The reversed stick passes through the dead centre, so its level counts
    // again after its hold time.
    tilt(0.0f, -0.5f);
    for (int i = 0; i < 20 && starts("AniTurn") == turnsBefore; ++i) {
        frame();
    }
    EXPECT_EQ(starts("AniTurn"), turnsBefore + 1);
    EXPECT_FLOAT_EQ(m_player->m_moveSpeed, 0.0f) << "turning on the spot";
    EXPECT_GE(m_field->m_playerControl.m_inputLock, 0.1f);
    const Vector3 at = m_player->getPosition();
    // The lock holds the stick off for 0.15 s while the character turns.
    frames(8);
    EXPECT_FLOAT_EQ(horizontal(m_player->getPosition(), at), 0.0f);
    EXPECT_GT(std::fabs(m_player->getRotation().getY() - yaw), 0.5f);
    frames(40);
    EXPECT_LT(Zizuz::Math::dot(m_player->getPosition() - at, forward()), -0.5f) << "then it walks back";
    tilt(0.0f, 0.0f);
}

TEST_F(PlayerOnFoot, TheCapsuleSlidesAlongAWall) {
    // A wall across the way 3 ahead, turned 30 degrees off square.
    const Vector3 f = forward();
    const Vector3 wallAt = f * 3.0f;
    const float yaw = std::atan2(f.getX(), f.getZ()) + 0.5236f;
    btCollisionObject& wall = m_boxes->addBox(btVector3(0, 0, 0), btVector3(10, 3, 0.25f), 8);
    wall.setWorldTransform(
        btTransform(btQuaternion(btVector3(0, 1, 0), yaw), btVector3(wallAt.getX(), 1.5f, wallAt.getZ())));
    m_boxes->world()->updateAabbs();
    frames(3);
    tilt(0.0f, 1.0f);
    frames(120);
    tilt(0.0f, 0.0f);
    frame();
    const Vector3 p = m_player->getPosition();
    const Vector3 normal(std::sin(yaw), 0.0f, std::cos(yaw));
    const Vector3 along(normal.getZ(), 0.0f, -normal.getX());
    EXPECT_LT(Zizuz::Math::dot(p - wallAt, normal), -0.25f - 0.35f) << "the wall held the character";
    EXPECT_GT(std::fabs(Zizuz::Math::dot(p - wallAt, along)), 1.0f) << "it slid along the wall";
}

TEST_F(PlayerOnFoot, ADropFallsThenLands) {
    // A ledge 2 high under the start, the ground beyond it.
    m_boxes->addBox(btVector3(0, 1, 0), btVector3(1, 1, 1), 2);
    m_boxes->world()->updateAabbs();
    m_player->setPosition(Vector3(0, 2, 0));
    frames(3);
    tilt(0.0f, 1.0f);
    for (int i = 0; i < 120 && starts("AniFall") == 0; ++i) {
        frame();
    }
    EXPECT_EQ(starts("AniFall"), 1);
    tilt(0.0f, 0.0f);
    for (int i = 0; i < 120 && starts("AniLand") == 0; ++i) {
        frame();
    }
    EXPECT_EQ(starts("AniLand"), 1);
    EXPECT_NEAR(m_player->getPosition().getY(), 0.0f, 1e-3f);
}

TEST_F(PlayerOnFoot, ClimbingEndsAtALedge) {
    // Only a ledge whose top is 1.5 high, from 0.6 ahead of the character on.
    m_boxes->clear();
    m_boxes->addBox(btVector3(0, 0.75f, 2.1f), btVector3(2, 0.75f, 1.5f), 2);
    m_boxes->world()->updateAabbs();
    m_player->setRotation(Vector3(0, 0, 0));
    m_player->setPosition(Vector3(0, -3.0f, 0));
    m_player->setFlags(CharWork::kFlagNoGroundSnap, false);  // held on the ladder
    m_field->setClimbState(2);
    EXPECT_EQ(m_player->getActionState(), 104);
    frames(3);
    key(SDL_SCANCODE_W, true);
    for (int i = 0; i < 10 && m_app.getWork(190) == 0; ++i) {
        frame();
    }
    EXPECT_GE(m_app.getWork(190), 1) << "the top is out of reach: the climb goes on";
    EXPECT_EQ(m_field->m_playerControl.m_climbState, 2);
    // The climb motion brought the character up: the ray finds the top.
    m_player->setPosition(Vector3(0, 0, 0));
    for (int i = 0; i < 10 && m_app.getWork(191) == 0; ++i) {
        frame();
    }
    EXPECT_EQ(m_app.getWork(191), 1);
    EXPECT_EQ(m_field->m_playerControl.m_climbState, 4);
    key(SDL_SCANCODE_W, false);
    frame();
}

// The HUD's quick menu on the keyboard: R held opens it, Enter held marks
// its right entry and letting Enter go runs it: the camp menu on page 3.
TEST_F(PlayerOnFoot, TheQuickMenuOnRealKeysRunsTheEntryLetGo) {
    m_app.resetFades(255);  // no fade runs: the screens may open
    CampMenu* camp = m_field->getHeapMembers().campMenu;
    ASSERT_NE(camp, nullptr);
    const UIItem_ActiveActMenu& menu = m_field->m_actionMenu.getActMenu();
    const auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            m_field->updateUiScripts(kDt);
        }
    };
    key(SDL_SCANCODE_R, true);
    step(2);
    EXPECT_TRUE(menu.isOpen());
    key(SDL_SCANCODE_RETURN, true);
    step(8);
    EXPECT_TRUE(menu.isHeld(0));
    EXPECT_FALSE(camp->isOpen()) << "a held button runs nothing";
    EXPECT_TRUE(menu.isEnabled(0));
    key(SDL_SCANCODE_RETURN, false);
    // The key's release reaches the actions within a frame; the entry runs
    // on the frame that sees it.
    for (int i = 0; i < 3 && !camp->isOpen(); ++i) {
        step(1);
    }
    ASSERT_TRUE(camp->isOpen());
    EXPECT_EQ(camp->m_page, 3);
    EXPECT_EQ(camp->m_openFlags, 4096);
    key(SDL_SCANCODE_R, false);
    (void)camp->close();
    step(14);
    EXPECT_FALSE(menu.isOpen()) << "let go, it closes within 0.2 s of the release reaching it";
}

}  // namespace
