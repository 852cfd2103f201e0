// move_, curve_ and chr_wander on a real field: a walk to its target with
// "AniWalk" stepped by the field's characters, the target codes, and the
// line for a missing character.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// Runs move_, curve_ and chr_wander lines against one walker with id 5 and checks the position,
// move flags and script work they leave. writeFiles() has to provide chr_walk before SetUp() makes
// the walker and loads that script by name. A command with a nonzero speed only starts a move, and
// step() then carries it along; with speed 0 the walker is placed during run() itself.
class FieldChrMoves : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        // AniWalk adds to work 220 on each start, so a restart would show as 2. Its long wait
        // keeps it running while the test looks at it.
        writeScript("scripts/ani/dat/chr_walk.dat",
                    ".script chr_walk\n.function \"AniWalk\" @w\n.function \"AniWait\" @i\n"
                    "w:\n  set_work 220 [ work:220 1 + ]\n  wait 10000\n  return\ni:\n  return\n");
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_walker = m_field->createChara("CH_KIT", "kit", 5, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f,
                                        1.6f, 0, 1, 3, 8, true, 0, false);
        ASSERT_NE(m_walker, nullptr);
        ASSERT_TRUE(m_walker->loadAniScript("chr_walk", false, false));
    }
    void step(int frames) {
        for (int n = 0; n < frames; ++n) {
            // The move goes first in each frame, then the character's own update, both with the
            // same 1/30 s.
            m_walker->updateMove(1.0f / 30.0f);
            m_walker->update(1.0f / 30.0f, -1);
        }
    }
    CharWork* m_walker = nullptr;
};

TEST_F(FieldChrMoves, AWalkReachesItsTargetWithAniWalk) {
    run("  move_ 5 0xFFFF 0.0 0.0 3.0 1.5 1 0 -1.0 10.0 0");
    EXPECT_TRUE(m_walker->isMoving());
    EXPECT_EQ(m_app.getWork(220), 1) << "AniWalk started";
    EXPECT_TRUE(m_walker->isAniFunctionRunning(0, "AniWalk"));
    // 150 frames are 5 s, well above the 3 / 1.5 = 2 that the distance and speed call for, so the
    // walk has ended by the checks.
    step(150);
    EXPECT_FALSE(m_walker->isMoving());
    EXPECT_NEAR(m_walker->getPosition().getZ(), 3.0f, 0.05f);
    EXPECT_NEAR(m_walker->getPosition().getX(), 0.0f, 0.05f);
}

TEST_F(FieldChrMoves, TargetCodes) {
    struct Case {
        const char* operands;
        Vector3 target;
        std::uint32_t flagsSet;
        std::uint32_t flagsClear;
        // In degrees. A negative value expects the facing from before the move.
        float endYaw;  // after a move at speed 0 (instant)
    };
    m_walker->turnTo(Vector3(0.0f, 1.5707963f, 0.0f), 0.0f, 0.0f);  // facing +x
    const Case cases[] = {
        // A jump of 0.005 is no jump: straight to the point, with the operands' end yaw.
        {"0xFE03 1.0 0.0 2.0 0.005 0.0 1 0 90.0 10.0 0", Vector3(1, 0, 2), 0, 0x20, 90.0f},
        {"0xFE04 1.0 0.0 2.0 0.5 0.0 1 0 90.0 10.0 0", Vector3(1, 0, 2), 0x20, 0, -1.0f},
        // 0xFE00: z along the forward vector.
        {"0xFE00 0.0 0.0 2.0 0.0 1 0 90.0 10.0 0", Vector3(2, 0, 0), 0x1, 0, -1.0f},
        // 0xFFFE: relative to the position, the operands' yaw ignored.
        {"0xFFFE 1.0 0.0 -1.0 0.0 1 0 90.0 10.0 0", Vector3(1, 0, -1), 0, 0, -1.0f},
    };
    // Each case starts again from the origin facing +x, because 0xFE00 depends on the facing and
    // 0xFFFE on the position. With that facing, 0xFE00 and z 2 end at (2, 0, 0).
    for (const Case& c : cases) {
        m_walker->setPosition(Vector3(0, 0, 0));
        m_walker->turnTo(Vector3(0.0f, 1.5707963f, 0.0f), 0.0f, 0.0f);
        m_walker->m_moveFlags = 0;
        // A speed of 0 places at once: the target shows as the position.
        run(std::string("  move_ 5 ") + c.operands);
        EXPECT_NEAR(m_walker->getPosition().getX(), c.target.getX(), 1e-4f) << c.operands;
        EXPECT_NEAR(m_walker->getPosition().getZ(), c.target.getZ(), 1e-4f) << c.operands;
        const float yaw = m_walker->getRotation().getY();
        if (c.endYaw >= 0.0f) {
            // The table holds degrees and the rotation radians: 90 * 0.01745 is about 1.5708.
            EXPECT_NEAR(yaw, c.endYaw * 0.017453292f, 1e-4f) << c.operands;
        } else {
            EXPECT_NEAR(yaw, 1.5707963f, 1e-4f) << c.operands << ": the default end yaw keeps the facing";
        }
    }
    // The added flags show on a move that runs.
    run("  move_ 5 0xFE04 1.0 0.0 2.0 0.5 1.5 1 0 -1.0 10.0 0");
    EXPECT_EQ(m_walker->m_moveFlags & 0x20u, 0x20u);
    // The flags are not reset in between, so this also shows that a new move drops the 0x20 of the
    // one before.
    run("  move_ 5 0xFE03 1.0 0.0 2.0 0.005 1.5 1 0 -1.0 10.0 0");
    EXPECT_EQ(m_walker->m_moveFlags & 0x20u, 0u);
}

