// The stage shooter's HUD and gauges: the score's digits, the entry
// animation's slots and bars, enemy bars taken, kept and refused, the
// bars' lag and fill, reversed strips, the warning pulse, the bomb gauge's
// fill rule and the assist slots' sequence and rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/app/frame_state_values.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using namespace Mg16Test;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Bars and effects are stepped at 60 frames a second here, so a tolerance of one kStep means one
// frame.
constexpr float kStep = 1.0f / 60.0f;

void run(UIItem& item, float seconds) {
    // The small margin keeps rounding in the summed time from adding a frame: 0.25 s gives 15
    // updates, not 16.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
        (void)item.update(kStep);
    }
}

// A bar of 100 on a plain strip of 200 texels with insets 10 and 20.
struct TestBar : Mg16::UIItem_barGuage {
    explicit TestBar(bool reversed = false, bool lag = true) {
        // The strip starts at texel 100, 50 and is 200 by 20. The insets of 10 and 20 leave 200 -
        // 30 = 170 texels for the fill, the number the UV checks below rest on.
        setup(nullptr, 100.0f, 50.0f, 200.0f, 20.0f, 10.0f, 20.0f, true, lag, reversed);
        maxValue = 100.0f;
        // A time of 0 sets the value at once, so a new bar starts full with nothing left to
        // animate.
        setValue(100.0f, 0.0f);
    }
    // The share shown is read from the image's horizontal scale: 1 is a full bar and 0.4 is 40 of
    // 100.
    float fillShare() const { return fillImage->getScale3D().getX(); }
    float lagShare() const { return lagImage->getScale3D().getX(); }
};

class Mg16Hud : public Mg16Game {
protected:
    Mg16::UIMgr& hud() { return *game().uiMgr; }
    void frame(float dt = kStep) { hud().updateFrame(dt, game().play, false); }
};

TEST(Mg16Bar, AFallingValueDropsTheFillAtOnceWhileTheLagFollowsARisingOneMovesBoth) {
    TestBar bar;
    (void)bar.update(0.0f);
    EXPECT_FLOAT_EQ(bar.fillShare(), 1.0f);
    bar.setValue(40.0f, 0.5f);
    run(bar, 0.25f);
    EXPECT_FLOAT_EQ(bar.fillShare(), 0.4f) << "the fill drops at once";
    // The lag travels from 1 to 0.4 in half a second, 0.02 a frame, so half way it is at 0.7. The
    // tolerance allows two frames either way.
    EXPECT_NEAR(bar.lagShare(), 0.7f, 0.04f) << "the lag half way";
    run(bar, 0.3f);
    EXPECT_FLOAT_EQ(bar.lagShare(), 0.4f);
    bar.setValue(80.0f, 0.5f);
    run(bar, 0.25f);
    EXPECT_NEAR(bar.fillShare(), 0.6f, 0.04f) << "rising, the fill follows the value";
    EXPECT_NEAR(bar.fillShare(), bar.lagShare(), 0.02f);
    // The strip shows the left share of its texels.
    const Vector4 uv = bar.fillImage->getImageUv(0);
    // The left inner edge is 100 + 10 = 110, and the fill's texels lie one strip height down, at
    // 50 + 20 = 70. At a share of 0.6 the right edge would be 110 + 102 = 212.
    EXPECT_FLOAT_EQ(uv.getX(), 110.0f);
    EXPECT_FLOAT_EQ(uv.getY(), 70.0f) << "the row below the frame";
    EXPECT_NEAR(uv.getZ(), 110.0f + 170.0f * bar.fillShare(), 0.01f);
    // Without a maximum the images are left as they were.
    bar.maxValue = 0.0f;
    // With a maximum of 0 there is no share to work out, so the bar must keep its last look even
    // though a new value was set.
    const float before = bar.fillShare();
    bar.setValue(5.0f, 0.0f);
    run(bar, 0.5f);
    EXPECT_FLOAT_EQ(bar.fillShare(), before);
}

