// The mech battle's object: construction and set-up, the resume, the end
// hook with the release, the state machine, the judge, the nearest target
// and the script's special character ids.
#include "game/minigames/mg14/minigame14.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_controller.h"
#include "game/minigames/mg14/mg14_data_table.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_menus.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace MG14 {

// The array follows the numbering of the state enum, so a state added there needs its name at the
// same index here. State 5 gives "PLAY"; -1 or 16 falls outside the range and gives an empty
// string rather than a null pointer, which the log's %s relies on.
const char* stateName(std::int32_t state) {
    static const char* const kNames[kStateCount] = {
        "NONE",           "ERROR",       "TITLE",  "VIEW_EVENT", "PLAY_INIT", "PLAY",
        "PLAY_NEXT",      "PLAY_END",    "PLAY_EVENT", "PLAY_EVENT_END", "CLEAR_EVENT", "RESULT",
        "GAMEOVER",       "PAUSE",       "RETURN_TITLE", "RELEASE"};
    return state >= 0 && state < kStateCount ? kNames[state] : "";
}

}  // namespace MG14

namespace {

using MG14::currentCamera;
using MG14::currentField;



// Takes the pointer by reference so that the owner's own member becomes null. A second call then
// deletes null, which does nothing, and the release paths may overlap freely.
template <class T>
void deleteOnce(T*& part) {
    delete part;
    part = nullptr;
}

void stopThread(ScriptScnThread* thread) {
    if (thread != nullptr && thread->isRunning()) {
        thread->finish();
    }
}

}  // namespace

// Makes the parts and gives the HUD, title and pause their way back to the game. The script and
// the table are still empty here; setUp loads them.
MiniGame14::MiniGame14() {
    script = new ScriptScn();
    if (script != nullptr) {
        script->reset();
    }
    resultThread = new ScriptScnThread();
    stageThread = new ScriptScnThread();
    helpThread = new ScriptScnThread();
    table = new MG14DataTable();
    controller = new MiniGame14Controller(this);
    hud = new MiniGame14UIMgr();
    if (hud != nullptr) {
        hud->game = this;
    }
    title = new MiniGame14Title();
    if (title != nullptr) {
        title->game = this;
    }
    pause = new MiniGame14Pause();
    if (pause != nullptr) {
        pause->game = this;
    }
    createResult(114);
}

// The end hook has usually released everything already; what it released is
// null here, so nothing is freed twice.
MiniGame14::~MiniGame14() {
    // Characters go before the parts because removeCharacters tells the HUD to forget each one,
    // and releaseParts deletes that HUD. The array itself is freed last, since both the removal
    // loops read it.
    removeCharacters(false);
    (void)releaseParts();
    delete[] chrs;
    chrs = nullptr;
}

void MiniGame14::setUp(std::int32_t value) {
    argument = value;
    frameworkLog(2, "Mg14::init()\n");
    // Reads the table while both lists are empty, so a repeated set-up keeps the rows that
    // characters may already point to.
    if (table != nullptr && table->pilots.count() == 0 && table->actions.count() == 0) {
        (void)table->read();
    }
    if (script != nullptr && script->m_image == nullptr) {
        (void)Script::Load(script, kScriptPath, 0, true);
    }
    if (KX3CameraMngr* camera = currentCamera()) {
        // Kept apart from cameraSettings, which each resume overwrites: this copy is what
        // releaseParts writes back, and cameraSaved tells it that there is one.
        savedCamera = camera->getFollowParam();
        cameraSaved = true;
    }
    if (FieldMap* field = currentField(); field != nullptr && field->m_player != nullptr) {
        // The id is kept instead of the pointer. release looks the character up again, so one that
        // has left the field in the meantime is simply not found.
        savedControlledId = field->m_player->getId();
    }
    installPrograms();
    if (title != nullptr) {
        title->build();
    }
    resume();
    calls.add("init", {value});
}

void MiniGame14::setProgram(std::int32_t forState, Program program) {
    if (forState >= 0 && forState < MG14::kStateCount) {
        programs[forState] = program;
    }
}

