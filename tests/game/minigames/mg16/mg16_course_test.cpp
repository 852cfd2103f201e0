// The course: stage set-up from the table (missing and refused stages, the
// floor vertex count, the pieces' start), pieces wrapping past the near end,
// the far end's sway, the roll's speed-up and the gate starting the next
// composition.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::N;
using Mg16Test::S;
using Zizuz::Math::Vector3;

// A straight course row with a fixed sway: sideways targets lie 20 to 40 out, upward ones 20 to
// 30. The tests differ only in stage, depths and row count, so these three decide whether a stage
// is accepted.
TblTool::Row mapSet(N stage, double nearDepth, double farDepth, N rows) {
    return TblTool::schemaRow("MG16MapSet", {{"stageId", stage}, {"rowCount", rows}, {"rowSpacing", 50.0},
                                             {"nearDepth", nearDepth}, {"farDepth", farDepth}, {"swayHoldY", 2.0},
                                             {"swayMinX", 20.0}, {"swayMaxX", 40.0}, {"swayMinY", 20.0},
                                             {"swayMaxY", 30.0}, {"swaySpeed", 0.5}, {"swaySpeedLimit", 10.0}});
}

class Mg16CourseTest : public Mg16Test::Mg16Game {
protected:
    // Gives stage 1 a full set of rows and stages 2 and 3 a map set that must be refused. No stage
    // 4 or 0 exists here, which the missing-stage checks rely on.
    void addRows(std::vector<TblTool::Row>& rows) override {
        rows.push_back(mapSet(1, 0.0, 1000.0, 5));
        rows.push_back(TblTool::schemaRow("MG16MapColor", {{"stageId", N{1}}, {"dofRange", 20.0}, {"dofRatio", 0.5},
                                                           {"glowScale", 1.25}, {"fogNear", 100.0}, {"fogFar", 900.0}}));
        rows.push_back(TblTool::schemaRow("MG16MapFloor", {{"stageId", N{1}}, {"pieceName", S{"I_FLOOR"}},
                                                           {"halfWidth", 40.0}, {"uSpan", 1.0}, {"vStep", 0.5},
                                                           {"speed", 1.0}}));
        // Pieces travel toward the near end with a negative speed.
        rows.push_back(TblTool::schemaRow("MG16MapEff", {{"stageId", N{1}}, {"pieceEffectId", N{2390}},
                                                         {"pieceName", S{"minigame/none"}}, {"offset2", 250.0},
                                                         {"scale", 1.0}, {"speed", -1.0}, {"wrapParam", 0.5}}));
        // No speed is given, so this piece must stand still while its neighbour travels. It shares
        // effect id 2390 with the piece before it, which lets a test see that one id is loaded
        // once for two pieces.
        rows.push_back(TblTool::schemaRow("MG16MapEff", {{"stageId", N{1}}, {"pieceEffectId", N{2390}},
                                                         {"pieceName", S{"minigame/none"}}, {"offset2", 900.0},
                                                         {"scale", 1.0}}));
        // Stage 2: the far end before the near one.
        rows.push_back(mapSet(2, 500.0, 100.0, 5));
        // 50000 rows would need 49999 x 12 = 599988 floor vertices, far past the limit of 43702.
        rows.push_back(mapSet(3, 0.0, 1000.0, 50000));
        // The composition the gate test switches to. Its value 9 of 44 is the mark that the switch
        // took place.
        rows.push_back(TblTool::schemaRow("MG16Composition", {{"compositionId", N{3}}, {"value11", 1.0},
                                                              {"value9", 44.0}}));
    }
    void SetUp() override {
        Mg16Game::SetUp();
        // Composition 3 carries the same 1.0 in slot 11, so switching to it in the gate test
        // leaves this value as it was.
        game().play.compositionValues[11] = 1.0f;
    }
};

