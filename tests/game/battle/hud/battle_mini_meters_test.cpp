// The small meters over the fighters on the demo's layout rows: gauges
// stacked in the order hp, fourth, ep, cp whatever the order of their
// refreshes, shown for a moment (a tenth of a second with the quick fade)
// or until hidden, the hide that spares tagged gauges, and a fighter whose
// model is out of sight drawing none.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/ui_btl_mini_status_meter.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/field/char_work.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/hud/status_hud_fixture.h"

namespace {

// Fixture with one fighter in a battle and one set of four gauges over it. The tests ask m_meters
// to refresh or hide a gauge, step time with frames(), then read the gauges through m_set, which
// add() must have created first.
class MiniMeters : public StatusHudTest::StatusHudTest {
protected:
    void SetUp() override {
        StatusHudTest::StatusHudTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_battle = std::make_unique<BattleProc>(nullptr);
        m_meters = std::make_unique<BattleMiniStatusMeter>();
        m_meters->setup(m_battle.get(), m_table.get(), m_ui.get());
        m_model = std::make_unique<CharWork>(100);
        m_fighter = BattleTest::joinBattle(*m_battle, *m_model);
        // The four gauges read distinct numbers, so a gauge fed from the wrong pair would show. No
        // maximum may be 0 here, since a refresh leaves such a gauge invisible.
        m_fighter->status.hp = m_fighter->status.maxHp = 800;
        m_fighter->status.ep = m_fighter->status.maxEp = 50;
        m_fighter->status.cp = 40;
        m_fighter->status.maxCp = 200;
        m_fighter->status.dex = 3;
        m_fighter->status.agl = 10;
        ASSERT_TRUE(m_meters->add(m_fighter));
        m_set = m_meters->findSet(m_fighter);
        ASSERT_NE(m_set, nullptr);
    }
    // The meters go first because they were set up with pointers to the battle and hold a set for
    // its fighter. The battle lets go of its characters before it is destroyed, and the model they
    // were joined with outlives both.
    void TearDown() override {
        m_meters.reset();
        m_battle->releaseChars();
        m_battle.reset();
        m_model.reset();
        StatusHudTest::StatusHudTest::TearDown();
    }
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            (void)m_meters->update(1.0f / 60.0f);
        }
    }
    float alpha(std::int32_t kind) const { return m_set->gauge(kind)->getColorValue().current.getW(); }
    // Reads the target of the position rather than its current value, so a test can check the
    // stacking without waiting for a gauge to finish moving.
    Zizuz::Math::Vector3 place(std::int32_t kind) const { return m_set->gauge(kind)->getPositionValue().target; }

    std::unique_ptr<BattleProc> m_battle;
    std::unique_ptr<BattleMiniStatusMeter> m_meters;
    std::unique_ptr<CharWork> m_model;
    // Both raw pointers are borrowed: the fighter comes from joinBattle and the set from m_meters.
    // m_set must not be used once the fighter has been removed from the meters.
    BattleCharWork* m_fighter = nullptr;
    UIBtlMiniStatusMeter* m_set = nullptr;
};

TEST_F(MiniMeters, GaugesStackInTheirKindsOrderWhateverTheOrderOfRefreshes) {
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        EXPECT_FLOAT_EQ(alpha(kind), 0.0f) << "invisible until refreshed";
    }
    // The last argument keeps a gauge up until it is hidden, so none of the four drops out of the
    // stack during the test. With two gauges shown, kind 2 takes the second place, (8, 12).
    m_meters->refresh(m_fighter, 2, 0, true);
    m_meters->refresh(m_fighter, 0, 0, true);
    frames(1);
    EXPECT_FLOAT_EQ(place(0).getX(), 0.0f);
    EXPECT_FLOAT_EQ(place(2).getX(), 8.0f);
    EXPECT_FLOAT_EQ(place(2).getY(), 12.0f);
    m_meters->refresh(m_fighter, 3, 0, true);
    m_meters->refresh(m_fighter, 1, 0, true);
    frames(1);
    const struct {
        std::int32_t kind;
        // One place down the stack is 8 right and 12 down. Kinds 3 and 1 slip in ahead of kind 2,
        // which moves from the second place to the fourth: 3 x 8 = 24, 3 x 12 = 36.
        float x, y;
    } stack[] = {{0, 0, 0}, {3, 8, 12}, {1, 16, 24}, {2, 24, 36}};
    for (const auto& s : stack) {
        EXPECT_FLOAT_EQ(place(s.kind).getX(), s.x) << "kind " << s.kind;
        EXPECT_FLOAT_EQ(place(s.kind).getY(), s.y) << "kind " << s.kind;
    }
    frames(60);
    EXPECT_EQ(m_set->gauge(2)->displayed(), 40);
    EXPECT_EQ(m_set->gauge(3)->displayed(), 3) << "the fourth gauge's pair";
}