void MiniGame14::resume() {
    calls.add("resume");
    // Made again after a map's exit took it.
    createResult(114);
    // Read before the change from PLAY to PLAY_INIT below. Testing state itself at the end would
    // see PLAY_INIT and wipe the stage number and difficulty that the restarted stage needs.
    const std::int32_t resumedIn = state;
    if (FieldMap* field = currentField()) {
        field->hideFieldHud(0.4f, 0xFFFFFFFFu);
        field->hideMinimap();
    }
    if (hud != nullptr) {
        hud->resetHud();
    }
    if (KX3CameraMngr* camera = currentCamera()) {
        camera->startBlend(0.0f, 3);
        camera->requestSnap();
        // The template that setBattleCamera copies before it sets its own angles and distance.
        cameraSettings = camera->getFollowParam();
    }
    if (controller != nullptr) {
        controller->reset();
    }
    if (pause != nullptr) {
        pause->openWord = 0;
        pause->subStep = 0;
    }
    battleRunning = false;
    // A battle can't go on where it stopped, because release has removed its characters and
    // stopped its threads, so PLAY goes back through the stage set-up.
    if (state == MG14::PLAY) {
        setNextState(MG14::PLAY_INIT);
    }
    // A game resumed in PLAY starts its stage again and keeps what the stage
    // set-up and the result read (stage number, wave, difficulty, scores).
    if (resumedIn != MG14::TITLE && resumedIn != MG14::PLAY) {
        firstCounter = 0;
        secondCounter = 0;
        difficulty = 0;
        resultCode = 0;
        hold = false;
        timeScore = hpScore = totalScore = 0;
    }
}

// Works in two depths. In any state it stops the threads, clears the HUD, closes the pause and
// removes the characters; in RELEASE it also frees the owned parts and returns true. The object
// that stays behind after a false can be resumed.
bool MiniGame14::release(bool leavingMap) {
    calls.add("release", {leavingMap ? 1 : 0});
    stopThread(stageThread);
    stopThread(resultThread);
    stopThread(helpThread);
    if (hud != nullptr) {
        hud->showMonitor(0, nullptr);
        hud->showMonitor(1, nullptr);
        hud->resetHud();
        hud->hideEndBanner();
    }
    // Windows made in the field's draw lists go before the field does.
    if (pause != nullptr) {
        pause->list.release();
        pause->openWord = MiniGame14Pause::kClosed;
        pause->subStep = 0;
    }
    // In RELEASE the screens are not renewed, since releaseParts deletes them a few steps later
    // anyway.
    if (leavingMap && state != MG14::RELEASE) {
        renewScreens();
    }
    removeCharacters(false);
    // 0xFFFF means that set-up found no controlled character, so the field's present one is left
    // as it is.
    if (savedControlledId != 0xFFFF) {
        if (FieldMap* field = currentField()) {
            if (CharWork* c = field->findChara(savedControlledId)) {
                field->m_player = c;
            }
        }
    }
    if (state != MG14::RELEASE) {
        return false;
    }
    if (KX3App* app = getApp()) {
        app->setSuspendByte(1);
    }
    return releaseParts();
}

void MiniGame14::renewScreens() {
    // The HUD's and the pause's pictures live in the renderer the map's
    // exit may take down: they go now and the next stage start builds them
    // again.
    deleteOnce(hud);
    deleteOnce(pause);
    hud = new MiniGame14UIMgr();
    if (hud != nullptr) {
        hud->game = this;
    }
    pause = new MiniGame14Pause();
    if (pause != nullptr) {
        pause->game = this;
    }
    // Makes the next playInit call build on the new HUD and pause. effectCount is left alone, so
    // the loaded effects are not loaded a second time.
    resourcesCreated = false;
    releaseResult();
}

// May run twice, from release and again from the destructor. The pointers are nulled, the effect
// count is zeroed and cameraSaved is cleared, so the second run finds nothing left to free or
// restore.
bool MiniGame14::releaseParts() {
    deleteOnce(script);
    deleteOnce(resultThread);
    deleteOnce(stageThread);
    deleteOnce(helpThread);
    deleteOnce(table);
    deleteOnce(controller);
    deleteOnce(hud);
    deleteOnce(title);
    deleteOnce(pause);
    cameraTarget = nullptr;
    if (effectCount > 0) {
        if (KX3EffectMgr* effects = getEffectMgr()) {
            for (std::uint32_t n = 0; n < effectCount; ++n) {
                effects->releaseEffectById(static_cast<std::uint32_t>(effectIds[n]));
            }
        }
        effectCount = 0;
    }
    if (cameraSaved) {
        if (KX3CameraMngr* camera = currentCamera()) {
            // Both the present view and the follow settings are put back; the battle camera writes
            // to both.
            camera->getParam() = savedCamera;
            camera->getFollowParam() = savedCamera;
        }
        cameraSaved = false;
    }
    frameworkLog(0, "MiniGame14::release()\n");
    return true;
}