TEST_F(Mg16CourseTest, StagesBuildFromTheirRowsOrAreRefused) {
    for (std::int32_t stage : {4, 0}) {
        EXPECT_EQ(game().loadStage(stage), 0);
        EXPECT_TRUE(logged(1, "ステージ" + std::to_string(stage) + "のデータが見つかりません\n")) << stage;
    }
    // A stage that is not found must leave the piece lists empty.
    EXPECT_EQ(game().course.pieces[2].count(), 0u);
    (void)game().loadStage(2);
    EXPECT_TRUE(logged(1, "the course of stage 2 is refused"));
    (void)game().loadStage(3);
    EXPECT_TRUE(logged(1, "the course of stage 3 is refused")) << "its strips pass the largest scratch buffer";
    // Neither refused stage may switch the floors on; the accepted stage 1 below does.
    EXPECT_EQ(game().play.floorsVisible, 0);

    (void)game().loadStage(1);
    ASSERT_NE(game().course.mapSet, nullptr);
    // Each strip between two neighbouring rows takes 12 vertices, so 5 rows give 4 x 12 = 48.
    EXPECT_EQ(Mg16::floorVertexCount(*game().course.mapSet), 48u) << "rowCount 5";
    // The lists are indexed by kind: 0 holds floors, 1 objects and 2 effects.
    EXPECT_EQ(game().course.pieces[0].count(), 1u);
    ASSERT_EQ(game().course.pieces[2].count(), 2u);
    // Depth maps onto a parameter from 0 at the near end to 4 at the far end, so 250 of 1000 gives
    // 4 x 0.25 = 1.
    EXPECT_FLOAT_EQ(game().course.pieces[2][0].param, 1.0f) << "z 250 of 1000";
    EXPECT_EQ(game().course.effectIds.count(), 1u) << "one id, loaded once";
    EXPECT_EQ(game().play.floorsVisible, 1);
    // One done mark stands for each line of formation group 0, so the two lists must have the same
    // length.
    EXPECT_EQ(game().course.rowDone[0].count(), game().course.formationGroups[0]->count());

    // The rules for a course row: depths, rows and finite values.
    MG16MapSet set = *game().course.mapSet;
    EXPECT_TRUE(Mg16::courseIsSound(set));
    // A single row has no neighbour to form a strip with, which leaves no floor to draw.
    set.rowCount = 1;
    EXPECT_FALSE(Mg16::courseIsSound(set));
    // This gives 3642 rows, hence 3641 x 12 = 43692 vertices, the largest count within 43702.
    set.rowCount = 43702 / 12 + 1;
    EXPECT_TRUE(Mg16::courseIsSound(set)) << Mg16::floorVertexCount(set) << " vertices fit";
    // One row more gives 3642 x 12 = 43704, two vertices over the limit.
    set.rowCount = 3643;
    EXPECT_FALSE(Mg16::courseIsSound(set)) << Mg16::floorVertexCount(set) << " vertices do not";
    // The row count goes back to a good value so that the depth alone decides the next two
    // results.
    set.rowCount = 5;
    // Every ordered comparison with NaN is false, so a test for far before near would let it
    // through; it needs a check of its own.
    set.farDepth = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Mg16::courseIsSound(set));
    // Infinity does lie beyond the near depth, so depth order alone cannot refuse it either.
    set.farDepth = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(Mg16::courseIsSound(set));
}

TEST_F(Mg16CourseTest, PiecesWrapPastTheNearEnd) {
    (void)game().loadStage(1);
    Mg16::CoursePiece& piece = game().course.pieces[2][0];
    game().updateCourse(1.0f / 30.0f, game().play, true);
    // Placed just above the piece's wrapParam of 0.5, so that a few steps at speed -1 carry it
    // across.
    piece.param = 0.55f;
    bool wrapped = false;
    // The piece travels downward from 0.55, so a value above 4 can come only from the wrap. The
    // limit of 120 steps, 4 seconds, ends the loop if no wrap happens.
    for (int n = 0; n < 120 && !wrapped; ++n) {
        game().updateCourse(1.0f / 30.0f, game().play, true);
        wrapped = piece.param > 4.0f;
    }
    EXPECT_TRUE(wrapped);
    // The wrap adds 4 to a value already under 0.5, which keeps the result below 4.5. The lower
    // bound allows the last step to overshoot by at most 0.2.
    EXPECT_GT(piece.param, 4.3f) << "below 0.5 it comes back 4 further";
    EXPECT_LT(piece.param, 4.5f);
    const float stillParam = game().course.pieces[2][1].param;
    // Still at its starting place: 4 x 900 / 1000 = 3.6.
    EXPECT_FLOAT_EQ(stillParam, 3.6f) << "speed 0 does not travel";
}