TEST(Mg16Bar, AReversedStripGrowsFromTheRightEdgeAndTheRefillOverridesTheValue) {
    TestBar bar(true);
    // The fill's texture width turns negative: it starts at 100 + 200 - 20 = 280 and runs left for
    // 170 texels. On screen the image is anchored at 200 - 20 = 180.
    EXPECT_FLOAT_EQ(bar.fillWidth, -170.0f);
    EXPECT_FLOAT_EQ(bar.fillU, 280.0f) << "the right inner edge";
    EXPECT_FLOAT_EQ(bar.fillImage->getPosition().getX(), 180.0f);
    bar.setValue(50.0f, 0.0f);
    (void)bar.update(kStep);
    const Vector4 uv = bar.fillImage->getImageUv(0);
    EXPECT_FLOAT_EQ(uv.getX(), 280.0f);
    // Half of 170 is 85, and 280 - 85 = 195. The start stays fixed while the far edge moves.
    EXPECT_FLOAT_EQ(uv.getZ(), 195.0f) << "half the strip, leftwards";
    bar.appear(1.0f, 1.0f, 0.5f);
    (void)bar.update(0.5f);
    // While the refill runs, the fill shows one minus its current value and ignores the stored 50.
    // Only when it has run out does the bar return to a share of 0.5.
    EXPECT_NEAR(bar.fillShare(), 1.0f - bar.refill.current, 1e-5f);
    EXPECT_LT(bar.fillShare(), 0.9f) << "the strip grows from empty";
    run(bar, 0.6f);
    EXPECT_FLOAT_EQ(bar.fillShare(), 0.5f) << "back on the value once the refill ran out";
}

