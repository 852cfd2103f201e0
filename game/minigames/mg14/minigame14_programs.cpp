// The mech battle's state programs: the title, the stage start, the battle
// clock with the judge and the enemy indicators, the next wave, story
// events, the clear event, the result with its scores, reward and best, the
// game over with its retry choice, the pause and the way back to the title;
// and the battle camera preset the programs and the script use.
#include <cmath>
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/texture_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_controller.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_menus.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/title/minigame_record.h"

namespace {

// A subset of the event bits below, so clearing the event bits also ends a hold.
constexpr std::uint32_t kFieldHoldBits = 0x80 | 0x04;
constexpr std::uint32_t kFieldEventBits = 0x02 | 0x80 | 0x04;
// Contains kCameraStopFlag. Clearing the hold flags therefore also undoes the stop that endBattle
// sets, which is how a retried stage gets its camera back.
constexpr std::uint32_t kCameraHoldFlags = 0x10004;
constexpr std::uint32_t kCameraStopFlag = 0x10000;
constexpr std::uint32_t kCameraEventFlag = 0x20000;
constexpr std::int32_t kFadeRunning = 2;
constexpr float kFiveDegrees = 0.08726646f;
constexpr float kPi = 3.14159265f;
// Stages 1-16 have a best score in the record; the rows after them are
// another game's.
constexpr std::int32_t kRecordStages = 16;

struct EffectFile {
    std::uint32_t id;
    const char* path;
};
// Must not outgrow kEffectCapacity: playInit passes over rows once effectIds is full.
constexpr EffectFile kEffectFiles[] = {
    {2200, "minigame/mini14_sys00.eff"}, {2201, "minigame/mini14_sys01.eff"}, {2203, "minigame/mini14_sys03.eff"},
    {2204, "minigame/mini14_sys04.eff"}, {2205, "minigame/mini14_sys05.eff"}, {2209, "minigame/mini14_spawn.eff"},
    {2208, "minigame/mini14_gd0.eff"},   {2207, "minigame/damage03.eff"},
};

// Without an application there is no fade to wait for, so it counts as done and the waiting
// programs can move on.
bool fadeDone(std::uint32_t channel) {
    KX3App* app = getApp();
    return app == nullptr || !app->isFadeState(channel, kFadeRunning);
}

void fadeIn(std::uint32_t channel, float time) {
    if (KX3App* app = getApp()) {
        app->fadeIn(channel, 0, time, 1.0f);
    }
}

void fadeOut(std::uint32_t channel, float time) {
    if (KX3App* app = getApp()) {
        app->fadeOut(channel, 0, time, 1.0f);
    }
}

// Changes just the given bits; the other pause flags in the word belong to whoever set them and
// stay as they are.
void setFieldBits(std::uint32_t bits, bool on) {
    if (KX3App* app = getApp()) {
        app->m_fieldPauseFlags = on ? app->m_fieldPauseFlags | bits : app->m_fieldPauseFlags & ~bits;
    }
}

void setCameraFlags(std::uint32_t bits, bool on) {
    if (KX3CameraMngr* camera = MG14::currentCamera()) {
        if (on) {
            camera->setFlags(bits);
        } else {
            camera->clearFlags(bits);
        }
    }
}

// A character without a field character counts as not visible, so callers that test this first may
// use chara afterwards.
bool visible(const MG14::Chr& c) { return c.chara != nullptr && !c.chara->hasFlags(CharWork::kFlagHidden); }

void stop(ScriptScnThread* thread) {
    if (thread != nullptr && thread->isRunning()) {
        thread->finish();
    }
}

bool running(const ScriptScnThread* thread) { return thread != nullptr && thread->isRunning(); }

const char* tableText(std::int32_t id) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* found = texts != nullptr ? texts->find(id) : nullptr;
    return found != nullptr ? found : "";
}

}  // namespace