TEST_F(Mg16CourseTest, TheFarEndSwaysFromSideToSide) {
    (void)game().loadStage(1);
    Mg16::Course& course = game().course;
    game().updateCourse(1.0f / 30.0f, game().play, true);
    ASSERT_EQ(course.swaySigns.count(), 1u) << "the first target is chosen at once";
    float lastX = course.swayTarget[0];
    float lastY = course.swayTarget[1];
    int changes = 0;
    // Up to 100 seconds of course time are allowed for four new targets.
    for (int n = 0; n < 3000 && changes < 4; ++n) {
        game().updateCourse(1.0f / 30.0f, game().play, true);
        if (course.swayTarget[0] != lastX || course.swayTarget[1] != lastY) {
            // A negative product means opposite signs, so successive targets must alternate sides
            // on both axes.
            EXPECT_LT(course.swayTarget[0] * lastX, 0.0f) << "the other side in x";
            EXPECT_LT(course.swayTarget[1] * lastY, 0.0f) << "the other side in y";
            lastX = course.swayTarget[0];
            lastY = course.swayTarget[1];
            ++changes;
        }
    }
    EXPECT_EQ(changes, 4);
    // A target within 10 of the sway is replaced the same frame.
    game().play.sway[0] = course.swayTarget[0] - 3.0f;
    // With x off by 3 and y exact, the sway is 3 from its target, inside the distance of 10.
    game().play.sway[1] = course.swayTarget[1];
    const float before = course.swayTarget[0];
    game().updateCourse(1.0f / 30.0f, game().play, true);
    EXPECT_NE(course.swayTarget[0], before);
    // The path's far end follows the sway; its near end stays.
    EXPECT_FLOAT_EQ(course.path.evaluate(0.0f, false).getX(), 0.0f);
    // Parameter 4 is the far end, and the path's x runs opposite to the sway's.
    EXPECT_FLOAT_EQ(course.path.evaluate(4.0f, false).getX(), -game().play.sway[0]);
    // Held: the sway stands at (0, hold y).
    course.holdTime = 1.0f;
    // Half of the one-second hold is used up, so the sway is still pinned to swayHoldY, 2.0 in the
    // row.
    game().updateCourse(0.5f, game().play, true);
    EXPECT_FLOAT_EQ(game().play.sway[0], 0.0f);
    EXPECT_FLOAT_EQ(game().play.sway[1], 2.0f);
    EXPECT_FLOAT_EQ(course.holdTime, 0.5f);
}

TEST_F(Mg16CourseTest, AStagesColourRowHoldsTheDepthOfFieldUntilTheRelease) {
    KX3App::DepthOfFieldParameters& dof = m_app.getDepthOfField();
    ASSERT_EQ(dof.overrideSwitch, 0);
    (void)game().loadStage(1);
    EXPECT_EQ(dof.overrideSwitch, 1);
    EXPECT_EQ(dof.mode, 1) << "focused on the camera's target";
    // The table's corrections: the range x 0.65, the ratio x 2.
    EXPECT_FLOAT_EQ(dof.focusDistance, 13.0f);
    EXPECT_FLOAT_EQ(dof.focusRange, 1.0f);
    EXPECT_FLOAT_EQ(m_app.getGlow().strength, 1.25f);
    (void)game().release();
    EXPECT_EQ(dof.overrideSwitch, 0) << "the field's own depth of field again";
    EXPECT_FLOAT_EQ(m_app.getGlow().strength, 1.5f);
    // A course without a colour row leaves it alone.
    restart();
    const Zizuz::PArray<const MG16MapPiece*> noPieces;
    // Stage 1's map set is used without a colour row and without pieces, so the override switch
    // has nothing to turn it on.
    game().buildCourse(1, nullptr, nullptr, game().dataTable->findMapSet(1), nullptr, noPieces);
    EXPECT_EQ(dof.overrideSwitch, 0);
}

