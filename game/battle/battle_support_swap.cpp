// The support swap (state 11): when the whole front line is down and a
// reserve member can still fight, the fallen fade out under the support
// banner, the reserve members come in one every half second beside the
// party's stand point, take the fallen members' AT places, status windows
// and list places, link up, get their battle-start master quartz and the
// turns go on.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/field/field_map.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// One id for loading, playing and releasing the banner, whichever of the two files is used.
constexpr std::uint32_t kBannerEffect = 2087;
constexpr const char* kBannerFile = "battle_sys/btsupport.eff";
constexpr const char* kRobotBannerFile = "battle_sys/btsupport2.eff";
constexpr float kBannerX = 960.0f;
constexpr float kBannerY = 216.0f;
// The fallen fade out over this; the next step waits until they are gone.
constexpr float kFadeOutTime = 0.4f;
// The fade counts as finished at or below this alpha, so the wait does not depend on reaching
// exactly zero.
constexpr float kGoneAlpha = 0.01f;
constexpr float kWindowFade = 0.25f;
constexpr float kScreenFade = 0.25f;
constexpr float kEntryInterval = 0.5f;
constexpr std::uint32_t kIntangibleFlag = 0x20;
// The second-list mark that keeps a member from being changed in.
constexpr std::uint32_t kNoChangeIn = 0x2000;
// Given to each newcomer in bringInSupport; step 4 of the swap waits until no newcomer has this
// task any more.
constexpr std::uint8_t kEntranceTask = 9;
constexpr std::int32_t kSwapViewMode = 13;
// In Vardan battles the front member with this model is left out of the swap, even when it is
// down.
constexpr std::uint16_t kRobotCaptainModel = 836;
// Measured from the map centre before turning by the map's facing. It is also the starting value
// given to findFreeSpot.
const Vector3 kDefaultStandPoint(0.0f, 0.0f, 8.0f);
// Offset from a newcomer's home position to where its model starts, before turning by its own
// facing.
const Vector3 kStepBack(0.0f, 0.0f, -2.0f);
constexpr float kLookRaise = 0.8f;
constexpr float kRobotNearDistance = 20.0f;
constexpr float kRobotFarDistance = 25.0f;
constexpr float kRobotZoomTime = 1.2f;
constexpr std::int32_t kRobotZoomCurve = 2;

// rotateAroundY changes its argument, so the vector is taken by value and the caller's constant or
// temporary stays as it was.
Vector3 turnedBy(Vector3 v, float angle) {
    (void)rotateAroundY(v, angle);
    return v;
}

// Petrified members count as out of action on both sides: they are not brought in from the
// reserve, and in the front line they are swapped out like the fallen. Without magicWork the
// answer is false.
bool standsAside(const BattleCharWork* c) {
    return c->magicWork != nullptr && (c->magicWork->getConditionFlags(false) & COND_PETRIFY) != 0;
}

}  // namespace

// Fans the newcomers out around the stand point. The integer division gives x = 0, -1, 1, -2, 2
// for i = 0 to 4. With more than two entries the first also moves to z = -1, so three of them form
// a triangle: (0, -1), (-1, 0) and (1, 0).
Vector3 BattleProc::supportSwapOffset(std::uint32_t i, std::uint32_t entries) {
    const float side = i % 2 != 0 ? -1.0f : 1.0f;
    const float x = side * static_cast<float>((i + 1) / 2);
    const float z = i == 0 && entries > 2 ? -1.0f : 0.0f;
    return Vector3(x, 0.0f, z);
}

// Pairs reserve members who can fight with front members who cannot. The list may stay empty, and
// the later steps then pass straight through.
void BattleProc::buildSupportSwapList() {
    (void)swapList.reset();
    BattleCharWork* incoming[BattleCharList::kCapacity] = {};
    BattleCharWork* outgoing[BattleCharList::kCapacity] = {};
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    for (BattleCharWork* c : reserveParty) {
        if (!c->isIncapacitated(true) && !standsAside(c)) {
            incoming[n++] = c;
        }
    }
    for (BattleCharWork* c : activeParty) {
        if (isVardan != 0 && c->chara != nullptr && c->chara->getModelChrId() == kRobotCaptainModel) {
            continue;
        }
        if (c->isIncapacitated(true) || standsAside(c)) {
            outgoing[m++] = c;
        }
    }
    // The last of the fallen make room for the first of the reserve.
    const std::uint32_t pairs = n < m ? n : m;
    // With four fallen A, B, C, D and two reserves X, Y, pairs is 2 and the index starts at 4 - 2
    // = 2, so X replaces C and Y replaces D.
    for (std::uint32_t i = 0; i < pairs; ++i) {
        SupportSwapEntry entry;
        entry.outgoing = outgoing[m - pairs + i];
        entry.incoming = incoming[i];
        (void)swapList.pushBack(entry);
    }
}