TEST(Mg16Bar, TheWarningPulsesAtOrBelowItsShareHoldsAtZeroAndFadesAbove) {
    struct Case {
        float value;
        float low;
        float high;
    } const cases[] = {{15.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        TestBar bar;
        bar.createWarnImage(nullptr, 0.0f, 0.0f, 200.0f, 20.0f);
        bar.warnPercent = 20.0f;
        bar.setValue(c.value, 0.0f);
        // Both start outside the range of an alpha, so the first reading replaces them.
        float lowest = 2.0f;
        float highest = -1.0f;
        for (int n = 0; n < 180; ++n) {
            (void)bar.update(kStep);
            // The first second is skipped, so the warning's fading in is not taken for the low
            // point of the pulse. The remaining two seconds are measured.
            if (n > 60) {
                const float a = bar.warnImage->getWorldAlpha(true);
                lowest = std::min(lowest, a);
                highest = std::max(highest, a);
            }
        }
        EXPECT_NEAR(lowest, c.low, 0.02f);
        EXPECT_NEAR(highest, c.high, 0.02f);
    }
    TestBar bar;
    bar.createWarnImage(nullptr, 0.0f, 0.0f, 200.0f, 20.0f);
    bar.warnPercent = 20.0f;
    bar.setValue(15.0f, 0.0f);
    // The warning gets a second to appear first; otherwise the later reading of 0 could mean that
    // it had never shown.
    run(bar, 1.0f);
    bar.setValue(60.0f, 0.0f);
    run(bar, 2.0f);
    EXPECT_NEAR(bar.warnImage->getWorldAlpha(true), 0.0f, 1e-3f) << "above the share it fades out";
}

TEST_F(Mg16Hud, TheBombGaugeStoresItsChargeAndReportsTheFrameItFills) {
    Mg16::UIItem_bombGuage& bomb = *hud().bombGauge;
    hud().partyBars[0]->show();
    bomb.show();
    // A charge just short of full is stored as full, 279.5 as 280, and values outside 0 to 280 are
    // clamped. Others are kept exactly, fractions included; 279, used further down, still counts
    // as not full.
    struct Case {
        float given;
        float stored;
    } const cases[] = {{279.5f, 280.0f}, {300.0f, 280.0f}, {-5.0f, 0.0f}, {120.25f, 120.25f}};
    for (const Case& c : cases) {
        (void)bomb.setValue(c.given, 0.0f);
        EXPECT_FLOAT_EQ(bomb.value, c.stored) << c.given;
    }
    EXPECT_FLOAT_EQ(bomb.bar->maxValue, 280.0f);
    (void)bomb.setValue(279.0f, 0.0f);
    // The flag is cleared first so that only the next call can be what sets it. It is the same
    // 28016 that the game's step takes as a hint request.
    m_app.resetFlag(28016);
    // The result is false on the call that fills the gauge and true on the next one, when it was
    // full already. Callers must not read false as a failure to store the charge.
    EXPECT_FALSE(bomb.setValue(280.0f, 0.1f)) << "it just filled";
    EXPECT_TRUE(m_app.checkFlag(28016));
    m_app.resetFlag(28016);
    EXPECT_TRUE(bomb.setValue(280.0f, 0.1f));
    EXPECT_FALSE(m_app.checkFlag(28016)) << "once";
    EXPECT_TRUE(hud().isBombReady());
    // Hidden, or filled at once: no announcement.
    (void)bomb.setValue(279.0f, 0.0f);
    // Filling with a time of 0 still reports false, but the flag stays down. This lets a charge be
    // set up without opening the hint.
    EXPECT_FALSE(bomb.setValue(280.0f, 0.0f));
    EXPECT_FALSE(m_app.checkFlag(28016));
    bomb.hide();
    // The gauge still holds 280 here. Being hidden alone makes the bomb unavailable.
    EXPECT_FALSE(hud().isBombReady());
    // The full look follows the value.
    bomb.show();
    (void)bomb.update(kStep);
    EXPECT_FALSE(isUIItemHidden(bomb.fullImage));
    EXPECT_FALSE(isUIItemHidden(bomb.nameText));
    (void)bomb.setValue(100.0f, 0.0f);
    (void)bomb.update(kStep);
    EXPECT_TRUE(isUIItemHidden(bomb.fullImage));
    EXPECT_TRUE(isUIItemHidden(bomb.iconImage));
}

TEST_F(Mg16Hud, ScoreDigitsDimTheirLeadingZerosAndPulseTheLitOnes) {
    struct Case {
        std::uint32_t score;
        const char* digits;  // most significant first
        int lit;
    } const cases[] = {{1234, "00001234", 4}, {0, "00000000", 1}, {99999999, "99999999", 8}, {10, "00000010", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score));
        game().play.score = c.score;
        hud().scorePulse.set(0.5f, 0.0f, 0);
        // A frame of no length lays the digits out without moving the pulse, so it is still at 0.5
        // when the scale of 1.3 is checked.
        frame(0.0f);
        for (int j = 0; j < 8; ++j) {
            UIItem_Sprite2& digit = *hud().scoreDigits[j];
            // Sprite 0 is the lowest digit while the string begins with the highest, hence the
            // reversed index. For 1234, sprite 0 shows 4, cut at 928 + 4 * 32 = 1056.
            const int d = c.digits[7 - j] - '0';
            EXPECT_FLOAT_EQ(digit.getImageUv(0).getX(), 928.0f + 32.0f * static_cast<float>(d)) << j;
            // Only leading zeros are dimmed. In 10 the last zero is lit because a higher digit is
            // set, and a score of 0 keeps one digit lit so the counter never looks switched off.
            const bool lit = j < c.lit;
            EXPECT_FLOAT_EQ(digit.getColorValue().current.getX(), lit ? 1.0f : 0.65f) << j;
            EXPECT_FLOAT_EQ(digit.getScale3D().getX(), lit ? 1.3f : 1.0f) << j;
        }
    }
}

