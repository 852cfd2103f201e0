#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/animation/uv_animation.h"
#include "tests/engine/core/recording_sink.h"

namespace {

constexpr float kProgramFrame = 1.0f / 30.0f;

// Program words written as they read: ops and integers, then floats.
class Words {
public:
    Words& w(std::uint32_t word) {
        m_words.push_back(word);
        return *this;
    }
    Words& f(float value) {
        std::uint32_t word = 0;
        std::memcpy(&word, &value, 4);
        return w(word);
    }
    std::uint32_t count() const { return static_cast<std::uint32_t>(m_words.size()); }
    const std::uint32_t* data() const { return m_words.data(); }

private:
    std::vector<std::uint32_t> m_words;
};

class UvProgram : public ::testing::Test {
protected:
    int run(const Words& words, float dt = kProgramFrame) {
        return m_state.execute(words.data(), words.count(), dt, "water", "VisualSceneNode");
    }
    bool logged(const char* message) {
        return m_sink.contains(1, std::string(message) + ": [water:VisualSceneNode]\r\n");
    }

    FDaeUvAnimationState m_state;
    ZizuzTest::RecordingSink m_sink;
};

TEST_F(UvProgram, AnEmptyProgramStopsAtOnceEveryFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(m_state.execute(nullptr, 0, kProgramFrame, "water", "root"), 0);
    }
    EXPECT_EQ(m_state.m_pc, 0u);
    EXPECT_EQ(m_state.m_uvOffset[0], 0.0f);
    EXPECT_TRUE(m_sink.lines().empty());
}

TEST_F(UvProgram, ValuesTakeEffectWhileItWaitsAndAWaitAtTheEndNeverElapses) {
    // Range, wave, position, speed, scale, scale speed; wait 2; jump to the wait.
    Words words;
    words.w(3).f(0.0f).f(0.0f).f(10.0f).f(10.0f).w(5).f(1.0f).f(2.0f).w(7).f(0.5f).f(0.25f);
    words.w(8).f(2.0f).f(3.0f).w(10).f(0.125f).f(0.0f).w(2).w(2).w(1).w(17);
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(m_state.m_pc, 19u) << "waiting after op 2";
    EXPECT_FLOAT_EQ(m_state.m_wait, 1.0f);
    EXPECT_FLOAT_EQ(m_state.m_uvOffset[0], 1.0f);
    EXPECT_FLOAT_EQ(m_state.m_uvOffset[1], 2.0f);
    EXPECT_FLOAT_EQ(m_state.m_uvScale[0], 2.0f);
    EXPECT_FLOAT_EQ(m_state.m_uvScale[1], 3.0f);
    EXPECT_EQ(run(words), 0);
    EXPECT_FLOAT_EQ(m_state.m_uvOffset[0], 1.5f);
    EXPECT_FLOAT_EQ(m_state.m_uvScale[0], 2.125f);
    // The wait has elapsed: the jump goes back to op 2, which waits again.
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(m_state.m_pc, 19u);
    EXPECT_FLOAT_EQ(m_state.m_uvOffset[0], 2.0f);

    // The same values with the wait as the last instruction: nothing moves.
    Words last;
    last.w(5).f(1.0f).f(2.0f).w(7).f(0.5f).f(0.25f).w(2).w(10);
    FDaeUvAnimationState ended;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(ended.execute(last.data(), last.count(), kProgramFrame, "water", "root"), 0);
    }
    EXPECT_EQ(ended.m_pc, last.count());
    EXPECT_EQ(ended.m_uvOffset[0], 0.0f);
    EXPECT_FLOAT_EQ(ended.m_wait, 10.0f);
}

