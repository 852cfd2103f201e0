// A mech battle character: its creation on the field, its stats from the
// pilot row, the per-frame update with the task selection, the task steps,
// energy, heat and reload, and the speech lines.
#include "game/minigames/mg14/mg14_chr.h"

#include <cmath>
#include <cstring>
#include <new>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/minigames/mg14/minigame14.h"

namespace MG14 {

namespace {

// Indexed by task number, so the order must follow the task constants. stepTask reads it for
// waiting, walking, dashing and turning; stepDamage and stepDead name their functions themselves.
constexpr const char* kTaskFunctions[] = {"",           "AniBtlWait",   "AniBtlWalk", "AniBtlWalkBack",
                                          "AniBtlDash", "AniBtlTurn",   "AniBtlDamage", "AniBtlDead"};
constexpr std::uint16_t kReloadSe = 30214;
// The time startReload gives the counter to run from 0 up to ammoMax.
constexpr float kReloadTime = 2.0f;
constexpr std::uint16_t kAimRayMask = 6146;


MiniGame14UIMgr* hudOf(const MiniGame14* game) { return game != nullptr ? game->hud : nullptr; }

}  // namespace

Chr::Chr(MiniGame14* owner, CharWork* character) : game(owner), chara(character) {
    // -1 is the idle value of the reload counter; updateReload puts it back once the ammo is full.
    reload.set(-1, 0.0f, 0);
    ai.game = owner;
    ai.owner = this;
    mover.owner = character;
    action = game != nullptr && game->table != nullptr ? &game->table->defaultAction : nullptr;
}

Chr::~Chr() {
    // A character that was already on the field when createChr found it is borrowed and stays
    // there. One created for this object is released with it.
    if (ownsChara && chara != nullptr) {
        if (FieldMap* field = currentField()) {
            field->releaseCharacter(chara);
        }
    }
    chara = nullptr;
}

std::uint16_t Chr::charId() const { return chara != nullptr ? chara->getId() : 0xFFFF; }

const char* Chr::name() const {
    const char* n = chara != nullptr ? chara->getName() : nullptr;
    return n != nullptr ? n : "";
}

void Chr::applyPilot(const MG14Pilot* row) {
    // Null means the current pilot again. resetForStage relies on this to refill the stats without
    // having to know the row.
    if (row == nullptr) {
        row = pilot;
    }
    if (row != nullptr) {
        flags = row->flags;
        hpMax = hp = row->maxHp;
        epMax = ep = static_cast<float>(row->maxEp);
        str = row->strength;
    } else {
        flags = 0;
        hpMax = 100;
        hp = 10;
        epMax = ep = 100.0f;
    }
    heatMax = 100.0f;
    heat = 0.0f;
    ammoMax = ammo = 30;
    pilot = row;
    // A negative delay means none is pending, so energy and heat can start to recover at once.
    epDelay = heatDelay = -1.0f;
    reload = LerpedValue<std::int32_t>();
    reload.set(-1, 0.0f, 0);
    overheated = false;
}

// Puts the character back to the start of a stage: idle and interruptible, with no target,
// request, log or speech. The pilot, key and side are kept, and the closing applyPilot refills
// health, energy, ammo and heat from that pilot.
void Chr::resetForStage() {
    task = 0;
    step = kStepDone;
    requestedTask = 0;
    requestedAction = 0;
    active = true;
    busy = false;
    dying = false;
    damaged = false;
    taskFlags = kInterruptible | kPlayerFree;
    timer = -1.0f;
    hitGuard = 0.0f;
    target = nullptr;
    action = game != nullptr && game->table != nullptr ? &game->table->defaultAction : nullptr;
    recoveryTime = 0.0f;
    ai.reset();
    mover.reset();
    log.clear();
    speech = lastSpeech = nullptr;
    speechGuard = -1.0f;
    applyPilot(nullptr);
}

const MG14Actoin* Chr::findAction(std::uint16_t id) const {
    // Without a table the answer is a shared blank row and not null, so the caller can still read
    // its fields.
    if (game == nullptr || game->table == nullptr) {
        static const MG14Actoin kNone;
        return &kNone;
    }
    return game->table->findAction(id, key);
}

bool Chr::setAction(std::uint16_t id) {
    // The action already in use counts as set, and its recoveryTime is not loaded again.
    if (action != nullptr && action->actionId == id && id != 0) {
        return true;
    }
    // Id 0, which update passes when no action is requested, puts the default row back and returns
    // false. So does an id that leads to the default row or to an unused one.
    const MG14Actoin* row = id != 0 ? findAction(id) : nullptr;
    const MG14Actoin* none = game != nullptr && game->table != nullptr ? &game->table->defaultAction : nullptr;
    if (row != nullptr && row != none && row->used) {
        requestedAction = 0;
        action = row;
        recoveryTime = row->recoveryTime;
        return true;
    }
    action = none;
    recoveryTime = 0.0f;
    return false;
}

// Halves the cost for the player's side on easy, but a paid action never becomes free: 5 becomes
// 2, 1 is halved to 0 and raised back to 1, and 0 stays 0.
std::int32_t Chr::effectiveCost(const MG14Actoin& row) const {
    std::int32_t cost = row.cost;
    if (isPlayerSide() && game != nullptr && game->isEasy() && cost != 0) {
        cost /= 2;
        if (cost < 1) {
            cost = 1;
        }
    }
    return cost;
}

void Chr::startReload() {
    // A second request while the counter runs is ignored and does not start the wait again.
    if (isReloading()) {
        return;
    }
    reload = LerpedValue<std::int32_t>();
    // The first set jumps to 0 and the second gives the counter its way up to ammoMax. The ammo
    // field itself does not change until updateReload sees the end.
    reload.set(0, 0.0f, 0);
    reload.set(ammoMax, kReloadTime, 0);
}

void Chr::stopThreads() {
    if (chara != nullptr) {
        chara->stopScriptThread(4);
    }
}

void Chr::playTaskAni(const char* function, std::int32_t callArgument) {
    // An empty function name is skipped, so whatever the character was playing is left alone.
    if (chara != nullptr && function != nullptr && function[0] != '\0') {
        (void)chara->play_ani(0, function, true, true, true, 0.2f, 1.0f, 0.0f, callArgument);
    }
}

// False without a character, so a step that waits for its animation goes on and does not wait
// forever.
bool Chr::aniRunning() const { return chara != nullptr && chara->isScriptThreadRunning(0); }

// The task number stays as it is and only the step is marked done. selectTask takes kStepDone as
// the sign that it may choose the next task.
void Chr::finishTask() {
    step = kStepDone;
    busy = false;
    taskFlags = kInterruptible | kPlayerFree;
    timer = -1.0f;
}

// The counterpart of finishTask: the character is busy and no longer interruptible until the task
// ends or something sets the flags again. The animation itself is started by the next stepTask, on
// kStepStarted.
void Chr::beginTask(std::int32_t kind) {
    stopThreads();
    task = kind;
    step = kStepStarted;
    damaged = false;
    busy = true;
    taskFlags = 0;
    timer = -1.0f;
}

// Switches task from within a step. Unlike startTask it writes no log entry, and it drops a
// waiting request.
void Chr::enterTask(std::int32_t kind) {
    beginTask(kind);
    requestedTask = 0;
}

// Without force, a task that is already current is left running. update forces it when a new
// action arrives, so one attack can follow another within the same taskAction.
void Chr::startTask(std::int32_t kind, bool force) {
    if (kind == task && !force) {
        return;
    }
    beginTask(kind);
    // For taskAction the kind of the action row picks the log entry. Tasks without a case, such as
    // walking, are not logged, so they do not push a blow or a hit out of the ring.
    const std::int32_t actionKind = action != nullptr ? action->kind : 0;
    switch (kind) {
        case taskWait: log.push(ActionLog::kWait, kind, action); break;
        case taskDamage: log.push(ActionLog::kHitTaken, kind, action); break;
        case taskAction:
            if (actionKind == 1) {
                log.push(ActionLog::kAttack, kind, action);
            } else if (actionKind == 2) {
                log.push(ActionLog::kGuardAction, kind, action);
            } else if (actionKind == 3) {
                log.push(ActionLog::kOtherAction, kind, action);
            }
            break;
        case taskFinish:
            if (actionKind == 4) {
                log.push(ActionLog::kFinisher, kind, action);
            }
            break;
        case 0: log.push(ActionLog::kReset, kind, action); break;
        default: break;
    }
}

// Picks the task for this frame and tells through newAction whether it must start afresh even if
// the number is unchanged. It consumes requestedTask once it has used it.
std::int32_t Chr::selectTask(bool& newAction) {
    newAction = requestedAction != 0 && (action == nullptr || requestedAction != action->actionId);
    std::int32_t wanted = task;
    if (isAlive()) {
        const bool interruptible = !busy || (taskFlags & kInterruptible) != 0;
        // A finished task always leads to a new choice, a running one only if it may be
        // interrupted and something was asked for. A request that has to wait stays in
        // requestedTask.
        if (step == kStepDone || (interruptible && (requestedTask != 0 || newAction))) {
            if (requestedTask != 0) {
                wanted = requestedTask;
                requestedTask = 0;
            } else {
                // With nothing requested, the movement speed decides between walking and waiting.
                wanted = chara != nullptr && chara->m_moveSpeed > 0.0f ? taskWalk : taskWait;
            }
        }
    } else {
        // The dead take no new action: a request left from before the blow
        // would start the death over every frame, and it would never end.
        newAction = false;
        if (task != taskDead && task != taskGone) {
            wanted = taskDead;
        }
    }
    // Outside a running battle only waiting and dying may begin; otherwise the current task goes
    // on and the action is not taken.
    if (game != nullptr && !game->battleRunning && wanted != taskWait && wanted != taskDead) {
        wanted = task;
        newAction = false;
    }
    return wanted;
}

void Chr::update(float dt) {
    // Runs before the activity test, so the line of a character that is already out of the fight
    // still expires.
    if (speechGuard >= 0.0f) {
        speechGuard -= dt;
        if (speechGuard < 0.0f) {
            speechGuard = -1.0f;
            lastSpeech = speech;
            speech = nullptr;
        }
    }
    if (!active || chara == nullptr || chara->hasFlags(CharWork::kFlagInactive)) {
        return;
    }
    bool newAction = false;
    const std::int32_t wanted = selectTask(newAction);
    // setAction comes before startTask because startTask logs the current action row and reads its
    // kind. In the other order the entry would describe the previous action.
    if (wanted != task || newAction) {
        (void)setAction(requestedAction);
        startTask(wanted, newAction);
    }
    stepTask();
    chara->updateTurnOnly(dt);
    // Tested again because stepTask may just have ended the death and cleared active.
    if (active) {
        mover.update(dt);
        updateHopLanding();
        updateAim();
    }
    updateEconomy(dt);
    updateReload(dt);
    hitGuard = hitGuard - dt > 0.0f ? hitGuard - dt : 0.0f;
    // Worked out afresh each frame: cleared here and set again if the camera does not see the
    // character's bounding sphere. Without a camera it stays clear.
    flags &= ~kOffScreen;
    KX3CameraMngr* camera = MG14::currentCamera();
    if (camera != nullptr && !chara->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden) &&
        !camera->isSphereVisible(chara->getCenterPosition(), chara->getRadius())) {
        flags |= kOffScreen;
    }
    // Stops at -1 and does not count further below zero: 0.1 with steps of 0.04 goes to 0.06, 0.02
    // and then -1. This follows stepTask, so a timer set in this frame already loses this frame's
    // dt.
    timer = dt <= timer ? timer - dt : -1.0f;
    log.age(dt);
}

