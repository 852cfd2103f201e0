// The player on foot under real keys, drawn through the real field frame on
// the Vulkan device (Mesa's software driver): SDL's keyboard under the
// virtual X server feeds the application's actions, the field's player step
// runs the figure on a Bullet floor, and its pixels stand where it ran to.
// The first and the last frame are written into the build folder as PNGs
// (field_frame_player_*.png, field_frame_leader_*.png).
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "game/field/char_work.h"
#include "tests/framework/app/sdl_input_rig.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kGround = -1.0f;

// The mean column and row of the green pixels, and their number.
struct Spot {
    double column = 0.0;
    double row = 0.0;
    std::size_t count = 0;
};

Spot greenSpot(const ZizuzTest::DrawnImage& image) {
    Spot spot;
    for (std::uint32_t row = 0; row < kHeight; ++row) {
        for (std::uint32_t column = 0; column < kWidth; ++column) {
            const std::size_t at = (std::size_t{row} * kWidth + column) * 3;
            if (image[at] < 40 && image[at + 1] > 200 && image[at + 2] < 40) {
                spot.column += column;
                spot.row += row;
                ++spot.count;
            }
        }
    }
    if (spot.count != 0) {
        spot.column /= static_cast<double>(spot.count);
        spot.row /= static_cast<double>(spot.count);
    }
    return spot;
}

class FieldPlayerPixels : public FieldRenderPixels {
protected:
    void SetUp() override {
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_input.open("player pixels");
        m_input.startDevices(m_app);
    }
    void TearDown() override {
        m_floor.reset();
        m_input.close(&m_app);
        FieldRenderPixels::TearDown();
    }
    // The figures' packages, a Bullet floor at kGround and the camera above
    // and behind the origin, looking at it (the stick's right is its right).
    void setUpStage(std::initializer_list<const char*> figures) {
        for (const char* name : figures) {
            writeFigurePackage(name);
        }
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_floor = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_floor->addBox(btVector3(0.0f, kGround - 0.5f, 0.0f), btVector3(20.0f, 0.5f, 20.0f), 2);
        m_floor->world()->updateAabbs();
        placeCamera(Vector3(0.0f, 3.0f, 12.0f), Vector3(0.0f, 0.0f, 0.0f));
        m_field->getCameraMngr().setTarget(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0, 0);
    }
    // One frame of play: the keys, the player's step, then the map's step
    // that moves and draws the characters' new places.
    void frame(CharWork* player) {
        m_input.latch(m_app);
        ASSERT_EQ(m_app.KX3App::handleInputs(kDt), 0);
        m_field->updatePlayerControl(kDt);
        m_field->updateMap(kDt);
        // Without a walk clip of its own the figure turns as its step says.
        player->setRotationAndTurn(player->m_facing, false);
    }
    FrameworkTest::SdlInputRig m_input;
    std::unique_ptr<GameAppTest::BulletBoxes> m_floor;
};

