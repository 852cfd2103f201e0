// Tasks 39 and 50, Protect and SolidGuard: the protector runs in between its
// link partner and the partner's attacker, plays the ability, stands there
// until the attacker's action is over and goes back where it stood. The
// attacker's task 70 waits until the protector stands at step 5.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_link_scene.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/field/char_work.h"

namespace BattleTasks {

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint8_t kProtectTasks[] = {39, 50};
// Step 6 leads here, and so does a call that finds no link partner, whatever step the task was in.
constexpr std::int32_t kEndStep = 7;
constexpr std::uint8_t kActionTask = 70;
// While set in stateFlags the character keeps its ground in separateChars(); runIn() sets it for
// one pass and then puts back what was there.
constexpr std::uint32_t kHoldsPlace = 0x20;
constexpr float kHeadTime = 1.0f;

bool isProtectTask(std::uint8_t id) { return id == kProtectTasks[0] || id == kProtectTasks[1]; }

// Another protector between its run-in and its wait.
bool anotherProtectorRunsIn(const BattleCharWork& c) {
    // Steps 1 to 4 lie between a protector's first captured fade and the return of the stored
    // positions. Those positions and the view belong to the battle as a whole, so a second run-in
    // must not begin while one is in that span.
    for (const BattleCharWork* o : c.battle->chars) {
        if (o != &c && isProtectTask(o->taskId) && o->taskStep >= 1 && o->taskStep <= 4) {
            return true;
        }
    }
    return false;
}

Vector3 flat(const Vector3& v) { return Vector3(v.getX(), 0.0f, v.getZ()); }

// The unit direction from a to b in three dimensions; with the two on one
// point, the facing's direction instead of a vector of no length.
Vector3 directionOr(const Vector3& from, const Vector3& to, float facing) {
    const Vector3 d = to - from;
    const float length = std::sqrt(d.getX() * d.getX() + d.getY() * d.getY() + d.getZ() * d.getZ());
    // Written as a negated comparison so that a NaN length also takes the facing branch, which a
    // plain "length <= 1e-6f" would let through to the division.
    if (!(length > 1e-6f)) {
        return Vector3(std::sin(facing), 0.0f, std::cos(facing));
    }
    return d * (1.0f / length);
}

void whiten(BattleCharWork& c) {
    if (c.chara != nullptr) {
        c.chara->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        c.chara->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        c.chara->setLookAtObject(nullptr, kHeadTime, false);
    }
}

// Sets up the whole run-in in one call: stores positions, hides bystanders, works out the cover
// spot, starts the protector one unit beside it and aims the view. taskProtect() calls it once,
// after the capture is taken, and then moves the walk on in step 2.
void runIn(BattleCharWork& c, BattleCharWork& partner, BattleCharWork* attacker, float dt) {
    BattleProc& battle = *c.battle;
    LinkScene::showTitle(battle, c);
    // Has to come before anything is placed or separated, since step 4 restores from this store.
    battle.storeCharPositions(false);
    for (BattleCharWork* o : battle.chars) {
        if (battle.findCharInLists(o, false, true, true) || o->chara == nullptr) {
            continue;
        }
        o->chara->setFlags(LinkScene::kParticipant, true);
        if (o != &c && o != &partner) {
            o->chara->setFlags(LinkScene::kHidden, true);
        }
    }
    // The goal: where the attacker will stand to strike.
    Vector3 goal = partner.getPosition();
    if (attacker != nullptr) {
        // An attacker with a route is taken at the route's last point, not where it stands now, so
        // the protector covers the side the blow will come from. With no attacker the goal stays
        // the partner's own position, and directionOr() falls back on the protector's facing.
        goal = attacker->route.empty() ? attacker->getPosition()
                                       : Vector3(attacker->route.last().x, attacker->route.last().y,
                                                 attacker->route.last().z);
    }
    const Vector3 at = partner.getPosition();
    const Vector3 d = directionOr(at, goal, c.facing);
    const float facing = std::atan2(d.getX(), d.getZ());
    c.setDirection(facing, false);
    if (c.chara != nullptr) {
        const Vector3 rotation = c.chara->getRotation();
        c.chara->setRotation(Vector3(rotation.getX(), facing, rotation.getZ()));
    }
    // Read before place() below shifts the model; step 6 uses both values to set the protector
    // back.
    c.coverPos = c.getPosition();
    c.coverFacing = c.facing;
    // Two protector radii from the partner towards the goal: with a radius of 0.5 that is one unit
    // away.
    const Vector3 cover = at + d * (2.0f * c.getRadius());
    // At right angles to the facing on the ground: facing 0 looks along +z and gives side (1, 0,
    // 0). The random bit picks which of the two sides the protector runs in from.
    Vector3 side(std::cos(facing), 0.0f, -std::sin(facing));
    if ((randomUint() & 1u) != 0) {
        side = side * -1.0f;
    }
    if (c.chara != nullptr) {
        c.chara->place(cover + side, false);
    }
    (void)c.startWalk(cover, 1.0f, 0);
    whiten(c);
    (void)c.playAni(0, "AniBtlWait", false, false, false);
    whiten(partner);
    const Vector3 toGoal = flat(goal - at);
    // With the goal straight above, below or on the partner there is no heading to take, so the
    // partner keeps its direction.
    if (toGoal.getX() != 0.0f || toGoal.getZ() != 0.0f) {
        partner.setDirection(std::atan2(toGoal.getX(), toGoal.getZ()), false);
    }
    // One separation pass with both anchored; each keeps its own mark.
    const std::uint32_t protectorHad = c.stateFlags & kHoldsPlace;
    const std::uint32_t partnerHad = partner.stateFlags & kHoldsPlace;
    c.stateFlags |= kHoldsPlace;
    partner.stateFlags |= kHoldsPlace;
    battle.separateChars(dt);
    // Only this one bit is put back, so other flags that change during the pass survive. If the
    // bit was clear before, protectorHad is 0 and it ends clear; if it was set, 0x20 is or-ed in
    // again.
    c.stateFlags = (c.stateFlags & ~kHoldsPlace) | protectorHad;
    partner.stateFlags = (partner.stateFlags & ~kHoldsPlace) | partnerHad;
    if (BattleView* view = battle.view) {
        view->restore();
        view->savedMode = view->mode;
        view->setMode(13);
        const float h = c.getHeight();
        // The view starts half a unit to the protector's side of the cover spot and slides onto
        // it, at 0.6 of its height: 0.9 for a height of 1.5.
        view->setLookAt(cover + side * 0.5f + Vector3(0.0f, 0.6f * h, 0.0f), 0.0f, 0);
        view->setLookAt(cover + Vector3(0.0f, 0.6f * h, 0.0f), 0.5f, 0);
        view->setAngles(10.0f, LinkScene::degrees(facing) + 30.0f, 0.0f, 0.0f, 0);
        view->moveDistance(2.75f, 0.0f, 0);
        view->moveDistance(2.5f, 0.5f, 0);
    }
    LinkScene::playFlash();
}

}  // namespace