// NONE, STATE_ERROR, VIEW_EVENT and RELEASE get no program here, so whoever runs the table must
// expect a null entry.
void MiniGame14::installPrograms() {
    programs[MG14::TITLE] = &MiniGame14::titleProgram;
    programs[MG14::PLAY_INIT] = &MiniGame14::playInit;
    programs[MG14::PLAY] = &MiniGame14::battleProgram;
    programs[MG14::PLAY_NEXT] = &MiniGame14::nextWaveProgram;
    programs[MG14::PLAY_END] = &MiniGame14::playEndProgram;
    programs[MG14::PLAY_EVENT] = &MiniGame14::eventStartProgram;
    programs[MG14::PLAY_EVENT_END] = &MiniGame14::eventEndProgram;
    programs[MG14::CLEAR_EVENT] = &MiniGame14::clearEventProgram;
    programs[MG14::RESULT] = &MiniGame14::resultProgram;
    programs[MG14::GAMEOVER] = &MiniGame14::GameOver;
    programs[MG14::PAUSE] = &MiniGame14::pauseProgram;
    programs[MG14::RETURN_TITLE] = &MiniGame14::returnTitleProgram;
}

// The programs use this to wait for actions to run out before they change the scene. Hidden
// characters don't hold it up, and with no characters at all the answer is true.
bool MiniGame14::charactersSettled() const {
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        if (visible(*chrs[n]) && chrs[n]->busy) {
            return false;
        }
    }
    return true;
}

// Merely files a request with each character, which has not yet been acted on when this returns.
// That is why the programs that call it go on to check charactersSettled in a later step.
void MiniGame14::stopAllActions() {
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        MG14::Chr& c = *chrs[n];
        if (c.isAlive() && visible(c)) {
            c.requestedAction = 0;
            c.requestedTask = MG14::taskWait;
        }
    }
}

// Runs a function of the field's scene script, while startOwnFunction uses the game's own script.
// False means that nothing was started. The programs ignore that and wait for the thread to stop
// running, so if a function is not started on an idle thread the wait ends at once.
bool MiniGame14::startSceneFunction(ScriptScnThread* thread, const char* name) {
    FieldMap* field = MG14::currentField();
    return field != nullptr && thread != nullptr &&
           startScriptFunction(&field->getSceneScript(), thread, name, false, true, false, false);
}

bool MiniGame14::startOwnFunction(ScriptScnThread* thread, const char* name) {
    return script != nullptr && thread != nullptr && startScriptFunction(script, thread, name, false, true, false, false);
}

void MiniGame14::setBattleCamera(const MG14::Chr* chr) {
    KX3CameraMngr* camera = MG14::currentCamera();
    if (camera == nullptr) {
        return;
    }
    // Works on a copy, so cameraSettings stays as the resume read it and each call starts from the
    // same values.
    CameraParam p = cameraSettings;
    if (chr != nullptr && chr->chara != nullptr) {
        p.angle[0] = kFiveDegrees;
        // Half a turn from the facing puts the view behind the character, with five degrees added
        // to the side: a yaw of 0 gives about 3.229 radians, or 185 degrees.
        p.angle[1] = chr->chara->getRotation().getY() + kPi + kFiveDegrees;
        p.angle[2] = 0.0f;
        p.offset[1] = chr->chara->getHeight();
    } else {
        // Without a character the present angles are kept, and a fixed height stands in for the
        // character's own.
        const CameraParam& now = camera->getParam();
        p.angle[0] = now.angle[0];
        p.angle[1] = now.angle[1];
        p.angle[2] = now.angle[2];
        p.offset[1] = 6.0f;
    }
    p.distance = 15.0f;
    p.downLimitPitch = -20.0f;
    p.upLimitPitch = 20.0f;
    // Written before lookAtShift is changed, so the shift of 2 applies to the present view while
    // the follow settings keep the one from cameraSettings.
    camera->getFollowParam() = p;
    p.lookAtShift = 2.0f;
    camera->getParam() = p;
    camera->requestSnap();
}