TEST_F(Mg16Hud, TheEntryShowsOccupiedBarsAndOnlyTheUsedAssistSlots) {
    party();
    game().play.assistCount = 2;
    game().play.assistOrder[1] = 1;
    // The request is taken by the next frame and set back to 0, so the entry starts once for each
    // request.
    hud().request = 1;
    frame();
    EXPECT_EQ(hud().request, 0);
    EXPECT_FALSE(isUIItemHidden(hud().partyBars[0]));
    EXPECT_FALSE(isUIItemHidden(hud().partyBars[1]));
    EXPECT_TRUE(isUIItemHidden(hud().partyBars[2])) << "an absent member's bar";
    EXPECT_TRUE(isUIItemHidden(hud().portraits[2])) << "and portrait";
    // The second bar waits half a second before it enters, and the one frame already run has used
    // up a step of that delay.
    EXPECT_FLOAT_EQ(hud().partyBars[1]->getDelay(), 0.5f - kStep);
    for (std::uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(isUIItemHidden(hud().assistSlots[k]), k >= 2) << k;
    }
    // 1.17 * 540 is 631.8, the same x that unused slots have from being built. The second slot
    // keeps that x and differs in y by 71.28, which gives 306.72.
    EXPECT_FLOAT_EQ(hud().assistSlots[0]->getPosition().getX(), 1.17f * 540.0f);
    EXPECT_FLOAT_EQ(hud().assistSlots[0]->getPosition().getY(), 378.0f);
    EXPECT_NEAR(hud().assistSlots[1]->getPosition().getY(), 378.0f - 71.28f, 1e-3f);
    EXPECT_FLOAT_EQ(hud().assistSlots[2]->getPosition().getX(), 631.8f) << "an unused slot stays where it was built";
    EXPECT_LT(hud().assistSlots[0]->getColorValue().current.getW(), 1.0f) << "fading in";
    // The controlled character's face by its id; a downed member reddens.
    EXPECT_FLOAT_EQ(hud().portraits[0]->getImageUv(0).getX(), 216.0f * 3.0f) << "id 1: cell 3";
    EXPECT_FLOAT_EQ(hud().portraits[1]->getImageUv(0).getX(), 0.0f);
    game().play.party[1]->hp = 0;
    frame();
    EXPECT_FLOAT_EQ(hud().portraits[1]->getColorValue().current.getY(), 0.2f);
}

TEST_F(Mg16Hud, EnemyBarsAreKeptTakenLastFreeFirstRefusedWhenAllAreOwnedAndFreedWhenTheirOwnerLeaves) {
    Mg16::Chr& enemy = character("enemy_a", 4400);
    enemy.hp = enemy.maxHp = 100;
    enemy.onStage = 1;
    // The last argument true only binds a bar to the enemy. A later call with false compares the
    // value and shows the bar when it has fallen.
    hud().setHpBar(enemy, game().play, true);
    Mg16::UIItem_hpGuage* bar = hud().findEnemyBar(enemy);
    ASSERT_EQ(bar, hud().enemyBars[Mg16::UIMgr::kEnemyBars - 1]) << "the last free bar";
    EXPECT_TRUE(isUIItemHidden(bar)) << "bound, not shown";
    enemy.hp = 80;
    hud().setHpBar(enemy, game().play, false);
    EXPECT_FALSE(isUIItemHidden(bar));
    EXPECT_FLOAT_EQ(bar->hideTimer, 1.0f);
    // Part of the hide time is used up on purpose, so the next hit has something to restart.
    run(*bar, 0.6f);
    enemy.hp = 70;
    hud().setHpBar(enemy, game().play, false);
    EXPECT_EQ(hud().findEnemyBar(enemy), bar) << "its own bar again";
    EXPECT_FLOAT_EQ(bar->hideTimer, 1.0f) << "the timer starts again";
    // A value that did not fall changes nothing.
    run(*bar, 0.5f);
    // The value is 70 as before, so the timer must go on running. Restarting it on every call
    // would keep the bar up for as long as it was refreshed.
    hud().setHpBar(enemy, game().play, false);
    EXPECT_LT(bar->hideTimer, 1.0f);
    // It shrinks away a second after the last hit; an active owner keeps it.
    run(*bar, 1.0f);
    EXPECT_TRUE(isUIItemHidden(bar));
    // Hiding does not release the bar while its owner is on stage, so the next hit finds the same
    // one again. The release further down needs both the bar hidden and the owner gone.
    EXPECT_EQ(bar->owner, &enemy);
    // A dead owner is let go when the bar hides.
    enemy.hp = 60;
    hud().setHpBar(enemy, game().play, false);
    enemy.onStage = 0;
    run(*bar, 1.5f);
    EXPECT_TRUE(isUIItemHidden(bar));
    EXPECT_EQ(bar->owner, nullptr);
    // 48 owners: the 49th gets none.
    std::vector<Mg16::Chr*> many;
    // This count relies on the first enemy's bar having been released above. If it were still
    // owned, the refusal would come one enemy early.
    for (std::uint32_t n = 0; n < Mg16::UIMgr::kEnemyBars + 1; ++n) {
        Mg16::Chr& e = character("enemy_a", static_cast<std::uint16_t>(5000 + n));
        e.hp = e.maxHp = 100;
        e.onStage = 1;
        hud().setHpBar(e, game().play, true);
        many.push_back(&e);
        // The log is checked on each turn: the first 48 must be silent and only the last, with n =
        // 48, may report that nothing was free.
        EXPECT_EQ(logged(6, "setHpBar: not empty\n"), n == Mg16::UIMgr::kEnemyBars) << n;
    }
    EXPECT_EQ(hud().findEnemyBar(*many.back()), nullptr);
}

