// The end of one battle: its scripts and threads stopped, its HUD emptied,
// its characters deleted, its lists freed and the long-lived objects reset,
// so that the controller is ready for the next battle. The result flow's
// small operations on the controller stand beside it.
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_assist_char.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_sbreak.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/temp_char_holder.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_item.h"

namespace {

constexpr std::uint16_t kBattleFlags[] = {1031, 1032, 1033, 1034, 1036};
// The two effects that are not preloaded; releasing them here keeps them to the battle that
// requested them.
constexpr std::uint32_t kBattleEffects[] = {2070, 2071};
constexpr std::int32_t kBattleStream = 1;
constexpr float kBattleMusicFade = 0.3f;
constexpr std::uint32_t kBattleSetUp = 0x80;
constexpr std::uint32_t kAllFieldHud = 255;
constexpr std::uint32_t kBattleCameraFlag = 0x10;

// The field commands' brave-point requests end with the battle that was set
// up: a keep request stores the party's points for a later battle.
void commitBravePoints(KX3App& app, const BattleLinkPoint* point) {
    // endBattle clears this bit later on, so a second call without a new set-up leaves the
    // requests alone.
    if ((app.m_battleStateWord & kBattleSetUp) == 0) {
        return;
    }
    // Without a link point the points kept earlier stay as they are, but both requests are still
    // dropped.
    if (app.m_keepBravePointsRequest != 0 && point != nullptr) {
        app.m_keptBravePoints = point->getBravePoints(BattleLinkPoint::kPartyGauge);
    }
    app.m_keepBravePointsRequest = 0;
    app.m_restoreBravePointsRequest = 0;
}

void releaseDisplay(BattleAssistChar* display) {
    if (display != nullptr) {
        display->releaseDisplay();
    }
}

}  // namespace

