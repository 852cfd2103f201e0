// The stage shooter's state machine: the title's hand-over, the play set-up
// of a first start or a retry, play with the party check and the stage end
// codes, the fades around story events with the checkpoint, the result with
// the bonus and the best score, and the pause sub-states.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_stage_effects.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/title/minigame_record.h"

namespace {

using Mg16::Chr;
using Zizuz::Math::Vector3;


// A missing thread counts as idle, so a wait on it passes instead of hanging the state.
bool threadIdle(const ScriptScnThread* thread) { return thread == nullptr || !thread->isRunning(); }

void startFunction(ScriptScn* script, ScriptScnThread* thread, const char* name) {
    if (script != nullptr && thread != nullptr) {
        (void)startScriptFunction(script, thread, name, true, true, true, true);
    }
}

// The returned pointer points into the caller's storage and is good only as long as that lives.
// Without an app or save areas the result is null and the storage is left alone.
MinigameRecord* bestRecord(MinigameRecord& storage, bool& present) {
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    present = areas != nullptr;
    if (present) {
        storage = MinigameRecord(areas->cardDecks);
    }
    return present ? &storage : nullptr;
}

}  // namespace

// Each state is a small sequence driven by phase, and entering one starts it at phase 0. Asking
// for the current state does nothing, so a repeated request does not restart a sequence that is
// under way.
void MG16::setState(std::int32_t next, float fadeTime) {
    if (state == next) {
        return;
    }
    state = next;
    phase = 0;
    stateTime = 0.0f;
    // The fade jumps to 1 and then runs down to 0 over fadeTime. With no fade time it is 0 at
    // once, so the event phases that wait for 0 pass without delay.
    if (fadeTime != 0.0f) {
        stateFade.set(1.0f, 0.0f, 0);
        stateFade.set(0.0f, fadeTime, 0);
    } else {
        stateFade.set(0.0f, 0.0f, 0);
    }
}

void MG16::runState(float dt) {
    switch (state) {
        case TITLE: runTitle(); break;
        case PLAY_INIT: playInit(); break;
        case PLAY: runPlay(dt); break;
        // End code 5 comes through here because a request for PLAY from within PLAY would be
        // ignored. Passing through another state gives PLAY a new phase 0, which raises the
        // playing flag that stopPlay lowered.
        case RESTART:
            if (phase == 0) {
                setState(PLAY, 0.0f);
            }
            break;
        case EVENT: runEvent(dt); break;
        case EVENT_END: runEventEnd(); break;
        case RESULT: runResult(); break;
        case MENU: updatePause(dt); break;
        default: break;
    }
}

// Phase 0 shows the title, phase 1 waits for the player's choices and passes them on, and then the
// state rests.
void MG16::runTitle() {
    KX3App* app = getApp();
    if (phase == 0) {
        if (app != nullptr) {
            app->setSuspendFlag(0);
            app->setSuspendByte(0);
        }
        Mg16::fadeIn(2, 1.0f);
        Mg16::fadeIn(0, 1.0f);
        if (title != nullptr) {
            title->show();
            title->titleState = 1;
        }
        phase = 1;
        return;
    }
    if (phase == 1) {
        // Phase 0 set titleState to 1, so a return to 0 marks the title as done. Both sub threads
        // must have finished as well before the choices are read.
        if (!threadIdle(subThreadB) || !threadIdle(subThreadA) || (title != nullptr && title->titleState != 0)) {
            return;
        }
        if (title != nullptr) {
            // The difficulty is used later for the charge time in playInitSettle and for the best
            // score in runResult. The other choices go into the app's work slots.
            play.difficulty = title->difficultyChoice;
            if (KX3App* a = getApp()) {
                a->setWork(32, title->mainChoice);
                a->setWork(33, title->stageChoice);
                a->setWork(34, title->entryChoice);
            }
        }
        // No branch of this method handles kPhaseWaits, so the title does nothing more until the
        // state is changed from elsewhere.
        phase = kPhaseWaits;
    }
}

// The ids are recorded even when there is no effect manager to load the files.
void MG16::loadStageEffects() {
    KX3EffectMgr* effects = getEffectMgr();
    for (const Mg16::StageEffect& effect : Mg16::kStageEffects) {
        if (effects != nullptr) {
            (void)effects->loadEffectFileWidtId(static_cast<std::uint32_t>(effect.id), effect.file);
        }
        (void)effectIds.pushBack(effect.id);
    }
}