// Starts the fade of one fallen member and takes it out of the turn order, the status display and
// its link. What the newcomer inherits is stored in the entry for bringInSupport.
void BattleProc::sendOutFallen(SupportSwapEntry& entry) {
    BattleCharWork* out = entry.outgoing;
    if (atManager != nullptr) {
        // The delays must be read before moveIcon below changes the icon's place; bringInSupport
        // later gives them to the newcomer.
        if (const UIBtlAtIcon* icon = atManager->findIcon(out, false)) {
            entry.iconDelay = icon->delay;
            entry.iconExtraDelay = icon->extraDelay;
        }
    }
    // Step 2 of the swap watches the alpha of this tint to know when the member is gone.
    out->tint.set(Vector4(1.0f, 1.0f, 1.0f, 0.0f), kFadeOutTime, 0);
    if (out->chara != nullptr) {
        out->chara->setFlags(kSupportSwapModelFlags);
    }
    if (atManager != nullptr) {
        atManager->moveIcon(out, -1, false, true);
    }
    if (out->magicWork != nullptr) {
        out->magicWork->actionMode = 0;
    }
    if (statusManager != nullptr) {
        statusManager->fadeWindow(out, 0.0f, kWindowFade);
    }
    if (linkMgr != nullptr) {
        (void)linkMgr->removeFromLink(out, false);
    }
    // Done on the newcomer, not on the fallen member.
    if (entry.incoming->magicWork != nullptr) {
        entry.incoming->magicWork->cureConditionCond2(kNoChangeIn);
    }
}

