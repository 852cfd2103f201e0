// The card match on a real field: set-up against a map opponent and an
// absent one, the card objects from the save's deck, the coin toss, the
// waits in wait units, the run-once tutorial page, the pause, help and
// give-up menus and when the menu button is refused, the talk window held
// by its voice, opponent 9's tint, the card the table lacks, a set-up cut
// short, and what release gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/draw/draw_object.h"
#include "game/draw/windows/popup_msg_window.h"
#include "engine/core/cluster.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_list.h"
#include "framework/sound/sound.h"
#include "game/tables/sound_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/minigames/card/mg08_match_fixture.h"
#include "tests/game/minigames/card/mg08_rows.h"
#include "tools/cluster/model_kit.h"
#include "tools/sound/sound_writer.h"

namespace {

using namespace Mg08Test;

// Follows one duel from init through its first frame to release. The opponent's flags are read
// before the set-up, because release is judged by whether they come back unchanged.
TEST_F(Mg08Match, SetUpBuildsTheDuelFromTheSaveAndTheOpponentsRow) {
    CharWork* opponent = placeOpponent();
    ASSERT_NE(opponent, nullptr);
    const std::uint32_t flagsBefore = opponent->getCharFlags();
    const std::uint32_t flags2Before = opponent->getFlags2();
    // The field's mode value is both its bytes.
    m_field->m_modeByte = 3;
    m_field->m_followingModeByte = 7;
    m_app.showLetterbox(0.5f);
    MiniGame08& game = start();
    // The byte at m_modeByte is the low one and the following byte the high one: 3 and 7 give
    // 0x0703.
    EXPECT_EQ(game.savedFieldMode, 0x0703);
    // Both bytes are cleared while the match runs, so finding 3 and 7 after the release proves
    // that they were written back from savedFieldMode.
    m_field->m_modeByte = 0;
    m_field->m_followingModeByte = 0;
    EXPECT_EQ(game.opponentChara, opponent);
    EXPECT_EQ(game.opponentWasActive, 1);
    EXPECT_NE(m_app.getStateFlags() & MiniGame08::kScreenFlag, 0u);
    EXPECT_TRUE(opponent->hasFlags(0x80));
    EXPECT_NE(opponent->getFlags2() & MiniGame08::kMatchMarker, 0u) << "the match marker";
    EXPECT_EQ(m_app.getLetterboxBars().target, 0.0f) << "the cinema bars switched off at once";
    ASSERT_NE(game.opponentView, nullptr);
    // The title row holds AniWait, AniIdle and Bow, so two of its three motions count.
    EXPECT_EQ(game.idleMotionCount, 2u) << "the title motions beginning with A";
    // The portrait's framing from the title row.
    EXPECT_EQ(game.opponentView->angleA, 0.0f);
    EXPECT_FLOAT_EQ(game.opponentView->angleB, -9.0f) << "a turn about the upright, as the casino dealers'";
    EXPECT_FLOAT_EQ(game.opponentView->zoom, 1.25f);
    EXPECT_FLOAT_EQ(game.opponentView->heightOffset, 0.5f);
    EXPECT_EQ(game.opponentView->distanceMode, 0);
    EXPECT_EQ(game.opponentView->updateChara, 1);
    EXPECT_EQ(game.opponentView->character, opponent);
    for (std::uint32_t n = 0; n < 20; ++n) {
        EXPECT_EQ(game.enemyDeckIds[n], 99) << "blank until the duel's first frame";
    }
    EXPECT_EQ(game.previewPlayerAttack[3], -1);
    EXPECT_EQ(game.previewEnemyHp[6], -1);
    EXPECT_FLOAT_EQ(game.numberAnchors[7][0], 570.0f + 80.0f);
    EXPECT_FLOAT_EQ(game.numberAnchors[14][1], 430.0f + 20.0f);

    ASSERT_NE(step(), 0);
    EXPECT_EQ(game.phase, MiniGame08::Intro);
    // The player's unset leader is repaired in the save; the opponent's 60
    // plays as 34 and the deck takes the low bytes of its row.
    EXPECT_EQ(game.sides[0].leaderId, 34);
    EXPECT_EQ(Mg08CardSave(Mg08CardSave::current()).leader(0), 34);
    EXPECT_EQ(game.sides[1].leaderId, 34);
    EXPECT_EQ(game.enemyDeckIds[0], 5);
    // The id is kept here although the table has no card 77; it is dropped later, when the card
    // objects are made, which leaves two enemy cards.
    EXPECT_EQ(game.enemyDeckIds[3], 77);
    EXPECT_EQ(game.nextStep, 19);
    // Two deck slots with records: two pile cards and two play cards, none
    // for the blank or the id without a record; deckLeft 0 below three.
    EXPECT_EQ(game.playerDeckView.count(), 2u);
    ASSERT_EQ(game.playerCards.count(), 2u);
    // The list is packed: card 6 comes from deck slot 7 but is the second object, as the slots
    // between hold blanks and the unknown 80.
    EXPECT_EQ(game.playerCards[1]->cardId, 6);
    EXPECT_EQ(game.playerCards[0]->hp, 12);
    EXPECT_EQ(game.sides[0].deckSize, 2);
    EXPECT_EQ(game.sides[0].deckLeft, 0);
    EXPECT_EQ(game.enemyCards.count(), 2u) << "77 has no record";
    ASSERT_EQ(game.playerCells.count(), 7u);
    ASSERT_EQ(game.enemyCells.count(), 7u);
    EXPECT_EQ(game.enemyCells[0]->status->faceUp, 0);
    EXPECT_EQ(game.playerCells[6]->status->getPosition().getX(), 1220.0f);
    EXPECT_EQ(game.enemyCells[4]->status->getPosition().getY(), 250.0f);
    ASSERT_NE(game.playerDeckInfo, nullptr);
    EXPECT_EQ(game.extraItems, game.playerDeckInfo);
    EXPECT_EQ(game.playerDeckInfo->m_next, game.enemyDeckInfo);

    // A current deck outside 0..2 plays deck 0.
    Mg08CardSave(Mg08CardSave::current()).setLeader(3, 99);
    // Written straight into the save's bytes, one past the last valid deck. Falling back to deck 0
    // shows in the two cards counted below.
    Mg08CardSave::current()[Mg08CardSave::kCurrentDeck] = 3;
    MiniGame08 other;
    ASSERT_EQ(other.init(kOpponent), 0);
    // Called directly, without a frame, so this second match gets no further than its card
    // objects. It is released before the first match, whose own release is checked next.
    other.createCardObjects();
    EXPECT_EQ(other.playerCards.count(), 2u);
    other.release();

    game.release();
    EXPECT_EQ(m_app.getStateFlags() & MiniGame08::kScreenFlag, 0u);
    EXPECT_EQ(opponent->getCharFlags(), flagsBefore);
    EXPECT_EQ(opponent->getFlags2(), flags2Before) << "the marker cleared";
    EXPECT_EQ(m_field->m_modeByte, 3) << "the field's mode value written back";
    EXPECT_EQ(m_field->m_followingModeByte, 7);
    EXPECT_EQ(game.rootItem, nullptr);
    EXPECT_EQ(game.playerHitNumbers[6], nullptr);
    EXPECT_EQ(game.playerCards.count(), 0u);
    // TearDown releases whatever match m_game still holds; dropping it here keeps release from
    // running on it again.
    m_game.reset();
}

// Plays from the entrance to the player's second turn, mostly through real presses. The frame
// loops are bounded and do not fail by themselves when the bound is reached; the ASSERT after each
// one reports that the awaited step never came.
TEST_F(Mg08Match, AMatchRunsItsEntranceTossOpeningAndTurns) {
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& game = start();
    // The fixture's pages add one to this work value on each run, so 1 after the toss means that a
    // single page ran.
    m_app.setWork(kPageWork, 0);
    stepWhile(MiniGame08::Setup);
    stepWhile(MiniGame08::Intro);
    ASSERT_EQ(game.phase, MiniGame08::CoinToss);
    EXPECT_EQ(game.playerCells[5]->cardId, 34) << "the leaders entered on cell 5";
    EXPECT_EQ(game.enemyCells[5]->cardId, 34);
    EXPECT_EQ(game.sides[1].leaderHp, 20);
    // Runs out the wait left over from the entrance, so that the one step after it is the step
    // that greets.
    settle();
    ASSERT_NE(step(), 0);
    // The greeting with one of its two voices.
    ASSERT_NE(game.talkWindow, nullptr);
    EXPECT_TRUE(game.talkWindow->isOpen());
    EXPECT_TRUE(game.voiceId == 4001 || game.voiceId == 4002) << game.voiceId;
    EXPECT_FLOAT_EQ(game.waitTime, 2.0f);
    EXPECT_EQ(game.step, 1);
    // The tutorial page before the toss, once.
    stepWhile(MiniGame08::CoinToss);
    EXPECT_EQ(m_app.getWork(kPageWork), 1);
    EXPECT_TRUE(m_app.checkFlag(MiniGame08::kTutorialVsFlag));
    EXPECT_EQ(game.playerFirst, 1) << "flag 28117 clear: the player starts";
    // The opening waits for the exchange: down to the confirm sign, then
    // decide, nothing marked.
    for (std::int32_t n = 0; n < 400 && game.step != 2; ++n) {
        ASSERT_NE(step(), 0);
    }
    ASSERT_EQ(game.step, 2);
    EXPECT_EQ(game.openingHand.count(), 2u) << "a deck of two deals two";
    settle();
    ASSERT_NE(press(kDown), 0);
    EXPECT_EQ(game.step, 7);
    ASSERT_NE(press(kConfirm), 0);
    EXPECT_EQ(game.step, 3);
    // The limit is raised from 400 to 2000 frames, 80 s of match time at 0.04 s a frame.
    stepWhile(MiniGame08::Opening, 2000);
    ASSERT_EQ(game.phase, MiniGame08::Play);
    EXPECT_EQ(game.playerCards[0]->location, Mg08Location::InHand);
    EXPECT_EQ(game.playerCards[1]->location, Mg08Location::InHand);
    // The player's first turn: the token on the opponent's board, one mana.
    for (std::int32_t n = 0; n < 2000 && game.step != 13; ++n) {
        ASSERT_NE(step(), 0);
    }
    ASSERT_EQ(game.step, 13);
    EXPECT_EQ(game.turnCount, 1);
    EXPECT_EQ(game.sides[0].maxMana, 1);
    std::int32_t tokens = 0;
    // The tokens are counted over the whole board, so the test does not depend on which cell
    // receives the token.
    for (const UIItem_Mg08_Card* cell : game.enemyCells) {
        tokens += cell->isToken() ? 1 : 0;
    }
    EXPECT_EQ(tokens, 1);
    // The turn ended without a question (the leader can still act: asked),
    // the opponent's turn, and the player's second turn.
    settle();
    m_app.setActionHoldFrames(3, 1);
    ASSERT_NE(step(), 0);
    m_app.setActionHoldFrames(3, 0);
    for (std::int32_t n = 0; n < 20 && game.step != 26; ++n) {
        ASSERT_NE(step(), 0);
    }
    ASSERT_EQ(game.step, 26) << "the end-turn question";
    ASSERT_TRUE(m_app.isChoiceOpen());
    // The question lives in the app's window list, which step does not run, so the test advances
    // the list itself: first without a key, then for one short frame with confirm held.
    updateDrawList(m_app.windowLists[0], 0.25f);
    m_app.setActionHoldFrames(kConfirm, 1);
    updateDrawList(m_app.windowLists[0], 1.0f / 60.0f);
    m_app.setActionHoldFrames(kConfirm, 0);
    for (std::int32_t n = 0; n < 2000 && !(game.isPlayerTurn == 0 && game.step == 19); ++n) {
        ASSERT_NE(step(), 0);
    }
    ASSERT_EQ(game.step, 19);
    EXPECT_EQ(game.side, 1);
    for (std::int32_t n = 0; n < 2000 && !(game.isPlayerTurn == 1 && game.step == 13); ++n) {
        ASSERT_NE(step(), 0);
    }
    ASSERT_EQ(game.step, 13);
    // Turns are counted over both sides: the player's first, the opponent's, then the player's
    // second make 3. Mana grows by a side's own turns, hence 2 for the player and 1 for the
    // opponent.
    EXPECT_EQ(game.turnCount, 3);
    EXPECT_EQ(game.sides[0].maxMana, 2);
    EXPECT_EQ(game.sides[1].maxMana, 1);
}

TEST_F(Mg08Match, WaitsCountInWaitUnitsBySideAndQuickMode) {
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& game = start();
    firstFrame();
    // The same wait of 3.2 units is timed at four rates: 2.5 units a second for the player and 5
    // in quick mode, 1.5 for the opponent and 3.2 in quick mode. So 3.2 / 2.5 gives the 1.28 s of
    // the first case.
    const struct {
        std::uint8_t quick;
        std::int16_t side;
        float seconds;
    } cases[] = {{0, 0, 1.28f}, {1, 0, 0.64f}, {1, 1, 1.0f}, {0, 1, 3.2f / 1.5f}};
    for (const auto& c : cases) {
        // A phase with nothing to do, so only the wait runs.
        game.phase = 7;
        game.quickMode = c.quick;
        game.side = c.side;
        game.waitTime = 3.2f;
        std::int32_t frames = 0;
        while (game.waitTime > 0.0f && frames < 1000) {
            ASSERT_NE(step(), 0);
            ++frames;
        }
        // Time passes in whole frames, so a wait may run over by up to one frame. The last case
        // needs 2.133 s and ends after 54 frames, at 2.16 s.
        const float lasted = static_cast<float>(frames) * kFrame;
        EXPECT_GE(lasted, c.seconds - 0.001f) << int(c.quick) << " " << c.side;
        EXPECT_LE(lasted, c.seconds + kFrame + 0.001f) << int(c.quick) << " " << c.side;
    }
}

TEST_F(Mg08Match, ThePauseAndHelpMenusOpenOnlyInPlayAndComeBackWhereTheyLeft) {
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& game = start();
    firstFrame();
    m_app.setWork(kPageWork, 0);
    // Refused before play, at the end-turn question and during a page.
    game.phase = MiniGame08::CoinToss;
    game.step = 5;
    // The wait keeps the toss from moving on by itself, so a changed phase could only come from
    // the button.
    game.waitTime = 1.0f;
    ASSERT_NE(press(kMenu), 0);
    EXPECT_EQ(game.phase, MiniGame08::CoinToss);
    // (A wait holds the play step, which would end this match at once.)
    inPlay(26);
    game.waitTime = 1.0f;
    ASSERT_NE(press(kMenu), 0);
    EXPECT_EQ(game.phase, MiniGame08::Play);
    inPlay();
    // The page is started directly on the script, not from the help menu, to make it busy. Its run
    // still counts in the work value, which is why a later check expects 2.
    ASSERT_TRUE(game.script.run("Mg08_Help_Rule", 0));
    ASSERT_NE(press(kMenu), 0);
    EXPECT_EQ(game.phase, MiniGame08::Play);
    // Only the script is stepped here, so the page finishes while the match stays where it is.
    for (std::int32_t n = 0; n < 400 && game.script.isBusy(); ++n) {
        game.script.step(kFrame);
    }
    ASSERT_FALSE(game.script.isBusy());

    // Mid-animation: the button is taken over a running wait, and the menu
    // opens once the wait has run on to its end.
    inPlay();
    // The press must be accepted at once, yet the menu may not cut the animation short: the phase
    // changes on the press while the wait goes on counting down.
    game.waitTime = 2.0f;
    game.quickMode = 0;
    ASSERT_NE(press(kMenu), 0);
    EXPECT_EQ(game.phase, MiniGame08::PauseOpen);
    EXPECT_EQ(game.returnPhase, MiniGame08::Play);
    EXPECT_GT(game.waitTime, 0.0f);
    stepWhile(MiniGame08::PauseOpen);
    EXPECT_EQ(game.phase, MiniGame08::PauseInput);
    EXPECT_EQ(game.waitTime, 0.0f);
    ASSERT_NE(game.menuWindow, nullptr);
    // The count is asserted before the entries are read, so a shorter menu fails here and not
    // inside getEntry.
    ASSERT_EQ(game.menuWindow->menu.getCount(), 2);
    EXPECT_STREQ(game.menuWindow->menu.getEntry(0)->text, "Help");
    EXPECT_EQ(game.menuWindow->menu.getEntry(1)->value, 22);

    // Help, then its first page run by the script, then back to help.
    ASSERT_NE(press(kConfirm), 0);
    EXPECT_EQ(game.phase, MiniGame08::HelpOpen);
    ASSERT_NE(step(), 0);
    ASSERT_EQ(game.phase, MiniGame08::HelpInput);
    ASSERT_EQ(game.menuWindow->menu.getCount(), 3);
    EXPECT_EQ(game.menuWindow->menu.getEntry(0)->value, 15);
    EXPECT_EQ(game.menuWindow->menu.getEntry(2)->value, 19);
    ASSERT_NE(press(kConfirm), 0);
    EXPECT_EQ(game.phase, MiniGame08::HelpHex);
    // Choosing the entry only sets the phase. The next frame starts the page and goes on to the
    // waiting phase, which lasts until the script is no longer busy.
    ASSERT_NE(step(), 0);
    EXPECT_EQ(game.phase, MiniGame08::HelpHexWait);
    EXPECT_TRUE(game.script.isBusy());
    stepWhile(MiniGame08::HelpHexWait);
    EXPECT_EQ(m_app.getWork(kPageWork), 2) << "the refused test's page and this one";
    ASSERT_NE(step(), 0);
    EXPECT_EQ(game.phase, MiniGame08::HelpInput);
    // Cancel leaves help for the match, not for the pause menu.
    ASSERT_NE(press(kCancel), 0);
    EXPECT_EQ(game.phase, MiniGame08::Play);
}

// The refusal comes first because it has to leave the match able to go on; the second round then
// gives up in that same match.
TEST_F(Mg08Match, GivingUpAsksFirstAndEndsAsALossThroughTheEnding) {
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& game = start();
    firstFrame();
    // The dialog's own frames, as the field runs them.
    const auto dialogFrame = [this](std::uint32_t action) {
        // The list is run without a key first; an action of 0 stops there and presses nothing.
        updateDrawList(m_app.windowLists[0], 0.25f);
        if (action != 0) {
            m_app.setActionHoldFrames(action, 1);
            updateDrawList(m_app.windowLists[0], 1.0f / 60.0f);
            m_app.setActionHoldFrames(action, 0);
        }
    };
    for (const bool giveUp : {false, true}) {
        // Step 14 and sub-step 3 serve as marks: after the refusal both must be found again, which
        // shows that the menu and the question left the play state alone.
        inPlay(14);
        game.subStep = 3;
        ASSERT_NE(press(kMenu), 0);
        // No wait is running, so one frame reaches the input phase; a running wait would have held
        // the match at PauseOpen.
        ASSERT_EQ(game.phase, MiniGame08::PauseInput);
        ASSERT_NE(press(kDown), 0);
        ASSERT_NE(press(kConfirm), 0);
        ASSERT_EQ(game.phase, MiniGame08::GiveUpAsk);
        ASSERT_NE(step(), 0);
        ASSERT_EQ(game.phase, MiniGame08::GiveUpWait);
        ASSERT_TRUE(m_app.isChoiceOpen());
        ASSERT_NE(step(), 0);
        EXPECT_EQ(game.phase, MiniGame08::GiveUpWait) << "nothing chosen yet";
        if (!giveUp) {
            // Giving up is the first choice, so declining needs one press down before confirm.
            dialogFrame(kDown);
        }
        dialogFrame(kConfirm);
        if (!giveUp) {
            ASSERT_NE(step(), 0);
            EXPECT_EQ(game.phase, MiniGame08::Play);
            EXPECT_EQ(game.step, 14) << "back exactly where it was";
            EXPECT_EQ(game.subStep, 3);
            continue;
        }
        // The ending's sequence, to its fade.
        std::int32_t running = 1;
        // Giving up does not stop the match on the spot. The ending runs over many frames until
        // update returns 0, and 600 frames allow it 24 s.
        for (std::int32_t n = 0; n < 600 && running != 0; ++n) {
            running = step();
        }
        EXPECT_EQ(running, 0);
        EXPECT_EQ(game.result, 2);
        EXPECT_EQ(m_app.getWork(0), 2);
    }
}

TEST_F(Mg08Match, TheEndTurnQuestionsSecondChoiceGoesBackToTheTurn) {
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& game = start();
    firstFrame();
    // The board is set by hand with a leader on each side's cell 5. The player's leader is made
    // ready because the question is asked while something can still act.
    game.playerCells[5]->setCellCard(game.dataTable->findCard(34));
    game.playerCells[5]->actState = Mg08ActState::Ready;
    game.enemyCells[5]->setCellCard(game.dataTable->findCard(34));
    inPlay(13);
    game.side = 0;
    game.isPlayerTurn = 1;
    game.playerMayAct = 1;
    game.action = 1;
    ASSERT_NE(press(3), 0);
    // The press moves to step 25, and the frame after it opens the question and waits in step 26.
    ASSERT_EQ(game.step, 25);
    ASSERT_NE(step(), 0);
    ASSERT_EQ(game.step, 26);
    ASSERT_TRUE(m_app.isChoiceOpen());
    updateDrawList(m_app.windowLists[0], 0.25f);
    // Each key gets its own frame of the window list, so the cursor has moved to the second choice
    // before confirm is read.
    for (const std::uint32_t key : {kDown, kConfirm}) {
        m_app.setActionHoldFrames(key, 1);
        updateDrawList(m_app.windowLists[0], 1.0f / 60.0f);
        m_app.setActionHoldFrames(key, 0);
    }
    ASSERT_NE(step(), 0);
    EXPECT_EQ(game.step, 13);
    EXPECT_EQ(game.isPlayerTurn, 1);
    EXPECT_EQ(game.playerMayAct, 1) << "the turn goes on unchanged";
    EXPECT_EQ(game.playerCells[5]->actState, Mg08ActState::Ready);
}

// Runs the ending alone for each result: 1 is a win, 2 a loss and 3 counts as neither. Both
// counters stop at 999, so 998 wins become 999 while 999 stays.
TEST_F(Mg08Match, TheEndingStoresTheResultCountsItAndMarksTheTutorials) {
    ASSERT_NE(placeOpponent(), nullptr);
    const struct {
        std::int16_t result;
        std::int32_t wins;
        std::int32_t losses;
        std::int32_t winsAfter;
        std::int32_t lossesAfter;
        bool seenBefore;
    } cases[] = {{1, 998, 5, 999, 5, false}, {1, 999, 5, 999, 5, false}, {2, 0, 41, 0, 42, false},
                 {2, 0, 999, 0, 999, true}, {3, 7, 7, 7, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // The app outlives the rounds, so the flags set by one ending have to be cleared before
        // the next.
        for (std::uint16_t f = 28113; f <= 28141; ++f) {
            m_app.resetFlag(f);
        }
        if (c.seenBefore) {
            m_app.setFlag(28113);
        }
        // The object works on the save's own bytes, so the same one reads back below what the
        // ending has written.
        Mg08CardSave save(Mg08CardSave::current());
        save.setWins(c.wins);
        save.setLosses(c.losses);
        MiniGame08& game = start();
        firstFrame();
        const Mg08CardData* leader = game.dataTable->findCard(34);
        game.playerCells[5]->setCellCard(leader);
        game.enemyCells[5]->setCellCard(leader);
        // A dead unit and a dead spell on the board, a spell being cast.
        game.playerCells[1]->setCellCard(game.dataTable->findCard(5));
        game.playerCells[1]->hp = 0;
        // This spell's record already has 0 hp, so unlike the unit above it needs no change to
        // count as dead.
        game.playerCells[2]->setCellCard(game.dataTable->findCard(25));
        // Borrowed from the match's card list, so it may be read only until the release at the end
        // of the round.
        UIItem_Mg08_Card* cast = game.playerCards[0];
        cast->setCardData(game.dataTable->findCard(25));
        cast->cost = 2;
        cast->chosen = 1;
        cast->location = Mg08Location::InHand;
        game.handCursor = 0;
        game.selectedCardId = 25;
        game.side = 0;
        game.sides[0].mana = 4;
        // The ending is entered directly at step 0 with the result already set; no duel is played
        // before it.
        game.phase = MiniGame08::Ending;
        game.result = c.result;
        game.step = 0;
        game.waitTime = 0.0f;
        std::int32_t running = 1;
        for (std::int32_t n = 0; n < 600 && running != 0; ++n) {
            running = step();
        }
        EXPECT_EQ(running, 0);
        EXPECT_EQ(m_app.getWork(0), c.result);
        EXPECT_EQ(save.wins(), c.winsAfter);
        EXPECT_EQ(save.losses(), c.lossesAfter);
        EXPECT_TRUE(m_app.checkFlag(28113));
        // When 28113 was set beforehand, the ending leaves the remaining pages alone and 28141
        // stays clear.
        EXPECT_EQ(m_app.checkFlag(28141), !c.seenBefore) << "every page marked seen on the first match only";
        EXPECT_TRUE(game.playerCells[1]->isBlank()) << "the dead unit cleared";
        EXPECT_EQ(game.playerCells[2]->cardId, 25) << "the dead spell stays";
        // The ending takes the loser's leader from 20 to 0 hp; with result 3 both leaders keep
        // their 20.
        EXPECT_EQ(game.enemyCells[5]->hp, c.result == 1 ? 0 : 20);
        EXPECT_EQ(game.playerCells[5]->hp, c.result == 2 ? 0 : 20);
        // A win cut the spell's cast short: paid and spent.
        EXPECT_EQ(game.sides[0].mana, c.result == 1 ? 2 : 4);
        EXPECT_EQ(cast->location, c.result == 1 ? Mg08Location::Used : Mg08Location::InHand);
        // Released by hand, because the next start replaces m_game without calling release on the
        // old match.
        m_game->release();
        m_game.reset();
    }
}

TEST_F(Mg08Match, QuickModeTogglesOnlyInPlayAndIsKeptInTheSave) {
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& game = start();
    firstFrame();
    game.phase = MiniGame08::CoinToss;
    game.step = 5;
    game.waitTime = 1.0f;
    ASSERT_NE(press(kQuick), 0);
    EXPECT_EQ(game.quickMode, 0);
    inPlay();
    // The toggle has to work during a running wait too, so one is set before the press.
    game.waitTime = 1.0f;
    ASSERT_NE(press(kQuick), 0);
    EXPECT_EQ(game.quickMode, 1);
    EXPECT_TRUE(Mg08CardSave(Mg08CardSave::current()).quickMode());
    // Read as a raw byte as well, which fixes the setting's place in the save and not just what
    // the accessor returns.
    EXPECT_EQ(Mg08CardSave::current()[85], 1);
}

// Tests both ways the window closes: with a voice it stays open past its talk time until the voice
// has stopped, and without one the talk time alone decides.
TEST_F(Mg08Match, TheTalkWindowStaysWhileItsVoicePlays) {
    ASSERT_NE(placeOpponent(), nullptr);
    // A voice on the real sound layer, mixed in lock step: it plays until
    // it is stopped, as no samples are taken from it.
    TblTool::Table voices;
    voices.rows = {TableTest::row("voice", {{"id", N{kVoice}}, {"label", S{"v"}}, {"fileName", S{"v4100"}},
                                            {"flags", N{0}}, {"volumeScale", 1.0}, {"distance", 15.0},
                                            {"extraText", S{""}}})};
    const TblTool::Bytes table = TblTool::writeTable(voices);
    writeText("data/text/dat/t_voice.tbl", std::string(table.begin(), table.end()));
    SoundTool::WavSpec spec;
    spec.rate = 48000;
    spec.samples = SoundTool::tone(440.0, 48000, 48000, 1, 0.5);
    const std::vector<std::uint8_t> wav = SoundTool::writeWav(spec);
    writeText("data/voice/wav/v4100.wav", std::string(wav.begin(), wav.end()));
    SeTable* savedVoices = m_app.getTables().voice;
    auto voiceTable = std::make_unique<SeTable>(1);
    m_app.getTables().voice = voiceTable.get();
    FSound sound;
    sound.setLockStep(true);
    ASSERT_EQ(sound.init(), 0);
    FSoundBase* savedSound = m_app.m_soundManager;
    m_app.m_soundManager = &sound;
    // Puts the app's voice table and sound manager back even when an ASSERT leaves the test early.
    // It is declared after the local sound and table, so it runs before they are destroyed and the
    // app keeps no pointer to them.
    struct Restore {
        KX3App& app;
        SeTable* voices;
        FSoundBase* sound;
        ~Restore() {
            app.getTables().voice = voices;
            app.m_soundManager = sound;
        }
    } restore{m_app, savedVoices, savedSound};

    MiniGame08& game = start();
    firstFrame();
    game.phase = 7;
    game.opponentTalk(kOpponent, 17);
    EXPECT_EQ(game.voiceId, kVoice);
    EXPECT_FLOAT_EQ(game.voiceWait, 2.0f);
    ASSERT_TRUE(m_app.isVoicePlaying(kVoice));
    step(100);
    EXPECT_EQ(game.talkTime, 0.0f);
    EXPECT_TRUE(game.talkWindow->isOpen()) << "4 s on: the voice still plays";
    (void)sound.stopAllSe(0.0f, -1);
    // The stop shows once the mixer has moved on, so one match frame's worth of sound is mixed,
    // with two values for each sound frame.
    std::vector<std::int16_t> mixed(std::size_t{sound.lockStepFrames(kFrame)} * 2);
    sound.advanceLockStep(kFrame, mixed.data());
    ASSERT_FALSE(m_app.isVoicePlaying(kVoice));
    // Six frames, 0.24 s, give the window time to notice the silence and close.
    step(6);
    EXPECT_FALSE(game.talkWindow->isOpen()) << "closed once the voice stopped";
    sound.terminate();

    game.opponentTalk(kOpponent, 16);
    ASSERT_TRUE(game.talkWindow->isOpen());
    EXPECT_EQ(game.voiceId, 0) << "all voices -1: none";
    EXPECT_FLOAT_EQ(game.talkTime, 3.0f);
    // 74 frames are 2.96 s, just under the 3 s of talk time; the two after them reach 3.04 s, and
    // six more let the window close.
    step(74);
    EXPECT_TRUE(game.talkWindow->isOpen());
    step(2);
    EXPECT_EQ(game.talkTime, 0.0f);
    step(6);
    EXPECT_FALSE(game.talkWindow->isOpen()) << "closed at 3 s without a voice";
    // A line without a row says nothing.
    game.opponentTalk(kOpponent, 12);
    EXPECT_EQ(game.voiceId, 0);
}

TEST_F(Mg08Match, TheOpponentTalksOfAnExpensiveDrawEvenWhenItsCostIsCut) {
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& game = start();
    firstFrame();
    game.phase = 7;
    ASSERT_EQ(game.enemyCards.count(), 2u);
    UIItem_Mg08_Card& drawn = *game.enemyCards[0];
    ASSERT_EQ(drawn.location, Mg08Location::InDeck);
    // The cost is set on the card object and draw mode 2 takes one off, leaving 3. The opponent
    // must still speak, so the line depends on the 4 from before the cut.
    drawn.cost = 4;
    game.side = 1;
    game.drawSide = 1;
    game.drawMode = 2;
    game.actorCell = 0;
    game.step = 21;
    game.subStep = 0;
    game.nextStep = 19;
    // Makes sure that the window found open afterwards was opened by this draw.
    ASSERT_FALSE(game.talkWindow->isOpen());
    // Calls the draw step directly, so nothing else of the match runs; eight calls are the bound
    // for reaching nextStep.
    for (std::int32_t n = 0; n < 8 && game.step != game.nextStep; ++n) {
        game.stepDraw();
    }
    EXPECT_EQ(game.step, 19);
    EXPECT_EQ(drawn.location, Mg08Location::InHand);
    EXPECT_EQ(drawn.cost, 3);
    EXPECT_TRUE(game.talkWindow->isOpen()) << "situation 3";
    EXPECT_FLOAT_EQ(game.talkTime, 3.0f);
}

// Runs four separate matches in turn, releasing each of the first three before the next changes
// the tables or the map.
TEST_F(Mg08Match, AnAbsentOpponentAndTablesThatLackCards) {
    // No map character and no name row: the match runs without one.
    MiniGame08& game = start(kOpponent);
    EXPECT_EQ(game.opponentChara, nullptr);
    ASSERT_NE(step(), 0);
    EXPECT_EQ(game.phase, MiniGame08::Intro);
    game.release();
    m_game.reset();

    // A name row but no map character: one is made for the match from the
    // row's model, and released with it.
    TblTool::Table names;
    names.rows = {TableTest::row("NameTableData", {{"id", N{kAbsent}}, {"name", S{"Oriel"}}, {"model", S{"CH_ORIEL"}}})};
    const TblTool::Bytes nameBytes = TblTool::writeTable(names);
    writeText("data/text/dat/t_name.tbl", std::string(nameBytes.begin(), nameBytes.end()));
    NameTable nameTable;
    const NameTable* savedNames = m_app.getNameTable();
    m_app.setNameTable(&nameTable);
    // The match makes a character only when the map has none with this id, so its absence is
    // checked first.
    ASSERT_EQ(m_field->findChara(kAbsent, 1), nullptr);
    ModelKitWorld kitWorld;
    ASSERT_TRUE(ZizuzTools::buildModelKit(kitWorld.source, kitWorld.kit));
    // The made character's model is created from kitWorld's cluster. The match is therefore
    // released before the former world is put back and before kitWorld goes out of scope.
    CharWorld* savedWorld = setCharWorld(&kitWorld);
    MiniGame08& made = start(kAbsent);
    ASSERT_NE(made.opponentChara, nullptr);
    EXPECT_EQ(made.opponentChara->m_chrId, kAbsent);
    EXPECT_EQ(made.opponentWasActive, 0);
    ASSERT_GE(made.createdCharaCount, 1);
    EXPECT_EQ(made.createdCharas[0], made.opponentChara);
    EXPECT_EQ(made.opponentView->character, made.opponentChara);
    EXPECT_EQ(made.opponentView->zoom, 0.0f) << "no title row: framing values 0";
    // Counted while the made character still exists, so the release has to bring the number down.
    const std::uint32_t characters = m_field->getCharacterCount();
    made.release();
    EXPECT_EQ(made.createdCharaCount, 0);
    EXPECT_LT(m_field->getCharacterCount(), characters) << "the made character released";
    m_game.reset();
    (void)setCharWorld(savedWorld);
    m_app.setNameTable(savedNames);

    // Opponent 9 gets the costume colour and a tinted portrait.
    ASSERT_NE(placeOpponent(), nullptr);
    MiniGame08& tinted = start(kOpponent);
    ASSERT_NE(tinted.opponentView, nullptr);
    EXPECT_FLOAT_EQ(tinted.opponentView->getColorValue().current.getW(), 0.94f);
    tinted.release();
    m_game.reset();

    // A table without the token: the first step ends the match with a line.
    TblTool::Table table;
    // Blank, leader and opponent are present and only the token, card 24, is left out, so nothing
    // else can be what stops the match.
    table.rows = {card(99, 0, 0, 0, 0, 0), card(34, 2, 0, 0, 1, 20), enemy(kOpponent, 0, 34, {})};
    const TblTool::Bytes bytes = TblTool::writeTable(table);
    writeText("data/text/dat/t_mg08.tbl", std::string(bytes.begin(), bytes.end()));
    MiniGame08& lacking = start(kOpponent);
    // Emptied after the set-up, so the message found below was written by the first step.
    m_sink.clear();
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(m_sink.contains(6, "the card table has no card 24"));
    EXPECT_EQ(lacking.playerCards.count(), 0u);
}

TEST_F(Mg08Match, ASetUpWithoutATalkWindowOnlyEnds) {
    // Take every popup window of the field.
    std::int32_t taken = 0;
    // Opening a window takes it out of the free ones, so the next call hands out another until
    // none is left. The bound of 16 keeps the loop finite if that never happens.
    while (m_field->getPopupWindow(0xFFFF) != nullptr && taken < 16) {
        PopupMsgWindow* window = m_field->getPopupWindow(0xFFFF);
        window->openPopup(0.0f);
        ++taken;
    }
    // Built by hand because the fixture's start expects init to return 0.
    m_game = std::make_unique<MiniGame08>();
    EXPECT_EQ(m_game->init(kOpponent), MiniGame08::kNoTalkWindow);
    // After the failed set-up the first update already reports the end, so a caller's usual loop
    // stops without a special case.
    EXPECT_EQ(m_game->update(kFrame), 0);
    m_game->release();
    EXPECT_EQ(m_app.getStateFlags() & MiniGame08::kScreenFlag, 0u);
}

}  // namespace