TEST_F(FieldPlayerPixels, TheRightKeyRunsThePlayerAcrossTheFrame) {
    setUpStage({"CHR_RUNNER"});

    const Vector3 start(0.0f, kGround, 0.0f);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* player = m_field->createChara("CHR_RUNNER", nullptr, 1, start, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f,
                                            1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getModel(), nullptr);
    player->setColor(kGreen, 0.0f, 0);
    m_field->setPlayerChr(1);
    m_field->m_player = player;
    player->setActionState(100);
    m_app.resetFades(255);
    for (int n = 0; n < 3; ++n) {
        frame(player);
    }
    ASSERT_NEAR(player->getPosition().getX(), 0.0f, 1e-4f) << "nothing pressed, nothing moves";

    const ZizuzTest::DrawnImage before = renderField("player_before");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);
    const Spot first = greenSpot(before);
    ASSERT_GT(first.count, 1000u) << "the figure is drawn where it stands";
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(start + Vector3(0.0f, 0.8f, 0.0f), column, row);
    EXPECT_NEAR(first.column, column, 60.0) << "around its place";

    // Held for 0.6 s: still for the first 0.1 s, then it runs to the right.
    m_input.key(SDL_SCANCODE_D, true);
    for (int n = 0; n < 36; ++n) {
        frame(player);
    }
    m_input.key(SDL_SCANCODE_D, false);
    for (int n = 0; n < 3; ++n) {
        frame(player);
    }
    const Vector3 reached = player->getPosition();
    EXPECT_GT(reached.getX() - start.getX(), 1.0f) << "the right key runs it to the camera's right";
    EXPECT_NEAR(reached.getZ(), start.getZ(), 0.3f) << "across the view, not into it";
    EXPECT_NEAR(reached.getY(), kGround, 0.05f) << "on the floor";
    EXPECT_FLOAT_EQ(player->m_moveSpeed, 0.0f) << "released, it stands";

    const ZizuzTest::DrawnImage after = renderField("player_after");
    ASSERT_EQ(after.size(), kWidth * kHeight * 3);
    const Spot last = greenSpot(after);
    ASSERT_GT(last.count, 1000u) << "still drawn";
    project(reached + Vector3(0.0f, 0.8f, 0.0f), column, row);
    EXPECT_NEAR(last.column, column, 60.0) << "its pixels stand where it ran to";
    EXPECT_GT(last.column - first.column, 100.0) << "they moved right across the frame";

    (void)Zizuz::PRendering::getRenderThread().sync();
    m_field->m_player = nullptr;
    m_field->releaseCharacter(player);
}

// The next-leader key (Z) puts the party's next member where the leader
// stood: the frame shows it there in its own colour, the old leader gone.
TEST_F(FieldPlayerPixels, TheNextLeaderKeyShowsTheNextMemberInTheLeadersPlace) {
    setUpStage({"CHR_FIRST", "CHR_SECOND"});

    const Vector3 place(1.5f, kGround, 0.0f);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector4 red(1.0f, 0.0f, 0.0f, 1.0f);
    CharWork* first = m_field->createChara("CHR_FIRST", nullptr, 1, place, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f,
                                           1.6f, 0, 1, 3, 8, true, 0, false);
    CharWork* second = m_field->createChara("CHR_SECOND", nullptr, 2, Vector3(0.0f, 1000.0f, 0.0f), zero,
                                            Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->setColor(kGreen, 0.0f, 0);
    second->setColor(red, 0.0f, 0);
    ASSERT_TRUE(m_app.addPartyMember(1));
    ASSERT_TRUE(m_app.addPartyMember(2));
    (void)m_field->changeLeader(2, 1);
    ASSERT_EQ(m_field->getPlayerChara(), first);
    first->setPosition(place);
    m_field->m_leaderSwitchDelay = 0.0f;
    m_app.resetFades(255);
    for (int n = 0; n < 3; ++n) {
        frame(first);
    }
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(place + Vector3(0.0f, 0.8f, 0.0f), column, row);
    const ZizuzTest::DrawnImage before = renderField("leader_before");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(before, column, row), kGreen, 2.0f)) << "the leader stands there";

    // A press: the key down for a few frames, the switch on the first.
    m_input.key(SDL_SCANCODE_Z, true);
    for (int n = 0; n < 3 && m_field->getPlayerChrId() == 1; ++n) {
        frame(first);
    }
    m_input.key(SDL_SCANCODE_Z, false);
    ASSERT_EQ(m_field->getPlayerChrId(), 2) << "the next member leads";
    for (int n = 0; n < 3; ++n) {
        frame(second);
    }
    EXPECT_NEAR(second->getPosition().getX(), place.getX(), 1e-3f);
    const ZizuzTest::DrawnImage after = renderField("leader_after");
    ASSERT_EQ(after.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(after, column, row), red, 2.0f)) << "the next member stands in its place";
    EXPECT_EQ(greenSpot(after).count, 0u) << "the old leader is parked out of sight";

    (void)Zizuz::PRendering::getRenderThread().sync();
    m_field->m_player = nullptr;
}

}  // namespace