// Runs over several calls: phase 0 resets the stage and starts its init script, phase 1 waits for
// that script and settles the characters, and the waiting phase moves on to PLAY. Both a first
// start and a retry come through here.
void MG16::playInit() {
    KX3App* app = getApp();
    FieldMap* field = Mg16::currentField();
    if (phase == 0) {
        frameworkLog(2, "┌ MG16::playInit ------\n");
        // Effects and UI are built once. A retry finds resourcesLoaded set and goes straight to
        // the resets below.
        if (resourcesLoaded == 0) {
            if (title != nullptr) {
                title->closeMenus();
                title->flags |= 0x8;
                title->titleState = 0;
            }
            frameworkLog(2, "｜ Create\n");
            loadStageEffects();
            if (uiMgr != nullptr) {
                uiMgr->build();
            }
            if (uiFront != nullptr) {
                uiFront->build();
            }
            resourcesLoaded = 1;
        }
        releaseChars(false);
        // The slots are plain pointers to characters, so they are emptied together with the
        // release above and not left pointing at them.
        for (Chr*& slot : play.party) {
            slot = nullptr;
        }
        Mg16::stopAllSoundEffects();
        releaseEventObjects();
        releaseMarkers();
        // On a retry shots may still be in flight, so they are ended through endShot before the
        // plain reset below, which a first start gets too.
        if (retryPending != 0) {
            resetCharge();
            Mg16::stopChatter();
            clearShots();
        }
        // The null test sits in the loop condition, so a missing shot array simply gives no
        // passes.
        for (std::uint32_t n = 0; n < kShotCount && shots != nullptr; ++n) {
            shots[n].reset();
        }
        placeMarkers();
        play.bossRequest = 0;
        play.pauseAllowed = 1;
        play.controlsActive = 0;
        play.bossRequestValue = 0xFFFF;
        play.specialBossId = 0xFFFF;
        play.score = play.scoreTotal = play.damageTaken = 0;
        play.compositionBlend.set(1.0f, 0.0f, 0);
        play.compositionTo = play.compositionFrom = play.nextCompositionId = 0;
        for (float& v : play.compositionValues) {
            v = 0.0f;
        }
        course.reset();
        if (uiMgr != nullptr) {
            uiMgr->resetForPlay();
        }
        lockOn.reset();
        Mg16::stopHandle(assistEffect, true);
        play.boss = nullptr;
        // A special's script left over from the last attempt is ended before the stage's init
        // script starts.
        Mg16::finishThread(specialThread);
        setChrLightRotation();
        if (app != nullptr) {
            app->m_lightConstants[0] = 0.0015f;
            app->m_lightConstants[1] = 100.0f;
            app->m_fieldStateFlags |= 0x84;
            app->setSuspendByte(0);
        }
        if (field != nullptr) {
            field->m_backlogEnabled = 0;
        }
        if (KX3CameraMngr* camera = Mg16::currentCamera()) {
            camera->setFlags(0x10004);
            camera->setFlags(0x10);
            camera->reset();
        }
        startFunction(script, stageThread, "MG16_StageInit");
        phase = 1;
        return;
    }
    if (phase == 1) {
        // The settling step works on the characters and party the init script leaves, so it has to
        // wait for the script to end. A missing thread counts as ended.
        if (stageThread != nullptr && stageThread->isRunning()) {
            return;
        }
        playInitSettle();
        return;
    }
    if (phase == kPhaseWaits) {
        setState(PLAY, 0.0f);
    }
}

