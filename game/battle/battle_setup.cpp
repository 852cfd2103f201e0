// The set-up of one battle on the field: the per-battle values reset, the
// field's encounter groups copied, the party built with its HUD, the game
// data's records, notes, links and brave points taken, the escape rate and
// the start effect of the encounter kind, the field's hooks, a back
// attack's random formation, the battle map laid round the centre, and the
// first wave placed.
#include <algorithm>
#include <cstring>

#include "engine/core/timer.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_sbreak.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/mons_data_info_manager.h"

namespace {

using Zizuz::Math::Vector3;

constexpr std::uint32_t kSetUpRecordMax = 999999;
constexpr std::uint32_t kBattlesFought = 0;
constexpr std::uint32_t kBattleSetUp = 0x80;
constexpr std::uint32_t kEveryGroupFlag = 0x40;
constexpr std::uint32_t kGroupFlagFromState = 0x100;
constexpr std::uint16_t kClearedFlags[] = {1028, 1035};
constexpr std::uint32_t kClearedWork = 24;
constexpr std::uint32_t kStartEffect = 2020;
constexpr std::uint32_t kSetUpBackAttack = 4;
constexpr float kBgmFade = 0.3f;
constexpr const char* kFullEscapeMap = "be0000";

struct KindRow {
    std::int32_t escapeRate;
    const char* effect;
};

// Kinds 0 to 7; above them the rate and the effect stay as they are.
constexpr KindRow kKinds[] = {
    {60, nullptr},
    {100, "battle_sys/btstart3.eff"},
    {100, "battle_sys/btstart2.eff"},
    {100, "battle_sys/btstart1.eff"},
    {30, "battle_sys/btstart4.eff"},
    {100, "battle_sys/btstart5.eff"},
    {60, nullptr},
    {60, nullptr},
};

}  // namespace

void BattleProc::prepareResultChars() {
    if (resultManager == nullptr) {
        return;
    }
    resultManager->resultChars.clear();
    if (isVardanBattle()) {
        BattleCharList pilots;
        for (BattleCharWork* unit : vardanCrew.units) {
            (void)resultManager->resultChars.append(unit);
        }
        for (BattleCharWork* pilot : vardanCrew.pilots) {
            (void)pilots.append(pilot);
        }
        resultManager->setupExpRows(pilots);
        return;
    }
    (void)resultManager->resultChars.copyFrom(partyChars);
    resultManager->setupExpRows(partyChars);
}

void BattleProc::runHook(KX3Script& script, const char* name) {
    if (script.hasFunction(name)) {
        (void)runScriptFunction(&script, name, 0xFFFF);
    }
}

void BattleProc::TurnChainRecord::add(std::uint16_t id) {
    if (id == 0xFFFF || contains(id) || count >= kIds - 1) {
        return;
    }
    ids[count++] = id;
}

bool BattleProc::TurnChainRecord::contains(std::uint16_t id) const {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (ids[n] == id) {
            return true;
        }
    }
    return false;
}