// Shows the title, waits for the player's choice, then passes it on. It picks no next state: it
// rests at kStepDone until something else moves the game on.
void MiniGame14::titleProgram(float) {
    KX3App* app = getApp();
    if (stepCounter == 0) {
        fadeIn(2, 1.0f);
        if (KX3CameraMngr* camera = MG14::currentCamera()) {
            camera->requestSnap();
        }
        if (title != nullptr) {
            title->show();
            title->setRunningWord(1);
        }
        stepCounter = 1;
        return;
    }
    // Holds until the result thread has ended and the title has cleared its running word, which
    // step 0 set to 1. The same test makes later calls at kStepDone do nothing.
    if (stepCounter != 1 || running(resultThread) || (title != nullptr && title->runningWord != 0)) {
        return;
    }
    if (title != nullptr) {
        frameworkLog(2, "MG14::title: main %d, sub %d, difficulty %d\n", title->mainChoice, title->subChoice,
                     title->difficulty);
        // The difficulty must be taken over here, as the rewards, the best score and isEasy read
        // the game's copy and not the title's.
        difficulty = title->difficulty;
        if (app != nullptr) {
            app->setWork(246, title->mainChoice);
            app->setWork(247, title->subChoice);
        }
        title->finish();
    }
    stepCounter = kStepDone;
}

// Sets the stage up in three steps: clear and start the scene's init function, wait for it and
// prepare the characters it made, then enter PLAY. A retry after a game over comes through here
// too; firstCounter is not touched, so the same stage starts again.
void MiniGame14::playInit(float) {
    if (stepCounter == 0) {
        frameworkLog(2, "┌ MG14::playInit ------------------------------------------------\n");
        // Done once per set of screens: renewScreens clears the flag when it replaces the HUD and
        // pause.
        if (!resourcesCreated) {
            resourcesCreated = true;
            frameworkLog(2, "｜ Create\n");
            // The effects stay loaded for the object's life; the screens come
            // again after a map's exit took them.
            if (KX3EffectMgr* effects = effectCount == 0 ? getEffectMgr() : nullptr) {
                for (const EffectFile& e : kEffectFiles) {
                    // An id is noted only if its file loaded, so releaseParts releases just the
                    // effects that are really there.
                    if (effectCount < kEffectCapacity && effects->loadEffectFileWidtId(e.id, e.path)) {
                        effectIds[effectCount++] = static_cast<std::int32_t>(e.id);
                    }
                }
            }
            if (hud != nullptr) {
                hud->build();
                // The pause hangs under the HUD's root and shares its texture, so the HUD has to
                // be built first.
                if (pause != nullptr) {
                    pause->build(hud->root, hud->textureEntry != nullptr ? hud->textureEntry->texture : nullptr);
                }
            }
        }
        // Enemies left over from an earlier try go; characters of other sides stay and are reset
        // in step 1.
        removeCharacters(true);
        secondCounter = 0;
        resultCode = 0;
        hold = false;
        timeScore = hpScore = totalScore = 0;
        if (hud != nullptr) {
            hud->resetHud();
        }
        // Field and camera are held while the script places the characters; step 1 lets them go
        // after the fade-in has been started.
        setFieldBits(kFieldHoldBits, true);
        setCameraFlags(kCameraHoldFlags, true);
        if (KX3CameraMngr* camera = MG14::currentCamera()) {
            camera->reset();
        }
        if (KX3App* app = getApp()) {
            app->setSuspendByte(0);
        }
        (void)startSceneFunction(stageThread, "MG14_Prog_StageInit");
        stepCounter = 1;
        return;
    }
    if (stepCounter == 1) {
        // Characters may still be added while the init function runs, so the loop below has to
        // wait for its end to reach them all.
        if (running(stageThread)) {
            return;
        }
        for (std::uint32_t n = 0; n < chrCount; ++n) {
            MG14::Chr& c = *chrs[n];
            c.resetForStage();
            if (c.chara != nullptr) {
                c.chara->stopAllEffects();
                (void)c.chara->play_ani(0, "AniBtlInit", false, true, false, 0.2f, 1.0f, 0.0f, 0);
            }
            c.requestedTask = MG14::taskWait;
            c.requestedAction = 0;
            if (hud != nullptr) {
                hud->setHpBar(c, true);
                if (c.isPlayerSide()) {
                    hud->resetEpHeat(c);
                }
                hud->setAmmoGauge(c, false);
            }
        }
        frameworkLog(2, "└-------------------------------------------------------------\n");
        fadeIn(2, 1.0f);
        setFieldBits(kFieldHoldBits, false);
        if (hud != nullptr) {
            hud->request = MiniGame14UIMgr::kRequestShow;
        }
        // Set while the camera is still held, so that the view is already in place when the hold
        // is lifted.
        setBattleCamera(player);
        setCameraFlags(kCameraHoldFlags, false);
        (void)startSceneFunction(stageThread, "MG14_Prog_Stage");
        // Must be filled before PLAY begins, since judge reads a remaining time of 0 as a lost
        // battle.
        remainingTime = timeLimit;
        if (controller != nullptr) {
            controller->reset();
        }
        stepCounter = kStepDone;
        return;
    }
    if (stepCounter == kStepDone) {
        setNextState(MG14::PLAY);
    }
}