TEST_F(MiniMeters, ARefreshShowsForAMomentAndTheQuickFadeForATenth) {
    m_meters->refresh(m_fighter, 0, 0, false);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    // 70 frames are 1.17 s, just short of the 1.25 s limit; the next 10 bring it to 1.33 s, just
    // past it.
    frames(70);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f) << "shown whole until it goes";
    frames(10);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f) << "gone at once after 1.25 s";
    m_meters->setQuickFade(m_fighter, true);
    m_meters->refresh(m_fighter, 0, 0, false);
    // 7 frames are 0.117 s, past the tenth of a second but far short of 1.25 s, so the gauge can
    // only be gone because of the quick fade.
    frames(7);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
    // A maximum of 0 leaves the gauge out of sight.
    m_meters->setQuickFade(m_fighter, false);
    m_fighter->status.maxEp = 0;
    m_meters->refresh(m_fighter, 1, 0, false);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
}

TEST_F(MiniMeters, HidingSparesTaggedGaugesAndTheQuickFadeIgnoresIt) {
    m_meters->refresh(m_fighter, 0, 0, true);
    // The third argument is the tag. hide() with false passes over a gauge whose tag is not 0, and
    // with true it takes tagged gauges too.
    m_meters->refresh(m_fighter, 2, 1, true);
    m_meters->hide(m_fighter, false);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(alpha(2), 1.0f) << "tagged";
    m_meters->hide(m_fighter, true);
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
    m_meters->refresh(m_fighter, 0, 0, true);
    m_meters->setQuickFade(m_fighter, true);
    m_meters->hide(m_fighter, true);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
}

TEST_F(MiniMeters, AFighterOutOfSightDrawsNoMeters) {
    m_meters->refresh(m_fighter, 0, 0, true);
    frames(1);
    EXPECT_TRUE(m_set->visible);
    // The recorder keeps its calls from one render to the next, so it is emptied before each
    // render that is judged.
    m_recorder.calls.clear();
    m_meters->render();
    EXPECT_FALSE(m_recorder.calls.empty()) << "the gauge and its label";
    for (const std::uint32_t hidden : {0x1u, 0x40u}) {
        m_model->setObjectFlags(hidden);
        // A changed flag reaches the set's visible member in the update, so a frame must pass
        // before the check and the render.
        frames(1);
        EXPECT_FALSE(m_set->visible) << hidden;
        m_recorder.calls.clear();
        m_meters->render();
        EXPECT_TRUE(m_recorder.calls.empty()) << hidden;
    }
    m_model->setObjectFlags(0);
    frames(1);
    EXPECT_TRUE(m_set->visible);
    m_meters->remove(m_fighter);
    EXPECT_EQ(m_meters->findSet(m_fighter), nullptr);
}

TEST_F(MiniMeters, HpMarksStandAlongTheHpGaugeHeldToItsEnds) {
    const struct {
        std::int32_t percent;
        float x;
    } cases[] = {{0, 95.0f}, {100, 191.0f}, {50, 143.0f}, {150, 191.0f}, {-5, 95.0f}};
    // The mark runs from 5 left of the given x over a length of 96. For x = 100 and 50 percent
    // that is 95 + 48 = 143; 150 percent is held to 191 and -5 percent to 95.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(BattleMiniStatusMeter::hpMarkX(100.0f, c.percent), c.x) << c.percent;
    }
}

}  // namespace