// Runs once after the init script. It sets up the characters and their charge times, then either
// resumes the checkpoint or sets fresh assist defaults, and last starts the main stage script.
void MG16::playInitSettle() {
    if (uiFront != nullptr && uiFront->pauseMenu.begun) {
        uiFront->pauseMenu.end();
    }
    if (KX3App* app = getApp()) {
        (void)app->fadeBgmVolume(1.0f, 0.2f, 0);
    }
    for (Chr* c : chars) {
        if (c == nullptr) {
            continue;
        }
        // Both values are 1 before init runs. Party members then take hp from maxHp, so that copy
        // has to stay after init to pick up a maximum set there.
        c->maxHp = 1;
        c->hp = 1;
        if (c->charWork != nullptr) {
            c->charWork->stopAllEffects();
        }
        c->init(nullptr, play);
        if (c->isPartyKind()) {
            c->hp = c->maxHp;
            if (uiMgr != nullptr) {
                uiMgr->setHpBar(*c, play, true);
            }
        }
    }
    // The largest moveScale in the party is the reference the charge times below are measured
    // from. It stays 0 when no member has a chara row.
    float largest = 0.0f;
    for (const Chr* c : play.party) {
        if (c != nullptr && c->chara != nullptr) {
            largest = std::max(largest, c->chara->moveScale);
        }
    }
    static const float kDifficultyCut[3] = {1.35f, 0.8f, 0.4f};
    // The clamp keeps the index between 0 and 2: difficulty 0 uses the entry for 1, and difficulty
    // 5 the entry for 3.
    const float cut = kDifficultyCut[std::clamp(play.difficulty, 1, 3) - 1];
    for (Chr* c : play.party) {
        // The cast yields null for an empty slot as well as for a character of another class, so
        // both are passed over.
        if (auto* player = dynamic_cast<Mg16::ChrPlayer*>(c)) {
            const float own = player->chara != nullptr ? player->chara->moveScale : 0.0f;
            // The member with the largest moveScale gets the longest time: 2.55 - 0.8 = 1.75 at
            // difficulty 2. One whose scale is 0.3 lower gets 1.45. Difficulty 1 shortens the
            // times most and difficulty 3 least.
            player->chargeFullTime = std::min(2.5f, 2.55f - (largest - own) - cut);
        }
    }
    // A retry resumes at the checkpoint; before any checkpoint there is
    // none to resume at, and the party the stage script built stays.
    if (retryPending != 0 && checkpointSaved != 0) {
        // This refills the party slots and their hp, so it must follow the loop above that set hp
        // to the maximum. Only the member in slot 0 is then put on stage.
        restoreCheckpoint();
        for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
            if (play.party[k] != nullptr) {
                play.party[k]->setOnStage(k == 0);
            }
        }
    } else {
        // Without a checkpoint the assists start in plain order, 0 to 5, and the flags are
        // cleared. Resuming at a checkpoint skips both and keeps what was there.
        for (std::int32_t i = 0; i < 6; ++i) {
            play.assistOrder[i] = i;
        }
        for (std::uint16_t flag = 28017; flag <= 28021; ++flag) {
            Mg16::setFlag(flag, false);
        }
    }
    // Cleared here, after its last use: playInit and the checkpoint test above both depend on it.
    retryPending = 0;
    play.controlsActive = 0;
    frameworkLog(2, "└----------------\n");
    Mg16::fadeIn(2, 1.0f);
    if (uiMgr != nullptr) {
        uiMgr->request = 1;
    }
    applySavedCamera(play.player());
    play.assistEffectRow = Mg16::kNoAssist;
    if (FieldMap* field = Mg16::currentField()) {
        field->m_modeWord = 0xFFFF;
    }
    startFunction(script, stageThread, "MG16_StageMain");
    stageTime = 0.0f;
    // The next call of playInit finds this phase and switches to PLAY, by which time the main
    // script has been started.
    phase = kPhaseWaits;
}

// The first call switches play on. Later calls look for a fallen party and hand the end code to
// handleEndCode, which also counts the stage time.
void MG16::runPlay(float dt) {
    if (phase == 0) {
        playing = 1;
        inputDelay[0] = inputDelay[1] = inputDelay[2] = 0.0f;
        phase = 1;
        return;
    }
    KX3CameraMngr* camera = Mg16::currentCamera();
    // While the game is inactive or the camera is still gliding, stage time stands still and an
    // end code waits for a later call.
    if (!isActive() || (camera != nullptr && camera->isSmoothingMoving()) || state != PLAY) {
        return;
    }
    // A member counts as up only with a character work and hp above 0. An empty party therefore
    // counts as beaten.
    bool anyUp = false;
    for (const Chr* c : play.party) {
        anyUp = anyUp || (c != nullptr && c->charWork != nullptr && c->hp > 0);
    }
    if (!anyUp) {
        // This is written just before the code is handled, so a fallen party overrides a code set
        // earlier, even the 1 that leads to the result.
        course.endCode = 3;
    }
    handleEndCode(dt, course.endCode);
}

// Code 0 means play goes on and the time is added. Code 5 restarts play, 1 leads to the result,
// and 3 and 4 open the menu. runPlay and runEvent both end a stage through here.
void MG16::handleEndCode(float dt, std::int32_t code) {
    if (code == 0) {
        stageTime += dt;
        return;
    }
    stopPlay();
    // This returns before the threads are finished, so the stage script carries on across a
    // restart.
    if (code == 5) {
        setState(RESTART, 0.0f);
        return;
    }
    if (KX3App* app = getApp()) {
        app->m_fieldStateFlags |= 0x4;
    }
    if (KX3CameraMngr* camera = Mg16::currentCamera()) {
        camera->setFlags(0x10000);
    }
    // The stage's scripts are ended so that they do not run on behind the result or the menu.
    Mg16::finishThread(stageThread);
    Mg16::finishThread(subThreadA);
    Mg16::finishThread(subThreadB);
    Mg16::finishThread(specialThread);
    if (FieldMap* field = Mg16::currentField()) {
        field->getFieldThread(1).finish();
    }
    if (code == 1) {
        setState(RESULT, 0.0f);
    } else if (code == 3 || code == 4) {
        // Step 1 of updatePause opens the menu that matches the end code, so it must be chosen
        // before the MENU state first runs.
        pauseStep = 1;
        setState(MENU, 0.0f);
    }
}