// Shared end of a decided battle: stops the clock, empties the HUD, finishes the scripts and asks
// the characters to wait. It leaves resultCode as it is, because the game over banner and the
// clear event still read it.
void MiniGame14::endBattle() {
    battleRunning = false;
    // This bit and the camera flag belong to the hold sets, so the next playInit clears them along
    // with the rest.
    setFieldBits(0x04, true);
    setCameraFlags(kCameraStopFlag, true);
    if (hud != nullptr) {
        hud->alerts.stopAlert(MG14::AlertMgr::kSlotCount);
        hud->freeMessageSlots(true);
        hud->clearIndicators();
        hud->hideIndicators();
    }
    stop(stageThread);
    stop(resultThread);
    if (FieldMap* field = MG14::currentField()) {
        ScriptScnThread& second = field->getFieldThread(1);
        if (second.isRunning()) {
            second.finish();
        }
    }
    stopAllActions();
}

void MiniGame14::battleProgram(float dt) {
    // The first call just switches the battle on. The judge and the clock start with the next one.
    if (stepCounter == 0) {
        battleRunning = true;
        stepCounter = 1;
        return;
    }
    if (!isBattleRunning()) {
        return;
    }
    // Judged before the clock moves on, so time that runs out in this frame is noticed at the next
    // judging.
    const std::int32_t verdict = judge();
    // A beaten wave skips endBattle: the stage script keeps running, as it is still needed for the
    // waves to come.
    if (verdict == 5) {
        battleRunning = false;
        setNextState(MG14::PLAY_NEXT);
        return;
    }
    if (verdict != 0) {
        endBattle();
        // judge works out 3, 4 and 5 by itself; 1 and 6 reach this point as a resultCode that was
        // set elsewhere.
        if (verdict == 1 || verdict == 6) {
            setNextState(MG14::CLEAR_EVENT);
        } else if (verdict == 3 || verdict == 4) {
            setNextState(MG14::GAMEOVER);
        }
        return;
    }
    // Stops at exactly 0, the value that judge takes as time up: 0.01 left with a dt of 0.03 gives
    // 0, not -0.02.
    remainingTime = remainingTime - dt > 0.0f ? remainingTime - dt : 0.0f;
    if (hud != nullptr) {
        hud->trackEnemies(chrs, chrCount);
    }
}

// Waits until the characters have settled, counts the wave and returns to PLAY, whose first step
// switches the battle back on. With hold set the wave number stays the same.
void MiniGame14::nextWaveProgram(float) {
    if (stepCounter != 0 || !charactersSettled()) {
        return;
    }
    if (!hold) {
        ++secondCounter;
    }
    setNextState(MG14::PLAY);
}

void MiniGame14::playEndProgram(float) { setNextState(MG14::NONE); }

