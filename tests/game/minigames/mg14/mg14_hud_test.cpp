// The mech battle's HUD and menus: the bars' trails and warning blinks, the
// clock with its countdown, the enemy bars, the monitors' shake, the plate
// menu's list, the title's menus and its way back from the difficulty.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/ui_plate_menu.h"
#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;
using Bar = MiniGame14UIMgr::UIItem_barGauge;

using Mg14Hud = Mg14Battle;

// Updates in whole frames, so the time run may be longer than asked by less than one dt. The small
// margin keeps rounding errors in the summed time from adding another frame.
void run(UIItem& item, float seconds, float dt = kFrame) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
        (void)item.update(dt);
    }
}

TEST(Mg14Bar, AFallingFillJumpsWhileTheTrailFollowsAndARiseSlidesBoth) {
    Bar bar;
    bar.max = 100.0f;
    // A duration of 0 takes the value over without a slide, which gives the test a full bar to
    // start from.
    bar.setValue(100.0f, 0.0f);
    (void)bar.update(0.0f);
    bar.setValue(40.0f, 0.5f);
    run(bar, 0.25f);
    EXPECT_FLOAT_EQ(bar.fillRatio, 0.4f) << "the fill drops at once";
    // Half of the 0.5 s has gone, so the trail has covered half of the way from 100 to 40 and
    // stands at 70. The tolerance allows for frames that do not end exactly on 0.25 s.
    EXPECT_NEAR(bar.trailRatio, 0.7f, 0.02f) << "the dark-red trail half way";
    run(bar, 0.3f);
    EXPECT_FLOAT_EQ(bar.trailRatio, 0.4f);
    bar.setValue(80.0f, 0.5f);
    run(bar, 0.25f);
    // From 40 to 80 in 0.5 s the middle is 60. The fill must not jump ahead here as it does on a
    // fall, so both ratios are also compared with each other.
    EXPECT_NEAR(bar.fillRatio, 0.6f, 0.02f) << "rising, the fill goes with the trail";
    EXPECT_FLOAT_EQ(bar.fillRatio, bar.trailRatio);
    // A bar without a maximum does nothing.
    Bar empty;
    empty.max = 0.0f;
    // With a maximum of 0 there is no share to compute. The new value is ignored and the fill
    // keeps its full ratio of 1.
    empty.setValue(5.0f, 0.5f);
    run(empty, 1.0f);
    EXPECT_FLOAT_EQ(empty.fillRatio, 1.0f);
}

TEST(Mg14Bar, WarningsBlinkAtOrBelowOrAtOrAboveTheirShare) {
    struct Case {
        // The sign chooses the direction: 20 warns at 20 percent or less, -90 warns at 90 percent
        // or more, and 0 switches the warning off. With a maximum of 100 the value is the
        // percentage itself.
        float warning;
        float value;
        bool blinks;
    } const cases[] = {{20.0f, 20.0f, true}, {20.0f, 21.0f, false}, {-90.0f, 90.0f, true},
                       {-90.0f, 89.0f, false}, {0.0f, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.warning) + " " + std::to_string(c.value));
        Bar bar;
        bar.max = 100.0f;
        bar.warning = c.warning;
        bar.setValue(c.value, 0.0f);
        EXPECT_EQ(bar.warns(), c.blinks);
        // Both start outside the range of an alpha, so the first sample replaces them.
        float low = 2.0f;
        float high = -1.0f;
        for (int n = 0; n < 90; ++n) {
            (void)bar.update(kFrame);
            // The first 21 frames are not sampled, so the overlay's way up to its pulse cannot
            // drag the low value under a half.
            if (n > 20) {
                low = std::min(low, bar.overlayAlpha());
                high = std::max(high, bar.overlayAlpha());
            }
        }
        if (c.blinks) {
            EXPECT_NEAR(low, 0.5f, 0.05f) << "pulses between a half";
            EXPECT_NEAR(high, 1.0f, 0.05f) << "and full";
        } else {
            EXPECT_FLOAT_EQ(high, 0.0f);
        }
    }
}