void Chr::updateHopLanding() {
    if (!mover.isHopping()) {
        return;
    }
    const float y = chara->getPosition().getY();
    FieldMap* field = currentField();
    float at[3] = {chara->getPosition().getX(), y, chara->getPosition().getZ()};
    bool ground = false;
    if (field != nullptr) {
        // The probe starts at least 1.5 above the character, or as far above as it now is from
        // hopBase. At y 2 with hopBase 5 it starts at 5, so it begins no lower than the take-off
        // height.
        const float above = std::fabs(y - mover.hopBase) > 1.5f ? std::fabs(y - mover.hopBase) : 1.5f;
        at[1] = y + above;
        ground = field->getGroundHeight(at, nullptr, nullptr, 0.0f, above + 1000.0f);
    }
    if (!ground) {
        // Without ground under it the hop lands where it began.
        at[1] = mover.hopBase;
    }
    // Lands once the floor is level with the character or above it. Without ground the floor is
    // hopBase, and the height test alone would already hold at take-off, so some hop time must
    // have passed too.
    if (at[1] >= y && (ground || mover.hopTime > 0.0f)) {
        mover.endHop();
        chara->m_moveFlags &= ~Mover::kAirborne;
        chara->ObjectBase::setPosition(Zizuz::Math::Vector3(at[0], at[1], at[2]));
    }
}