// Brings the battle to a standstill for a story event: stop the actions, wait, hold the field and
// camera, wait for the tasks to calm down, then rest at kStepDone. The state remains PLAY_EVENT
// until something outside this program changes it.
void MiniGame14::eventStartProgram(float) {
    switch (stepCounter) {
        case 0:
            frameworkLog(2, "mg14_event_start\n");
            battleRunning = false;
            stopAllActions();
            stepCounter = 1;
            break;
        case 1:
            if (charactersSettled()) {
                stepCounter = 2;
            }
            break;
        case 2:
            setFieldBits(kFieldEventBits, true);
            setCameraFlags(kCameraHoldFlags | kCameraEventFlag, true);
            if (hud != nullptr) {
                hud->clearIndicators();
            }
            if (controller != nullptr) {
                controller->reset();
            }
            stepCounter = 3;
            break;
        case 3:
            for (std::uint32_t n = 0; n < chrCount; ++n) {
                const MG14::Chr& c = *chrs[n];
                // Stricter than the settled test in step 1: any task above taskWait holds the
                // event back, even if the character isn't busy. The return leaves the step at 3,
                // so the whole check is repeated on the next call.
                if (visible(c) && c.isAlive() && c.task > MG14::taskWait) {
                    return;
                }
            }
            stepCounter = kStepDone;
            break;
        default: break;
    }
}

// Gives the field back and returns to PLAY in a single call. The controller is reset so that input
// from before or during the event doesn't carry into the battle.
void MiniGame14::eventEndProgram(float) {
    if (stepCounter != 0) {
        return;
    }
    frameworkLog(2, "mg14_event_end\n");
    battleRunning = true;
    setFieldBits(kFieldEventBits, false);
    setCameraFlags(kCameraHoldFlags, false);
    if (controller != nullptr) {
        controller->reset();
    }
    setNextState(MG14::PLAY);
}

void MiniGame14::clearEventProgram(float) {
    // The verdict isn't passed along from the battle, so it is asked for again; resultCode still
    // holds the code that led here. It matters in step 2, where 6 skips the result screen and goes
    // back to the title.
    const std::int32_t verdict = judge();
    switch (stepCounter) {
        case 0:
            if (charactersSettled()) {
                fadeOut(0, 0.5f);
                stepCounter = 1;
            }
            break;
        case 1:
            // The HUD is hidden once the fade has finished, so the player doesn't see it vanish.
            if (fadeDone(0)) {
                if (hud != nullptr) {
                    hud->request = MiniGame14UIMgr::kRequestHide;
                }
                (void)startSceneFunction(resultThread, "MG14_Prog_ClearEvent");
                stepCounter = 2;
            }
            break;
        case 2:
            if (!running(resultThread)) {
                setNextState(verdict == 6 ? MG14::RETURN_TITLE : MG14::RESULT);
            }
            break;
        default: break;
    }
}

// Ten points for each whole second left and ten for each whole percent of hp. With 83.5 seconds
// and 450 of 600 hp that is 830 plus 750, a total of 1580. An unhurt player gets 1000 for hp.
void MiniGame14::computeScores() {
    const float hundredths = std::floor(remainingTime * 100.0f);
    timeScore = static_cast<std::int32_t>(std::floor(hundredths / 100.0f)) * 10;
    hpScore = 0;
    if (player != nullptr && player->hpMax != 0) {
        // Widened to 64 bits before the multiplication by 100, which could overflow 32 bits with
        // large hp values.
        hpScore = static_cast<std::int32_t>(static_cast<std::int64_t>(player->hp) * 100 / player->hpMax) * 10;
    }
    totalScore = timeScore + hpScore;
}

// Chooses the group of reward rows by stage and difficulty: stage 1 on normal gives 1, stage 2
// gives 10 on easy and 11 on normal, and everything else gives 0.
std::int32_t MiniGame14::rewardKind() const {
    if (firstCounter == 1 && difficulty == MG14::kNormal) {
        return 1;
    }
    if (firstCounter == 2) {
        return difficulty == MG14::kEasy ? 10 : (difficulty == MG14::kNormal ? 11 : 0);
    }
    return 0;
}

