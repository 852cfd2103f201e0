// The stage shooter's flow: the stage end codes, the downed party, the
// result's bonus, best score and entry, the checkpoint and the retry, the
// pause menu's confirmations and help, the hit stop, the special move's
// freeze and the hint window.
#include <gtest/gtest.h>

#include "game/app/kx3_app_save_areas.h"
#include "game/title/minigame_record.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::Mg16Game;

// The step for one frame at 30 frames a second, used where the exact time does not matter.
constexpr float kFlowFrame = 1.0f / 30.0f;

// Runs the game by calling runState and updatePause directly, with no script and no manager, so
// each call is exactly one step.
class Mg16Flow : public Mg16Game {
protected:
    // Play running with the party on stage.
    void playing() {
        // The party must stand before play runs, because a party without hit points ends the
        // stage. One step of PLAY is enough to set the playing flag. The ASSERT leaves this helper
        // alone; the calling test goes on after it.
        party();
        game().setState(MG16::PLAY, 0.0f);
        game().runState(kFlowFrame);
        ASSERT_EQ(game().playing, 1);
    }
    // Made new at each call over the save area's bytes. What one call stores is seen by the next,
    // as nothing is kept in the returned object.
    MinigameRecord record() { return MinigameRecord(m_app.getSaveAreas()->cardDecks); }
};

TEST_F(Mg16Flow, TheStageEndCodes) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
        bool playing;
        std::int32_t pauseStep;
    };
    // Code 0 plays on; 1 leads to the result, 3 and 4 to the menu with pause step 1, and 5 to the
    // restart. Codes 2 and 6 stop play but stay in its state.
    const Case cases[] = {
        {0, MG16::PLAY, true, 0}, {1, MG16::RESULT, false, 0}, {3, MG16::MENU, false, 1},
        {4, MG16::MENU, false, 1}, {5, MG16::RESTART, false, 0}, {2, MG16::PLAY, false, 0},
        {6, MG16::PLAY, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new game for each case, since an end code changes the state for good. The application
        // outlives it, so its flags are cleared separately.
        restart();
        m_app.m_fieldStateFlags = 0;
        playing();
        game().course.endCode = c.code;
        game().runState(0.25f);
        EXPECT_EQ(game().state, c.state);
        EXPECT_EQ(game().playing != 0, c.playing);
        EXPECT_EQ(game().pauseStep, c.pauseStep);
        EXPECT_FLOAT_EQ(game().stageTime, c.code == 0 ? 0.25f : 0.0f) << "only code 0 counts the time";
        EXPECT_EQ((m_app.m_fieldStateFlags & 0x4) != 0, c.code != 0 && c.code != 5);
    }
}

TEST_F(Mg16Flow, EndCodeFiveRestartsEveryThirdFrameWhileItStays) {
    playing();
    game().course.endCode = 5;
    std::vector<std::int32_t> states;
    for (int n = 0; n < 6; ++n) {
        game().runState(kFlowFrame);
        states.push_back(game().state * 10 + game().playing);
    }
    // Each number is state * 10 + playing. 60 is RESTART, 50 is PLAY not yet running, 51 is PLAY
    // running; there the code, still 5, is met again and the round repeats.
    EXPECT_EQ(states, (std::vector<std::int32_t>{60, 50, 51, 60, 50, 51}));
}

TEST_F(Mg16Flow, ADownedPartyEndsTheStageWithCodeThree) {
    playing();
    game().play.party[0]->hp = 0;
    game().play.party[1]->hp = 0;
    // Left alone, code 1 would lead to the result. The check of the party's hit points comes
    // before the code is acted on and writes 3 over it, so the menu opens instead.
    game().course.endCode = 1;
    game().runState(kFlowFrame);
    EXPECT_EQ(game().course.endCode, 3) << "over the script's code";
    EXPECT_EQ(game().state, MG16::MENU);
    // A second step is needed: the first one changes the state, and the menu with its game-over
    // picture is set up by the next.
    game().runState(kFlowFrame);
    EXPECT_STREQ(game().uiFront->frontEffectPart, "GAMEOVER");
    EXPECT_TRUE(game().uiFront->menuHasRetry);
    EXPECT_FALSE(game().uiFront->menuHasReturnAndHelp);
}

TEST_F(Mg16Flow, TheNoDamageBonus) {
    party();  // 500 + 700 hit points at difficulty 1
    const struct {
        std::int32_t damage;
        std::int32_t bonus;
    } cases[] = {{0, 50000}, {300, 37500}, {1200, 0}, {5000, 0}};
    // The bonus is 50000 times the share of hit points not lost. 300 of 1200 gives 50000 * 0.75 =
    // 37500, all 1200 gives 0, and 5000 is held at 0 instead of going negative.
    for (const auto& c : cases) {
        game().play.damageTaken = c.damage;
        EXPECT_EQ(game().noDamageBonus(), c.bonus) << c.damage;
    }
    // With no party the sum of hit points is 0, and the result must be 0 even though no damage was
    // taken.
    game().play.party[0] = game().play.party[1] = nullptr;
    game().play.damageTaken = 0;
    EXPECT_EQ(game().noDamageBonus(), 0) << "no party, no bonus";
}