void Chr::updateEconomy(float dt) {
    // Heat falls by 30 per unit of time once its delay is over, even during a task. Energy below
    // recovers only while the character is not busy.
    if (heatMax != 0.0f && heatDelay < 0.0f && heat > 0.0f && game != nullptr) {
        game->changeHeat(*this, -30.0f * dt);
    }
    // Overheating latches: it sets in when the heat is full and ends only when the heat has
    // dropped below 1. With a maximum of 100, a heat of 50 on the way down still counts as
    // overheated, while 50 on the way up does not.
    if (std::floor(heat) >= std::floor(heatMax) && heatMax != 0.0f) {
        overheated = true;
    } else if (std::floor(heat) == 0.0f) {
        overheated = false;
    }
    if (!busy) {
        if (epMax != 0.0f && epDelay < 0.0f && ep < epMax && game != nullptr) {
            game->changeEp(*this, 10.0f * dt, false);
        }
        // The delays run only between tasks, so a character that keeps acting puts off its
        // recovery. A delay that runs out becomes -1, because the recovery tests ask for a value
        // below zero.
        for (float* delay : {&epDelay, &heatDelay}) {
            if (*delay > 0.0f) {
                *delay -= dt;
                if (*delay <= 0.0f) {
                    *delay = -1.0f;
                }
            }
        }
    }
}