TEST_F(UvProgram, AZeroFrameWaitGoesOnAndDtZeroHoldsAWaitingProgram) {
    Words words;
    words.w(2).w(0).w(7).f(1.0f).f(0.0f).w(2).w(5).w(0);
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(m_state.m_pc, 7u) << "both ops 2 in one call, the second one waiting";
    EXPECT_FLOAT_EQ(m_state.m_wait, 4.0f);
    const float position = m_state.m_position[0];
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(run(words, 0.0f), 0);
    }
    EXPECT_FLOAT_EQ(m_state.m_wait, 4.0f);
    EXPECT_FLOAT_EQ(m_state.m_position[0], position);
    EXPECT_EQ(m_state.m_pc, 7u);
}

TEST_F(UvProgram, ACountingLoopWithoutAWaitEndsWithinItsPassesOrFailsAsTooLong) {
    // op 14 on counter 0, then op 15 on counter 0 back to word 0 until it is 3.
    Words three;
    three.w(14).w(0).w(15).w(0).w(3).w(0);
    EXPECT_EQ(run(three), 0);
    EXPECT_EQ(m_state.m_counters[0], 3u);
    EXPECT_EQ(m_state.m_pc, three.count());

    Words sixty;
    sixty.w(14).w(0).w(15).w(0).w(60).w(0);
    FDaeUvAnimationState looping;
    EXPECT_EQ(looping.execute(sixty.data(), sixty.count(), kProgramFrame, "water", "VisualSceneNode"), 9);
    EXPECT_TRUE(logged("error: loop too long"));
    EXPECT_EQ(looping.m_counters[0], 50u) << "99 passes: 50 increments and 49 jumps";

    // 98 passes of op 20 and op 0 as the 99th are allowed; one more is not.
    auto chain = [](int marks) {
        Words words;
        for (int i = 0; i < marks; ++i) {
            words.w(20);
        }
        return words.w(0);
    };
    const Words limit = chain(98);
    FDaeUvAnimationState allowed;
    EXPECT_EQ(allowed.execute(limit.data(), limit.count(), kProgramFrame, "water", "root"), 0);
    EXPECT_TRUE(allowed.m_timeStop);
    const Words over = chain(99);
    FDaeUvAnimationState refused;
    EXPECT_EQ(refused.execute(over.data(), over.count(), kProgramFrame, "water", "root"), 9);
    EXPECT_EQ(refused.m_pc, 99u);
}

struct BranchCase {
    std::uint32_t op;
    std::uint32_t index;
    std::uint32_t value;
    bool jumps;
};

TEST_F(UvProgram, LoopAndBranchOpsJumpAsTheirCountersSay) {
    // Counter 1 holds 2 (ops 14 twice), then the op under test jumps to
    // word 9, the end, or goes on to op 0 at word 8.
    const BranchCase cases[] = {
        {15, 1, 2, false}, {15, 1, 3, true},  {15, 3, 0, true},
        {16, 1, 2, true},  {16, 1, 3, false}, {16, 3, 0, true},
        // Values compare against the zero-extended counter: 0x10002 is not 2.
        {16, 1, 0x10002, false}, {15, 1, 0x10002, true},
    };
    for (const BranchCase& c : cases) {
        Words words;
        words.w(14).w(1).w(14).w(1).w(c.op).w(c.index).w(c.value).w(9).w(0);
        FDaeUvAnimationState state;
        EXPECT_EQ(state.execute(words.data(), words.count(), kProgramFrame, "water", "root"), 0);
        EXPECT_EQ(state.m_pc, c.jumps ? 9u : 8u) << "op " << c.op << " index " << c.index << " value " << c.value;
    }
}

TEST_F(UvProgram, CountersResetAndWrapAtSixteenBits) {
    m_state.m_counters[2] = 0xFFFF;
    Words words;
    words.w(14).w(2).w(13).w(0).w(14).w(7).w(13).w(9).w(0);
    m_state.m_counters[0] = 5;
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(m_state.m_counters[2], 0u);
    EXPECT_EQ(m_state.m_counters[0], 0u);
    EXPECT_EQ(m_state.m_pc, 8u) << "op 0 keeps the counter on itself";
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(m_state.m_pc, 8u);
}