// Takes control away and lets the player come to rest. The test of playing makes a second call do
// nothing, which matters because end codes, events and the pause menu all call it; otherwise the
// glide would start over.
void MG16::stopPlay() {
    if (playing == 0) {
        return;
    }
    playing = 0;
    play.controlsActive = 0;
    clearSpecialSticks();
    if (Chr* p = play.player()) {
        // The last step's movement, previous minus current place, is scaled by pi and eased to
        // zero over a time of 1. Moving from x 1.0 to 0.8 gives a starting glide of about 0.63.
        // Height is left out.
        const Vector3 d = p->prevPosition - p->position;
        constexpr float kPi = 3.14159265f;
        p->glide.set(Vector3(d.getX() * kPi, 0.0f, d.getZ() * kPi), 0.0f, 0);
        p->glide.set(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 2);
    }
    for (Chr* c : chars) {
        if (c != nullptr) {
            c->velocity = Vector3(0.0f, 0.0f, 0.0f);
        }
    }
}

// Fades the UI out, saves the checkpoint at the start and clears the stage once the fade is done.
// It then rests in the waiting phase while the event goes on.
void MG16::runEvent(float) {
    const float alpha = stateFade.current;
    if (uiMgr != nullptr) {
        uiMgr->setRootAlpha(alpha);
    }
    if (uiFront != nullptr) {
        uiFront->setRootAlpha(alpha);
    }
    if (phase == 0) {
        frameworkLog(2, "mg16_event_start\n");
        stopPlay();
        // The checkpoint must be taken before phase 2 resets the charge and takes the party off
        // stage.
        saveCheckpoint();
        phase = 1;
    } else if (phase == 1) {
        if (stateFade.current == 0.0f) {
            phase = 2;
        }
    } else if (phase == 2) {
        resetCharge();
        Mg16::stopAllSoundEffects();
        Mg16::stopChatter();
        releaseEventObjects();
        releaseMarkers();
        clearShots();
        resetParty(false);
        phase = kPhaseWaits;
    }
    // A script can end the stage during an event, so the code is checked here too. The step is 0
    // because event time does not count as stage time.
    if (course.endCode != 0) {
        handleEndCode(0.0f, course.endCode);
    }
}

void MG16::runEventEnd() {
    // The same falling fade is turned round: with 0.25 of it left the UI stands at 0.75, so it
    // appears as the fade runs out.
    const float alpha = 1.0f - stateFade.current;
    if (uiMgr != nullptr) {
        uiMgr->setRootAlpha(alpha);
    }
    if (uiFront != nullptr) {
        uiFront->setRootAlpha(alpha);
    }
    if (phase == 0) {
        // The order matters: restoring fills the party slots, resetParty then works on those
        // members, and placeMarkers reads the player's restored position.
        restoreCheckpoint();
        resetParty(true);
        for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
            if (play.party[k] != nullptr) {
                play.party[k]->setOnStage(k == 0);
            }
        }
        placeMarkers();
        phase = 1;
    } else if (phase == 1) {
        if (stateFade.current == 0.0f) {
            phase = 2;
        }
    } else if (phase == 2) {
        frameworkLog(2, "mg16_event_end\n");
        // Play is resumed after the UI is fully back. stopPlay had cleared this flag when the
        // event began.
        playing = 1;
        setState(PLAY, 0.0f);
    }
}