TEST_F(FieldChrMoves, AMissingCharacterIsReportedAndTheScriptGoesOn) {
    run("  move_ 77 0xFFFF 0.0 0.0 3.0 1.5 1 0 -1.0 10.0 0\n  curve_ 78 1\n  set_work 221 [ 1 ]");
    EXPECT_TRUE(m_sink.contains(6, "move_系:いないキャラを指定しています。(77)\n"));
    EXPECT_TRUE(m_sink.contains(6, "curve_系:いないキャラを指定しています。(78)\n"));
    // Set by the last line of the same script, after both failed commands.
    EXPECT_EQ(m_app.getWork(221), 1);
}

TEST_F(FieldChrMoves, APathIsBuiltAndFollowed) {
    run("  curve_ 5 1\n  curve_ 5 2 0.0 0.0 2.0 0 0 0 0\n  curve_ 5 2 2.0 0.0 2.0 0 90 0 0\n  curve_ 5 0 1.5 1 0");
    // One more than the two points the script adds with sub 2.
    EXPECT_EQ(m_walker->getMovePath().getCount(), 3);
    EXPECT_EQ(m_walker->m_moveFlags & 0x8u, 0x8u);
    EXPECT_TRUE(m_walker->isMoving());
    // The corners (0, 0, 0), (0, 0, 2) and (2, 0, 2) lie 4 apart along straight legs; 200 frames
    // are over 6 s.
    step(200);
    EXPECT_NEAR(m_walker->getPosition().getX(), 2.0f, 0.1f);
    EXPECT_NEAR(m_walker->getPosition().getZ(), 2.0f, 0.1f);
}

TEST_F(FieldChrMoves, AWanderPicksAPointAroundHomeOnTheGround) {
    m_walker->m_homePosition = Vector3(0, 0, 0);
    for (std::uint32_t seed : {1u, 2u, 3u, 40u}) {
        // A fixed counter makes each draw repeatable, and a failure names its seed.
        setRandomCounter(seed);
        m_walker->setPosition(Vector3(0, 0, 0));
        run("  chr_wander 0 5 -9999.0 -9999.0 -9999.0 3.0 1.5 1 0");
        // The target is read, not the position, since no frame has moved the walker yet. Home and
        // start are both the origin, so hypot(x, z) is the distance from home.
        const Vector3 target = m_walker->m_moveTarget;
        const float distance = std::hypot(target.getX(), target.getZ());
        EXPECT_LE(distance, 3.0f + 1e-4f) << seed;
        EXPECT_EQ(m_walker->m_moveFlags & 0x4u, 0x4u) << seed;
        EXPECT_NEAR(target.getY(), 0.0f, 1e-3f) << "on the ground";
    }
    // With 1 as its first operand the command sets the home position instead of starting a wander.
    run("  chr_wander 1 5 4.0 0.0 4.0 0 0 0 0");
    EXPECT_FLOAT_EQ(m_walker->m_homePosition.getX(), 4.0f);
}

}  // namespace