TEST_F(Mg16Flow, TheResultRaisesTheBestOfItsStageAndDifficulty) {
    ASSERT_NE(m_app.getSaveAreas(), nullptr);
    party();
    game().course.stage = 2;
    game().play.difficulty = 3;
    game().play.score = 1000;
    game().play.damageTaken = 0;
    // The record counts from 0, stage first: stage 2 at difficulty 3 is (1, 2). The entry number
    // comes from the same pair, 1 * 3 + 2 = 5.
    record().setBest16(1, 2, 70000);
    game().setState(MG16::RESULT, 0.0f);
    game().runState(kFlowFrame);
    EXPECT_EQ(game().resultEntry, 5);
    EXPECT_EQ(game().resultBest, 70000);
    // The result is the score and the bonus, 1000 + 50000 = 51000, which is below the stored
    // 70000.
    EXPECT_EQ(record().getBest16(1, 2), 70000u) << "51000 does not lower it";
    EXPECT_EQ(m_shooter->resultScreen->bestScore, 70000);
    EXPECT_EQ(m_shooter->resultScreen->stage, 5);

    // Leaves RESULT and enters it again, so that its first step runs a second time. Now 30000 +
    // 50000 = 80000 beats the record.
    game().setState(MG16::PLAY, 0.0f);
    game().play.score = 30000;
    game().setState(MG16::RESULT, 0.0f);
    game().runState(kFlowFrame);
    EXPECT_EQ(record().getBest16(1, 2), 80000u) << "raised";
    // The old best is read before the new one is stored; in the other order the window would show
    // 80000.
    EXPECT_EQ(game().resultBest, 70000) << "the window shows the old best";
}

TEST_F(Mg16Flow, AResultOutsideTheStagesStoresNothing) {
    party();
    game().play.score = 9000;
    // Copies the whole record, so that a write to a wrong place within it shows as well as one to
    // the expected entry.
    const std::vector<std::uint8_t> before(m_app.getSaveAreas()->cardDecks,
                                           m_app.getSaveAreas()->cardDecks + MinigameRecord::kSize);
    // Stage and difficulty each run from 1 to 3. The pairs try 0 and 4 on either side while the
    // other value is valid.
    for (const auto& [stage, difficulty] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{4, 1}, std::pair{1, 4}}) {
        game().setState(MG16::PLAY, 0.0f);
        game().course.stage = stage;
        game().play.difficulty = difficulty;
        game().setState(MG16::RESULT, 0.0f);
        game().runState(kFlowFrame);
        EXPECT_EQ(game().resultBest, 0) << stage << " " << difficulty;
        EXPECT_EQ(game().resultEntry, -1);
    }
    const std::vector<std::uint8_t> after(m_app.getSaveAreas()->cardDecks,
                                          m_app.getSaveAreas()->cardDecks + MinigameRecord::kSize);
    EXPECT_EQ(before, after) << "no record written outside mini-game 16's rows";
}