// Stores party members by their position among the characters of kind 1, not by pointer, since a
// retry releases the characters and builds them anew. restoreCheckpoint must count in the same way
// or it would pick the wrong members.
void MG16::saveCheckpoint() {
    for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
        // -1 marks a slot that is empty or whose member was not found; restoring leaves such a
        // slot empty.
        partySlot[k] = -1;
        partyMaxHp[k] = 0;
        const Chr* member = play.party[k];
        if (member == nullptr) {
            continue;
        }
        std::int32_t position = 0;
        for (const Chr* c : chars) {
            // Empty entries and other kinds are not counted. With a kind 1, a kind 2, an empty
            // entry and a kind 1 in the list, the last one has position 1.
            if (c == nullptr || c->charaKind() != 1) {
                continue;
            }
            if (c == member) {
                partySlot[k] = position;
                break;
            }
            ++position;
        }
        // This holds the member's current hp, not the maximum, and goes back into hp on restoring.
        partyMaxHp[k] = member->hp;
    }
    for (std::uint32_t i = 0; i < Mg16::kAssistSlots; ++i) {
        assistIds[i] = play.assistSlot[i];
        savedAssistCharge[i] = uiMgr != nullptr ? uiMgr->slotCharge(i) : 0.0f;
    }
    // Only a ChrPlayer has a formation offset. For anything else the offset saved earlier stays.
    if (const auto* player = dynamic_cast<const Mg16::ChrPlayer*>(play.player())) {
        savedOffset = Vector3(player->formationOffset[0], player->formationOffset[1], player->formationOffset[2]);
    }
    savedScore = play.score;
    savedScoreTotal = play.scoreTotal;
    savedComposition = play.compositionTo;
    savedDamage = play.damageTaken;
    savedBomb = uiMgr != nullptr ? uiMgr->bombValue() : 0.0f;
    // playInitSettle reads this on a retry. Until it is set, a retry starts from the beginning of
    // the stage.
    checkpointSaved = 1;
}

// Puts back what saveCheckpoint stored, both after an event and on a retry. The party slots come
// first because the player's position, the camera and the hp bars below depend on them.
void MG16::restoreCheckpoint() {
    for (Chr*& slot : play.party) {
        slot = nullptr;
    }
    for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
        if (partySlot[k] < 0) {
            continue;
        }
        std::int32_t position = 0;
        for (Chr* c : chars) {
            if (c == nullptr || c->charaKind() != 1) {
                continue;
            }
            // The count rises for every kind 1 character passed. For a saved position of 1 the
            // first compares as 0 and the second matches.
            if (position++ == partySlot[k]) {
                play.party[k] = c;
                c->hp = partyMaxHp[k];
                break;
            }
        }
    }
    for (std::uint32_t i = 0; i < Mg16::kAssistSlots; ++i) {
        play.assistSlot[i] = assistIds[i];
        // With no data table or an unknown id the slot still gets its id back, but its gauge is
        // left as it is.
        const MG16Assist* row = dataTable != nullptr ? dataTable->findAssist(assistIds[i]) : nullptr;
        if (row != nullptr && uiMgr != nullptr && uiMgr->assistSlots[i] != nullptr) {
            // The row and its maximum go in before the saved charge, so the charge is set on a
            // gauge that already belongs to the right assist.
            uiMgr->assistSlots[i]->setAssistAndMax(row);
            (void)uiMgr->assistSlots[i]->setValue(savedAssistCharge[i], 0.0f);
        }
    }
    if (Chr* p = play.player()) {
        // The player returns to the centre of the course and keeps its height there, while the
        // character work is placed by the stand height and depth of its chara row.
        p->position = Vector3(0.0f, p->position.getY(), 0.0f);
        if (p->charWork != nullptr) {
            const float up = p->chara != nullptr ? p->chara->standHeight : 0.0f;
            const float back = p->chara != nullptr ? p->chara->standDepth : 0.0f;
            p->charWork->ObjectBase::setPosition(Vector3(0.0f, up, back));
        }
    }
    // Distance and time are not part of the checkpoint: the course starts again from 0 at normal
    // speed with its items reset.
    course.afterFlags[0] = course.afterFlags[1] = 0;
    course.speedScale = 1.0f;
    course.distance = course.time = 0.0f;
    (void)course.items.reset();
    play.compositionBlend.set(1.0f, 0.0f, 0);
    // All three ids become the saved one with the blend at 1, so no half-finished change between
    // two compositions is carried over. The call below then applies it.
    play.compositionTo = play.compositionFrom = play.nextCompositionId = savedComposition;
    blendComposition(0.0f);
    applySavedCamera(play.player());
    placeStageCamera();
    play.score = savedScore;
    play.scoreTotal = savedScoreTotal;
    play.damageTaken = savedDamage;
    if (uiMgr != nullptr) {
        for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
            // The slots may now point at newly built characters, so the bars have to be bound
            // again.
            if (const Chr* c = play.party[k]; c != nullptr && uiMgr->partyBars[k] != nullptr) {
                uiMgr->bindPartyBar(k, c);
                uiMgr->partyBars[k]->warnPercent = 20.0f;
            }
        }
        if (uiMgr->bombGauge != nullptr) {
            (void)uiMgr->bombGauge->setValue(savedBomb, 0.0f);
        }
        if (uiMgr->bossBar != nullptr) {
            uiMgr->bossBar->hide();
        }
    }
}