void BattleProc::setupBattle(std::int32_t kind, std::int32_t option) {
    KX3App* app = getApp();
    const auto encounter = static_cast<std::uint32_t>(kind);
    // Steps 1-2: the log line, the time, the kind and state 1, step 0.
    // A battle set up over one that never ended: its fighters leave the AT
    // bar and the small meters before they are deleted.
    if (atManager != nullptr) {
        for (BattleCharWork* c : chars) {
            atManager->removeActor(c);
        }
    }
    if (miniMeters != nullptr) {
        miniMeters->removeAll();
    }
    releaseChars();
    BattleProcBase::setupBattle(kind, option);
    battleStartTime = Zizuz::PTimer::getAbsoluteTime();
    battleFlags = 0;
    if (app != nullptr) {
        difficultyStep = static_cast<std::uint8_t>(std::clamp(app->getDifficultyLevelOffset(), -128, 127));
    }
    phaseStep = 0;

    // Step 3: the game state and the field.
    if (app != nullptr) {
        for (const std::uint16_t flag : kClearedFlags) {
            app->resetFlag(flag);
        }
        app->m_battleStateWord |= kBattleSetUp;
        app->setWork(kClearedWork, 0);
        app->setTimerPairA(0.0f);
        app->setTimerPairB(0.0f);
        startDisplayBits = app->getStateFlags() & 0x12u;
    }
    sceneViewEntered = 0;

    // Step 4: the command input and the turn's bookkeeping.
    commandStep = -1;
    commandCursor = 0;
    commandReturnStep = -1;
    lastCommand = savedCommand = 0;
    rememberedTarget = nullptr;
    robotArtsMode = robotCraftMode = 0;
    sBreakArmed = linkArmed = 0;
    linkChanged = 0;
    readyPoseCharId = 0xFFFF;
    swapChosen = swapLinkPartner = nullptr;
    swapPending = 0;
    swapCursor = -1;
    swapCandidates.clear();
    defaultTargetIndex = 0;
    turnHoldFrames = -1;
    sBreakWindowOpen = linkWindowOpen = swapWindowOpen = extraWindowOpen = 0;
    if (atManager != nullptr) {
        atManager->currentActor = nullptr;
    }
    if (help != nullptr) {
        for (std::uint32_t line = 0; line < BattleHelp::kEntries; ++line) {
            help->hideEntry(line);
        }
    }
    waveIndex = 0;
    if (mapGimmick != nullptr) {
        mapGimmick->initialize(this);
    }

    // Steps 5-6: the groups.
    copyEncounters(static_cast<std::uint32_t>(option));

    // Step 7: view, markers, music on entry and the enemy notes.
    if (view != nullptr) {
        view->reset();
    }
    if (marker != nullptr) {
        marker->hide();
    }
    fieldBgmId() = app != nullptr ? static_cast<std::uint16_t>(app->getCurrentBgmId(0)) : 0;
    if (monsInfo != nullptr) {
        monsInfo->clear();
        const MonsDataInfoManager* notes = app != nullptr ? app->getMonsDataInfoManager() : nullptr;
        for (std::uint32_t n = 0; notes != nullptr && notes != monsInfo && n < MonsDataInfoManager::kEntryCount; ++n) {
            if (const MonsInfo* record = notes->getInfoByIndex(n)) {
                monsInfo->setInfo(record);
            }
        }
    }

    // Step 8: the battle records, one more battle fought.
    if (app != nullptr) {
        std::copy(std::begin(app->m_battleRecords), std::end(app->m_battleRecords), std::begin(recordCounters()));
    }
    if (recordCounters()[kBattlesFought] < kSetUpRecordMax) {
        ++recordCounters()[kBattlesFought];
    }

    // Steps 9-11: the party; a giant-robot battle's units and crew.
    setupParty();
    if (isVardanBattle()) {
        setupVardanBattle();
    }

    // Step 12: the HUD and the companions.
    if (statusManager != nullptr) {
        statusManager->reset();
        statusManager->show();
    }
    if (sBreak != nullptr) {
        sBreak->resetGauges();
        sBreak->show();
    }
    if (conditionRender != nullptr) {
        conditionRender->show();
    }
    if (linkMgr != nullptr) {
        linkMgr->resetForBattle();
    }
    if (atManager != nullptr) {
        atManager->removeAllActors();
        atManager->show();
    }
    if (resultManager != nullptr) {
        resultManager->reset();
        prepareResultChars();
    }
    if (braveOrder != nullptr) {
        braveOrder->init(this);
    }
    missionTracker.reset();

    // Step 13: the escape rate of the kind.
    if (encounter < std::size(kKinds)) {
        escapeRate = kKinds[encounter].escapeRate;
    }
    if (app != nullptr && std::strcmp(app->getCurrentMapName(), kFullEscapeMap) == 0) {
        escapeRate = 100;
    }
    baseEscapeRate = escapeRate;

    // Step 14: the brave points.
    LinkDataMgr* links = app != nullptr ? app->getLinkDataMgr() : nullptr;
    if (isVardanBattle()) {
        bravePoints = 0;
        if (linkPoint != nullptr) {
            linkPoint->setBravePoints(0, 0);
        }
    } else {
        bravePoints = linkPoint != nullptr ? linkPoint->getBravePoints(0) : 0;
    }

    // Step 15: the carried records and the per-battle lists.
    if (app != nullptr) {
        (void)carriedRecords.assign(app->getBattleCarriedRecords());
    }
    (void)effectRequests.reset();
    (void)queuedHits.reset();
    if (valiantRage != nullptr) {
        valiantRage->reset();
    }

    // Step 16: the start effect of the kind.
    // The last battle's start effect goes first: its id is this one's.
    if (app != nullptr && encounter < std::size(kKinds) && kKinds[encounter].effect != nullptr) {
        app->getEffectMgr().releaseEffectById(kStartEffect);
        (void)app->getEffectMgr().loadEffectFileWidtId(kStartEffect, kKinds[encounter].effect);
    }

    // Steps 17-18: each member on the AT bar with its mini meter.
    registerPartyWithHud();

    // Step 19: the field's hooks.
    if (fieldMap != nullptr) {
        KX3Script* colours = app != nullptr && app->isInfinityActive() ? fieldMap->getDungeonScript()
                                                                        : &fieldMap->getSceneScript();
        runHook(*colours, "BattleMapColor");
        runHook(fieldMap->getScript(FieldMap::kSoundScript), "Stop_ENVSE");
        runHook(fieldMap->getScript(FieldMap::kBattleSystemScript), "BattleInit");
    }

    // Step 20: the links.
    if (linkMgr != nullptr) {
        linkMgr->setMaxLinkLevel(links != nullptr ? links->getMaxLinkLevel() : 1);
        frameworkLog(2, "LinkLevelLimit(%d)\n", static_cast<int>(linkMgr->getMaxLinkLevel()));
        if (links != nullptr) {
            linkMgr->copyPairs(*links);
            if (encounter != kSetUpBackAttack) {
                linkMgr->buildLinks(activeParty, *links);
            }
        }
    }

    // Step 21: the brave points again, the help guide.
    if (linkPoint != nullptr) {
        const std::uint32_t persistent = isVardanBattle() || links == nullptr ? 0 : getBravePoints(links->bravePoints);
        linkPoint->setBravePoints(0, persistent);
        linkPoint->setBravePoints(1, 0);
        if (app != nullptr && app->m_restoreBravePointsRequest != 0) {
            linkPoint->setBravePoints(0, static_cast<std::uint32_t>(std::max(app->m_keptBravePoints, 0)));
        }
        startBravePoints = linkPoint->getBravePoints(0);
    }
    if (help != nullptr) {
        help->show();
    }

    // Step 22: the inventory copy.
    takeInventoryCopy();

    // Step 23: the fade sprite and the press-command menu.
    if (fadeSprite != nullptr) {
        fadeSprite->show();
        fadeSprite->fadeTo(1.0f, 0.0f, 0);
        fadeSprite->fadeTo(0.0f, 0.0f, 0);
    }
    if (pressCmd != nullptr) {
        pressCmd->hide();
        pressCmd->clearEntries();
        (void)pressCmd->buttons.reset();
        pressCmd->layout[0] = 8;
        pressCmd->layout[1] = 3;
    }

    // Step 24: the field's music out.
    if (app != nullptr) {
        (void)app->stopBgm(kBgmFade, 1, 0);
    }

    // Step 25: a back attack's random formation.
    if (encounter == kSetUpBackAttack) {
        drawBackAttackFormation();
    }

    // Steps 26-27: the formation as it starts, the chain record.
    (void)savedActiveParty.copyFrom(activeParty);
    (void)savedReserveParty.copyFrom(reserveParty);
    if (turnChainRecord == nullptr) {
        turnChainRecord = new TurnChainRecord();
    }
    *turnChainRecord = TurnChainRecord();

    // Steps 28-29: the battle map.
    placeBattleMap();

    // Step 30: the first wave placed.
    nextBattle(true);
    // The fighters are ready: the party's master quartz take effect.
    for (BattleCharWork* member : activeParty) {
        member->masterQuartz[0].applyBattleStart();
        member->masterQuartz[1].applyBattleStart();
    }

    // Steps 31-32.
    if (isVardanBattle() && targetLineMgr != nullptr) {
        targetLineMgr->resetTargetLines();
        targetLineMgr->show();
    }
    // A battle left during a quick display gives the next one none of it.
    resetQuickDisplay();
    if (view != nullptr) {
        view->reset();
    }
}