TEST_F(Mg16CourseTest, AHugeSwaySpanStillPicksATargetWithinIt) {
    // A sway span far past any integer.
    for (MG16MapSet& set : game().dataTable->mapSets) {
        // Changed before the stage loads, so that the first target is already drawn from the huge
        // span.
        set.swayMaxX = 7.0e31f;
    }
    (void)game().loadStage(1);
    Mg16::Course& course = game().course;
    ASSERT_EQ(course.stage, 1);
    for (int n = 0; n < 5; ++n) {
        // Putting the sway right on its target makes the next update choose a new one, so each
        // pass tests a fresh choice.
        game().play.sway[0] = course.swayTarget[0];
        game().play.sway[1] = course.swayTarget[1];
        game().updateCourse(1.0f / 30.0f, game().play, true);
        EXPECT_TRUE(std::isfinite(course.swayTarget[0]));
        EXPECT_GE(std::fabs(course.swayTarget[0]), 20.0f);
        // The span used is capped at 2 to the 24th, up to which a float holds every whole number,
        // and added to the minimum of 20.
        EXPECT_LE(std::fabs(course.swayTarget[0]), 20.0f + 16777216.0f);
    }
}

TEST_F(Mg16CourseTest, ARollRunsTheCourseFaster) {
    // The party is set up first because the roll below is written to the current player.
    party();
    (void)game().loadStage(1);
    Mg16::CoursePiece& floor = game().course.pieces[0][0];
    game().updateCourse(0.1f, game().play, true);
    EXPECT_NEAR(floor.param, 0.1f, 1e-6f);
    auto& roller = static_cast<Mg16::ChrPlayer&>(*game().play.player());
    roller.roll.set(3.14159265f, 0.0f, 0);
    // The second 0.1 s counts 1.5 times, so 0.15 is added to the 0.1 already travelled.
    game().updateCourse(0.1f, game().play, true);
    EXPECT_NEAR(floor.param, 0.1f + 0.15f, 1e-5f) << "1.5 times at half a turn";
}

TEST_F(Mg16CourseTest, TheGateStartsThePendingComposition) {
    (void)game().loadStage(1);
    // A gate without its field object still runs its course.
    Mg16::CoursePiece gate;
    // The gate keeps a pointer to this local row, so the row must live as long as the updates
    // below.
    MG16MapPiece row;
    row.pieceKind = MG16MapPiece::kObject;
    row.offset[2] = 150.0f;
    row.speed = -1.0f;
    gate.row = &row;
    // Deliberately away from the row's own place, 4 x 150 / 1000 = 0.6, so that arming visibly
    // moves the gate back.
    gate.param = 3.0f;
    (void)game().course.pieces[1].pushBack(gate);
    game().updateCourse(1.0f / 30.0f, game().play, true);
    EXPECT_FLOAT_EQ(game().course.pieces[1][0].param, 3.0f) << "not armed: it stays";
    EXPECT_EQ(game().armGate(3, 0.0f), 0);
    EXPECT_FLOAT_EQ(game().course.pieces[1][0].param, 0.6f) << "back at its own place";
    EXPECT_TRUE(game().gateWaits(0));
    int frames = 0;
    // The gate leaves the armed state when it opens; 600 steps, 20 seconds, bound the wait.
    while (game().course.gateArmed && frames < 600) {
        game().updateCourse(1.0f / 30.0f, game().play, true);
        ++frames;
    }
    EXPECT_TRUE(game().course.gateOpen);
    EXPECT_LT(game().course.pieces[1][0].param, 0.4f);
    EXPECT_EQ(game().play.compositionTo, 3);
    EXPECT_FLOAT_EQ(game().play.compositionValues[9], 44.0f) << "blended in at once";
    // The frame count carries on from the first loop, so both waits together stay within 1200
    // steps.
    while (game().course.gateOpen && frames < 1200) {
        game().updateCourse(1.0f / 30.0f, game().play, true);
        ++frames;
    }
    EXPECT_FALSE(game().course.gateOpen) << "passed";
    EXPECT_LT(game().course.pieces[1][0].param, 0.004f);
}

}  // namespace