// Returns the best as it was before this battle, so the result screen can set the new total
// against it: with 1200 stored, a total of 1580 is saved and 1200 comes back. A second call for
// the same battle would return 1580.
std::uint32_t MiniGame14::exchangeBest(std::uint32_t total) {
    if (firstCounter < 1 || firstCounter > kRecordStages) {
        return 0;
    }
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    if (areas == nullptr) {
        return 0;
    }
    MinigameRecord record(areas->cardDecks);
    // Stages count from 1 and rows from 0. Stage 3 on normal uses row 2, column 1; any difficulty
    // other than normal falls into column 0.
    const std::uint32_t row = static_cast<std::uint32_t>(firstCounter - 1);
    const std::uint32_t column = difficulty == MG14::kNormal ? 1 : 0;
    const std::uint32_t best = record.getBest14(row, column);
    if (total > best) {
        record.setBest14(row, column, total);
    }
    return best;
}

void MiniGame14::resultProgram(float) {
    MinigameResult* screen = resultScreen;
    switch (stepCounter) {
        case 0: {
            removeCharacters(true);
            setFieldBits(kFieldHoldBits, true);
            // Needed before the script starts, because the rank below is looked up from the total.
            computeScores();
            const std::int32_t kind = rewardKind();
            std::int32_t reward = 0;
            if (screen != nullptr && screen->table != nullptr) {
                reward = screen->table->rankForScore(114, kind, totalScore);
            }
            if (script != nullptr) {
                // Set before the result function starts, so that the script can read the reward as
                // it runs.
                script->setVar(2, reward);
            }
            (void)startOwnFunction(resultThread, "MG14_Prog_Result");
            stepCounter = 1;
            break;
        }
        case 1: {
            if (running(resultThread)) {
                return;
            }
            if (hud != nullptr) {
                hud->stopScreenEffect();
            }
            // Worked out again because the result script has run since step 0; the figures shown
            // and stored are those of this moment.
            computeScores();
            // Moved on before the early return below, so that the best score is exchanged a single
            // time per result.
            stepCounter = 2;
            // With no screen to show, the best is still recorded, and the remaining steps fall
            // through to NONE.
            if (screen == nullptr) {
                (void)exchangeBest(static_cast<std::uint32_t>(totalScore));
                return;
            }
            screen->valueColumnX = -1.0f;
            screen->clearLines();
            char clock[16];
            timeText(clock, sizeof clock);
            (void)screen->addTextLine(1, 11403, clock);
            (void)screen->addSeparator(98);
            char value[16];
            (void)std::snprintf(value, sizeof value, "%d", timeScore);
            (void)screen->addTextLine(2, 11400, value);
            (void)std::snprintf(value, sizeof value, "%d", hpScore);
            (void)screen->addTextLine(3, 11402, value);
            (void)screen->addSeparator(99);
            (void)screen->addScoreLine(MinigameResult::kTotalLine, 10, totalScore);
            screen->placeContainer(150.0f);
            screen->bestScore = static_cast<std::int32_t>(exchangeBest(static_cast<std::uint32_t>(totalScore)));
            screen->stage = rewardKind();
            screen->open();
            break;
        }
        case 2:
            // Waits for the player to finish with the screen. Idle is accepted too, in case it has
            // already gone back to rest.
            if (screen == nullptr || screen->state == MinigameResult::kIdle ||
                screen->state == MinigameResult::kFinished) {
                stepCounter = 3;
            }
            break;
        case 3:
            if (screen != nullptr) {
                screen->close();
            }
            stepCounter = 4;
            break;
        case 4:
            // The state is left after the closing has run its course, not when it is asked for.
            if (screen == nullptr || screen->state == MinigameResult::kIdle) {
                setNextState(MG14::NONE);
            }
            break;
        default: break;
    }
}