void taskProtect(BattleCharWork& c, float dt) {
    BattleProc* battle = c.battle;
    BattleCharWork* partner = LinkScene::linkPartner(c);
    // The jump takes effect in this same call. The end step is the one that never touches partner,
    // so the references to it below are reached only with a partner present.
    if (partner == nullptr) {
        c.taskStep = kEndStep;
    }
    // Looked up again on each call, so it may be null in any step; the steps below check it before
    // use.
    BattleCharWork* attacker = c.magicWork != nullptr ? c.magicWork->currentTarget : nullptr;
    switch (c.taskStep) {
        case 0:
            if (anotherProtectorRunsIn(c)) {
                return;
            }
            startCapturedFade();
            c.taskStep = 1;
            return;
        case 1:
            // Nothing is moved before the capture is there, so the picture used for the fade still
            // shows the old scene.
            if (!captureTaken()) {
                return;
            }
            runIn(c, *partner, attacker, dt);
            c.taskStep = 2;
            return;
        case 2:
            if (c.updateMove(dt, false)) {
                (void)c.playAni(0, LinkScene::actionFunction(c), false, false, false);
                c.taskStep = 3;
            }
            return;
        case 3:
            if (!c.isAniRunning(0, nullptr)) {
                startCapturedFade();
                c.taskStep = 4;
            }
            return;
        case 4:
            if (!captureTaken()) {
                return;
            }
            battle->restoreCharPositions(false);
            LinkScene::clearSceneMarks(*battle);
            if (battle->view != nullptr) {
                battle->view->restore();
                battle->view->setMode(15);
            }
            c.taskStep = 5;
            return;
        case 5:
            // The protector keeps turning to the attacker only once the attacker's decision count
            // is above zero.
            if (attacker != nullptr && attacker->aiWork != nullptr && attacker->aiWork->decided > 0) {
                c.facePoint(attacker->getPosition(), false);
            }
            // Each call that finds hits still queued sets the timer back, so the one second below
            // counts from the moment the queue is empty. A hit queued at 0.9 starts the wait over.
            if (battle->queuedHits.count() != 0) {
                c.taskTimer = 0.0f;
                return;
            }
            // Both must hold: a quiet second and an attacker no longer in its action task. With no
            // attacker the second alone is enough.
            if (c.taskTimer >= 1.0f && (attacker == nullptr || attacker->taskId != kActionTask)) {
                startCapturedFade();
                c.taskStep = 6;
            }
            return;
        case 6:
            if (!captureTaken()) {
                return;
            }
            if (c.chara != nullptr) {
                c.chara->place(c.coverPos, false);
            }
            c.setDirection(c.coverFacing, true);
            if (BattleView* view = battle->view) {
                if (attacker != nullptr) {
                    (void)view->addLookTarget(attacker, 1.0f);
                }
                (void)view->addLookTarget(partner, 1.0f);
                view->setZoomRange(0.0f, 6.5f);
                view->zoomFollow = 15.0f;
                view->setMode(12);
            }
            c.taskStep = kEndStep;
            frameworkLog(2, "★デバッグ情報：かばう:STEP_OUT 終了\n");
            return;
        case kEndStep:
            // The action is restored before the task ends, and the condition look is refreshed
            // last. This step also serves a protector whose partner has gone, so it relies on
            // nothing but c.
            c.restoreAction();
            c.endTask();
            if (c.magicWork != nullptr) {
                c.magicWork->refreshConditionLook(0);
            }
            frameworkLog(2, "★デバッグ情報：かばう:STATE_END 終了\n");
            return;
        default:
            return;
    }
}

}  // namespace BattleTasks