TEST_F(Mg16Flow, TheCheckpointComesBackByPartyKindPosition) {
    // The enemy is added first, so it stands before the party in chars. A slot that counted all
    // characters would be 2 for ravel instead of 1.
    Mg16::Chr& enemy = character("enemy_a", 4400);
    party();
    Mg16::Chr& quill = *game().play.party[0];
    Mg16::Chr& ravel = *game().play.party[1];
    // The party is turned round against the order in chars, so that the saved slots 1, 0 cannot be
    // mistaken for plain slot numbers.
    game().play.party[0] = &ravel;
    game().play.party[1] = &quill;
    ravel.hp = 300;
    game().play.score = 1234;
    game().play.scoreTotal = 99;
    game().play.damageTaken = 55;
    game().play.assistSlot[0] = 2;
    game().uiMgr->bombGauge->value = 0.75f;
    game().saveCheckpoint();
    EXPECT_EQ(game().partySlot[0], 1) << "ravel is the second party-kind character";
    EXPECT_EQ(game().partySlot[1], 0);
    EXPECT_EQ(game().partySlot[2], -1);
    // partyMaxHp holds the hit points at the time of the checkpoint, here 300, and not ravel's
    // maximum of 700.
    EXPECT_EQ(game().partyMaxHp[0], 300);
    // Everything moves on, then the checkpoint comes back.
    game().play.party[0] = game().play.party[1] = nullptr;
    ravel.hp = 1;
    game().play.score = 0;
    game().play.assistSlot[0] = 99;
    game().uiMgr->bombGauge->value = 0.0f;
    game().restoreCheckpoint();
    EXPECT_EQ(game().play.party[0], &ravel);
    EXPECT_EQ(game().play.party[1], &quill);
    EXPECT_EQ(ravel.hp, 300);
    EXPECT_EQ(game().play.score, 1234);
    EXPECT_EQ(game().play.scoreTotal, 99);
    EXPECT_EQ(game().play.damageTaken, 55);
    EXPECT_EQ(game().play.assistSlot[0], 2);
    // The slot held an unknown assist, 99. The restore looks up the row of assist 2 again, whose
    // gauge amount of 40 becomes the slot's maximum.
    ASSERT_NE(game().uiMgr->assistSlots[0]->assistRow, nullptr);
    EXPECT_FLOAT_EQ(game().uiMgr->assistSlots[0]->maxValue(), 40.0f);
    EXPECT_FLOAT_EQ(game().uiMgr->bombGauge->value, 0.75f);
    EXPECT_FLOAT_EQ(game().uiMgr->partyBars[0]->value.current, 300.0f);
    EXPECT_FLOAT_EQ(game().uiMgr->partyBars[0]->warnPercent, 20.0f);
    EXPECT_FLOAT_EQ(ravel.charWork->getPosition().getZ(), 2.0f) << "placed at its row's stand depth";
    (void)enemy;
}

// A retry before any checkpoint keeps the party the stage script built
// and starts as a first start does.
TEST_F(Mg16Flow, ARetryBeforeAnyCheckpointKeepsTheParty) {
    party();
    game().retryPending = 1;
    game().setState(MG16::PLAY_INIT, 0.0f);
    // Phase 1 is the step that does the set-up, and it is written after setState so that the next
    // runState begins there.
    game().phase = 1;
    game().play.assistOrder[3] = 7;
    game().runState(kFlowFrame);
    EXPECT_EQ(game().phase, MG16::kPhaseWaits);
    ASSERT_NE(game().play.party[0], nullptr) << "the party stays";
    EXPECT_NE(game().play.party[1], nullptr);
    // 7 was put there to see the set-up run: it writes the plain order again, in which entry 3
    // holds 3.
    EXPECT_EQ(game().play.assistOrder[3], 3) << "set up as a first start";
    EXPECT_EQ(game().retryPending, 0);
    EXPECT_EQ(game().play.party[0]->hp, 500);
    game().runState(kFlowFrame);
    EXPECT_EQ(game().state, MG16::PLAY);
    // After a checkpoint a retry restores it.
    game().saveCheckpoint();
    // An emptied slot shows the difference: the retry before had no checkpoint to fill it from,
    // this one has.
    game().play.party[1] = nullptr;
    game().retryPending = 1;
    game().setState(MG16::PLAY_INIT, 0.0f);
    game().phase = 1;
    game().runState(kFlowFrame);
    EXPECT_NE(game().play.party[1], nullptr);
}

TEST_F(Mg16Flow, ThePlaySetUpGivesTheChargeTimes) {
    party();  // both rows have moveScale 0.5
    // Must come before the set-up, which picks the hit points by difficulty: at 2 it takes maxHp1,
    // twice quill's 500.
    game().play.difficulty = 2;
    game().setState(MG16::PLAY_INIT, 0.0f);
    game().phase = 1;
    game().runState(kFlowFrame);
    auto* quill = dynamic_cast<Mg16::ChrPlayer*>(game().play.party[0]);
    ASSERT_NE(quill, nullptr);
    EXPECT_FLOAT_EQ(quill->chargeFullTime, 2.55f - 0.8f);
    EXPECT_EQ(quill->maxHp, 1000) << "difficulty 2's hit points";
    EXPECT_EQ(game().uiMgr->request, 1);
    EXPECT_EQ(game().play.assistEffectRow, 99);
}