TEST_F(Mg14Hud, PlayerBarsWarnByTheirShareAndEnemyBarsNever) {
    MG14::Chr& p = player();
    MG14::Chr& e = enemy();
    MiniGame14UIMgr& hud = *m_game->hud;
    // The shares are set by the calls that change a bar, so each of the three bars is touched once
    // before its warning is read. Heat is the one that warns when it is high.
    hud.setHpBar(p, true);
    EXPECT_FLOAT_EQ(hud.hpBar->warning, 20.0f);
    m_game->changeEp(p, 0.0f, false);
    EXPECT_FLOAT_EQ(hud.epBar->warning, 20.0f);
    m_game->changeHeat(p, 10.0f);
    EXPECT_FLOAT_EQ(hud.heatBar->warning, -90.0f);
    // One HP would be far below the player's share of 20 percent, so a warning here could not be
    // missed.
    e.hp = 1;
    hud.setHpBar(e, false);
    // Enemy bars are handed out from the end of the array, so the first enemy gets the last one.
    const Bar& bar = hud.enemyBars[MiniGame14UIMgr::kEnemyBarCount - 1];
    EXPECT_FLOAT_EQ(bar.warning, 0.0f);
    EXPECT_FALSE(bar.warns());
}

TEST_F(Mg14Hud, TheClockCountsDownAndTurnsRed) {
    MiniGame14UIMgr& hud = *m_game->hud;
    struct Case {
        float remaining;
        const char* text;
        // The text is cut and not rounded: 83.456 s shows 23.45. Anything longer than 99:59.99
        // stays at that text, as the minutes have two digits. Red begins at exactly 5 s.
        bool red;
    } const cases[] = {{6000.0f, "99:59.99", false}, {7000.0f, "99:59.99", false}, {5999.99f, "99:59.99", false},
                       {83.456f, "01:23.45", false}, {5.5f, "00:05.50", false}, {5.0f, "00:05.00", true},
                       {0.0f, "00:00.00", true}};
    for (const Case& c : cases) {
        m_game->remainingTime = c.remaining;
        hud.updateClock(kFrame);
        EXPECT_STREQ(hud.clockText, c.text) << c.remaining;
        EXPECT_EQ(hud.clockColor.getX() == 1.0f && hud.clockColor.getY() == 0.0f, c.red) << c.remaining;
    }
    // The countdown alert once a play, asked for again after the HUD's reset.
    hud.resetHud();
    // The cases above already went below 5 s and may have asked for the alert, so the requests are
    // counted from here instead of from 0.
    const std::uint32_t before = hud.alerts.requests(MG14::AlertMgr::kTimeUp);
    // Ten updates from 5.0 down to 0.5, all inside the countdown, may add one request between
    // them. The reset is what allows the next one.
    for (float r = 5.0f; r > 0.0f; r -= 0.5f) {
        m_game->remainingTime = r;
        hud.updateClock(kFrame);
    }
    EXPECT_EQ(hud.alerts.requests(MG14::AlertMgr::kTimeUp), before + 1);
    hud.resetHud();
    m_game->remainingTime = 4.0f;
    hud.updateClock(kFrame);
    EXPECT_EQ(hud.alerts.requests(MG14::AlertMgr::kTimeUp), before + 2) << "every play's countdown alerts";
}