// Sums the maximum hp, not what is left, so the bonus does not depend on healing or on who has
// fallen. Empty slots add 0.
std::int32_t MG16::partyMaxHpSum() const {
    std::int32_t sum = 0;
    for (const Chr* c : play.party) {
        sum += c != nullptr ? c->maxHp : 0;
    }
    return sum;
}

// Pays 50000 for no damage and falls in step with the damage taken. With a party total of 400 and
// 100 taken it gives 37500. Damage at or above the total gives 0.
std::int32_t MG16::noDamageBonus() const {
    const std::int32_t s = partyMaxHpSum();
    // Without this test an empty party would lead to a division by zero below.
    if (s <= 0) {
        return 0;
    }
    const float taken = static_cast<float>(std::min(play.damageTaken, s));
    const auto t = static_cast<std::int32_t>((1.0f - taken / static_cast<float>(s)) * 50000.0f);
    return t > 0 ? t : 0;
}

// Phase 0 works out the score and opens the window, 2 waits for the player, 3 closes it, 4 waits
// for that and fades out, and 5 ends the game. Without a window the waits pass at once.
void MG16::runResult() {
    MinigameResult* window = owner != nullptr ? owner->resultScreen : nullptr;
    switch (phase) {
        case 0: {
            const std::int32_t bonus = noDamageBonus();
            const std::int32_t total = bonus + play.score;
            // Stages 1 to 3 and difficulties 1 to 3 have a best score; any
            // other pair has none and nothing is stored for it.
            const std::int32_t stage = course.stage;
            const bool inRange = stage >= 1 && stage <= 3 && play.difficulty >= 1 && play.difficulty <= 3;
            // The record pointer refers to this object, so it has to outlive the reads and writes
            // below.
            MinigameRecord storage(nullptr);
            bool present = false;
            MinigameRecord* record = bestRecord(storage, present);
            std::int32_t best = 0;
            if (inRange && record != nullptr) {
                const auto row = static_cast<std::uint32_t>(stage - 1);
                const auto column = static_cast<std::uint32_t>(play.difficulty - 1);
                // best keeps the earlier record even when the new total is stored. With 12000 on
                // record and a total of 15000, 15000 is saved while the window is given 12000. An
                // equal total is not written.
                best = static_cast<std::int32_t>(record->getBest16(row, column));
                if (best < total) {
                    record->setBest16(row, column, static_cast<std::uint32_t>(total));
                }
            }
            if (window != nullptr) {
                char a[32];
                std::snprintf(a, sizeof a, "%d", play.scoreTotal);
                char b[32];
                std::snprintf(b, sizeof b, "%d", bonus);
                window->clearLines();
                (void)window->addTextLine(0, 16000, a);
                (void)window->addTextLine(1, 16002, b);
                (void)window->addSeparator(99);
                (void)window->addScoreLine(MinigameResult::kTotalLine, 10, total);
                window->placeContainer(150.0f);
                window->bestScore = best;
                // Numbers the nine pairs in a row: stage 1 at difficulty 1 gives 0, stage 2 at
                // difficulty 3 gives 5, and stage 3 at difficulty 3 gives 8. Pairs without a
                // record get -1.
                window->stage = inRange ? play.difficulty + 3 * stage - 4 : -1;
                window->open();
            }
            resultBest = best;
            resultEntry = inRange ? play.difficulty + 3 * stage - 4 : -1;
            phase = 2;
            break;
        }
        case 2:
            if (window == nullptr || window->state == MinigameResult::kIdle ||
                window->state == MinigameResult::kFinished) {
                phase = 3;
            }
            break;
        case 3:
            if (window != nullptr) {
                window->state = MinigameResult::kClosing;
            }
            phase = 4;
            break;
        case 4:
            if (window == nullptr || window->state == MinigameResult::kIdle) {
                Mg16::fadeOut(2, 1.0f);
                phase = 5;
            }
            break;
        case 5:
            // The end script runs and the state changes only after the fade out has finished.
            if (Mg16::fadeFinished(2)) {
                if (script != nullptr) {
                    (void)runScriptFunction(script, "MG16_StageResultEnd", 0xFFFF);
                }
                setState(END, 0.0f);
            }
            break;
        default: break;
    }
}