// Places all the newcomers in one go when the first of them enters, although bringInSupport then
// runs for them one at a time. It also sets up the view and moves the fallen away.
void BattleProc::placeIncomingMembers() {
    KX3App* app = getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    const float facing = battleMap.facing;
    const Vector3 centre(battleMap.centre.getX(), battleMap.centre.getY(), battleMap.centre.getZ());
    Vector3 standPoint = kDefaultStandPoint;
    // On success standPoint holds a map position and is used as it is. On failure the default
    // point is turned by the facing and added to the centre instead.
    const bool found = battleMap.findFreeSpot(standPoint);
    const std::uint32_t entries = swapList.count();
    for (std::uint32_t i = 0; i < entries; ++i) {
        BattleCharWork* in = swapList[i].incoming;
        Vector3 place;
        if (isVardan != 0) {
            // In Vardan battles a unit takes the exact spot of the one it replaces. This has to be
            // read before the fallen are moved away below.
            place = swapList[i].outgoing->getPosition();
        } else if (found) {
            place = standPoint + turnedBy(supportSwapOffset(i, entries), facing);
        } else {
            // With a facing of 0 and two entries, the second newcomer lands at the centre plus
            // (-1, 0, 8).
            place = centre + turnedBy(kDefaultStandPoint + supportSwapOffset(i, entries), facing);
        }
        if (in->chara == nullptr) {
            continue;
        }
        in->chara->clearFlags(kIntangibleFlag);
        // Room is made before the newcomer is put down, and findStandPlace runs after it, since
        // that call starts from where the member now stands.
        makeRoomAround(in);
        in->chara->place(place, false);
        (void)findStandPlace(in);
        if ((in->stateFlags & BattleCharWork::kAlternateForm) == 0) {
            in->chara->refreshModelMatrix();
        }
        // Back to full opacity with no fade time, whatever tint the member had while in reserve.
        in->tint.set(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    }
    if (camera != nullptr) {
        camera->requestSnap();
    }
    BattleCharWork* first = entries != 0 ? swapList[0].incoming : nullptr;
    // first is null exactly when the list is empty, so this test also keeps the average below from
    // dividing by zero.
    if (view != nullptr && first != nullptr) {
        const Vector3 raise(0.0f, kLookRaise * first->getHeight(), 0.0f);
        if (isVardan != 0) {
            Vector3 sum(0.0f, 0.0f, 0.0f);
            for (const SupportSwapEntry& entry : swapList) {
                sum = sum + entry.incoming->getPosition();
            }
            view->setLookAt(sum * (1.0f / static_cast<float>(entries)) + raise, 0.0f, 0);
            // The first call sets the distance to 20 at once, the second draws the view back to 25
            // over 1.2 seconds.
            view->moveDistance(kRobotNearDistance, 0.0f, 0);
            view->moveDistance(kRobotFarDistance, kRobotZoomTime, kRobotZoomCurve);
        } else {
            view->resetLookTargets();
            // The newcomers are look targets just while the zoom limits are worked out; the list
            // is emptied again before the view mode is set.
            for (const SupportSwapEntry& entry : swapList) {
                (void)view->addLookTarget(entry.incoming, 1.0f);
            }
            float nearest = 0.0f;
            float farthest = 0.0f;
            view->computeZoomLimits(nearest, farthest);
            view->setZoomRange(nearest, farthest);
            view->setLookAt(first->getPosition() + raise, 0.0f, 0);
            view->moveDistance(farthest, 0.0f, 0);
        }
        view->resetLookTargets();
        view->setMode(kSwapViewMode);
    }
    // Moved far off along x, and only now, because the Vardan branch above still needed their
    // positions.
    for (const SupportSwapEntry& entry : swapList) {
        if (entry.outgoing->chara != nullptr) {
            entry.outgoing->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
        }
    }
    for (const SupportSwapEntry& entry : swapList) {
        BattleCharWork* in = entry.incoming;
        if (in->chara == nullptr) {
            continue;
        }
        const Vector3 at = in->getPosition();
        // The angle that faces the map centre. A newcomer 8 units out along z gets half a turn, so
        // the step back becomes +2 in z: the model starts at 10 while homePos stays at 8.
        const float angle = std::atan2(centre.getX() - at.getX(), centre.getZ() - at.getZ());
        in->homePos = at;
        in->chara->setPosition(at + turnedBy(kStepBack, angle));
        if (isVardan != 0) {
            if (targetLineMgr != nullptr) {
                targetLineMgr->substituteInLines(entry.outgoing, in);
            }
        } else {
            in->setDirection(angle, true);
        }
        if ((in->stateFlags & BattleCharWork::kAlternateForm) == 0) {
            in->chara->refreshModelMatrix();
        }
    }
}

// Brings in one newcomer: drops any old action, starts the entrance task, then hands over the
// fallen member's turn delay, status window, party place and, if it had it, the player role.
void BattleProc::bringInSupport(SupportSwapEntry& entry) {
    BattleCharWork* out = entry.outgoing;
    BattleCharWork* in = entry.incoming;
    if (in->aiWork != nullptr) {
        in->aiWork->cancelAction();
    }
    if (in->magicWork != nullptr) {
        in->magicWork->resetAction();
    }
    in->setTask(kEntranceTask);
    // The newcomer stands where the fallen stood in the turn order.
    if (atManager != nullptr) {
        // The newcomer may have no icon yet; then the extra delay is skipped and moveIcon alone
        // sets its place.
        if (UIBtlAtIcon* icon = atManager->findIcon(in, false)) {
            icon->setExtraDelay(entry.iconExtraDelay);
        }
        atManager->moveIcon(in, entry.iconDelay, false, true);
        atManager->refreshCurrent();
    }
    if (statusManager != nullptr) {
        statusManager->swapWindows(out, in);
        statusManager->fadeWindow(out, 0.0f, kWindowFade);
        // Sets the window to invisible at once, so that the next call fades it in from nothing.
        statusManager->fadeWindow(in, 0.0f, 0.0f);
        statusManager->fadeWindow(in, 1.0f, kWindowFade);
    }
    const std::int32_t front = activeParty.indexOf(out);
    const std::int32_t back = reserveParty.indexOf(in);
    // Exchanged in place and only when both are found, so neither list changes length and nobody
    // ends up in both or in neither.
    if (front >= 0 && back >= 0) {
        activeParty.set(static_cast<std::uint32_t>(front), in);
        reserveParty.set(static_cast<std::uint32_t>(back), out);
    }
    if (fieldMap != nullptr && fieldMap->getPlayerChrId() == out->getCharId()) {
        fieldMap->setPlayerChr(in->getCharId());
    }
}

// Newcomers are linked with each other first, then whoever is still alone is paired in party
// order. Vardan battles have no links to make here.
void BattleProc::linkIncomingMembers() {
    if (linkMgr == nullptr || isVardan != 0) {
        return;
    }
    const std::uint32_t entries = swapList.count();
    // Of three, the two side by side are linked and the first is left over. In a party of four,
    // the member who stayed has no partner either after the removal of its fallen one, so the pass
    // below can join those two.
    if (entries == 3) {
        linkMgr->makeLink(swapList[1].incoming, swapList[2].incoming, BattleLink::kNoColour, false, false, false,
                          false);
    } else if (entries == 2) {
        linkMgr->makeLink(swapList[0].incoming, swapList[1].incoming, BattleLink::kNoColour, false, false, false,
                          false);
    }
    const std::uint32_t count = activeParty.count();
    for (std::uint32_t i = 0; i < count; ++i) {
        BattleCharWork* member = activeParty[i];
        if (linkMgr->getLinkPartner(member, true) != nullptr) {
            continue;
        }
        // Only later members need checking, since earlier ones have had their turn. With an odd
        // number the last one stays alone.
        for (std::uint32_t j = i + 1; j < count; ++j) {
            if (linkMgr->getLinkPartner(activeParty[j], true) == nullptr) {
                linkMgr->makeLink(member, activeParty[j], BattleLink::kNoColour, false, false, false, false);
                break;
            }
        }
    }
}

// Called repeatedly with the elapsed time. The steps run 0, 2, 3, 4, 5, at most one per call; a
// step that has to wait returns without changing phaseStep. Both the last step and an unknown one
// enter state 2.
void BattleProc::updateSupportSwap(float dt) {
    KX3App* app = getApp();
    switch (phaseStep) {
    case 0: {
        if (app != nullptr) {
            KX3EffectMgr& effects = app->getEffectMgr();
            // Any earlier load under this id is dropped before the file is loaded again.
            effects.releaseEffectById(kBannerEffect);
            (void)effects.loadEffectFileWidtId(kBannerEffect, isVardan != 0 ? kRobotBannerFile : kBannerFile);
            (void)effects.playEffect2DById(kBannerEffect, kBannerX, kBannerY, 0.0f, 1.0f, 0);
        }
        buildSupportSwapList();
        for (SupportSwapEntry& entry : swapList) {
            sendOutFallen(entry);
        }
        phaseStep = 2;
        return;
    }
    case 2: {
        if (view != nullptr) {
            view->resetLookTargets();
            view->setMode(kSwapViewMode);
        }
        for (const SupportSwapEntry& entry : swapList) {
            // One member still visible holds the whole swap back.
            if (entry.outgoing->tint.current.getW() > kGoneAlpha) {
                return;
            }
        }
        if (isVardan == 0 && app != nullptr) {
            app->fadeIn(0, 1, kScreenFade, 0.0f);
        }
        // Zero lets the first newcomer enter as soon as the screen fade is over, without waiting
        // for an interval.
        phaseTime = 0.0f;
        swapIndex = 0;
        phaseStep = 3;
        return;
    }
    case 3: {
        if (app != nullptr && app->getFadeBusy() != 0) {
            return;
        }
        // The countdown does not run while the screen fade is busy. Three newcomers enter about 0,
        // 0.5 and 1 second after it ends.
        phaseTime -= dt;
        if (phaseTime > 0.0f) {
            return;
        }
        phaseTime = kEntryInterval;
        // Catches an empty list, which goes on to step 4 without placing anyone.
        if (swapIndex < 0 || static_cast<std::uint32_t>(swapIndex) >= swapList.count()) {
            phaseStep = 4;
            return;
        }
        // Must come before the first bringInSupport, so that each entrance starts from a finished
        // placement.
        if (swapIndex == 0) {
            placeIncomingMembers();
        }
        bringInSupport(swapList[static_cast<std::uint32_t>(swapIndex)]);
        if (swapIndex == 0 && view != nullptr) {
            view->setMode(kSwapViewMode);
        }
        ++swapIndex;
        if (static_cast<std::uint32_t>(swapIndex) >= swapList.count()) {
            phaseStep = 4;
        }
        return;
    }
    case 4: {
        for (const SupportSwapEntry& entry : swapList) {
            if (entry.incoming->taskId == kEntranceTask) {
                return;
            }
        }
        for (const SupportSwapEntry& entry : swapList) {
            BattleCharWork* in = entry.incoming;
            if (in->magicWork != nullptr) {
                in->magicWork->actionTimer = 0.0f;
            }
            if (in->chara != nullptr) {
                in->chara->clearFlags(kSupportSwapModelFlags);
            }
        }
        // Runs after the party lists have been exchanged, because the pairing pass walks
        // activeParty and has to find the newcomers there.
        linkIncomingMembers();
        for (BattleCharWork* member : activeParty) {
            for (BattleMasterQuartz& quartz : member->masterQuartz) {
                quartz.applyBattleStart();
            }
        }
        phaseStep = 5;
        return;
    }
    case 5:
        if (app != nullptr && app->getFadeBusy() != 0) {
            return;
        }
        // The units' slots and partners follow the new party lists.
        if (isVardan != 0) {
            refreshVardanSlots(true, true, false);
        }
        loadFieldAttacks(nullptr);
        if (app != nullptr) {
            // The banner effect stays loaded until this step, so it can play through the
            // entrances.
            app->getEffectMgr().releaseEffectById(kBannerEffect);
        }
        enterState(2);
        return;
    default:
        // A step the swap never sets: the turns go on.
        enterState(2);
        return;
    }
}