void MiniGame14::updateResult(float dt) {
    MinigameBase::updateResult(dt);
    if (title != nullptr) {
        (void)title->update(dt);
    }
    if (hud != nullptr) {
        (void)hud->update(dt);
    }
    if (pause != nullptr) {
        (void)pause->update(dt);
    }
}

// The window word is tested besides the state because quitting from the pause leaves PAUSE at
// once, while the window has merely been asked to close.
bool MiniGame14::isBusy() { return (pause != nullptr && pause->openWord != 0) || state == MG14::PAUSE; }

void MiniGame14::draw() {
    if (title != nullptr) {
        title->render();
    }
    if (hud != nullptr) {
        hud->render();
    }
    if (pause != nullptr) {
        pause->render();
    }
    if (resultScreen != nullptr) {
        resultScreen->render();
    }
}

void MiniGame14::render3D() {
    if (hud != nullptr) {
        hud->render3D();
    }
}

bool MiniGame14::hookEffect(EffectPlayWork* work) {
    if (work == nullptr) {
        return false;
    }
    work->hit.callback = &MG14::attackHitCallback;
    return true;
}

// Enters a state at step 0 with its timer cleared, which is what makes each program run its
// opening step. Asking for the present state changes nothing, so a program under way isn't
// restarted, though the request is still recorded in calls.
void MiniGame14::setNextState(std::int32_t next) {
    calls.add("setNextState", {next});
    if (next == state) {
        return;
    }
    state = next;
    stepCounter = 0;
    phaseTimer = 0.0f;
    frameworkLog(2, "MG14::setNextState(%s)\n", MG14::stateName(next));
}

void MiniGame14::openPause() {
    // These must be saved before setNextState, which clears the step and the timer. Call this
    // outside PAUSE, or the saved state would be PAUSE itself.
    savedState = state;
    savedPhase = stepCounter;
    savedPhaseTimer = phaseTimer;
    setNextState(MG14::PAUSE);
}

// The order of the tests is the priority: time run out (4), then the player's defeat (3), then a
// code already stored, then the wave. If the clock and the player's hp reach zero together, the
// answer is 4. A result of 0 means that the battle goes on.
std::int32_t MiniGame14::judge() {
    if (remainingTime <= 0.0f) {
        resultCode = 4;
        return 4;
    }
    // Zero hp isn't a defeat while dying is set, so the game over waits until that flag is
    // cleared.
    if (player != nullptr && player->hp == 0 && !player->dying) {
        resultCode = 3;
        return 3;
    }
    if (resultCode != 0) {
        return resultCode;
    }
    // Tells a beaten wave from an empty one: with no enemy that counts, the loop finds nobody
    // alive, yet the wave must not be won before it has appeared.
    bool counted = false;
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        const MG14::Chr* c = chrs[n];
        if (c->side != MG14::kEnemySide || (c->flags & MG14::Chr::kNotCounted) != 0 || c->chara == nullptr ||
            c->chara->hasFlags(CharWork::kFlagInactive)) {
            continue;
        }
        if (c->isAlive()) {
            return 0;
        }
        counted = true;
    }
    // Code 5 is returned without being stored in resultCode, so the following wave starts with no
    // verdict. hold keeps a beaten wave from ending.
    return counted && !hold ? 5 : 0;
}

// Picks the nearest living character of another side inside a cone around the facing. Height is
// ignored: distance and angle are both taken on the x-z plane. A negative maxDistance lifts the
// distance limit, and the sign of maxAngleDegrees doesn't matter.
MG14::Chr* MiniGame14::findTarget(const MG14::Chr& self, float maxDistance, float maxAngleDegrees) const {
    if (self.chara == nullptr) {
        return nullptr;
    }
    const Zizuz::Math::Vector3 at = self.chara->getPosition();
    const float yaw = self.chara->getRotation().getY();
    // Yaw 0 faces +z. A target at dx 3, dz 4 is then 5 away with a dot of 0.8, which is about 36.9
    // degrees and inside a 75 degree limit.
    const float fx = std::sin(yaw);
    const float fz = std::cos(yaw);
    // Holds a squared distance, so this start value keeps even an unlimited search to just under
    // 1000 units.
    float best = 999999.0f;
    MG14::Chr* found = nullptr;
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        MG14::Chr* c = chrs[n];
        if (c == &self || c->side == self.side || !c->isAlive() || c->chara == nullptr) {
            continue;
        }
        const float dx = c->chara->getPosition().getX() - at.getX();
        const float dz = c->chara->getPosition().getZ() - at.getZ();
        const float squared = dx * dx + dz * dz;
        // Used for a target on the very same spot, where no direction exists and the division
        // would be by zero. With a limit of 75 degrees such a target is passed over.
        float angle = 90.0f;
        if (squared > 0.0f) {
            const float length = std::sqrt(squared);
            float dot = (fx * dx + fz * dz) / length;
            // Rounding can push the dot slightly past 1, for which acos returns NaN.
            dot = dot > 1.0f ? 1.0f : (dot < -1.0f ? -1.0f : dot);
            angle = std::acos(dot) * 57.295776f;
        }
        if (std::fabs(angle) > std::fabs(maxAngleDegrees)) {
            continue;
        }
        if (maxDistance >= 0.0f && squared > maxDistance * maxDistance) {
            continue;
        }
        // Strictly less, so of two equally near targets the earlier one in the array wins.
        if (squared < best) {
            best = squared;
            found = c;
        }
    }
    return found;
}

