// look_chr and look_chr_dir on real characters: the look's target and mode
// by sub-command, the ratio, the queries, and the direction's angles.
#include <cmath>

#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FieldChrLooks : public FieldTest::FieldChrCommands {
protected:
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_a = make(5, Vector3(0, 0, 0));
        m_b = make(6, Vector3(0, 0, 3));
    }
    CharWork* make(std::uint16_t id, const Vector3& at) {
        CharWork* c = m_field->createChara("CH_KIT", "kit", id, at, Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f, 1.6f, 0,
                                           1, 3, 8, true, 0, false);
        EXPECT_NE(c, nullptr);
        return c;
    }
    CharWork* m_a = nullptr;
    CharWork* m_b = nullptr;
};

TEST_F(FieldChrLooks, EachSubChoosesWhatTheHeadFollows) {
    run("  look_chr 0 5 6 0");
    EXPECT_EQ(m_a->m_lookTarget, m_b);
    EXPECT_EQ(m_a->m_lookMode, CharWork::kLookObject);
    EXPECT_EQ(m_a->m_lookSnap, 1) << "time 0 turns the head at once";
    run("  look_chr 4 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 6);
    run("  look_chr 0 5 6 500");
    EXPECT_EQ(m_a->m_lookSnap, 0);
    EXPECT_FLOAT_EQ(m_a->m_lookSpeed, 0.5f);

    run("  look_chr 1 5 0 250 1.0 2.0 3.0");
    EXPECT_FLOAT_EQ(m_a->m_lookPoint.getZ(), 3.0f);
    EXPECT_EQ(m_a->m_lookTarget, nullptr);
    run("  look_chr 4 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 0) << "a point is no target";
    run("  look_chr 2 5 0 0\n  look_chr 5 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 1);
    run("  look_chr 4 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 0) << "the camera is no target";

    run("  look_chr 3 5 0 0 -1.0 0");
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 0.5f) << "a negative ratio is 0.5";
    run("  look_chr 3 5 0 0 0.8 0");
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 0.8f);
    run("  look_chr 6 5 0 0");
    EXPECT_EQ(m_a->m_lookMode, CharWork::kLookAhead);
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 1.0f);
    run("  look_chr 7 5 0 0\n  look_chr 5 5 0 0");
    EXPECT_EQ(m_script.m_intResult, 0);
    EXPECT_FLOAT_EQ(m_a->m_easedScalar.current, 0.5f);
    run("  look_chr 4 77 0 0");
    EXPECT_EQ(m_script.m_intResult, 0) << "no character";
}

TEST_F(FieldChrLooks, ADirectionIsTurnedByPitchThenYaw) {
    run("  look_chr_dir 5 90.0 30.0 0.0 0 0");
    // Without look limits wider than the turn the direction is clamped;
    // its sign and its pitch part tell the order of the turns.
    EXPECT_GT(m_a->m_lookDir.getX(), 0.0f) << "yaw 90 looks to +x";
    EXPECT_GT(m_a->m_lookDir.getY(), 0.0f) << "pitch 30 looks up";
    EXPECT_NEAR(m_a->m_lookDir.getZ(), 0.0f, 0.35f);
}

}  // namespace