void BattleProc::copyEncounters(std::uint32_t flags) {
    encountCount = 0;
    battleId = 0xFFFFFFFFu;
    leadBattleId = 0;
    setVardanBattle(false);
    if (fieldMap == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const bool everyGroup = app != nullptr && (app->m_battleStateWord & kEveryGroupFlag) != 0;
    bool slotZeroVardan = false;
    for (std::uint32_t slot = 0; slot < FieldMap::kEncounterSetCount; ++slot) {
        const FieldMap::EncounterSet& set = fieldMap->m_encounterSets[slot];
        if (set.monsterCount == 0 || encountCount >= static_cast<std::int32_t>(kEncountCount)) {
            continue;
        }
        BattleEncount& group = encounts[encountCount];
        group.copyFrom(set.header, set.monsters, set.monsterCount);
        if (slot == 0) {
            slotZeroVardan = group.isVardan();
        }
        if (encountCount == 0) {
            group.groupFlags |= flags;
            leadBattleId = group.battleId;
        }
        if (everyGroup) {
            group.groupFlags |= kGroupFlagFromState;
        }
        ++encountCount;
    }
    if (encountCount > 0) {
        battleId = encounts[0].battleId;
    }
    setVardanBattle(slotZeroVardan);
}

void BattleProc::drawBackAttackFormation() {
    const KX3App* app = getApp();
    const LinkDataMgr* links = app != nullptr ? app->getLinkDataMgr() : nullptr;
    // The linked members and their partners.
    std::uint16_t linked[BattleCharList::kCapacity * 2];
    std::uint32_t linkedCount = 0;
    const auto note = [&](std::uint16_t id) {
        for (std::uint32_t n = 0; n < linkedCount; ++n) {
            if (linked[n] == id) {
                return;
            }
        }
        if (linkedCount < std::size(linked)) {
            linked[linkedCount++] = id;
        }
    };
    for (const BattleCharWork* member : partyChars) {
        const std::uint16_t id = member->getCharId();
        const std::uint16_t partner = links != nullptr ? links->getPartnerId(id) : 0xFFFF;
        if (partner != 0xFFFF) {
            note(id);
            note(partner);
        }
    }

    // A random order of every member, the first one able to act. Should
    // none be able to, the first drawn leads once every one was tried.
    const std::uint32_t count = partyChars.count();
    BattleCharWork* order[BattleCharList::kCapacity] = {};
    bool taken[BattleCharList::kCapacity] = {};
    bool tried[BattleCharList::kCapacity] = {};
    std::uint32_t triedCount = 0;
    std::uint32_t firstDrawn = count;
    for (std::uint32_t place = 0; place < count; ++place) {
        for (;;) {
            std::uint32_t index = randomUint() % count;
            if (taken[index]) {
                continue;
            }
            if (place == 0) {
                firstDrawn = firstDrawn == count ? index : firstDrawn;
                if (!tried[index]) {
                    tried[index] = true;
                    ++triedCount;
                }
                if (partyChars[index]->isIncapacitated(true)) {
                    if (triedCount < count) {
                        continue;
                    }
                    frameworkLog(1, "BattleProc::setupBattle: no party member can act; %s leads\n",
                                 partyChars[firstDrawn]->statusRow.name.text());
                    index = firstDrawn;
                }
            }
            taken[index] = true;
            order[place] = partyChars[index];
            break;
        }
    }
    const std::uint32_t fronts = activeParty.count();
    activeParty.clear();
    reserveParty.clear();
    partyChars.clear();
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)(n < fronts ? activeParty : reserveParty).append(order[n]);
        (void)partyChars.append(order[n]);
    }
    if (linkMgr != nullptr) {
        for (BattleCharWork* member : partyChars) {
            linkMgr->removeFromLink(member, false);
        }
    }
    if (linkedCount != 0 && app != nullptr) {
        getApp()->notifyLinksBroken(1, static_cast<std::int32_t>(linkedCount));
    }
    if (statusManager != nullptr) {
        statusManager->reset();
    }
}