// Resolves the two special ids relative to the character that the asking thread belongs to; other
// ids pass through unchanged, as does a special id whose thread has no battle character.
std::uint16_t MiniGame14::mapCharId(std::uint16_t id, ScriptThread* thread) {
    if (id != MG14::kTargetId && id != MG14::kPilotId) {
        return id;
    }
    MG14::Chr* self = thread != nullptr ? findChr(thread->getChrId()) : nullptr;
    if (self == nullptr) {
        return id;
    }
    if (id == MG14::kPilotId) {
        // No pilot gives 0xFFFF, unlike a missing target below, which gives the special id back.
        return self->pilot != nullptr ? static_cast<std::uint16_t>(self->pilot->speakerId) : 0xFFFF;
    }
    // A target already held takes precedence; the search is the fallback and does not store what
    // it finds.
    MG14::Chr* target = self->target;
    if (target == nullptr) {
        target = findTarget(*self, targetingRange(*self), 75.0f);
    }
    return target != nullptr ? target->charId() : id;
}

// Turns a range of 0, or no action at all, into -1. Passing 0 on would make findTarget reject
// everything at a distance instead of lifting the limit.
float MiniGame14::targetingRange(const MG14::Chr& chr) {
    const float range = chr.action != nullptr ? chr.action->range : 0.0f;
    return range != 0.0f ? range : -1.0f;
}

// Runs in two passes. The first clears the player, camera, HUD, target and log references while
// all characters still exist; the second deletes and closes the gaps. Deleting in the first pass
// would leave later iterations reading freed characters.
void MiniGame14::removeCharacters(bool enemiesOnly) {
    const auto goes = [enemiesOnly](const MG14::Chr* c) { return !enemiesOnly || c->side == MG14::kEnemySide; };
    // Nothing that stays may point at one that goes.
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        MG14::Chr* c = chrs[n];
        if (!goes(c)) {
            continue;
        }
        player = player == c ? nullptr : player;
        cameraTarget = cameraTarget == c ? nullptr : cameraTarget;
        if (hud != nullptr) {
            hud->forget(c);
        }
        for (std::uint32_t k = 0; k < chrCount; ++k) {
            if (chrs[k]->target == c) {
                chrs[k]->target = nullptr;
            }
            for (std::uint32_t e = 0; e < MG14::ActionLog::kSize; ++e) {
                if (chrs[k]->log.back(e).other == c) {
                    chrs[k]->log.back(e).other = nullptr;
                }
            }
        }
    }
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        MG14::Chr* c = chrs[n];
        // The slot is emptied before the survivor is written back. As kept never passes n, no
        // unread slot is overwritten: enemy, player, enemy becomes player, null, null with a count
        // of 1.
        chrs[n] = nullptr;
        if (goes(c)) {
            delete c;
        } else {
            chrs[kept++] = c;
        }
    }
    chrCount = kept;
}

// On true the game owns the character and removeCharacters will delete it. On false it was not
// stored and stays with the caller.
bool MiniGame14::addChr(MG14::Chr* chr) {
    if (chrs == nullptr) {
        chrs = new MG14::Chr*[kChrCapacity]();
    }
    if (chrs == nullptr || chrCount >= kChrCapacity) {
        frameworkLog(1, "MG14::createChr: %u characters already\n", static_cast<unsigned>(kChrCapacity));
        return false;
    }
    chrs[chrCount++] = chr;
    return true;
}

MG14::Chr* MiniGame14::findChr(std::uint16_t charId) const {
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        if (chrs[n]->chara != nullptr && chrs[n]->chara->getId() == charId) {
            return chrs[n];
        }
    }
    return nullptr;
}