void MG16::closeFrontMenu() {
    if (uiFront != nullptr) {
        uiFront->closeMenu();
    }
}

// A step machine of its own, kept in pauseStep: 0 to 3 open a menu or a freeze, 4 reads the
// choice, 7 and 8 ask for confirmation, 9 and 10 carry it out after a fade, 12 is the help and 13
// to 15 the hint. Step 11 closes everything.
void MG16::updatePause(float dt) {
    Mg16::UIMgrFront* front = uiFront;
    switch (pauseStep) {
        case 0:
            if (front != nullptr) {
                front->openMenu(Mg16::UIMgrFront::kPause, 0);
                front->buildMenu(play.pauseAllowed != 0, true);
            }
            pauseStep = 4;
            pauseOpen = 1;
            break;
        case 1:
            stopPlay();
            if (front != nullptr) {
                front->openMenu(course.endCode, 0);
                front->buildMenu(true, false);
            }
            pauseStep = 4;
            break;
        case 2:
        case 3:
            if (front != nullptr) {
                front->openMenu(Mg16::UIMgrFront::kFreeze, 0);
            }
            pauseOpen = frozen = 1;
            // Step 2 sets its own time and goes on to the special animation. Step 3 counts down
            // whatever pauseTimer was given before.
            if (pauseStep == 2) {
                pauseTimer = 1.5f;
                pauseStep = 6;
            } else {
                pauseStep = 5;
            }
            break;
        case 4: {
            if (front == nullptr || !front->menuWindow.open) {
                pauseStep = 11;
                break;
            }
            // -2 closes the menu and a positive value is an entry. Other values mean nothing has
            // been chosen yet, so the step repeats.
            const std::int32_t c = front->menuWindow.decided;
            if (c == -2) {
                front->menuWindow.open = false;
                pauseStep = 11;
            } else if (c > 0) {
                front->menuWindow.open = false;
                // Cursor and scroll are kept because answering no, or leaving the help, builds the
                // menu again.
                savedCursor = front->menuWindow.cursor;
                savedScroll = front->menuWindow.scroll;
                // Entry 1 leads by way of step 7 to a retry and entry 2 by way of step 8 to the
                // end of the game. Entry 4 opens the help, and the others just close the menu.
                if (c == 1 || c == 2) {
                    front->showQuestion(c == 1 ? 1421 : 1422);
                    front->showYesNo();
                    pauseStep = c == 1 ? 7 : 8;
                } else if (c == 4) {
                    front->openHelp(1);
                    pauseStep = 12;
                } else {
                    pauseStep = 11;
                }
            }
            break;
        }
        case 5:
        case 6:
            pauseTimer -= dt;
            if (pauseTimer <= 0.0f) {
                // Only the timed freeze from step 2 starts the player's special animation as it
                // ends.
                if (pauseStep == 6) {
                    Chr* p = play.player();
                    if (p != nullptr && p->charWork != nullptr) {
                        p->charWork->stopScriptThread(2);
                        (void)p->charWork->play_ani(2, "AniStgSpecial", true, true, false, -1.0f, 1.0f, 0.0f, 0);
                    }
                }
                pauseOpen = frozen = 0;
                closeFrontMenu();
            }
            break;
        case 7:
        case 8: {
            // Without a front UI the answer counts as no. That leads back to step 4, which finds
            // no menu and closes the pause.
            const std::int32_t answer = front != nullptr ? front->yesNoAnswer() : 2;
            if (answer == 0) {
                break;
            }
            if (front != nullptr) {
                front->questionOpen = false;
                front->yesNoOpen = false;
            }
            if (answer == 1) {
                Mg16::fadeOut(2, pauseStep == 7 ? 0.5f : 1.0f);
                pauseStep = pauseStep == 7 ? 9 : 10;
            } else {
                if (front != nullptr) {
                    front->buildMenu(true, front->menuHasReturnAndHelp);
                    // The rebuilt menu gets its old cursor and scroll back, so the player returns
                    // to the entry they had chosen.
                    front->menuWindow.cursor = savedCursor;
                    front->menuWindow.scroll = savedScroll;
                }
                pauseStep = 4;
            }
            break;
        }
        case 9:
            // The clean-up waits until the fade has finished, so the stage is not seen being torn
            // down. retryPending is set before PLAY_INIT because playInit reads it in its first
            // phase.
            if (Mg16::fadeFinished(2)) {
                retryPending = 1;
                pauseOpen = 0;
                releaseEventObjects();
                clearShots();
                Mg16::stopChatter();
                Mg16::stopAllSoundEffects();
                setState(PLAY_INIT, 0.0f);
                closeFrontMenu();
            }
            break;
        case 10:
            if (Mg16::fadeFinished(2)) {
                Mg16::stopAllSoundEffects();
                Mg16::stopChatter();
                pauseOpen = 0;
                setState(END, 0.0f);
                closeFrontMenu();
            }
            break;
        case 11:
            pauseOpen = 0;
            closeFrontMenu();
            break;
        case 12: {
            if (front == nullptr) {
                pauseStep = 4;
                break;
            }
            Mg16::MenuWindow& help = front->helpState;
            std::int32_t b = help.decided;
            // -2 means the player leaves the help, so the page update is skipped and the test
            // further down closes it.
            if (b != -2) {
                if (help.focus >= 0) {
                    // Focus 99 has no picture. Deciding on it is turned into -2, so it leaves the
                    // help just like backing out.
                    if (help.focus == 99) {
                        front->hidePictures();
                        b = b == 99 ? -2 : b;
                    } else {
                        front->showPictures();
                        front->helpPage = help.focus;
                    }
                } else {
                    front->showPictures();
                    front->helpPage = -1;
                }
                // The decision is used up here; otherwise the next frame would handle it again.
                help.decided = -1;
            }
            if (b == -2) {
                help.open = false;
                front->buildMenu(true, true);
                front->menuWindow.cursor = savedCursor;
                pauseStep = 4;
            }
            break;
        }
        // The hint pauses the game, waits a moment before its sound, then ignores the buttons
        // while a second timer runs, so a press made during play does not dismiss it unread.
        case 13:
            if (front != nullptr) {
                front->openMenu(Mg16::UIMgrFront::kHint, play.pendingHintFlag);
            }
            pauseStep = 14;
            pauseOpen = frozen = 1;
            pauseTimer = 0.02f;
            break;
        case 14:
            pauseTimer -= dt;
            if (pauseTimer <= 0.0f) {
                Mg16::playSound(12105);
                pauseStep = 15;
                pauseTimer = 1.0f;
            }
            break;
        case 15:
            if (pauseTimer > 0.0f) {
                pauseTimer -= dt;
                break;
            }
            if (Mg16::actionPressed(2) || Mg16::actionPressed(1)) {
                Mg16::playSound(35003);
                pauseOpen = frozen = 0;
                closeFrontMenu();
                // The flag is set when the hint is closed, not when it opens. 0 stands for no
                // flag.
                if (play.pendingHintFlag != 0) {
                    Mg16::setFlag(play.pendingHintFlag, true);
                }
            }
            break;
        default: break;
    }
}

