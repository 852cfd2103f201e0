// A fighter's shake: the display offset swings across and up the view
// along one sine by the two amplitudes, a cycle a period, the amplitudes
// decaying each frame; a fighter marked not to shake keeps still, and
// amplitudes too small to see end the shake.
#include <gtest/gtest.h>

#include "game/battle/battle_char_work.h"
#include "game/field/char_work.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FighterShake : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_fighter = fighter(1);
        ASSERT_NE(m_fighter->chara, nullptr);
    }
    Vector3 offset() const { return m_fighter->chara->m_positionOffset.current; }
    void shake(float a, float b, float decay, float period, float phase) {
        m_fighter->shakeAmplitudeA = a;
        m_fighter->shakeAmplitudeB = b;
        m_fighter->shakeDecay = decay;
        m_fighter->shakePeriod = period;
        m_fighter->shakePhase = phase;
    }
    BattleCharWork* m_fighter = nullptr;
};

// Without a camera the view looks along +z: across is -x, up is +y.
TEST_F(FighterShake, TheOffsetSwingsAcrossAndUpAndDecays) {
    struct Case {
        float phase;
        float dt;
        float swing;  // sin(2 pi phase' + pi / 2)
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},     // at the start of a cycle: the full swing
        {0.0f, 0.25f, 0.0f},    // a quarter on: through the middle
        {0.25f, 0.25f, -1.0f},  // half a cycle: the other side
        {0.9f, 0.35f, 0.0f},    // past the end of the cycle, wrapped to 0.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " dt " << c.dt);
        shake(0.2f, 0.1f, 0.5f, 1.0f, c.phase);
        m_fighter->updateShake(c.dt);
        EXPECT_NEAR(offset().getX(), -0.2f * c.swing, 1e-5f);
        EXPECT_NEAR(offset().getY(), 0.1f * c.swing, 1e-5f);
        EXPECT_NEAR(offset().getZ(), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(m_fighter->shakeAmplitudeA, 0.1f) << "halved by the decay";
        EXPECT_FLOAT_EQ(m_fighter->shakeAmplitudeB, 0.05f);
    }
}

TEST_F(FighterShake, AMarkedFighterKeepsStillAndTinyAmplitudesEndTheShake) {
    shake(0.2f, 0.1f, 0.5f, 1.0f, 0.0f);
    m_fighter->stateFlags |= BattleCharWork::kNoShake;
    m_fighter->updateShake(0.1f);
    EXPECT_FLOAT_EQ(offset().getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_fighter->shakeAmplitudeA, 0.2f) << "nothing decays either";
    m_fighter->stateFlags &= ~BattleCharWork::kNoShake;
    shake(1e-7f, 1e-7f, 0.9f, 1.0f, 0.0f);
    m_fighter->updateShake(0.1f);
    EXPECT_EQ(m_fighter->shakeAmplitudeA, 0.0f);
    EXPECT_EQ(m_fighter->shakeAmplitudeB, 0.0f);
    EXPECT_EQ(m_fighter->shakeDecay, 0.0f);
    EXPECT_FLOAT_EQ(offset().getX(), 0.0f) << "no offset written";
    // A frame's full update shakes too.
    shake(0.2f, 0.0f, 1.0f, 1.0f, 0.0f);
    m_fighter->update(0.0f);
    EXPECT_NEAR(offset().getX(), -0.2f, 1e-5f);
}

}  // namespace