// Lets a second pass after the defeat, shows the banner, lets another pass and then reads the
// retry menu. phaseTimer is read and cleared here but not advanced, so it has to be counted up by
// the caller's side.
void MiniGame14::GameOver(float) {
    switch (stepCounter) {
        case 0:
            frameworkLog(2, "MG14::GameOver\n");
            battleRunning = false;
            stepCounter = 1;
            phaseTimer = 0.0f;
            stopAllActions();
            break;
        case 1:
            if (phaseTimer >= 1.0f) {
                if (hud != nullptr) {
                    hud->showEndBanner(resultCode);
                }
                stepCounter = 2;
                phaseTimer = 0.0f;
            }
            break;
        case 2: {
            if (phaseTimer < 1.0f || hud == nullptr) {
                break;
            }
            const std::int32_t choice = hud->readRetryMenu();
            // 1 tries the stage again after a fade-out and 2 goes back to the title; any other
            // answer leaves the step alone, and the menu is read again on the next call.
            if (choice == 1) {
                fadeOut(2, 1.0f);
                stepCounter = 3;
            } else if (choice == 2) {
                setNextState(MG14::RETURN_TITLE);
            }
            break;
        }
        case 3:
            // Both are needed before PLAY_INIT, which deletes the enemies and rebuilds the stage:
            // the screen should be dark and no visible character in the middle of an action.
            if (fadeDone(2) && charactersSettled()) {
                setNextState(MG14::PLAY_INIT);
                if (hud != nullptr) {
                    hud->hideEndBanner();
                }
            }
            break;
        default: break;
    }
}

// Opens the pause window and acts on its answer: continue, help or quit. The game's previous state
// and step stay in the saved fields until the window has closed.
void MiniGame14::pauseProgram(float) {
    if (pause == nullptr) {
        return;
    }
    // While the help script runs, the steps stand still. When it ends, step 2 leads back to step 0
    // to take a new answer.
    if (!running(helpThread)) {
        switch (stepCounter) {
            case 0:
                pause->subStep = 0;
                pause->result = 0;
                // Coming back from the help the window is still there, so it goes straight to
                // open; the first time it has to be requested.
                pause->openWord = pause->openWord != 0 ? MiniGame14Pause::kOpen : MiniGame14Pause::kRequested;
                stepCounter = 1;
                break;
            case 1:
                if (pause->result == MiniGame14Pause::kContinue) {
                    pause->openWord = MiniGame14Pause::kCloseRequested;
                    stepCounter = 3;
                } else if (pause->result == MiniGame14Pause::kHelp) {
                    // Cleared so that the old answer doesn't start the help again.
                    pause->result = 0;
                    (void)startOwnFunction(helpThread, "MG14_Prog_Help");
                    stepCounter = 2;
                } else if (pause->result == MiniGame14Pause::kQuit) {
                    pause->openWord = MiniGame14Pause::kCloseRequested;
                    setNextState(MG14::RETURN_TITLE);
                    return;
                }
                break;
            case 2: stepCounter = 0; break;
            default: break;
        }
    }
    // Waits for the window to be really closed, so the battle doesn't resume behind it.
    if (stepCounter == 3 && pause->openWord == MiniGame14Pause::kClosed) {
        if (controller != nullptr) {
            controller->reset();
        }
        // Back as it was, without a state change of its own.
        state = savedState;
        // With setNextState the step would become 0 and the paused program would start over; a
        // battle paused at step 1 goes on at step 1 instead.
        stepCounter = savedPhase;
        phaseTimer = savedPhaseTimer;
    }
}

// Stops the stage script and the actions, fades out and passes on to PLAY_END, which leads to
// NONE. It doesn't open the title itself.
void MiniGame14::returnTitleProgram(float) {
    if (stepCounter == 0) {
        stop(stageThread);
        stopAllActions();
        fadeOut(2, 1.0f);
        stepCounter = 1;
        return;
    }
    // The characters are given time to settle as well, since their stop in step 0 was just a
    // request.
    if (stepCounter == 1 && fadeDone(2) && charactersSettled()) {
        setNextState(MG14::PLAY_END);
    }
}