TEST_F(Mg14Hud, AnEnemyBarStaysASecondAfterItsLastHitAndNinetyEightAreAll) {
    MiniGame14UIMgr& hud = *m_game->hud;
    MG14::Chr& e = enemy();
    e.hp = 600;
    hud.setHpBar(e, false);
    MiniGame14UIMgr::UIItem_hpGauge& bar = hud.enemyBars[MiniGame14UIMgr::kEnemyBarCount - 1];
    run(bar, 0.5f);
    // The second hit starts the second anew. By the check after 0.9 s, 1.4 s have gone since the
    // first hit, so a timer that was not restarted would have run out.
    e.hp = 300;
    hud.setHpBar(e, false);
    EXPECT_EQ(&hud.enemyBars[MiniGame14UIMgr::kEnemyBarCount - 1], &bar) << "the same bar again";
    run(bar, 0.9f);
    EXPECT_GT(bar.hideTimer, 0.0f) << "1 s after the last hit";
    EXPECT_EQ(bar.getFlags() & UIItem::kAutoHide, 0u);
    run(bar, 0.2f);
    EXPECT_FLOAT_EQ(bar.hideTimer, 0.0f);
    EXPECT_NE(bar.getFlags() & UIItem::kAutoHide, 0u) << "then it shrinks away";
    // Every bar owned: the next enemy gets none.
    std::vector<std::unique_ptr<CharWork>> charas;
    std::vector<std::unique_ptr<MG14::Chr>> more;
    for (int n = 0; n < 98; ++n) {
        charas.push_back(std::make_unique<CharWork>(static_cast<std::uint16_t>(400 + n)));
        more.push_back(std::make_unique<MG14::Chr>(m_game.get(), charas.back().get()));
        more.back()->side = MG14::kEnemySide;
        hud.setHpBar(*more.back(), false);
        // The first enemy still owns its bar, so the 97 mechs up to this index fill the 98 bars.
        // The next one finds none and causes the log line.
        if (n == 96) {
            EXPECT_FALSE(logged(6, "setHpBar: not empty\n"));
        }
    }
    EXPECT_TRUE(logged(6, "setHpBar: not empty\n")) << "the 99th";
    // These mechs end with the test's scope while the HUD lives on in the fixture, so their bars
    // must let go of them first.
    for (auto& c : more) {
        hud.forget(c.get());
    }
}

TEST_F(Mg14Hud, AMonitorShakesAtMostASecondAndFades) {
    MiniGame14UIMgr& hud = *m_game->hud;
    CharWork pilot(11);
    hud.showMonitor(0, &pilot);
    EXPECT_EQ(hud.monitorOf(11), 0);
    // An index past the monitors is ignored, and the pilot stays where it was shown first.
    hud.showMonitor(3, &pilot);
    EXPECT_EQ(hud.monitorOf(11), 0) << "no third monitor";
    hud.shakeMonitors(11);
    float widest = 0.0f;
    for (int n = 0; n < 15; ++n) {
        (void)hud.monitors[0].update(kFrame);
        // The shake is added to the monitor's resting offset, so the distance from that offset is
        // measured. It may reach 0.01 to either side.
        widest = std::max(widest, std::fabs(hud.monitors[0].offset - hud.monitors[0].baseOffset));
    }
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, 0.01f);
    run(hud.monitors[0], 0.6f);
    EXPECT_FLOAT_EQ(hud.monitors[0].shake, 0.0f);
    // After the shake the offset has to be the resting one exactly. A small rest would move the
    // monitor a little further with every hit.
    EXPECT_FLOAT_EQ(hud.monitors[0].offset, hud.monitors[0].baseOffset);
    hud.showMonitor(0, nullptr);
    EXPECT_EQ(hud.monitorOf(11), -1);
}

TEST(Mg14PlateMenu, ADisabledEntryBuzzesAndACancelKeepsTheWindow) {
    UIItem_PlateMenu::MListMenu list;
    list.addItem("a", 1, 0, 0);
    list.addItem("b", 2, ListMenuEntry::kDisabled, 0);
    list.cursorRow = 1;
    list.select();
    // pressedIndex tells which disabled row was pressed, while the result stays open, so the owner
    // can buzz without taking a choice. A valid choice sets it back to -1.
    EXPECT_EQ(list.pressedIndex, 1);
    EXPECT_EQ(list.getResult(), ListMenu::kNoResult) << "nothing decided";
    list.cursorRow = 0;
    list.select();
    EXPECT_EQ(list.pressedIndex, -1);
    // The result is the row, here 0, and not the value 1 that the entry was added with.
    EXPECT_EQ(list.getResult(), 0);
    list.result = ListMenu::kNoResult;
    // Set by hand so that the cancel has an open window it could wrongly close.
    list.m_flags |= Window::kOpen;
    list.cancel();
    EXPECT_EQ(list.getResult(), ListMenu::kNoResult) << "not cancellable";
    list.menuFlags |= ListMenu::kCancellable;
    list.cancel();
    EXPECT_EQ(list.getResult(), ListMenu::kCancelled);
    EXPECT_NE(list.m_flags & Window::kOpen, 0u) << "the owner closes the window";
}

