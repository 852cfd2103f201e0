// The stage's framing: the linear blend between composition rows with its
// one unblended value and its fallback row, the stage camera from the
// values and the player's place and roll, and the special sequence's
// sticks with their dead zone.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::N;
using Zizuz::Math::Vector3;

// Adds composition row 2 beside the fixture's own rows. Its values differ from row 0 where a check
// needs it, such as value9 at 30 against 12, and value1 at 2.0 lies past the limit of 1 that
// placeStageCamera enforces.
class Mg16Framing : public Mg16Test::Mg16Game {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        rows.push_back(TblTool::schemaRow("MG16Composition", {{"compositionId", N{2}}, {"value9", 30.0},
                                                              {"value13", 5.0}, {"value0", 0.5}, {"value1", 2.0},
                                                              {"value2", 1.0}, {"value4", 8.0}, {"value5", 1.0},
                                                              {"value7", 0.0}, {"value10", 40.0}, {"value14", 10.0},
                                                              {"value15", 5.0}}));
    }
};

// Rows hold angles in degrees while CameraParam holds radians, so expected angles and fields of
// view are multiplied by this.
constexpr float kDegree = 3.14159265f / 180.0f;

TEST_F(Mg16Framing, ABlendIsLinearAndValue13Jumps) {
    // A duration of zero settles the values on row 0, so the timed blend below starts from a known
    // 12.
    game().setComposition(0, 0.0f);
    game().blendComposition(0.0f);
    EXPECT_FLOAT_EQ(game().play.compositionValues[9], 12.0f);
    game().setComposition(2, 2.0f);
    EXPECT_EQ(game().play.compositionFrom, 0);
    EXPECT_EQ(game().play.compositionTo, 2);
    game().blendComposition(0.0f);
    EXPECT_FLOAT_EQ(game().play.compositionValues[9], 12.0f);
    // Value 13 already has row 2's number with no time elapsed, while value 9 is still at row 0's.
    EXPECT_FLOAT_EQ(game().play.compositionValues[13], 5.0f) << "not blended";
    game().blendComposition(1.0f);
    // 12 + (30 - 12) x 1/2 = 21.
    EXPECT_FLOAT_EQ(game().play.compositionValues[9], 21.0f) << "halfway after 1 s of 2";
    EXPECT_FLOAT_EQ(game().play.compositionValues[10], 40.0f);
    // The elapsed time is now 2.5 s of 2. The blend has to hold at its end; running on would give
    // 12 + 18 x 1.25 = 34.5.
    game().blendComposition(1.5f);
    EXPECT_FLOAT_EQ(game().play.compositionValues[9], 30.0f);
    // A missing row logs and stands in for row 0.
    game().setComposition(42, 0.0f);
    game().blendComposition(0.1f);
    EXPECT_TRUE(logged(1, "notfound: t_mg16 composition[42]\n"));
    EXPECT_FLOAT_EQ(game().play.compositionValues[9], 12.0f);
}

TEST_F(Mg16Framing, TheCameraFollowsThePlayerAndPullsBackInARoll) {
    party();
    game().setComposition(2, 0.0f);
    game().blendComposition(0.0f);
    ASSERT_NE(game().stageCamera, nullptr);
    Mg16::Chr& player = *game().play.player();
    // The qualified call picks the ObjectBase version directly, so no override of setPosition
    // runs.
    player.charWork->ObjectBase::setPosition(Vector3(5, 2, 0));
    game().placeStageCamera();
    EXPECT_FLOAT_EQ(game().play.compositionValues[1], 1.0f) << "value 1 clamped";
    // This is a reference to the applied parameters, not a copy, so the checks after the second
    // placeStageCamera call see the new values.
    const CameraParam& cam = game().stageCamera->applied;
    // The clamped value 1 plus the player's x times value 0: 1 + 5 x 0.5 = 3.5. The row's
    // unclamped 2.0 would give 4.5.
    EXPECT_FLOAT_EQ(cam.target[0], 1.0f + 5.0f * 0.5f);
    EXPECT_FLOAT_EQ(cam.target[1], 2.0f);
    EXPECT_FLOAT_EQ(cam.target[2], 8.0f);
    // x 5 is half of a bound of 10, so half of the 30 degree swing comes off 180, leaving 165
    // degrees.
    EXPECT_NEAR(cam.angle[1], 180.0f * kDegree - 0.5f * 30.0f * kDegree, 1e-5f) << "half way to the x bound";
    EXPECT_NEAR(cam.angle[2], 0.05f * kDegree, 1e-7f);
    EXPECT_FLOAT_EQ(cam.distance, 30.0f);
    EXPECT_NEAR(cam.fov, 40.0f * kDegree, 1e-6f);
    // Half way through a roll (pi): sin(pi / 2) = 1.
    auto& roller = static_cast<Mg16::ChrPlayer&>(player);
    // The cast above is unchecked, so the controlled character must really be a ChrPlayer. At the
    // middle of the roll the effect is at its peak: 0.25 off the target's z and one degree more
    // field of view.
    roller.roll.set(3.14159265f, 0.0f, 0);
    game().placeStageCamera();
    EXPECT_NEAR(cam.target[2], 8.0f - 0.25f, 1e-5f);
    EXPECT_NEAR(cam.fov, 41.0f * kDegree, 1e-5f);
}

// Lengths of 0.05 and 0.1 both give zero, so the edge of the zone counts as dead. A length of 1
// gives 0.9 in the three directions tried.
TEST_F(Mg16Framing, SticksHaveADeadZoneThatKeepsTheirDirection) {
    const struct {
        float x, y;
        float magnitude;
        float angle;
    } cases[] = {{0.05f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f, 0.0f},    {1.0f, 0.0f, 0.9f, 0.0f},
                 {0.0f, -1.0f, 0.9f, -1.5707963f}, {0.6f, 0.8f, 0.9f, std::atan2(0.8f, 0.6f)}};
    for (const auto& c : cases) {
        game().setSpecialStick(1, c.x, c.y);
        // The stick's slots are x, y, angle in radians and magnitude, in that order.
        const float* s = game().specialSticks[1];
        EXPECT_NEAR(s[3], c.magnitude, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(s[2], c.angle, 1e-6f);
        // x and y must shrink together with the magnitude: (0.6, 0.8) becomes (0.54, 0.72), which
        // has length 0.9 and the same angle.
        EXPECT_NEAR(std::sqrt(s[0] * s[0] + s[1] * s[1]), c.magnitude, 1e-6f);
    }
}

}  // namespace