void BattleProc::placeBattleMap() {
    if (encountCount == 0) {
        return;
    }
    const BattleEncount& first = encounts[0];
    applyBattleMapSize(first, battleMap);
    const Vector3 point = fieldMap != nullptr ? fieldMap->m_enemyPlacement : Vector3(0.0f, 0.0f, 0.0f);
    const float facing = fieldMap != nullptr ? fieldMap->m_enemyFacing : 0.0f;
    const Vector3 direction = fieldMap != nullptr ? fieldMap->m_approachDirection : Vector3(0.0f, 0.0f, 0.0f);
    const BattleMapFrame frame = battleMapFrame(first, point, facing, direction);
    battleMap.centre = Zizuz::Math::Vector4(frame.centre.getX(), frame.centre.getY(), frame.centre.getZ(), 0.0f);
    battleMap.rotation = frame.rotation;
    battleMap.facing = frame.facing;
    stageOrigin[0] = frame.centre.getX();
    stageOrigin[1] = frame.centre.getY();
    stageOrigin[2] = frame.centre.getZ();
    stageFacing = frame.facing;
    battleMap.releaseNearbyObjects();
    frameworkLog(2, "battleMap center(%.2f,%.2f,%.2f)\n", static_cast<double>(frame.centre.getX()),
                 static_cast<double>(frame.centre.getY()), static_cast<double>(frame.centre.getZ()));
}