TEST_F(Mg14Hud, TheTitleListsByFlagsAndCancellingTheDifficultyReopensTheStage) {
    struct Case {
        bool flag27978;
        bool flag27990;
        std::int32_t stageEntries;
        bool thirdEnabled;
    } const cases[] = {{false, false, 2, false}, {true, true, 2, true}};
    for (const Case& c : cases) {
        // The cases in this order: flags are only ever set.
        if (c.flag27978) {
            m_app.setFlag(27978);
        }
        if (c.flag27990) {
            m_app.setFlag(27990);
        }
        MiniGame14Title title;
        title.build();
        ListMenu& stage = title.menus[1].menu;
        ASSERT_EQ(stage.getCount(), c.stageEntries) << "quest 31 not started: no third stage";
        // The second stage is listed in both cases. The flag just decides whether it can be
        // chosen, so the count stays at 2.
        EXPECT_EQ((stage.getEntry(1)->flags & ListMenuEntry::kDisabled) == 0, c.flag27978);
        EXPECT_EQ(title.menus[0].menu.getCount(), 3);
        EXPECT_EQ(title.menus[2].menu.getCount(), 2);
        EXPECT_EQ(title.menus[3].menu.getCount(), 1) << "only the first of D without its flags";
        (void)c.thirdEnabled;
    }
    // Quest 31 started shows the third stage and D's third item; its
    // progress shows D's fourth.
    m_app.getQuestManager().setState(31, 0x1);
    {
        MiniGame14Title title;
        title.build();
        EXPECT_EQ(title.menus[1].menu.getCount(), 3);
        EXPECT_EQ(title.menus[3].menu.getCount(), 2);
    }
    m_app.getQuestManager().setState(31, 0x2);
    {
        MiniGame14Title title;
        title.build();
        EXPECT_EQ(title.menus[3].menu.getCount(), 3);
        // Items that are not available are left out, so row and value differ: the row at index 2
        // carries the value 4. Code that reads a choice has to take the entry's value and not its
        // row.
        EXPECT_EQ(title.menus[3].menu.getEntry(2)->value, 4);
    }
    MiniGame14Title title;
    title.build();
    title.show();
    // The running word names the menu at work: 1 the main menu, 2 the stages, 3 the difficulty, 6
    // the end. Each menu needs one update to open before a result is put in, because opening
    // starts it afresh.
    title.setRunningWord(1);
    (void)title.update(kFrame);
    title.menus[0].menu.result = 0;  // value 1
    (void)title.update(kFrame);
    EXPECT_EQ(title.mainChoice, 1);
    EXPECT_EQ(title.runningWord, 2);
    (void)title.update(kFrame);
    title.menus[1].menu.result = 0;
    (void)title.update(kFrame);
    EXPECT_EQ(title.subChoice, 1);
    EXPECT_EQ(title.runningWord, 3);
    (void)title.update(kFrame);
    title.menus[2].menu.result = ListMenu::kCancelled;
    (void)title.update(kFrame);
    EXPECT_EQ(title.runningWord, 2) << "back to the stage menu";
    // The step has to go back to 0 together with the word. Otherwise the stage menu would be taken
    // as open already and wait for a choice on a closed window.
    EXPECT_EQ(title.subStep, 0) << "which opens again";
    (void)title.update(kFrame);
    EXPECT_TRUE(title.menus[1].isOpen);
    // The stage has to be chosen again after the way back. The first of the two updates reads it,
    // and the second opens the difficulty menu.
    title.menus[1].menu.result = 0;
    (void)title.update(kFrame);
    (void)title.update(kFrame);
    title.menus[2].menu.result = 1;  // easy
    (void)title.update(kFrame);
    EXPECT_EQ(title.difficulty, MG14::kEasy);
    EXPECT_EQ(title.runningWord, 6);
    (void)title.update(kFrame);
    EXPECT_EQ(title.runningWord, 0) << "the title is done";
}

}  // namespace