TEST_F(Mg16Hud, ABarWithoutOwnerHidesAndTheRemovedOneShrinksAway) {
    Mg16::Chr& enemy = character("enemy_a", 4400);
    enemy.hp = enemy.maxHp = 100;
    enemy.onStage = 1;
    hud().setHpBar(enemy, game().play, true);
    enemy.hp = 50;
    hud().setHpBar(enemy, game().play, false);
    Mg16::UIItem_hpGuage* bar = hud().findEnemyBar(enemy);
    ASSERT_NE(bar, nullptr);
    hud().removeHpBar(enemy);
    // The owner is dropped at once while the bar is still visible. The auto-hide flag lets it
    // finish shrinking without looking at the enemy, which may be gone by then.
    EXPECT_EQ(bar->owner, nullptr);
    EXPECT_NE(bar->getFlags() & UIItem::kAutoHide, 0u);
    run(*bar, 0.3f);
    EXPECT_TRUE(isUIItemHidden(bar));
    // A shown bar without an owner is hidden by the frame.
    bar->show();
    // The bar was forced visible with no owner. The HUD's frame has to catch that, since the bar
    // has nothing left to follow.
    frame();
    EXPECT_TRUE(isUIItemHidden(bar));
}

TEST_F(Mg16Hud, TheFrameStateCarriesTheRun) {
    game().play.score = 4321;
    game().pauseStep = 3;
    game().course.endCode = 4;
    game().play.lastAssistResult = 5;
    // Two shots with a gap between them show that the pool is counted by its active marks and not
    // up to the last index.
    game().shots[7].active = true;
    game().shots[9].active = true;
    GameAppTest::FrameStateValues values;
    m_shooter->writeFrameState(values);
    EXPECT_EQ(values.of("mg16Score"), std::vector<std::uint32_t>{4321});
    EXPECT_EQ(values.of("mg16PauseStep"), std::vector<std::uint32_t>{3});
    EXPECT_EQ(values.of("mg16EndCode"), std::vector<std::uint32_t>{4});
    EXPECT_EQ(values.of("mg16Assist"), std::vector<std::uint32_t>{5});
    EXPECT_EQ(values.of("mg16Shots"), std::vector<std::uint32_t>{2});
    // Only the active marks were set, with no owner or row, so they are taken back before the
    // fixture is torn down.
    game().shots[7].active = game().shots[9].active = false;
}

// ---- Assist slots ----