void Chr::updateReload(float dt) {
    if (!isReloading()) {
        return;
    }
    (void)reload.update(dt);
    MiniGame14UIMgr* hud = hudOf(game);
    // While the counter runs only the player's gun gauge follows it. The ammo is filled in one go
    // at the end, for either side.
    if (reload.elapsed < reload.duration) {
        if (hud != nullptr && hud->gunGauge != nullptr && isPlayerSide()) {
            hud->gunGauge->setValue(static_cast<float>(reload.current), 0.0f);
        }
        return;
    }
    reload = LerpedValue<std::int32_t>();
    reload.set(-1, 0.0f, 0);
    ammo = ammoMax;
    if (hud != nullptr && isPlayerSide()) {
        hud->setAmmoGauge(*this, false);
    }
    if (KX3App* app = getApp()) {
        (void)app->playSe(kReloadSe, 1.0f);
    }
}

void Chr::updateAim() {
    // A target takes precedence over the camera. With neither, the last aim point is kept.
    if (target != nullptr && target->chara != nullptr) {
        aimPoint = target->chara->getCenterPosition();
    } else {
        KX3CameraMngr* camera = MG14::currentCamera();
        if (camera == nullptr) {
            return;
        }
        // Along the camera's view, from 1 to 100 units in front of it: the
        // first hit, else the far end.
        const Zizuz::Math::Vector3 ahead = camera->getViewDirection() * -1.0f;
        const Zizuz::Math::Vector3 from = camera->getEye() + ahead;
        const Zizuz::Math::Vector3 to = camera->getEye() + ahead * 100.0f;
        CharGroundHit hit;
        aimPoint = CharPhysics::rayTest(from, to, kAimRayMask, hit) ? hit.m_point : to;
    }
    // Without a node name the aim point is still updated, but no joint is turned towards it.
    if (aimNode[0] != '\0' && chara != nullptr) {
        chara->setIkTarget(aimNode, Zizuz::Math::Matrix4::translation(aimPoint));
    }
}

