// The quiz's frame: the title, the level menu, a run of questions against
// the clock with the host's comments, the result screen, the level-clear
// flag, the first-win hook and the end menu.
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/quiz/minigame15.h"
#include "game/title/minigame_record.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/ui/ui_effect.h"

namespace {

// The level is added to it, so levels 0 to 3 use 27924 to 27927. The title menu reads the same
// flags: clearing level n enables the entry of level n + 1.
constexpr std::uint16_t kClearFlag = 27924;
constexpr std::uint16_t kFirstWinFlag = 27931;

KX3App* quizApp() { return getApp(); }

bool pressed(std::uint32_t action) {
    KX3App* app = quizApp();
    return app != nullptr && app->isPadAction(action, 1, false);
}

void fadeOutQuiz() {
    if (KX3App* app = quizApp(); app != nullptr) {
        app->fadeOut(0, 0, 0.3f, 1.0f);
    }
}

void stopMusic() {
    if (KX3App* app = quizApp(); app != nullptr) {
        (void)app->stopBgm(1.0f, 0, 0);
    }
}

void playMusic(std::int32_t id) {
    if (KX3App* app = quizApp(); app != nullptr) {
        (void)app->playBgm(id, 1.0f, 0.0f, 0, 0, false, 0.0f);
    }
}

void sound(std::int32_t id) {
    if (KX3App* app = quizApp(); app != nullptr) {
        (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

// Reads the level's best into *value, or writes *value as the new best when store is set. Without
// save areas, or with a level outside 0 to 3, it returns null and leaves *value alone, so a reader
// has to preset it.
std::uint32_t* bestOfLevel(std::int32_t level, std::uint32_t* value, bool store) {
    KX3App* app = quizApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    if (areas == nullptr || level < 0 || level > 3) {
        return nullptr;
    }
    MinigameRecord record(areas->cardDecks);
    if (store) {
        record.setBest15(static_cast<std::uint32_t>(level), *value);
    } else {
        *value = record.getBest15(static_cast<std::uint32_t>(level));
    }
    return value;
}

}  // namespace

// Confirming can take two presses: one made while the line is still typing just completes it, and
// the next closes the popup and returns true. With no press, or with the popup not open, it
// returns false and the calling state tries again next frame.
bool MiniGame15::popupConfirm(bool& returnNow) {
    if (talkWindow == nullptr) {
        // Without a popup nothing could ever be confirmed: the line passes.
        if (!popupMissingLogged) {
            frameworkLog(1, "Quiz: no speech popup for the host; its lines pass at once\n");
            popupMissingLogged = true;
        }
        return true;
    }
    if (!talkWindow->isOpen() || !(pressed(2) || pressed(1))) {
        return false;
    }
    if (talkWindow->progress < TextWindow::kWholeText) {
        talkWindow->update(1000.0f);
        talkWindow->progress = TextWindow::kWholeText;
        returnNow = true;
        return false;
    }
    sound(35009);
    talkWindow->m_flags |= 0x20u;
    talkWindow->close(0.0f);
    return true;
}

// Called from state 14, which a run with fewer than ten right answers does not enter, so such a
// run neither shows a result nor changes the best.
void MiniGame15::fillResult() {
    MinigameResult* screen = resultScreen;
    if (screen == nullptr) {
        return;
    }
    screen->resetValueColumns();
    screen->clearLines();
    (void)screen->addScoreLine(0, 15000, 30 * static_cast<std::int32_t>(correctCount));
    (void)screen->addScoreLine(1, 15001, timeBonus(timeLeft));
    (void)screen->addSeparator(99);
    // Twelve right answers with 40.5 seconds left make 360 + 164 = 524.
    const std::int32_t sum = total();
    (void)screen->addScoreLine(MinigameResult::kTotalLine, 10, sum);
    screen->placeContainer(-640.0f);
    std::uint32_t best = 0;
    (void)bestOfLevel(level, &best, false);
    // Taken before the new best is stored, so the screen gets the score that this run had to beat.
    screen->bestScore = static_cast<std::int32_t>(best);
    if (best < static_cast<std::uint32_t>(sum)) {
        std::uint32_t value = static_cast<std::uint32_t>(sum);
        (void)bestOfLevel(level, &value, true);
    }
    screen->stage = level;
    screen->open();
    // Without a table the rank is 0, which matches no branch below, so the host says nothing; the
    // same goes for ranks 1 to 5.
    const std::int32_t rank = screen->table != nullptr ? screen->table->rankForScore(kGameId, level, sum) : 0;
    const bool odd = (randomUint() & 1u) != 0;
    if (rank == 9 || rank == 10) {
        voice(odd ? 26821 : 26820);
    } else if (rank == 7 || rank == 8) {
        voice(odd ? 26823 : 26822);
    } else if (rank == 6) {
        voice(odd ? 26825 : 26824);
    }
}

// stepState runs first, so a phase it sets is taken up by the window update of the same frame. The
// menu steps after it, so the flow sees a menu choice on a later frame. Returns 1 while the quiz
// goes on and 0 when it is over.
std::int32_t MiniGame15::stepScript(float dt) {
    bool returnNow = false;
    stepState(dt, returnNow);
    if (returnNow) {
        return 1;
    }
    if (ended) {
        return 0;
    }
    // State 23 ends the quiz when no wait is running and the app reports the fade state asked for;
    // until then the updates below go on. Without an app there is no fade to wait for.
    if (state == 23 && waitActive == 0) {
        KX3App* app = quizApp();
        if (app == nullptr || !app->isFadeState(0, 1)) {
            return 0;
        }
    }
    (void)quizWindow.update(dt);
    if (menu != nullptr) {
        menu->step(dt);
    }
    updateResult(dt);
    script.update(dt);
    return 1;
}

// Two switches share the states. Those in the first act every frame and return, whatever waitTime
// says; the others are reached when waiting() lets them through. A state moved from one switch to
// the other therefore gains or loses its wait.
void MiniGame15::stepState(float dt, bool& returnNow) {
    KX3App* app = quizApp();
    // States that run every frame, without the wait.
    switch (state) {
        // The clock counts down in this state alone, so intros and host comments cost the player
        // no time.
        case 9:
            timeLeft -= dt;
            if (timeLeft > 0.0f) {
                const std::int32_t slot = readAnswer(pressed(0), pressed(1), pressed(2), pressed(3));
                if (slot >= 0) {
                    quizWindow.answerSlot = slot;
                    quizWindow.setPhase(kQuizAnswered);
                    state = 10;
                }
            } else {
                // Later states test for a clock at or below 0 to see that time is up, and 0 also
                // makes the time bonus 0.
                timeLeft = 0.0f;
                quizWindow.setPhase(kQuizTimeUp);
                waitThen(1.5f, 10);
            }
            return;
        case 15:
            if (resultScreen == nullptr || resultScreen->state == MinigameResult::kIdle ||
                resultScreen->state == MinigameResult::kFinished) {
                // Ten right answers set the level's flag once the result screen is idle or
                // finished: level 1 sets 27925.
                if (correctCount > 9 && app != nullptr) {
                    app->setFlag(static_cast<std::uint16_t>(kClearFlag + level));
                }
                closeResult();
                state = 16;
            }
            return;
        case 16:
            if (resultScreen == nullptr || resultScreen->state == MinigameResult::kIdle) {
                if (app != nullptr && app->checkFlag(kFirstWinFlag)) {
                    state = 18;
                } else {
                    (void)script.startFunction("Mg15_FirstWin");
                    waitThen(0.5f, 17);
                }
            }
            return;
        case 18:
            if (menu != nullptr) {
                // Kind 1 is the end menu after fewer than ten right answers and kind 2 the one
                // after ten or more; their entry ids are 6100 to 6102 and 6200 to 6202.
                menu->open(correctCount < 10 ? 1 : 2, -1.0f, -1.0f);
            }
            state = 19;
            return;
        case 19:
            if (menu != nullptr && menu->decided >= 0) {
                const std::int32_t choice = menu->decided;
                menu->decided = MiniGame15_Menu::kNothing;
                stopMusic();
                menu->hide();
                // The first entry plays the same level again from state 4, the second goes back to
                // the title in state 1, and the third has the host speak one more line before the
                // quiz ends.
                if (choice == 6100 || choice == 6200) {
                    fadeOutQuiz();
                    waitThen(1.0f, 4);
                } else if (choice == 6101 || choice == 6201) {
                    fadeOutQuiz();
                    waitThen(1.0f, 1);
                } else {
                    showTalkId(choice == 6102 ? 4061 : 4060, choice == 6102 ? 28534 : 28533);
                    state = 21;
                }
            }
            return;
        case 21:
            waitThen(1.0f, 22);
            return;
        default:
            break;
    }
    if (waiting(dt)) {
        return;
    }
    switch (state) {
        case 1:
            for (UIItem_Effect* effect : {quizWindow.effects[QuizWindow::kTitleBack], quizWindow.effects[QuizWindow::kTitleLogo]}) {
                if (effect != nullptr) {
                    effect->show();
                    effect->playScreen(-1, nullptr, 0);
                }
            }
            if (UIItem_Effect* logo = quizWindow.effects[QuizWindow::kTitleLogo]; logo != nullptr) {
                logo->moveTo(960.0f, 512.0f, 0.0f, 0);
            }
            waitThen(1.0f, 2);
            playMusic(105);
            voice(26826);
            if (app != nullptr) {
                app->fadeIn(0, 0, 0.3f, 1.0f);
            }
            break;
        case 2:
            if (menu != nullptr) {
                menu->open(0, -1.0f, -1.0f);
            }
            waitThen(0.5f, 3);
            break;
        case 3:
            if (menu != nullptr && menu->decided >= 0) {
                const std::int32_t choice = menu->decided;
                menu->decided = MiniGame15_Menu::kNothing;
                stopMusic();
                menu->hide();
                // 6000 to 6003 map straight to levels 0 to 3, and 6005 leaves the quiz.
                if (choice >= 6000 && choice <= 6003) {
                    level = choice - 6000;
                    fadeOutQuiz();
                    waitThen(1.0f, 4);
                } else if (choice == 6005) {
                    fadeOutQuiz();
                    state = 23;
                    waitActive = 0;
                }
            }
            break;
        case 4: {
            for (UIItem_Effect* effect : {quizWindow.effects[QuizWindow::kTitleBack], quizWindow.effects[QuizWindow::kTitleLogo]}) {
                if (effect != nullptr) {
                    effect->stop();
                    effect->hide();
                }
            }
            // Clock and counters are reset here as well as in setUp, because a replay from the end
            // menu enters at this state. level must already be set, since buildQuestionSet derives
            // the ids from it.
            buildQuestionSet();
            timeLeft = kClock;
            questionIndex = 0;
            correctCount = 0;
            wrongCount = 0;
            tenAnnounced = 0;
            const bool second = (randomUint() & 1u) != 0;
            showTalkId(second ? 4012 : 4011, second ? 26828 : 26827);
            if (app != nullptr) {
                app->fadeIn(0, 0, 0.3f, 1.0f);
            }
            waitThen(1.0f, 5);
            break;
        }
        case 5:
            if (popupConfirm(returnNow)) {
                quizWindow.setPhase(kQuizSlideIn);
                waitThen(0.6f, 6);
            }
            break;
        // Passed once per run, before the first question; later ones go from state 12 straight to
        // 7. QuizWindow::draw leaves the counters out of the slide-in while state is 6.
        case 6:
            playMusic(106);
            waitThen(0.6f, 7);
            break;
        case 7:
            quizWindow.setPhase(kQuizIntro);
            // Spoken once, before the question that follows the tenth right answer. Without
            // tenAnnounced it would repeat after a wrong answer, since correctCount then stays at
            // 10.
            if (correctCount == 10 && tenAnnounced == 0) {
                tenAnnounced = 1;
                voice(26839);
            } else if (questionIndex == 0) {
                voice(26829);
            } else {
                static const std::int32_t kVoices[3] = {26829, 26830, 26831};
                voice(kVoices[randomUint() % 3]);
            }
            waitThen(1.5f, 8);
            break;
        case 8: {
            questionId = questionIds[questionIndex < kQuestions ? questionIndex : 0];
            shuffleChoices();
            const QuizData* row = table != nullptr ? table->findQuestion(questionId) : nullptr;
            if (row == nullptr) {
                frameworkLog(6, "Quiz: question %d has no row; its texts stay empty\n", static_cast<int>(questionId));
            }
            quizWindow.displayIndex = questionIndex;
            quizWindow.displayId = questionId;
            quizWindow.rightSlot = correctSlot;
            quizWindow.questionText = row != nullptr ? row->question : "";
            for (std::int32_t i = 0; i < 4; ++i) {
                const char* text = table != nullptr ? table->choiceText(questionId, choiceOrder[i]) : nullptr;
                quizWindow.slotTexts[i] = text != nullptr ? text : "";
            }
            quizWindow.setPhase(kQuizQuestion);
            state = 9;
            break;
        }
        case 10:
            // Time up is tested first, because answerSlot may then still hold the answer to an
            // earlier question.
            if (timeLeft <= 0.0f) {
                quizWindow.setPhase(kQuizSlideOut);
            } else if (table != nullptr && table->slotOfAnswer(questionId, choiceOrder) == quizWindow.answerSlot) {
                quizWindow.setPhase(kQuizRight);
                sound(6009);
                ++correctCount;
            } else {
                quizWindow.setPhase(kQuizWrong);
                sound(35004);
                ++wrongCount;
                // The cut stops at 0: 50 seconds become 30, and 15 become 0, which ends the run in
                // state 12.
                timeLeft = timeLeft - 20.0f > 0.0f ? timeLeft - 20.0f : 0.0f;
            }
            waitThen(1.5f, 11);
            break;
        case 11:
            // The clock can reach 0 in two ways. When it ran out by itself, state 10 set the
            // slide-out phase and the time-up line is due; when a wrong answer used it up, the
            // phase is kQuizWrong and the host comments on the answer instead.
            if (timeLeft <= 0.0f && quizWindow.phase == kQuizSlideOut) {
                showTalkId(4046, 26846);
            } else if (quizWindow.phase == kQuizRight) {
                const QuizData* row = table != nullptr ? table->findQuestion(questionId) : nullptr;
                showTalk(row != nullptr ? row->comment : "");
                if (correctCount == 10) {
                    voice(26838);
                } else {
                    static const std::int32_t kVoices[3] = {26832, 26833, 26834};
                    voice(kVoices[randomUint() % 3]);
                }
            } else {
                // The same k picks the text and its voice: 1 gives 4035 with 26836.
                const std::uint32_t k = randomUint() % 3;
                showTalkId(4034 + static_cast<std::int32_t>(k), 26835 + static_cast<std::int32_t>(k));
            }
            waitThen(0.5f, 12);
            break;
        case 12:
            if (popupConfirm(returnNow)) {
                // The order matters: an empty clock ends the run before the counts are looked at,
                // then come 15 right answers, then 15 answers of both kinds. With 11 right and 4
                // wrong the sum is 15 and the run ends with the clear effect; with 9 and 6 it ends
                // without.
                if (timeLeft <= 0.0f) {
                    state = 13;
                } else if (correctCount >= kRunLength) {
                    state = 13;
                    sound(35010);
                    quizWindow.setPhase(kQuizCleared);
                    // The wait holds state 13, so the clear effect gets 3.5 seconds before the
                    // slide-out.
                    waitTime = 3.5f;
                    waitActive = 1;
                } else if (static_cast<std::int32_t>(correctCount) + wrongCount < kRunLength) {
                    quizWindow.setPhase(kQuizSlideIn);
                    ++questionIndex;
                    waitThen(0.6f, 7);
                } else {
                    state = 13;
                    if (correctCount >= 10) {
                        sound(35010);
                        quizWindow.setPhase(kQuizCleared);
                        waitTime = 3.5f;
                        waitActive = 1;
                    }
                }
            }
            break;
        case 13:
            quizWindow.setPhase(kQuizSlideOut);
            if (correctCount >= static_cast<std::uint32_t>(kRunLength)) {
                showTalkId(4044, 26844);
                waitThen(0.5f, 14);
            } else if (correctCount >= 10) {
                const bool second = (randomUint() & 1u) != 0;
                showTalkId(second ? 4043 : 4042, second ? 26843 : 26842);
                waitThen(0.5f, 14);
            } else if (timeLeft <= 0.0f) {
                // No line is shown here: the host has already spoken in state 11, so the end menu
                // opens without another confirm.
                state = 18;
            } else {
                showTalkId(4045, 26845);
                state = 16;
            }
            break;
        case 14:
            if (popupConfirm(returnNow)) {
                fillResult();
                state = 15;
            }
            break;
        case 17:
            if (!script.isRunning()) {
                state = 18;
            }
            break;
        case 22:
            if (popupConfirm(returnNow)) {
                waitTime = 1.0f;
                waitActive = 1;
                fadeOutQuiz();
                state = 23;
            }
            break;
        // After state 22 this is reached when its one-second wait is over; clearing waitActive
        // lets stepScript end the quiz once the fade is done.
        case 23:
            waitActive = 0;
            break;
        default:
            break;
    }
}