void MG16::releaseMarkers() {
    KX3EffectMgr* effects = getEffectMgr();
    if (effects != nullptr) {
        effects->stopEffect(moveMarker, true);
        effects->stopEffect(dashMarker, true);
    }
    // Clearing the pointers makes the next placeMarkers start both effects again and keeps it from
    // asking stopped ones.
    moveMarker = dashMarker = nullptr;
    Mg16::stopHandle(specialEffect, true);
    Mg16::stopHandle(chargeEffect, true);
    Mg16::stopHandle(chargeFullEffect, true);
}

// Starts only a marker that is missing or has stopped, so repeated calls do not stack effects. For
// a player at z 2 the move marker lands at 1.5 and the dash marker at 17. Without a player the
// origin is used.
void MG16::placeMarkers() {
    const Chr* p = play.player();
    const Vector3 at = p != nullptr && p->charWork != nullptr ? p->charWork->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
    if (moveMarker == nullptr || !moveMarker->isPlaying(false)) {
        const Vector3 place(at.getX(), at.getY(), at.getZ() - 0.5f);
        moveMarker = Mg16::playEffect(2325, &place, nullptr, 1.0f, nullptr, 0, -1);
    }
    if (dashMarker == nullptr || !dashMarker->isPlaying(false)) {
        const Vector3 place(at.getX(), at.getY(), at.getZ() + 15.0f);
        dashMarker = Mg16::playEffect(2324, &place, nullptr, 1.0f, nullptr, 0, -1);
    }
}

void MG16::clearShots() {
    for (std::uint32_t n = 0; n < kShotCount && shots != nullptr; ++n) {
        endShot(shots[n], 0, false, true);
    }
}

// With true just the member in slot 0 is put on stage and the rest are taken off; with false
// everyone is taken off.
void MG16::resetParty(bool show) {
    for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
        if (Chr* c = play.party[k]) {
            c->setOnStage(show && k == 0);
        }
    }
}