void Chr::stepTask() {
    switch (task) {
        case taskWait:
        case taskWalk:
        case taskWalkBack:
        case taskDash:
        case taskTurn:
            // These tasks start their animation and finish at once, while the animation plays on.
            // selectTask can then choose again each frame, and an unchanged choice does not
            // restart the animation because update compares it with the current task.
            if (step == kStepStarted) {
                playTaskAni(kTaskFunctions[task]);
                if (task == taskWait) {
                    mover.stop();
                    if (chara != nullptr) {
                        chara->stopMove();
                    }
                }
                finishTask();
            }
            break;
        case taskDamage: stepDamage(); break;
        case taskDead: stepDead(); break;
        case taskAction: stepAction(); break;
        case taskRecover: stepRecover(); break;
        case taskFinish: stepFinish(); break;
        default: break;
    }
}

void Chr::stepDamage() {
    if (step == kStepStarted) {
        mover.stop();
        if (dying && chara != nullptr) {
            (void)chara->callAniFunction("AniBtlDeadStart", 0);
        }
        playTaskAni("AniBtlDamage", 1);
        damaged = true;
        // The newest hit in the log supplies the stagger time of the action that struck. Without
        // such a row it is 0.1.
        const ActionLog::Entry* hit = log.findNewest(ActionLog::kHitTaken);
        timer = hit != nullptr && hit->row != nullptr ? hit->row->damageTime : 0.1f;
        step = kStepRunning;
        return;
    }
    // Ends at whichever comes first, the end of the animation or of the timer; stepRecover waits
    // for both.
    if (step == kStepRunning && (!aniRunning() || timer <= 0.0f)) {
        finishTask();
        damaged = false;
        // A dying character passes on to its death through a request, and a pending action is
        // dropped so that it cannot get in between.
        if (dying) {
            requestedTask = taskDead;
            requestedAction = 0;
        }
    }
}

void Chr::stepDead() {
    if (step == kStepStarted) {
        mover.stop();
        playTaskAni("AniBtlDead");
        step = kStepRunning;
        return;
    }
    if (step == kStepRunning && !aniRunning()) {
        step = kStepDone;
        // From the next frame on, update does no more than run down the speech guard.
        active = false;
        busy = false;
        taskFlags = kInterruptible | kPlayerFree;
        timer = -1.0f;
        requestedAction = 0;
        // A character whose pilot is marked kFinishable is not deactivated here and stays on the
        // field after its death.
        if ((pilot == nullptr || (pilot->flags & MG14Pilot::kFinishable) == 0) && chara != nullptr) {
            chara->deactivate(true);
        }
    }
}