class Mg16Assists : public Mg16Hud {
protected:
    // Six rows with ids 0 to 5 are added to the test's table. The gauge amount of 40 is what the
    // slots below are filled with, and 3 s is how long each assist runs.
    void addRows(std::vector<TblTool::Row>& rows) override {
        for (int id = 0; id < 6; ++id) {
            rows.push_back(TblTool::schemaRow(
                "MG16Assist", {{"assistId", N{id}}, {"gaugeAmount", 40.0}, {"duration", 3.0}}));
        }
    }
    // count slots with assists 0..count-1, all charged and shown.
    void slots(std::int32_t count) {
        Mg16::PlayState& play = game().play;
        play.assistCount = count;
        for (std::int32_t k = 0; k < count; ++k) {
            // The play state and the HUD slot each hold the assist, so both are set to the same
            // id. A mismatch would make the sequence start one assist and draw another.
            play.assistSlot[k] = k;
            hud().assistSlots[k]->setAssistAndMax(game().dataTable->findAssist(k));
            hud().assistSlots[k]->show();
            (void)hud().assistSlots[k]->setValue(40.0f, 0.0f);
        }
    }
    // One frame of the six slots: the states they report.
    std::vector<std::int32_t> step(float dt) {
        std::vector<std::int32_t> out;
        for (std::uint32_t s = 0; s < 6; ++s) {
            const std::int32_t r = game().updateAssistSlot(&hud(), s, dt, game().play);
            // A report of 0 is dropped, so the result lists only the slots that had something to
            // say, in slot order.
            if (r != 0) {
                out.push_back(r);
            }
        }
        return out;
    }
    // What the running slot 0 reports (the first slot, so never 0).
    std::int32_t state(float dt) {
        const std::vector<std::int32_t> r = step(dt);
        return r.empty() ? 0 : r.front();
    }
};

