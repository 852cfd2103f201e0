// The panels of the battle flow: the objective box, the battle time and the
// turn counter, on the layout rows of the fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/result/battle_objective.h"
#include "game/battle/result/battle_time.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using ResultTest::ResultPanelTest;

class BattleFlowPanels : public ResultPanelTest {};

// Checks the formatting alone first, then the panel that feeds it with the time since start().
TEST_F(BattleFlowPanels, TheTimeReadsWholeSecondsAndStopsAtNineFiftyNine) {
    // Fractions are cut, not rounded: 59.99 still reads 59 seconds. 3723.5 splits into 3600 + 2 *
    // 60 + 3, or 1:02:03. From 36000 on the text stays at 9:59:59, and a negative time reads as
    // zero.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.0, "0:00:00"}, {59.99, "0:00:59"}, {61.0, "0:01:01"}, {3723.5, "1:02:03"},
                 {35999.9, "9:59:59"}, {36000.0, "9:59:59"}, {400000.0, "9:59:59"}, {-5.0, "0:00:00"}};
    for (const auto& c : cases) {
        char out[16];
        BattleTime::formatTime(c.seconds, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
    BattleTime time(m_table.get(), nullptr);
    EXPECT_STREQ(time.getText(), "0:00:00");
    // The play time at start() is the zero point, so the later values are written as 100 plus the
    // length of the battle.
    m_app->setPlayTime(100.0);
    time.start();
    m_app->setPlayTime(100.0 + 10 * 3600 + 5);
    step(time, 1);
    EXPECT_STREQ(time.getText(), "9:59:59") << "a battle of ten hours";
    // Going back to 75.7 seconds shows that the cap is not remembered: the text is worked out anew
    // from the play time at each step.
    m_app->setPlayTime(100.0 + 75.7);
    step(time, 1);
    EXPECT_STREQ(time.getText(), "0:01:15");
    time.stopped = 1;
    // Were it still running, 500 - 100 = 400 seconds would read 0:06:40.
    m_app->setPlayTime(500.0);
    step(time, 1);
    EXPECT_STREQ(time.getText(), "0:01:15") << "stopped, the shown time stands";
    // The request is used up by the steps and falls back to kNone. The fade runs even though the
    // clock is stopped.
    time.request = BattleTime::kFadeIn;
    step(time, 10);
    EXPECT_FLOAT_EQ(time.getWorldAlpha(true), 1.0f);
    EXPECT_EQ(time.request, BattleTime::kNone);
}

// A negative limit counts down. With -10 the number is 11 minus the turn, held at 0: turn 1 shows
// 10, turn 10 shows 1, turns 11 to 13 show 0.
TEST_F(BattleFlowPanels, ACountdownShowsTheTurnsLeftAndNeverBelowZero) {
    BattleTurnCounter counter(m_table.get(), nullptr);
    ASSERT_NE(counter.number, nullptr);
    // The counter waits 0.2 * 160 = 32 units left of its place, at 1668, and slides to 1700 when
    // shown.
    EXPECT_FLOAT_EQ(counter.getPosition().getX(), 1700.0f - 0.2f * 160.0f) << "out of sight at first";
    // Called before a limit is set, so no slide may start; the same call further down, with the
    // limit in place, does start one.
    counter.show();
    EXPECT_FALSE(counter.getPositionValue().isRunning()) << "without a limit it stays away";
    counter.setLimit(-10);
    EXPECT_EQ(counter.shownValue(), 11) << "before the first turn";
    std::vector<int> shown;
    for (int turn = 1; turn <= 13; ++turn) {
        counter.setTurn(turn);
        shown.push_back(counter.shownValue());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
    counter.show();
    step(counter, 12);
    EXPECT_FLOAT_EQ(counter.getPosition().getX(), 1700.0f);
    EXPECT_FLOAT_EQ(counter.getWorldAlpha(true), 1.0f);
    counter.slideOut();
    step(counter, 12);
    EXPECT_TRUE(isUIItemHidden(&counter)) << "hidden once it has slid out";
    // Turn 3 would read 8 on a visible counter. The 0 left from turn 13 proves that a hidden one
    // ignores the call.
    counter.setTurn(3);
    EXPECT_EQ(counter.shownValue(), 0) << "a hidden counter keeps its number";
}

// A positive limit counts up and shows the turn itself. With 20 the colour is white through turn
// 15, orange for the last five turns, 16 to 20, and red from 21.
TEST_F(BattleFlowPanels, ALimitWarnsInOrangeThenRed) {
    BattleTurnCounter counter(m_table.get(), nullptr);
    counter.setLimit(20);
    EXPECT_EQ(counter.shownValue(), 0);
    const auto colour = [&] { return counter.number->getColorValue().current; };
    for (int turn = 1; turn <= 22; ++turn) {
        counter.setTurn(turn);
        // The colour is set by its own call, apart from setTurn, so both are made for each turn.
        counter.warnColour(turn);
        // Green alone separates the three colours: 1 for white, 0.5 for orange, 0 for red.
        const float green = colour().getY();
        const float blue = colour().getZ();
        if (turn < 16) {
            EXPECT_FLOAT_EQ(green, 1.0f) << turn;
        } else if (turn <= 20) {
            EXPECT_FLOAT_EQ(green, 0.5f) << "orange at " << turn;
            EXPECT_FLOAT_EQ(blue, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(green, 0.0f) << "red at " << turn;
        }
        EXPECT_EQ(counter.shownValue(), turn);
    }
    counter.reset();
    EXPECT_EQ(counter.limit, 0);
    EXPECT_FLOAT_EQ(colour().getY(), 1.0f) << "white again";
    EXPECT_FLOAT_EQ(counter.getWorldAlpha(true), 0.0f);
    // Turn 30 would be well past the old limit; with the limit back at 0 the colour must stay
    // white.
    counter.warnColour(30);
    EXPECT_FLOAT_EQ(colour().getY(), 1.0f) << "no limit, no warning";
}

// Follows the box from a refused kind through opening, an ignored second call, the wait and the
// chime to the closing press and the fade. The sound record is emptied after opening so that only
// later sounds are judged.
TEST_F(BattleFlowPanels, TheObjectiveOpensOnceWaitsAndClosesOnConfirm) {
    BattleObjective objective(m_table.get(), nullptr);
    objective.setObjective(4, "win", "lose");
    EXPECT_EQ(objective.open, 0) << "no kind 4";
    objective.setObjective(BattleObjective::kBoth, "Defeat every enemy", "A member falls");
    ASSERT_EQ(objective.open, 1);
    // The box starts above the middle: (1080 - 400) / 2 = 340, less 270, is 70. After closing it
    // ends below the middle, at 340 + 67.5 = 407.5.
    EXPECT_FLOAT_EQ(objective.getPosition().getY(), (1080.0f - 400.0f) * 0.5f - 270.0f);
    objective.setObjective(BattleObjective::kVictory, "other", "other");
    EXPECT_EQ(objective.kind, BattleObjective::kBoth) << "a second call while open is ignored";
    ASSERT_NE(objective.victoryText, nullptr);
    EXPECT_STREQ(objective.victoryText->getText(), "Defeat every enemy");
    EXPECT_FLOAT_EQ(objective.victoryCaption->getPosition().getY(), 30.0f);
    EXPECT_FLOAT_EQ(objective.victoryText->getPosition().getY(), 90.0f);
    // The defeat caption is placed under the victory text, so it must lie more than 20 below that
    // text's y of 90.
    EXPECT_GT(objective.defeatCaption->getPosition().getY(), 90.0f + 20.0f);
    (void)takeSounds();
    // Confirm held down through the first 0.4 s and the chime's frame.
    std::vector<int> sounds;
    // Confirm is pressed anew before each step, since a single early press could not show that the
    // wait ignores it. Frames 0 to 23 must leave the box open; by the end of frame 25 the chime
    // has sounded and a press has closed it.
    for (int frame = 0; frame < 26; ++frame) {
        press(1);
        step(objective, 1);
        const std::vector<int> now = takeSounds();
        sounds.insert(sounds.end(), now.begin(), now.end());
        if (frame < 24) {
            EXPECT_EQ(objective.open, 1) << "still open at frame " << frame;
        }
    }
    EXPECT_EQ(objective.ready, 1);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), 12105) << "the chime first";
    EXPECT_EQ(objective.open, 0) << "the press after the chime's frame closes it";
    EXPECT_EQ(sounds.back(), 35009);
    step(objective, 20);
    EXPECT_TRUE(isUIItemHidden(&objective)) << "gone once it has faded";
    EXPECT_FLOAT_EQ(objective.getPosition().getY(), (1080.0f - 400.0f) * 0.5f + 67.5f);
}

// The whole flag word is compared afterwards, so the chime has to leave the unrelated bit 0x1
// alone as well as bring 0x4000 back. No press is made, so the chime is the only sound expected.
TEST_F(BattleFlowPanels, TheChimeSoundsEvenWhileTheApplicationIsSilenced) {
    BattleObjective objective(m_table.get(), nullptr);
    m_app->setStateFlags(0x4000 | 0x1);
    objective.setObjective(BattleObjective::kFrameOnly, nullptr, nullptr);
    (void)takeSounds();
    step(objective, 26);
    EXPECT_EQ(takeSounds(), (std::vector<int>{12105}));
    EXPECT_EQ(m_app->getStateFlags(), 0x4001u) << "the silence comes back after the chime";
    // Clears the silence so that it does not outlast the test.
    m_app->setStateFlags(0);
}

}  // namespace