void Chr::stepAction() {
    if (step == kStepStarted) {
        const MG14Actoin& row = *action;
        frameworkLog(2, "★taskAction %04d:%s action[%s] mag[%d] ep[%d]\n", charId(), name(), row.aniFunction.text(),
                     row.actionId, row.cost);
        playTaskAni(row.aniFunction.text());
        step = kStepRunning;
        const std::int32_t cost = effectiveCost(row);
        // The cost is paid once, as the action starts, but not for guns. A row that pays heat adds
        // to the heat; otherwise energy is spent, except for kind 2. On easy, a player's energy
        // cost of 5 takes 2.
        if (cost > 0 && game != nullptr && !row.isGun()) {
            if (row.paysHeat()) {
                game->changeHeat(*this, static_cast<float>(cost));
            } else if (row.kind != 2) {
                game->changeEp(*this, -static_cast<float>(cost), false);
            }
        }
        return;
    }
    if (step != kStepRunning || aniRunning()) {
        return;
    }
    finishTask();
    const float recovery = recoveryTime;
    if (recovery == 0.0f) {
        return;
    }
    // The recovery row is fetched with findAction and not setAction, which would replace
    // recoveryTime with that row's own value. The wait has to be the one set by the action that
    // has just ended.
    if (action == nullptr || action->actionId != kRecoverAction) {
        requestedAction = 0;
        action = findAction(kRecoverAction);
    }
    recoveryTime = recovery;
    // The recovery plays from the next stepTask on. Actions with a recoveryTime of 0 have already
    // returned above and go straight back to task selection.
    if (task != taskRecover) {
        enterTask(taskRecover);
    }
}

void Chr::stepRecover() {
    if (step == kStepStarted) {
        playTaskAni(action != nullptr ? action->aniFunction.text() : "");
        timer = recoveryTime;
        step = kStepRunning;
        return;
    }
    // Both the animation and the recovery time must be over, so a short animation does not cut the
    // recovery short.
    if (step == kStepRunning && !aniRunning() && timer <= 0.0f) {
        finishTask();
    }
}

void Chr::stepFinish() {
    // The victim comes from the newest attack entry. startTask logs the finisher under its own
    // kind, so that push does not take the place of the attack in this search.
    const ActionLog::Entry* blow = log.findNewest(ActionLog::kAttack);
    Chr* victim = blow != nullptr ? blow->other : nullptr;
    if (victim != nullptr) {
        target = victim;
    } else if (step == kStepStarted) {
        frameworkLog(6, "taskFinish is error. no target\n");
    }
    MiniGame14UIMgr* hud = hudOf(game);
    KX3CameraMngr* camera = MG14::currentCamera();
    if (step == kStepStarted) {
        if (camera != nullptr && game != nullptr) {
            // The camera's parameters are saved here and written back when the animation ends. The
            // hidden lock marker and kFlags2Finisher are undone there as well, so leaving this
            // task early would leave all three changed.
            game->finisherCamera = camera->getParam();
        }
        if (hud != nullptr) {
            hud->hideLockMarker(true);
        }
        if (chara != nullptr) {
            chara->m_charFlags2 |= kFlags2Finisher;
        }
        playTaskAni(action != nullptr ? action->aniFunction.text() : "");
        step = kStepRunning;
        return;
    }
    if (step != kStepRunning || aniRunning()) {
        return;
    }
    finishTask();
    if (camera != nullptr) {
        camera->startBlend(1.0f, 3);
        if (game != nullptr) {
            camera->getParam() = game->finisherCamera;
        }
    }
    if (hud != nullptr) {
        hud->hideLockMarker(false);
    }
    if (chara != nullptr) {
        chara->m_charFlags2 &= ~kFlags2Finisher;
    }
    if (victim != nullptr) {
        victim->dying = false;
    }
}