// Tears the battle down from its users to its owners: threads, displays and managers let go of the
// fighters before releaseChars deletes them, and the script is unloaded last. Most sub-objects are
// checked for null, so the battle can end with some of them absent.
void BattleProc::endBattle() {
    phase = 0;
    // Reads isVardan and autoMode, so it has to run before both are cleared below.
    resetQuickDisplay();
    // Calls queued for this battle do not run in the next one.
    for (QueuedScriptCall& call : scriptCalls) {
        call = QueuedScriptCall();
    }
    tutorialStarted = 0;
    // The victory hid the condition icons; the next battle shows them, and
    // no time skip outlives its battle.
    hideConditionTickers = 0;
    if (timeSkipMode != 0) {
        endTimeSkip(0);
    }
    KX3App* app = getApp();
    // The reset above leaves auto mode on in an ordinary battle, so it is ended here.
    if (autoMode != 0) {
        autoMode = 0;
        autoModeTimer = 0.0f;
        if (app != nullptr) {
            app->setAutoMode(false);
            app->vibratePreset(0);
        }
        if (autoModeSprite != nullptr) {
            autoModeSprite->addFlags(UIItem::kAutoHide);
            autoModeSprite->fadeTo(0.0f, 0.0f, 0);
            autoModeSprite->hide();
        }
    }
    // The battle's own music (stream 1) goes with it; the field's comes back
    // through its result hook.
    if (app != nullptr && app->isBgmPlaying(kBattleStream)) {
        const std::int32_t playing = app->getCurrentBgmId(kBattleStream);
        // Stops the stream only for this battle's normal or pinch track; other music on it plays
        // on. Id 0 is ruled out first, as it would match a track field that is 0.
        if (playing != 0 && (playing == normalBgm || playing == pinchBgm)) {
            (void)app->stopBgm(kBattleMusicFade, kBattleStream, 0);
        }
    }
    KX3EffectMgr* effects = getEffectMgr();
    if (effects != nullptr) {
        for (std::uint32_t id : kBattleEffects) {
            effects->releaseEffectById(id);
        }
    }
    // The hook runs while the battle's threads and characters still exist.
    if (fieldMap != nullptr) {
        fieldMap->runBattleSystemHook("BattleRelease");
    }
    releaseAssistChar();
    releasePartnerA();
    releasePartnerB();
    isVardan = 0;
    // The threads end before the characters are deleted and the script is unloaded, so none of
    // them goes on running over either.
    scriptThread.finish();
    battleScene.thread.finish();
    // Must come before kBattleSetUp is cleared further down, since commitBravePoints does nothing
    // without that bit.
    if (app != nullptr) {
        commitBravePoints(*app, linkPoint);
    }
    for (ScriptScnThread* threads : {aniThreadsA, aniThreadsB}) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            threads[n].finish();
        }
    }
    // The actors are taken out one by one while the list still holds them; after releaseChars
    // there would be nothing to go by.
    if (atManager != nullptr) {
        for (BattleCharWork* c : chars) {
            atManager->removeActor(c);
        }
        atManager->releaseAllFaceImages();
    }
    if (popup != nullptr) {
        popup->resetAll();
    }
    flushRequestQueue();
    if (valiantRage != nullptr) {
        valiantRage->reset();
    }
    if (fieldMap != nullptr) {
        // What the battle hung on the map's objects comes off.
        for (ObjectWork* object : fieldMap->getMapObjectList()) {
            if (object != nullptr && object->getAttachmentCount() != 0) {
                object->detachAll(true);
            }
        }
        fieldMap->hideFieldHud(0.0f, kAllFieldHud);
    }
    // Effects are stopped by owner first, which needs each fighter's chara, so this too precedes
    // releaseChars. The second call then stops the effects that have no such owner.
    if (effects != nullptr) {
        for (BattleCharWork* c : chars) {
            if (c->chara != nullptr) {
                effects->stopEffectsOfOwner(c->chara);
            }
        }
        effects->stopAllEffects(true);
    }
    if (miniMeters != nullptr) {
        for (BattleCharWork* c : chars) {
            miniMeters->remove(c);
        }
        // A meter of a fighter no longer in the list goes too: the next
        // battle's frames would read the deleted fighter.
        miniMeters->removeAll();
    }
    // The characters own their AI scripts and works; every list is emptied.
    releaseChars();
    clearOrderGrants();
    (void)enemyOrder.reset();
    buildVardanSlots();
    vardanCrew.clear();
    if (tempChars != nullptr) {
        tempChars->releaseAll();
    }
    if (sBreak != nullptr) {
        sBreak->resetGauges();
        sBreak->hide();
    }
    if (conditionRender != nullptr) {
        conditionRender->hide();
    }
    if (linkMgr != nullptr) {
        linkMgr->releaseLinks();
    }
    if (targetLineMgr != nullptr) {
        targetLineMgr->hide();
    }
    if (fieldMap != nullptr && ui != nullptr) {
        fieldMap->unlinkUiScript(ui, 1);
    }
    if (markerMgr != nullptr) {
        markerMgr->releaseMeshes();
    }
    if (statusManager != nullptr) {
        statusManager->reset();
        statusManager->hide();
    }
    if (targetInfo != nullptr) {
        targetInfo->close();
    }
    if (resultManager != nullptr) {
        resultManager->reset();
    }
    (void)queuedHits.reset();
    if (app != nullptr) {
        if (KX3CameraMngr* camera = app->getCameraMngr()) {
            camera->clearFlags(kBattleCameraFlag);
        }
        // Marks the battle as no longer set up; commitBravePoints above has used the bit by now.
        app->m_battleStateWord &= ~kBattleSetUp;
        for (std::uint16_t flag : kBattleFlags) {
            app->resetFlag(flag);
        }
    }
    if (braveOrder != nullptr) {
        braveOrder->onBattleEnd();
    }
    if (mapGimmick != nullptr) {
        mapGimmick->release();
    }
    // Comes after the finish calls above, so no script thread still needs the script.
    script.unload();
}

// The base class finishes first, then the battle's own state is torn down.
void BattleProc::finishBattle() {
    BattleProcBase::finishBattle();
    endBattle();
}

void BattleProc::releaseAssistChar() { releaseDisplay(assistChar); }
void BattleProc::releasePartnerA() { releaseDisplay(vardanPartnerA); }
void BattleProc::releasePartnerB() { releaseDisplay(vardanPartnerB); }

// Starts the result flow afresh: pending drops are discarded and resultItems becomes a copy of the
// party's stacks. Both lists are left empty when there is no item manager.
void BattleProc::takeInventoryCopy() {
    (void)pendingDrops.reset();
    (void)resultItems.reset();
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    for (const ItemStack& entry : items->area().partyItems) {
        (void)resultItems.pushBack(entry);
    }
}

// Passes resultItems to the item manager as the list to work on, so takeInventoryCopy should have
// filled it first. Returns 0 without an item manager.
std::uint32_t BattleProc::addResultItems(std::uint16_t item, std::uint32_t count, bool sort) {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    return items != nullptr ? items->addItemOrSet(item, count, resultItems, sort, false, true) : 0;
}

