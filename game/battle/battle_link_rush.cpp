// The side's link scenes on their own stage: the burst (task 22), in which
// the actor, its link partner and the rest of its side line up and strike the
// actor's targets together, and the rush (task 21), the same for the actor
// and its pair partner. Both open with a cut-in and a black fade, run the
// field's "AniBtlLinkRushStart", stand the figures in formation, strike in a
// ring round the targets and put everything back with "AniBtlLinkRushEnd";
// every participant leaves through its own queued task.
#include <algorithm>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_link_scene.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace BattleTasks {

using Zizuz::Math::Vector3;
using LinkScene::degrees;
using LinkScene::radians;

namespace {

constexpr std::uint32_t kBurstLineEffect = 2085;
constexpr std::uint32_t kBurstStrikeEffect = 2086;
constexpr std::uint32_t kRushLineEffect = 2083;
constexpr std::uint32_t kRushStrikeEffect = 2084;
constexpr std::uint16_t kBurstSound = 35785;
constexpr std::uint16_t kRushSound = 35789;
constexpr std::uint16_t kCloseSound = 35786;
// Cut-in phases for the burst: step 0 sets 15, step 1 waits for the state to pass 16 and sets 18,
// and step 3 sets 21 when the camera closes in.
constexpr std::int32_t kBurstPrepare = 15;
constexpr std::int32_t kBurstPlay = 18;
constexpr std::int32_t kBurstFinish = 21;
// The rush works the same way with 7, a wait for a state above 8, and then 10.
constexpr std::int32_t kRushPrepare = 7;
constexpr std::int32_t kRushPlay = 10;
constexpr std::int32_t kBurstPoints = 5;
constexpr std::int32_t kRushPoints = 2;
constexpr std::uint32_t kBurstMission = 14;
constexpr std::uint32_t kRushMission = 10;
// One member with this character id is enough to put the burst's second camera at distance 4.0 in
// place of 1.7.
constexpr std::uint16_t kWideCharacter = 20;
// Set on either of the two rush figures, it keeps step 0 from filling and starting the cut-in.
constexpr std::uint32_t kNoCutIn = 0x4000000u;
constexpr float kBlackFade = 0.1f;
constexpr float kCloseFade = 0.3f;
constexpr float kHeadTime = 1.0f;
constexpr float kSceneFov = 25.0f;
constexpr float kBattleFov = 40.0f;

// The formation, largest first; with three the third stands behind.
const Vector3 kSlots[] = {Vector3(-0.15f, 0.0f, 1.0f), Vector3(-0.75f, 0.0f, 0.2f), Vector3(0.75f, 0.0f, -0.2f),
                          Vector3(0.15f, 0.0f, -1.0f)};
const Vector3 kThirdOfThree(0.15f, 0.0f, -1.0f);
constexpr std::uint32_t kSlotCount = 4;
constexpr std::uint32_t kMaxMembers = 32;

// Index 2 of three gets (0.15, 0, -1), behind the others, where the table would give (0.75, 0,
// -0.2). Indexes past the table share the last slot, so the fifth and sixth figures both stand at
// (0.15, 0, -1).
Vector3 slotOf(std::uint32_t index, std::uint32_t count) {
    if (index == 2 && count == 3) {
        return kThirdOfThree;
    }
    return kSlots[std::min(index, kSlotCount - 1)];
}

float radiusOf(const BattleCharWork* c) { return c->getRadius(); }

// Asked after a fadeOut(); the waits that follow a fadeIn() ask for state 2 instead. With no app
// it reports false, so the steps go on without a fade rather than wait for one.
bool fadeRunning(const KX3App* app) { return app != nullptr && app->isFadeState(0, 1); }

// Only an enemy actor pays here, from the enemy gauge; for the player's side the call does
// nothing.
void spendPoints(BattleCharWork& actor, std::int32_t points) {
    if (actor.isEnemy() && actor.battle != nullptr && actor.battle->linkPoint != nullptr) {
        actor.battle->linkPoint->spendBravePoints(BattleLinkPoint::kEnemyGauge, points);
    }
}

// The targets of the actor's action: shown, head let go, kept where they
// stand and set down at height 0; everyone else not taking part hidden.
void bringOutTargets(BattleProc& battle, BattleCharWork& actor, const BattleCharList& members, bool linkLines) {
    const BattleCharList* targets = actor.magicWork != nullptr ? &actor.magicWork->targets : nullptr;
    for (BattleCharWork* c : battle.chars) {
        const bool target = targets != nullptr && targets->contains(c);
        if (!target) {
            // Left visible are the members, characters that findCharInLists() finds and those in
            // task 3.
            if (c->taskId != 3 && !members.contains(c) && !battle.findCharInLists(c, false, true, true) &&
                c->chara != nullptr) {
                c->chara->setFlags(LinkScene::kHidden, true);
            }
            continue;
        }
        if (CharWork* model = c->chara) {
            model->clearFlags(LinkScene::kHidden, true);
            model->setLookAtObject(nullptr, kHeadTime, false);
            // The full position is saved first and only then is the height dropped: a target at
            // (2, 1.5, 3) is placed at (2, 0, 3) but goes back to 1.5 afterwards.
            c->savedPos = model->getPosition();
            const Vector3 at = c->savedPos;
            model->place(Vector3(at.getX(), 0.0f, at.getZ()), false);
        }
        if (linkLines && battle.linkMgr != nullptr) {
            battle.linkMgr->setLinkLinesVisible(c, false);
        }
    }
}

// The targets back where they stood; a vanished one only keeps the place.
void returnTargets(BattleProc& battle, BattleCharWork& actor, bool withFacing, bool linkLines) {
    if (actor.magicWork == nullptr) {
        return;
    }
    for (BattleCharWork* c : actor.magicWork->targets) {
        const bool vanished = c->magicWork != nullptr && (c->magicWork->getConditionFlags(false) & COND_VANISH) != 0;
        if (vanished) {
            // The model of a vanished target is not placed; only the stored position is corrected,
            // so the target has its old spot without being shown there.
            c->storedPos = c->savedPos;
        } else if (c->chara != nullptr) {
            c->chara->place(c->savedPos, false);
            if (linkLines && battle.linkMgr != nullptr) {
                battle.linkMgr->setLinkLinesVisible(c, true);
            }
        }
        // The facing is skipped only for a target that is both vanished and without a model.
        if (withFacing && (!vanished || c->chara != nullptr)) {
            c->setDirection(c->savedFacing, false);
        }
    }
}

// Shared last step of both scenes. The camera flags and look targets are reset before the app is
// looked up, so that part happens even without an app; only the mission report needs one.
void endScene(BattleProc& battle, std::uint32_t mission, BattleCharWork& actor, BattleCharWork* partner) {
    LinkScene::clearCameraFlags(KX3CameraMngr::kFollowOff | KX3CameraMngr::kSmoothingOff |
                                KX3CameraMngr::kNoWallSweep);
    if (battle.view != nullptr) {
        battle.view->resetLookTargets();
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const auto id = static_cast<std::int16_t>(actor.getCharId());
    // The rush reports both character ids, the burst passes no partner and reports the actor's
    // alone.
    if (partner != nullptr) {
        (void)app->getMissionTracker().reportLimitedEvent(mission, id, static_cast<std::int16_t>(partner->getCharId()));
    } else {
        (void)app->getMissionTracker().reportLimitedEvent(mission, id);
    }
}

}  // namespace

// Fills the list as actor, link partner, then the rest of the side, with contains() keeping out
// duplicates. The order matters: taskBurst() gives ring places by index and records the last entry
// in the turn chain. Without a battle the list holds the actor alone.
void collectBurstMembers(BattleCharWork& actor, BattleCharList& out) {
    out.clear();
    (void)out.append(&actor);
    BattleProc* battle = actor.battle;
    if (battle == nullptr) {
        return;
    }
    // A burst without a link partner runs with the rest of the side.
    BattleCharWork* partner = battle->linkMgr != nullptr ? battle->linkMgr->getLinkPartner(&actor, true) : nullptr;
    if (partner != nullptr && !out.contains(partner)) {
        (void)out.append(partner);
    }
    // Enemies are picked out of all characters, so those found by findCharInLists() have to be
    // left out by hand; the party branch takes activeParty as it is.
    if (actor.isEnemy()) {
        for (BattleCharWork* c : battle->chars) {
            if (c->isEnemy() && !out.contains(c) && !battle->findCharInLists(c, false, true, true)) {
                (void)out.append(c);
            }
        }
        return;
    }
    for (BattleCharWork* c : battle->activeParty) {
        if (!out.contains(c)) {
            (void)out.append(c);
        }
    }
}

// Runs one step per call, with taskStep and taskTimer on the actor as its only progress. The steps
// go 0, 1, 2, 3, 8, 9, 13, 14, 15, 16, and only the actor's task drives them; the other members
// are moved from here.
void taskBurst(BattleCharWork& c, float dt) {
    BattleProc* battle = c.battle;
    if (battle == nullptr) {
        c.startNextTask();
        return;
    }
    if (battle->isVardanBattle()) {
        taskVardanLinkWait(c, dt);
        return;
    }
    KX3App* app = getApp();
    BattleCharList members;
    // Built anew on every call and not kept between steps, so a change in the side's lists during
    // the scene changes who is handled from then on.
    collectBurstMembers(c, members);
    switch (c.taskStep) {
        case 0:
            if (battle->cutIn != nullptr) {
                for (BattleCharWork* m : members) {
                    (void)battle->cutIn->addChar(m);
                }
                battle->cutIn->setPhase(kBurstPrepare);
            }
            if (app != nullptr) {
                app->fadeOut(0, 0, kBlackFade, 1.0f);
            }
            c.taskStep = 1;
            return;
        case 1: {
            const std::int32_t phase = battle->cutIn != nullptr ? battle->cutIn->state : 0;
            // Phase 0 means no cut-in is going on, and a missing cut-in counts as 0 too. After
            // step 0 set 15 this holds until the state is 17 or more, and until the screen is
            // black.
            if (fadeRunning(app) || !(phase == 0 || phase > 16)) {
                return;
            }
            if (battle->cutIn != nullptr) {
                battle->cutIn->setPhase(kBurstPlay);
            }
            if (app != nullptr) {
                app->fadeIn(0, 0, kBlackFade, 1.0f);
            }
            c.taskStep = 2;
            return;
        }
        case 2: {
            // Comes before the figures are put in their slots; step 14 restores from it.
            battle->storeCharPositions(false);
            // Largest first into the slots; B sums the slots used.
            BattleCharWork* order[kMaxMembers] = {};
            // The sort array has a fixed size, so the count is capped to it before anything is
            // copied in.
            const std::uint32_t count = std::min(members.count(), kMaxMembers);
            for (std::uint32_t i = 0; i < count; ++i) {
                order[i] = members[i];
            }
            // A stable sort keeps the list order among equal radii, so the actor stays ahead of
            // others its size: radii 0.5, 0.8, 0.5 give the second member first, then the actor,
            // then the third.
            std::stable_sort(order, order + count,
                             [](const BattleCharWork* a, const BattleCharWork* b) { return radiusOf(a) > radiusOf(b); });
            // A sum and not an average: two figures give (-0.9, 0, 1.2), three give (-0.75, 0,
            // 0.2) and four cancel out to (0, 0, 0). The camera and the line effect are set
            // relative to it.
            Vector3 sum(0.0f, 0.0f, 0.0f);
            for (std::uint32_t i = 0; i < count; ++i) {
                BattleCharWork* m = order[i];
                const Vector3 slot = slotOf(i, count);
                sum = sum + slot;
                // The place has to be kept before place() moves the model, since step 14 sends the
                // member back to it.
                LinkScene::keepPlace(*m);
                (void)m->playAni(0, "AniBtlWait", false, false, false);
                if (CharWork* model = m->chara) {
                    model->setFaceAnime("0", "0", "0", "0", "0");
                    model->place(slot, false);
                    // The point lies far down -z, which is straight ahead for a figure turned to
                    // pi.
                    const float look[3] = {0.0f, 1.8f, -20.0f};
                    model->lookAtPointOver(look, kHeadTime);
                }
                m->setDirection(LinkScene::kPi, false);
                m->sceneValues[0] = 0;
                m->sceneValues[1] = static_cast<std::int32_t>(i);
                m->placeFollower();
            }
            // The last in list order is recorded, not the last by size.
            if (battle->turnChainRecord != nullptr && members.count() != 0) {
                battle->turnChainRecord->add(members[members.count() - 1]->getCharId());
            }
            LinkScene::openStage(*battle, members, true);
            LinkScene::setCamera(*battle, Vector3(358.0f, 188.0f, 10.0f), sum + Vector3(0.0f, 1.0f, -1.0f), 4.7f,
                                 kSceneFov);
            if (battle->view != nullptr) {
                battle->view->setLookAt(sum + Vector3(0.0f, 2.0f, -1.0f), 5.0f, 0);
                battle->view->moveDistance(1.7f, 5.0f, 0);
            }
            LinkScene::playEffect(kBurstLineEffect, sum + Vector3(0.0f, 1.0f, 0.0f), LinkScene::kPi);
            LinkScene::playSound(kBurstSound);
            battle->queueBurstVoice(&c, nullptr, true);
            for (BattleCharWork* m : members) {
                if (m != &c) {
                    battle->queueBurstVoice(m, &c, false);
                }
            }
            spendPoints(c, kBurstPoints);
            battle->requestQuickDisplay(&c, 1.0f / 12.0f);
            c.taskTimer = 0.0f;
            c.taskStep = 3;
            return;
        }
        case 3: {
            // Both are needed: the request index has reached the end of the list, and at least 1.5
            // seconds have gone by since step 2 cleared the timer.
            if (battle->effectRequestIndex < battle->effectRequests.count() || c.taskTimer < 1.5f) {
                return;
            }
            Vector3 centre(0.0f, 0.0f, 0.0f);
            bool wide = false;
            for (BattleCharWork* m : members) {
                if (m->chara != nullptr) {
                    m->chara->clearFlags(LinkScene::kHidden, true);
                }
                centre = centre + m->getPosition();
                wide = wide || m->getCharId() == kWideCharacter;
            }
            // Here the centre is the true average of where the members stand, unlike the slot sum
            // in step 2. The list begins with the actor, so the count it divides by is not zero.
            centre = centre * (1.0f / static_cast<float>(members.count()));
            LinkScene::setCamera(*battle, Vector3(358.0f, 188.0f, 351.0f), centre + Vector3(1.0f, 1.3f, -1.0f),
                                 wide ? 4.0f : 1.7f, kSceneFov);
            if (battle->view != nullptr) {
                battle->view->setLookAt(centre + Vector3(-0.2f, 1.3f, -1.0f), 1.2f, 0);
            }
            LinkScene::stopEffect(kBurstLineEffect);
            LinkScene::playEffect(kBurstLineEffect, centre + Vector3(0.0f, 1.0f, 0.0f), LinkScene::kPi);
            if (app != nullptr) {
                const float values[3] = {0.0f, 1.0f, 100.0f};
                app->startScreenEffect(3, values);
            }
            if (battle->cutIn != nullptr) {
                battle->cutIn->setPhase(kBurstFinish);
            }
            // Cleared for the wait in step 8. The fall through runs that check at once, finds 0
            // and returns, so the fade starts about a second later.
            c.taskTimer = 0.0f;
            LinkScene::showTitle(*battle, c);
            c.taskStep = 8;
            [[fallthrough]];
        }
        case 8:
            if (c.taskTimer >= 1.0f) {
                if (app != nullptr) {
                    app->fadeOut(0, 0, kBlackFade, 1.0f);
                }
                c.taskStep = 9;
            }
            return;
        case 9: {
            // The move from the formation to the ring happens behind the black screen, in the same
            // call that starts the fade-in.
            if (fadeRunning(app)) {
                return;
            }
            if (app != nullptr) {
                app->endScreenEffect(0.0f);
                app->fadeIn(0, 0, kBlackFade, 1.0f);
            }
            bringOutTargets(*battle, c, members, false);
            for (BattleCharWork* m : members) {
                if (m->chara != nullptr) {
                    m->chara->clearFlags(LinkScene::kHidden, true);
                }
            }
            const float reach =
                c.magicWork != nullptr ? c.magicWork->arrangeTargets(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1) : 0.0f;
            // The reach is the radius that arrangeTargets() reports for the targets around the
            // origin. A negative result counts as 0, and so does an actor without magicWork, which
            // leaves a ring of radius 4.
            const float r = std::max(reach, 0.0f);
            const std::uint32_t n = members.count();
            for (std::uint32_t i = 0; i < n; ++i) {
                BattleCharWork* m = members[i];
                // The members are spread evenly over the circle. With four of them and r = 2,
                // member 1 has turn 90, stands at (6, 0, 0) and faces 270 degrees, back towards
                // the centre.
                const float turn = static_cast<float>(i) * 360.0f / static_cast<float>(n);
                const Vector3 direction(std::sin(radians(turn)), 0.0f, std::cos(radians(turn)));
                // The stored position lies on the targets' own radius, four units further in than
                // the model is placed.
                m->storedPos = direction * r;
                if (m->chara != nullptr) {
                    m->chara->place(direction * (r + 4.0f), false);
                }
                m->setDirection(radians(180.0f + turn), false);
            }
            // Done after targets and members have their new places, so the followers are set by
            // those and not by the old ones.
            for (BattleCharWork* f : battle->chars) {
                f->placeFollower();
            }
            if (battle->view != nullptr) {
                battle->view->setMode(13);
                battle->view->setLookAt(Vector3(0.0f, 1.0f, 0.0f), 0.0f, 0);
                battle->view->moveDistance(11.0f, 0.0f, 0);
                battle->view->moveDistance(12.0f, 10.0f, 2);
                battle->view->setAngles(10.0f, 330.0f, 15.0f, 0.0f, 0);
                battle->view->setAngles(5.0f, 300.0f, -5.0f, 10.0f, 2);
            }
            // The function is taken from the actor's action and played by every member, so all
            // strike with the same one. If there is none, the members just hold the wait pose and
            // step 13 has nothing to wait for.
            const char* function = LinkScene::actionFunction(c);
            for (BattleCharWork* m : members) {
                m->clearMove();
                if (m->chara != nullptr) {
                    (void)m->chara->playAnimation("BTL_WAIT", 0.0f, 1, 0, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
                }
                if (function != nullptr) {
                    (void)m->playAni(1, function, false, false, false);
                }
            }
            LinkScene::stopEffect(kBurstLineEffect);
            LinkScene::playEffect(kBurstStrikeEffect, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
            c.taskStep = 13;
            return;
        }
        case 13:
            // Looks at slot 1, where step 9 started the action. A single member still playing
            // holds the scene open, so the longest animation decides its length.
            for (BattleCharWork* m : members) {
                if (m->isAniRunning(1, nullptr)) {
                    return;
                }
            }
            if (app != nullptr) {
                app->fadeOut(0, 3, kCloseFade, 1.0f);
            }
            LinkScene::stopEffect(kBurstStrikeEffect);
            LinkScene::playSound(kCloseSound);
            c.taskStep = 14;
            return;
        case 14:
            if (fadeRunning(app)) {
                return;
            }
            if (app != nullptr) {
                app->fadeIn(0, 3, kCloseFade, 1.0f);
            }
            // The general restore goes first; the members' kept places and the targets' saved
            // positions are then applied on top of it. All of this is done while the screen is
            // still covered.
            battle->restoreCharPositions(false);
            for (BattleCharWork* m : members) {
                LinkScene::returnToPlace(*m, false);
                LinkScene::resetColour(*m);
                if (m->follower != nullptr) {
                    LinkScene::resetColour(*m->follower);
                }
            }
            // Both false, to match step 9, which left the link lines alone.
            returnTargets(*battle, c, false, false);
            LinkScene::frameTargetsAfterScene(*battle, c);
            LinkScene::closeStage(*battle, true);
            c.taskStep = 15;
            return;
        case 15:
            // Waits for the fade-in started in step 14, so deaths from the strike are run only
            // once the battle is in view again.
            if (app != nullptr && app->isFadeState(0, 2)) {
                return;
            }
            if (c.magicWork != nullptr) {
                c.magicWork->runDeathChecks();
            }
            c.taskStep = 16;
            return;
        case 16:
            // The other members' tasks end first and the actor's last, as it is the actor's task
            // that runs this scene.
            for (BattleCharWork* m : members) {
                if (m != &c) {
                    m->endTask();
                }
            }
            c.endTask();
            if (battle->view != nullptr) {
                battle->view->showingScene = 0;
            }
            endScene(*battle, kBurstMission, c, nullptr);
            return;
        default:
            return;
    }
}

// The rush for two, driven by the actor's task alone through steps 0, 1, 2, 3, 6, 7, 8, 9, 10, 11.
// It follows the burst's pattern, but reaches the strike through a captured picture instead of a
// second black fade.
void taskRush(BattleCharWork& c, float dt) {
    BattleProc* battle = c.battle;
    BattleCharWork* partner =
        battle != nullptr && battle->linkMgr != nullptr ? battle->linkMgr->getPairPartner(&c) : nullptr;
    // Tested before the partner, so in such a battle the actor waits there even when it has no
    // pair partner.
    if (battle != nullptr && battle->isVardanBattle()) {
        taskVardanLinkWait(c, dt);
        return;
    }
    // A missing battle also leaves partner null, so beyond this check both pointers are set.
    if (partner == nullptr) {
        c.startNextTask();
        return;
    }
    KX3App* app = getApp();
    // Actor at index 0, partner at index 1; the places and turns arrays below depend on that
    // order.
    BattleCharList members;
    (void)members.append(&c);
    (void)members.append(partner);
    switch (c.taskStep) {
        case 0:
            if ((c.stateFlags & kNoCutIn) == 0 && (partner->stateFlags & kNoCutIn) == 0 && battle->cutIn != nullptr) {
                (void)battle->cutIn->addChar(&c);
                (void)battle->cutIn->addChar(partner);
                battle->cutIn->setPhase(kRushPrepare);
            }
            if (app != nullptr) {
                app->fadeOut(0, 0, kBlackFade, 1.0f);
            }
            c.taskStep = 1;
            return;
        case 1: {
            const std::int32_t phase = battle->cutIn != nullptr ? battle->cutIn->state : 0;
            // Step 0 set 7, so this holds until the state is 9 or more. If the cut-in was skipped
            // and stands at 0, only the fade is waited for.
            if (fadeRunning(app) || !(phase == 0 || phase > 8)) {
                return;
            }
            if (battle->cutIn != nullptr) {
                battle->cutIn->setPhase(kRushPlay);
            }
            if (app != nullptr) {
                app->fadeIn(0, 0, kBlackFade, 1.0f);
            }
            c.taskStep = 2;
            return;
        }
        case 2: {
            battle->storeCharPositions(false);
            LinkScene::showTitle(*battle, c);
            for (std::uint32_t i = 0; i < 2; ++i) {
                members[i]->sceneValues[0] = 0;
                members[i]->sceneValues[1] = static_cast<std::int32_t>(i);
                // Kept before the loop below places the models, for the return in step 9.
                LinkScene::keepPlace(*members[i]);
            }
            const float actorSize = LinkScene::rushSize(c);
            const float partnerSize = LinkScene::rushSize(*partner);
            // The mean size scales the gap between the two and the camera's height and distance,
            // so small and large pairs both fill the picture.
            const float h = (actorSize + partnerSize) * 0.5f;
            const Vector3 front(-0.3f * h, 0.0f, -0.7f);
            const Vector3 back(0.3f * h, 0.0f, 0.0f);
            // The partner has to be larger by more than 0.1 to take the actor's spot. Sizes 1.6
            // and 1.8 give h = 1.7 and swap them: actor at (0.51, 0, 0), partner at (-0.51, 0,
            // -0.7). With 1.6 and 1.65 the actor keeps the spot at z = -0.7.
            const bool partnerLarger = partnerSize - actorSize > 0.1f;
            const Vector3 places[2] = {partnerLarger ? back : front, partnerLarger ? Vector3(-0.3f * h, 0.0f, -0.7f)
                                                                                   : back};
            for (std::uint32_t i = 0; i < 2; ++i) {
                BattleCharWork* m = members[i];
                if (m->chara != nullptr) {
                    m->chara->place(places[i], false);
                    m->chara->setLookAtObject(nullptr, kHeadTime, false);
                }
                m->setDirection(0.0f, true);
                m->placeFollower();
            }
            // Stay set for the whole scene; endScene() clears them in step 11.
            LinkScene::setCameraFlags(KX3CameraMngr::kSmoothingOff | KX3CameraMngr::kNoWallSweep);
            if (battle->view != nullptr) {
                battle->view->setMode(13);
                KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
                // Distance at which the mean height fits the current field of view; with no camera
                // 4.0 stands in, which gives a view distance of 2.8 below.
                const float d = camera != nullptr ? camera->distanceForHeight(h, camera->getParam().fov) : 4.0f;
                battle->view->setLookAt(Vector3(-0.32f, 0.9f * h, 0.0f), 0.0f, 0);
                battle->view->setLookAt(Vector3(0.42f, 0.9f * h, 0.0f), 3.0f, 0);
                battle->view->moveDistance(0.7f * d, 0.0f, 0);
                battle->view->setAngles(5.0f, 0.0f, 12.0f, 0.0f, 0);
                battle->view->setAngles(5.0f, 0.0f, 12.0f, 1.0f, 0);
            }
            LinkScene::openStage(*battle, members, false);
            for (BattleCharWork* m : members) {
                // A model without the opening function plays the plain wait instead, so each
                // figure has an animation either way.
                if (m->chara != nullptr && m->chara->hasAniFunction("AniBtlLinkRushStart")) {
                    (void)m->playAni(0, "AniBtlLinkRushStart", false, false, false);
                } else {
                    (void)m->playAni(0, "AniBtlWait", false, false, false);
                }
            }
            // Each looks at the other's model, so both models must exist before either look is
            // set.
            if (c.chara != nullptr && partner->chara != nullptr) {
                c.chara->setLookAtObject(partner->chara, 10.0f, false);
                partner->chara->setLookAtObject(c.chara, 10.0f, false);
            }
            LinkScene::playEffect(kRushLineEffect, Vector3(0.0f, 1.0f, 0.0f), 0.0f);
            LinkScene::playSound(kRushSound);
            battle->queueRushVoice(&c, partner, true);
            battle->queueRushVoice(partner, &c, false);
            spendPoints(c, kRushPoints);
            battle->requestQuickDisplay(&c, 1.0f / 12.0f);
            c.taskTimer = 0.0f;
            c.taskStep = 3;
            return;
        }
        case 3:
            // Needs more than a second as well as a request index at the end of the list; step 6
            // then waits for the capture.
            if (c.taskTimer > 1.0f && battle->effectRequestIndex >= battle->effectRequests.count()) {
                c.taskTimer = 0.0f;
                if (app != nullptr) {
                    app->fadeIn(0, 1, 0.2f, 1.0f);
                }
                c.taskStep = 6;
            }
            return;
        case 6: {
            // Formation, effects and targets stay as they are until the capture is there, so the
            // picture used for the change still shows the opening pose.
            if (!captureTaken()) {
                return;
            }
            LinkScene::stopEffect(kRushLineEffect);
            LinkScene::playEffect(kRushStrikeEffect, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
            // Hides the targets' link lines as well, which returnTargets() shows again in step 9.
            // It comes before arrangeTargets() so that the original spots are the ones saved.
            bringOutTargets(*battle, c, members, true);
            const float reach =
                c.magicWork != nullptr ? c.magicWork->arrangeTargets(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1) : 0.0f;
            const float r = std::max(reach, 0.0f);
            const float turns[2] = {15.0f, -15.0f};
            for (std::uint32_t i = 0; i < 2; ++i) {
                BattleCharWork* m = members[i];
                // The two stand 15 degrees to either side of +z. With r = 2 the stored position is
                // 2 units out and the model ends 12 units out, since the second place() replaces
                // the first.
                const Vector3 direction(std::sin(radians(turns[i])), 0.0f, std::cos(radians(turns[i])));
                m->storedPos = direction * r;
                if (m->chara != nullptr) {
                    m->chara->place(direction * r, false);
                }
                m->setDirection(radians(turns[i]), true);
                if (m->chara != nullptr) {
                    m->chara->place(direction * (r + 10.0f), false);
                }
            }
            Vector3 average(0.0f, 0.0f, 0.0f);
            std::uint32_t count = 0;
            if (c.magicWork != nullptr) {
                for (BattleCharWork* t : c.magicWork->targets) {
                    const Vector3 at = t->getPosition();
                    // Turns the target along the line from (0, 0, -10) through its own spot,
                    // towards the side the pair comes from: a target at the origin faces +z, one
                    // at (5, 0, 0) faces about 27 degrees.
                    t->setDirection(std::atan2(at.getX(), at.getZ() + 10.0f), true);
                    t->moveScale = 0.5f;
                    average = average + at;
                    ++count;
                }
            }
            for (BattleCharWork* m : members) {
                if (m->chara != nullptr) {
                    m->chara->clearFlags(LinkScene::kHidden, true);
                    m->chara->setLookAtObject(nullptr, 0.0f, false);
                }
                // The pair turns to the average target position: targets at (1, 0, 0) and (3, 0,
                // 0) make both look at (2, 0, 0). Without targets, or standing right on that
                // point, a member keeps the facing given above.
                if (count != 0) {
                    const Vector3 to = average * (1.0f / static_cast<float>(count)) - m->getPosition();
                    if (to.getX() != 0.0f || to.getZ() != 0.0f) {
                        m->setDirection(std::atan2(to.getX(), to.getZ()), true);
                    }
                }
            }
            if (c.magicWork != nullptr) {
                for (BattleCharWork* t : c.magicWork->targets) {
                    t->placeFollower();
                }
            }
            if (battle->view != nullptr) {
                battle->view->setMode(13);
                battle->view->setAngles(0.0f, 10.0f, -10.0f, 0.0f, 0);
                battle->view->setAngles(0.0f, -50.0f, -10.0f, 3.0f, 0);
            }
            if (const char* function = LinkScene::actionFunction(c)) {
                for (BattleCharWork* m : members) {
                    (void)m->playAni(0, function, false, false, false);
                }
            }
            if (battle->turnChainRecord != nullptr) {
                battle->turnChainRecord->add(partner->getCharId());
            }
            c.taskStep = 7;
            return;
        }
        // Lets one update pass between starting the strike animations and the first check whether
        // they still run.
        case 7:
            c.taskStep = 8;
            return;
        case 8:
            // Both must be done, so the longer of the two animations sets the length of the
            // strike.
            if (c.isAniRunning(0, nullptr) || partner->isAniRunning(0, nullptr)) {
                return;
            }
            if (app != nullptr) {
                app->fadeOut(0, 3, kCloseFade, 1.0f);
            }
            LinkScene::stopEffect(kRushStrikeEffect);
            LinkScene::playSound(kCloseSound);
            c.taskStep = 9;
            return;
        case 9:
            if (fadeRunning(app)) {
                return;
            }
            if (app != nullptr) {
                app->fadeIn(0, 3, kCloseFade, 1.0f);
            }
            // Same order as in the burst: general restore, then the members' kept places, then the
            // targets, whose facing and link lines come back too.
            battle->restoreCharPositions(false);
            for (BattleCharWork* m : members) {
                LinkScene::returnToPlace(*m, false);
                LinkScene::resetColour(*m);
                if (BattleCharWork* f = m->follower) {
                    LinkScene::resetColour(*f);
                }
            }
            returnTargets(*battle, c, true, true);
            // Followers are placed only now, when everyone they belong to is back.
            for (BattleCharWork* f : battle->chars) {
                f->placeFollower();
            }
            LinkScene::setFov(kBattleFov, 0.0f);
            if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr) {
                camera->requestSnap();
            }
            if (battle->view != nullptr) {
                battle->view->resetLookTargets();
                battle->view->zoomFollow = -999999.0f;
                if (c.magicWork != nullptr) {
                    for (BattleCharWork* t : c.magicWork->targets) {
                        // A vanished target is left out, so the view does not frame an empty spot.
                        // A target without magicWork counts as visible.
                        if (t->magicWork == nullptr || (t->magicWork->getConditionFlags(false) & COND_VANISH) == 0) {
                            (void)battle->view->addLookTarget(t, 1.0f);
                        }
                    }
                }
                battle->view->zoomNear = 0.0f;
            }
            // The flag matches the false given to openStage() in step 2; the burst passes true to
            // both.
            LinkScene::closeStage(*battle, false);
            c.taskStep = 10;
            return;
        case 10:
            // As in the burst, deaths wait until the fade-in is over.
            if (app != nullptr && app->isFadeState(0, 2)) {
                return;
            }
            if (c.magicWork != nullptr) {
                c.magicWork->runDeathChecks();
            }
            c.taskStep = 11;
            return;
        case 11:
            // The partner's task ends before the actor's, and endScene() comes last with both
            // figures, because the mission report needs both ids.
            partner->endTask();
            c.endTask();
            endScene(*battle, kRushMission, c, partner);
            return;
        default:
            return;
    }
}

}  // namespace BattleTasks