bool Chr::say(std::int32_t eventKind) {
    // The same kind of event is not spoken again while the guard runs. Kinds 0 and 1 are not
    // repeated even after that, until a different line or a stage reset has replaced lastSpeech.
    if (lastSpeech != nullptr && lastSpeech->eventKind == eventKind && (speechGuard >= 0.0f || eventKind < 2)) {
        return false;
    }
    if (game == nullptr || game->table == nullptr) {
        return false;
    }
    const std::int32_t speaker = pilot != nullptr ? pilot->speakerId : -1;
    constexpr std::uint32_t kMaxLines = 10;
    const MG14CharMsg* lines[kMaxLines] = {};
    std::uint32_t count = 0;
    for (const MG14CharMsg& m : game->table->charMsgs) {
        // Gathers up to ten fitting lines in table order, of which one is drawn at random; fitting
        // rows after the tenth are not considered.
        if (count < kMaxLines && m.used && m.speakerId == speaker && m.eventKind == eventKind) {
            lines[count++] = &m;
        }
    }
    if (count == 0) {
        return false;
    }
    const MG14CharMsg* picked = lines[randomUint() % count];
    MiniGame14UIMgr* hud = hudOf(game);
    // When the speaker has a monitor, a line of lower priority than the last one is turned down.
    // Equal priority goes through.
    if (hud != nullptr && hud->monitorOf(static_cast<std::uint16_t>(speaker)) >= 0 && lastSpeech != nullptr &&
        lastSpeech->priority > picked->priority) {
        return false;
    }
    speech = lastSpeech = picked;
    // update counts this down and then clears speech, while lastSpeech keeps the line for the
    // repeat and priority tests above.
    speechGuard = picked->repeatGuard;
    if (hud != nullptr) {
        (void)hud->showMonitorMessage(static_cast<std::uint16_t>(speaker), picked->voice, picked, picked->displayTime);
    }
    return true;
}

// Gets a character ready for the fight in two layers, a CharWork on the field and a Chr in the
// game, and reuses either if it exists. Returns null without a pilot row or a field, or when
// creating or adding fails.
Chr* createChr(MiniGame14& game, std::int32_t id, const char* key) {
    const MG14Pilot* row = game.table != nullptr ? game.table->findPilot(id, key) : nullptr;
    FieldMap* field = currentField();
    if (row == nullptr || field == nullptr) {
        return nullptr;
    }
    // An id of -1 leaves the choice to the key, and the row found then supplies the number.
    const auto charId = static_cast<std::uint16_t>(id != -1 ? id : row->id);
    CharWork* chara = field->findChara(charId, 1);
    bool created = false;
    if (chara == nullptr) {
        const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
        chara = field->createChara(row->assetName.text(), row->secondName.text(), charId, zero, zero,
                                   Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), row->radius, row->height, 0, 1, 3, 8,
                                   true, 0, false);
        if (chara == nullptr) {
            return nullptr;
        }
        if (!row->scriptName.empty()) {
            (void)chara->loadAniScript(row->scriptName.text(), false, false);
        }
        created = true;
    }
    chara->deactivate(true);
    chara->setObjectFlags((chara->getObjectFlags() & ~608u) | 1024u);
    chara->m_charFlags2 |= Chr::kFlags2Mech;
    Chr* chr = game.findChrOf(chara);
    if (chr == nullptr) {
        chr = new Chr(&game, chara);
        if (chr == nullptr) {
            return nullptr;
        }
        // Decides whether the destructor may release the field character, so it is true only for
        // one created in this call.
        chr->ownsChara = created;
        chr->applyPilot(row);
        if (!game.addChr(chr)) {
            // Cleared before the delete so that the destructor leaves the field character where it
            // is.
            chr->ownsChara = false;
            delete chr;
            return nullptr;
        }
    }
    // This also runs for a Chr that already existed: it gets the new key and the enemy side, while
    // its pilot stats stay as they were.
    std::strncpy(chr->key, key != nullptr ? key : "", Chr::kKeyLength);
    // strncpy writes no terminator when the key fills all kKeyLength characters.
    chr->key[Chr::kKeyLength] = '\0';
    chr->side = kEnemySide;
    frameworkLog(2, "│MG14::createChr(%04d:%s) : createFieldChr:%d\n", charId, chr->name(), created ? 1 : 0);
    // This only logs; the character is still returned.
    if (game.state == PLAY_INIT && game.stepCounter > 1) {
        frameworkLog(6, "mg14_create_chr(id:%d)は 初期化時に行う必要があります。\n", charId);
    }
    return chr;
}

}  // namespace MG14