// Replaces the app's records with the controller's, byte by byte. If the array cannot grow, the
// copy stops there and the app keeps the leading part: with room for 40 of 64 bytes, the first 40
// remain and the log says so.
void BattleProc::returnCarriedRecords() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    Zizuz::PArray<std::uint8_t>& records = app->getBattleCarriedRecords();
    (void)records.reset();
    for (const std::uint8_t byte : carriedRecords) {
        if (records.pushBack(byte) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::logPrintf(1, "returnCarriedRecords: %u of %u bytes written back\n", records.count(),
                             carriedRecords.count());
            return;
        }
    }
}

// Goes from each party member's model to the pilot the app names for it. 0xFFFF means no pilot,
// and a pilot who is not among the battle's characters is passed over.
void BattleProc::resetPilotPoses() {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    for (const BattleCharList* list : {&activeParty, &reserveParty}) {
        for (const BattleCharWork* member : *list) {
            const std::uint16_t pilot = app->getVardanPilotOf(member->getModelId());
            if (BattleCharWork* c = pilot != 0xFFFF ? findBattleChar(pilot) : nullptr) {
                resetCrewPose(c);
            }
        }
    }
}

// Brings the partners back to a consistent state around the current one: HP, owner and pose first,
// then the shown partner, and last the turn-order icon. Without a current partner nothing is
// changed.
void BattleProc::restoreUnitPilots() {
    KX3App* app = getApp();
    BattleCharWork* current = getCurrentPartner(false);
    if (app == nullptr || current == nullptr) {
        return;
    }
    Zizuz::PArray<std::uint16_t> assigned;
    Zizuz::PArray<std::uint16_t> unassigned;
    // Both lists are taken before the loop below changes any ownerId.
    listPartners(assigned, true);
    listPartners(unassigned, false);
    for (const Zizuz::PArray<std::uint16_t>* list : {&assigned, &unassigned}) {
        for (const std::uint16_t id : *list) {
            // Works on the saved status, so a partner who is absent from this battle is restored
            // too. A saved HP of 0 with a maximum of 3200 becomes 3200, while an HP of 1 stays 1.
            if (KX3App::CharacterStatus* saved = app->getCharacterStatus(id); saved != nullptr && saved->hp <= 0) {
                saved->hp = saved->maxHp;
            }
            BattleCharWork* partner = findBattleChar(id);
            if (partner == nullptr) {
                continue;
            }
            // Only partners from the unassigned list lose their owner; assigned ones keep theirs
            // and just have the pose reset.
            if (list == &unassigned) {
                partner->ownerId = -1;
            }
            resetCrewPose(partner);
        }
    }
    showCurrentPartner();
    if (atManager == nullptr || atManager->icons == nullptr) {
        return;
    }
    // Looks for the first icon whose actor is a linked proxy, deals with that one and returns;
    // later icons are not looked at.
    for (UIBtlAtIcon* icon : atManager->icons->strip) {
        BattleCharWork* actor = icon != nullptr ? icon->actor : nullptr;
        if (actor == nullptr || (actor->stateFlags & BattleCharWork::kLinkedProxy) == 0) {
            continue;
        }
        // If the icon already shows the current partner, its face is loaded again and the new slot
        // is remembered for the unit. Otherwise the icons pass from the old partner to the current
        // one with the remembered slot, or slot 0 when vardanSlotIndex is out of range.
        if (actor == current) {
            const auto slot = static_cast<std::uint16_t>(atManager->loadFaceImage(current, 0));
            if (vardanSlotIndex < vardanSlotCount) {
                vardanSlots[vardanSlotIndex].atFaceSlot = slot;
            }
        } else {
            const std::uint16_t face = vardanSlotIndex < vardanSlotCount ? vardanSlots[vardanSlotIndex].atFaceSlot : 0;
            (void)handOverPartnerIcons(actor, current, face, true);
        }
        return;
    }
}

// Opens the window only when something dropped, so an empty result shows none.
void BattleProc::showDropWindow() {
    if (pendingDrops.count() != 0 && resultManager != nullptr) {
        resultManager->openItemWindow();
    }
}

// Marks the result entry under the same condition as showDropWindow, so the two agree on whether
// there were drops.
void BattleProc::flagDropResult() {
    if (pendingDrops.count() != 0 && resultManager != nullptr) {
        resultManager->markItemEntry(15);
    }
}

// Returns a reference to the caller's own vector, so the result is valid only as long as out is.
Zizuz::Math::Vector3& BattleProc::getZeroOffset(Zizuz::Math::Vector3& out) const {
    out = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    return out;
}