TEST_F(UvProgram, ColourFadesStartAtOnceForZeroFramesAndMoveOnlyWhileWaiting) {
    // Fade A to (0, 0, 0, 0) at once, fade B to 1s over 4 frames, fade C over
    // 2; then wait 10 and jump back to the wait.
    Words words;
    words.w(11).w(0).f(0.0f).f(0.0f).f(0.0f).f(0.0f);
    words.w(12).w(4).f(1.0f).f(1.0f).f(1.0f).f(1.0f);
    words.w(18).w(2).f(0.0f).f(0.5f).f(0.0f).f(0.5f);
    words.w(2).w(10).w(1).w(18);
    // The pass that starts the wait makes the first fade step.
    const float expectedB[] = {0.0f, 0.5f, 1.0f, 1.0f};
    const float expectedC[] = {1.0f, 0.5f, 0.5f, 0.5f};
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(run(words), 0);
        EXPECT_FLOAT_EQ(m_state.m_colorA.m_value[0], 0.0f) << "frame " << frame;
        EXPECT_FLOAT_EQ(m_state.m_colorB.m_value[0], expectedB[frame]) << "frame " << frame;
        EXPECT_FLOAT_EQ(m_state.m_colorC.m_value[1], expectedC[frame]) << "frame " << frame;
    }
    EXPECT_EQ(m_state.m_colorB.m_steps, 0u) << "ended on the third wait pass";
}

TEST_F(UvProgram, TargetsTimeStopAndSpeedRampsAreSetByTheirOps) {
    Words words;
    words.w(17).w(0x12).w(20).w(7).f(1.0f).f(2.0f).w(19).w(4).w(3).f(0.0f).f(0.0f).f(100.0f).f(100.0f);
    words.w(7).f(2.0f).f(4.0f).w(2).w(8).w(0);
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(m_state.m_targets, 0x12);
    EXPECT_TRUE(m_state.m_timeStop);
    EXPECT_FLOAT_EQ(m_state.m_rampFrom[0], 1.0f);
    EXPECT_EQ(m_state.m_rampFrames, 4u);
    // A quarter through the ramp from (1, 2) to (2, 4).
    EXPECT_FLOAT_EQ(m_state.m_position[0], 1.25f);
    EXPECT_FLOAT_EQ(m_state.m_position[1], 2.5f);
}

TEST_F(UvProgram, FailuresAreLoggedWithBothNamesAndRepeatOnTheSameWord) {
    struct Case {
        const char* message;
        Words words;
        std::uint32_t pc;
    };
    Case cases[] = {
        {"error: pointer invalid opcode", Words().w(20).w(21), 1},
        // A jump beyond one past the last word.
        {"error: pointer overflow", Words().w(1).w(7).w(0), 7},
        // Operands cut off by the end of the program.
        {"error: pointer overflow", Words().w(20).w(7).f(1.0f), 1},
        {"error: pointer overflow", Words().w(11).w(0).f(1.0f).f(1.0f).f(1.0f), 0},
    };
    for (Case& c : cases) {
        m_sink.clear();
        FDaeUvAnimationState state;
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(state.execute(c.words.data(), c.words.count(), kProgramFrame, "water", "VisualSceneNode"), 9)
                << c.message;
        }
        EXPECT_EQ(state.m_pc, c.pc) << c.message;
        EXPECT_EQ(m_sink.lines().size(), 2u) << c.message;
        EXPECT_TRUE(logged(c.message)) << c.message;
        EXPECT_EQ(state.m_colorA.m_value[0], 1.0f) << "a cut-off fade starts nothing";
    }

    // Op 1 to -1 ends for good, as op 0 does.
    Words words;
    words.w(20).w(1).w(0xFFFFFFFFu).w(21);
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(run(words), 0);
    EXPECT_EQ(m_state.m_pc, 1u);
}

}  // namespace