MG14::Chr* MiniGame14::findChrOf(const CharWork* chara) const {
    // A null argument ends the loop at once; otherwise it would match a battle character that has
    // no field character.
    for (std::uint32_t n = 0; chara != nullptr && n < chrCount; ++n) {
        if (chrs[n]->chara == chara) {
            return chrs[n];
        }
    }
    return nullptr;
}

void MiniGame14::timeText(char* out, std::uint32_t capacity) const {
    const float t = remainingTime > 0.0f ? remainingTime : 0.0f;
    // Whole hundredths, cut rather than rounded, feed all three fields: 83.456 seconds give 8345,
    // shown as 01:23.45.
    const auto hundredths = static_cast<std::int32_t>(t * 100.0f);
    (void)std::snprintf(out, capacity, "%02d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

// With percent the amount is a share of the maximum: -25 with an epMax of 200 takes 50. The result
// is held between 0 and epMax.
void MiniGame14::changeEp(MG14::Chr& chr, float amount, bool percent) {
    const float delta = percent ? chr.epMax * amount / 100.0f : amount;
    float value = chr.ep + delta;
    value = value < 0.0f ? 0.0f : (value > chr.epMax ? chr.epMax : value);
    chr.ep = value;
    // Spending starts the delay over, even if ep was already at 0 and nothing could be taken.
    if (amount < 0.0f) {
        chr.epDelay = 1.0f;
    }
    if (hud != nullptr) {
        hud->setEpBar(chr);
    }
}

void MiniGame14::changeHeat(MG14::Chr& chr, float amount) {
    float value = chr.heat + amount;
    value = value < 0.0f ? 0.0f : (value > chr.heatMax ? chr.heatMax : value);
    chr.heat = value;
    bool over = false;
    // Compared in whole units, so 100.2 of 100.5 already counts as full. A character with a
    // heatMax of 0 would otherwise count as full all the time.
    if (std::floor(chr.heat) >= std::floor(chr.heatMax) && chr.heatMax != 0.0f) {
        chr.heatDelay = 1.0f;
        over = true;
    }
    if (hud != nullptr) {
        hud->setHeatBar(chr, false, amount != 0.0f, over || chr.overheated);
    }
}

void MiniGame14::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg14State", static_cast<std::uint32_t>(state));
    writer.addU32("mg14Step", static_cast<std::uint32_t>(stepCounter));
    // The wave sits in the upper half and the stage in the lower: stage 2, wave 1 is written as
    // 0x10002.
    writer.addU32("mg14Counters", static_cast<std::uint32_t>(firstCounter) ^ (static_cast<std::uint32_t>(secondCounter) << 16));
    writer.addU32("mg14Units", unitCount);
    writer.addU32("mg14Game", 114);
    writer.addFloat("mg14Time", remainingTime);
    // Difficulty goes eight bits up, so result 3 on difficulty 2 is written as 0x203.
    writer.addU32("mg14Result", static_cast<std::uint32_t>(resultCode) | static_cast<std::uint32_t>(difficulty) << 8);
    writer.addU32("mg14Scores", static_cast<std::uint32_t>(timeScore));
    writer.addU32("mg14HpScore", static_cast<std::uint32_t>(hpScore));
    writer.addU32("mg14Total", static_cast<std::uint32_t>(totalScore));
    if (player != nullptr) {
        writer.addU32("mg14PlayerHp", static_cast<std::uint32_t>(player->hp));
        writer.addFloat("mg14PlayerEp", player->ep);
        writer.addFloat("mg14PlayerHeat", player->heat);
        writer.addU32("mg14PlayerAmmo", static_cast<std::uint32_t>(player->ammo));
        writer.addU32("mg14PlayerTask", static_cast<std::uint32_t>(player->task) |
                                            static_cast<std::uint32_t>(player->action != nullptr ? player->action->actionId : 0) << 16);
    }
    std::uint32_t enemiesUp = 0;
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        enemiesUp += chrs[n]->side == MG14::kEnemySide && chrs[n]->isAlive() ? 1 : 0;
    }
    writer.addU32("mg14EnemiesUp", enemiesUp);
    if (resultScreen != nullptr && !isUIItemHidden(resultScreen)) {
        resultScreen->writeFrameState(writer);
    }
}

void installMiniGame14() {
    // Static because its address is handed over and must stay valid after the return.
    static const MinigameRow row = minigameBaseRow<MiniGame14>();
    setMinigameRow(114, &row);
}