TEST_F(Mg16Flow, ThePauseMenusConfirmationsAndHelp) {
    playing();
    Mg16::UIMgrFront& front = *game().uiFront;
    // Step 0 opens the menu, and a single update brings it to 4, where it waits for a choice.
    game().pauseStep = 0;
    game().updatePause(kFlowFrame);
    ASSERT_EQ(game().pauseStep, 4);
    // Retry, then "no": back to the menu with the cursor where it was.
    front.menuWindow.cursor = 2;
    front.menuWindow.decided = 1;
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseStep, 7);
    EXPECT_EQ(front.questionText, 1421);
    EXPECT_TRUE(front.yesNoOpen);
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseStep, 7) << "unanswered";
    // The cursor is moved off row 2 before the answer, so finding 2 again proves that the menu's
    // row was saved and not merely left alone. In yesNo 1 means yes, 2 means no and 0 unanswered.
    front.menuWindow.cursor = 0;
    front.yesNo = 2;
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseStep, 4);
    EXPECT_EQ(front.menuWindow.cursor, 2);
    // Help pages: a focused row switches the page; the back row or cancel
    // returns to the menu.
    front.menuWindow.decided = 4;
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseStep, 12);
    EXPECT_EQ(front.helpPage, 1);
    // Moving the focus is enough to turn the page; no decision is needed. 99 is the back row,
    // which takes a decision to leave.
    front.helpState.focus = 2;
    game().updatePause(kFlowFrame);
    EXPECT_EQ(front.helpPage, 2);
    EXPECT_TRUE(front.picturesShown);
    front.helpState.focus = 99;
    front.helpState.decided = 99;
    game().updatePause(kFlowFrame);
    EXPECT_FALSE(front.picturesShown);
    EXPECT_EQ(game().pauseStep, 4);
    // Return resumes play.
    front.menuWindow.decided = 3;
    // Closing takes two updates, one to reach step 11 and one to end the pause.
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseStep, 11);
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseOpen, 0);
    EXPECT_FALSE(front.pauseMenu.begun) << "the pause's field-menu state ends";
    // Quit, "yes": the fade, then END.
    game().pauseStep = 0;
    game().updatePause(kFlowFrame);
    front.menuWindow.decided = 2;
    game().updatePause(kFlowFrame);
    EXPECT_EQ(front.questionText, 1422);
    front.yesNo = 1;
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseStep, 10);
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().pauseStep, 10) << "waits for the fade";
    // Runs the screen fade by two seconds, past its end. Step 10 asks for the finished fade, so
    // updatePause alone would wait there for ever.
    m_app.updateScreenFades(2.0f);
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().state, MG16::END);
    // Retry, "yes": the next play set-up is a retry.
    game().setState(MG16::PLAY, 0.0f);
    game().pauseStep = 0;
    game().updatePause(kFlowFrame);
    front.menuWindow.decided = 1;
    game().updatePause(kFlowFrame);
    front.yesNo = 1;
    game().updatePause(kFlowFrame);
    m_app.updateScreenFades(2.0f);
    game().updatePause(kFlowFrame);
    EXPECT_EQ(game().retryPending, 1);
    EXPECT_EQ(game().state, MG16::PLAY_INIT);
}

TEST_F(Mg16Flow, TheHitStopTheSpecialFreezeAndTheHint) {
    playing();
    // The stop lasts 0.3 s: after 0.2 s there is 0.1 s left and the game is still frozen, and the
    // second 0.2 s passes the end.
    game().pauseTimer = 0.3f;
    game().pauseStep = 3;
    game().updatePause(0.0f);
    EXPECT_EQ(game().pauseStep, 5);
    EXPECT_EQ(game().frozen, 1);
    game().updatePause(0.2f);
    EXPECT_EQ(game().frozen, 1);
    game().updatePause(0.2f);
    EXPECT_EQ(game().frozen, 0);
    EXPECT_EQ(game().pauseOpen, 0);

    game().pauseStep = 2;
    game().updatePause(0.0f);
    EXPECT_EQ(game().pauseStep, 6);
    // 14 steps of 0.1 s make 1.4 s, short of 1.5 s; the 0.15 s after them make 1.55 s. Keeping
    // clear of the exact limit avoids float rounding.
    for (int n = 0; n < 14; ++n) {
        game().updatePause(0.1f);
    }
    EXPECT_EQ(game().frozen, 1) << "1.4 s";
    game().updatePause(0.15f);
    EXPECT_EQ(game().frozen, 0) << "the special move is shown after 1.5 s";

    // The hint takes a confirm only after its 1.02 s.
    game().play.pendingHintFlag = 28046;
    game().pauseStep = 13;
    game().updatePause(0.0f);
    EXPECT_EQ(game().uiFront->helpPage, 2);
    float waited = 0.0f;
    // A fresh confirm is given in each step, and those before 1.02 s must have no effect. The 3 s
    // limit ends the loop if the hint does not close, so the test fails on its upper bound instead
    // of hanging.
    while (game().frozen != 0 && waited < 3.0f) {
        m_app.setActionHoldFrames(2, 1);
        game().updatePause(0.01f);
        waited += 0.01f;
    }
    EXPECT_GE(waited, 1.02f - 0.001f);
    EXPECT_LE(waited, 1.05f);
    EXPECT_TRUE(m_app.checkFlag(28046)) << "the hint is marked seen";
}

}  // namespace