TEST_F(Mg16Assists, AnAssistRunsItsSequenceAndWalksToTheBack) {
    struct Case {
        std::int32_t count;
        std::int32_t usedEndsIn;
        // With two slots nobody is queued and the used assist stays in slot 0. With four or six,
        // the one queued in slot 2 moves up and the used one goes to the last place. Assist 1
        // keeps the other ready slot and is not the next in slot 0.
        std::int32_t nextReady;  // the assist in slot 0 afterwards
    } const cases[] = {{2, 0, 0}, {6, 5, 2}, {4, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        slots(c.count);
        ASSERT_TRUE(hud().isAssistReady(0));
        hud().runningAssistSlot = 0;
        // The running slot and its assist are recorded before the start, since the slot update
        // works out who is running from them.
        game().play.assistEffectRow = game().play.assistSlot[0];
        game().startAssist(0);
        ASSERT_FLOAT_EQ(hud().assistStartTime, 0.85f);
        std::vector<std::int32_t> states;
        bool endEffectAtEnd = false;
        // The cap of 400 frames is over 6.6 s, well past the start of 0.85 s and the 3 s run, so a
        // stuck sequence ends in a failed check.
        for (int n = 0; n < 400 && (states.empty() || states.back() != 6); ++n) {
            const std::int32_t s = state(kStep);
            // Only changes are kept, so the list shows the order of the states and not how many
            // frames each lasted.
            if (states.empty() || states.back() != s) {
                states.push_back(s);
            }
            // Only the first frame with the closing effect is measured; later ones would be nearer
            // to the end than 0.8 s.
            if (s == 5 && !endEffectAtEnd && hud().endEffectShown) {
                endEffectAtEnd = true;
                EXPECT_NEAR(hud().assistTime, 0.8f, kStep) << "the closing effect 0.8 s before the end";
            }
        }
        EXPECT_EQ(states, (std::vector<std::int32_t>{2, 3, 4, 5, 6}));
        EXPECT_TRUE(endEffectAtEnd);
        EXPECT_EQ(game().play.assistSlot[c.usedEndsIn], 0) << "the used assist";
        EXPECT_EQ(hud().assistSlots[c.usedEndsIn]->assistId, 0);
        EXPECT_FLOAT_EQ(hud().assistSlots[c.usedEndsIn]->charge, 0.0f);
        EXPECT_EQ(game().play.assistSlot[0], c.nextReady);
        EXPECT_EQ(hud().assistSlots[0]->assistId, c.nextReady);
        // Queued assists were charged by the setup and bring that charge with them. With two slots
        // the emptied assist is still in place, so slot 0 is not ready.
        EXPECT_EQ(hud().assistSlots[0]->isReady(), c.count > 2) << "the next one arrives charged";
        EXPECT_EQ(game().play.assistEffectRow, Mg16::kNoAssist);
        EXPECT_EQ(state(kStep), 1) << "idle again";
    }
}

TEST_F(Mg16Assists, OnlyTheReadySlotsChargeAndOnlyWhileNoneRuns) {
    slots(4);
    for (std::uint32_t k = 0; k < 4; ++k) {
        (void)hud().assistSlots[k]->setValue(0.0f, 0.0f);
    }
    (void)step(0.5f);
    // Updating the slot by itself adds nothing: the charge of 0.5 came from the half second given
    // to the game's slot update, one unit a second.
    run(*hud().assistSlots[0], 0.2f);
    EXPECT_FLOAT_EQ(hud().assistSlots[0]->charge, 0.5f);
    EXPECT_FLOAT_EQ(hud().assistSlots[1]->charge, 0.5f);
    EXPECT_FLOAT_EQ(hud().assistSlots[2]->charge, 0.0f) << "a queued slot does not charge";
    hud().assistTime = 3.0f;
    hud().runningAssistSlot = 1;
    // Slot 1 reports 5 while the others report nothing, so the list has one entry. Slot 0 is
    // marked as waiting for another slot and slot 1 as running itself.
    EXPECT_EQ(step(0.5f), (std::vector<std::int32_t>{5}));
    EXPECT_FLOAT_EQ(hud().assistSlots[0]->charge, 0.5f) << "no charging while one runs";
    EXPECT_TRUE(hud().assistSlots[0]->otherActive);
    EXPECT_TRUE(hud().assistSlots[1]->selfActive);
}

TEST_F(Mg16Assists, ASlotFillsOnceAndQueuedSlotsDrawTheirTileOnly) {
    slots(6);
    Mg16::UIItem_assistGuage& slot = *hud().assistSlots[3];
    EXPECT_TRUE(slot.iconImage == nullptr) << "only the ready slots have a button";
    EXPECT_NE(hud().assistSlots[1]->iconImage, nullptr);
    const Vector4 tile = slot.tileImage->getImageUv(0);
    EXPECT_FLOAT_EQ(tile.getZ() - tile.getX(), 152.0f);
    EXPECT_FLOAT_EQ(tile.getW() - tile.getY(), 48.0f);
    EXPECT_FLOAT_EQ(tile.getY(), 736.0f + 48.0f * 3.0f) << "the tile of assist 3";
    Mg16::UIItem_assistGuage& ready = *hud().assistSlots[0];
    (void)ready.setValue(39.0f, 0.0f);
    // The convention is the bomb gauge's: false on the call that fills the slot, true once it was
    // full before. The 41 is cut to the maximum of 40.
    EXPECT_FALSE(ready.setValue(41.0f, 0.1f)) << "it just filled";
    EXPECT_FLOAT_EQ(ready.charge, 40.0f);
    EXPECT_TRUE(ready.setValue(41.0f, 0.1f));
    // Swapping exchanges the assists and what the bars show.
    (void)ready.setValue(40.0f, 0.0f);
    (void)hud().assistSlots[2]->setValue(0.5f, 0.0f);
    // The values cross over, 40 for 0.5, and each slot draws its new charge on a different bar:
    // the ready slot on bar 0 and the queued one on bar 1. Swapping only the charge would leave
    // the old fill on screen.
    ready.swapWith(*hud().assistSlots[2]);
    EXPECT_EQ(ready.assistId, 2);
    EXPECT_FLOAT_EQ(ready.charge, 0.5f);
    EXPECT_FLOAT_EQ(ready.bars[0]->value.current, 0.5f);
    EXPECT_FLOAT_EQ(hud().assistSlots[2]->bars[1]->value.current, 40.0f);
    EXPECT_EQ(hud().assistSlots[2]->assistId, 0);
}

}  // namespace
