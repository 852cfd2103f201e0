// The battle's write-back: a battle works on copies of the game data, and
// when it ends the field hands the game data here before the battle's end.
// The battle-only conditions and scenario flags are cleared first; a
// scripted battle stops there. Otherwise the fighters' status, crafts and
// quartz, the result manager's share, the links, the brave points, the
// party's order, the inventory (with the items the battle granted), the
// enemy notes and the record counters go back, each within the game data's
// fixed tables.
#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"

namespace {

constexpr std::uint16_t kBerserkFlag = 1268;
constexpr std::uint16_t kClearedBattleFlags[] = {1264, 1265, 1266, 1269, 919, 806};
constexpr std::uint32_t kBattleOnlyConditions = COND2_MAX_HP | COND2_TEMP_HP;
constexpr std::uint32_t kKeepsGameStatus = 0x8;
constexpr std::uint16_t kNoItemId = 9999;
constexpr std::uint16_t kNoCraft = 0xFFFF;
// The save's inventory holds this many entries.
constexpr std::uint32_t kInventorySlots = 3584;
// What the game data keeps of a character's crafts and arts.
constexpr std::uint32_t kSavedCrafts = 15;
constexpr std::uint32_t kSavedArts = 80;

// The first `limit` ids of the battle's list as the character's list.
void storeIds(MagicIdList& out, const Zizuz::PArray<std::uint16_t>& ids, std::uint32_t limit) {
    (void)out.reset();
    for (std::uint32_t n = 0; n < ids.count() && n < limit; ++n) {
        if (ids[n] != kNoCraft && out.pushBack(ids[n]) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
}

// The giant-robot units' share: the id a unit stands for (a robot's is its
// pilot's), its substitute mark cleared.
void writeVardanStatus(const VardanCrewLists& crew, KX3App& app) {
    for (BattleCharWork* unit : crew.units) {
        const bool robot = (unit->stateFlags & BattleCharWork::kVardanUnit) != 0;
        std::uint16_t id = unit->getCharId();
        if (robot) {
            id = app.getGameCharId(unit->getModelId(), unit->chara != nullptr ? unit->chara->getModelName() : nullptr);
            id = id != 0xFFFF ? id : app.getVardanPilotOf(unit->getModelId());
        }
        if (id >= 64 || (unit->workFlags & kKeepsGameStatus) != 0) {
            continue;
        }
        unit->stateFlags &= ~BattleCharWork::kLinkedProxy;
        // A robot's status is made from its pilot's level at every set-up
        // (its stats scaled, its own speed and EP): the pilot's record keeps
        // the pilot's own. Only a fighter standing in as itself writes back.
        if (robot) {
            continue;
        }
        if (KX3App::CharacterStatus* saved = app.getCharacterStatus(id)) {
            std::memcpy(static_cast<void*>(saved), &unit->getStatus(), sizeof *saved);
        }
    }
}

}  // namespace

void BattleProc::writeBack(KX3App* gameData) {
    if (gameData == nullptr) {
        return;
    }
    KX3App& app = *gameData;
    cleanUpBattleOnlyState(app);
    if ((battleFlags & kAutoBattle) != 0) {
        return;
    }
    writePartyStatus(app);
    if (resultManager != nullptr) {
        resultManager->expPanel->commitResults(gameData);
    }
    writeLinkPairs(app);
    // The mission tracker counts into the game's own state as the battle
    // goes; what is left is to look at the missions again.
    app.getMissionTracker().requestFullEvaluation();
    writeBravePoints(app);
    writePartyOrder(app);
    // The items: what the battle granted, then the inventory within the
    // save's slots.
    ItemManager* items = app.getItemManager();
    if (items != nullptr) {
        for (const std::uint32_t item : pendingItems()) {
            if (item != 0 && item != kNoItemId) {
                (void)addResultItems(static_cast<std::uint16_t>(item), 1, false);
            }
        }
        (void)pendingItems().reset();
        ItemList& inventory = items->area().partyItems;
        (void)inventory.reset();
        const std::uint32_t kept = resultItems.count() < kInventorySlots ? resultItems.count() : kInventorySlots;
        if (resultItems.count() > kInventorySlots) {
            Zizuz::logPrintf(1, "BattleProc::writeBack: %u items, the first %u kept\n", resultItems.count(),
                             kInventorySlots);
        }
        for (std::uint32_t n = 0; n < kept; ++n) {
            if (resultItems[n].itemId != kNoItemId && inventory.pushBack(resultItems[n]) != Zizuz::ZE_RESULT_NO_ERROR) {
                break;
            }
        }
    }
    writeEnemyNotes(app);
    static_assert(sizeof app.m_battleRecords == sizeof recordCounters(), "the record counters match");
    std::memcpy(app.m_battleRecords, recordCounters(), sizeof recordCounters());
}

void BattleProc::cleanUpBattleOnlyState(KX3App& app) {
    for (BattleCharWork* c : chars) {
        if (c->magicWork == nullptr) {
            continue;
        }
        if ((c->magicWork->getCond2Flags() & COND2_BERSERK) != 0) {
            app.resetFlag(kBerserkFlag);
        }
        for (const std::uint16_t flag : kClearedBattleFlags) {
            app.resetFlag(flag);
        }
        if ((c->magicWork->getCond2Flags() & kBattleOnlyConditions) != 0) {
            c->magicWork->cureCondition(c->magicWork->getCond2Flags() & kBattleOnlyConditions, true);
            c->subHP(0);
        }
    }
}

void BattleProc::writePartyStatus(KX3App& app) {
    if (isVardanBattle()) {
        writeVardanStatus(vardanCrew, app);
        return;
    }
    ItemManager* items = app.getItemManager();
    for (const BattleCharWork* member : partyChars) {
        const std::uint16_t id = member->getCharId();
        if (id >= 64) {
            continue;
        }
        if ((member->workFlags & kKeepsGameStatus) == 0) {
            if (KX3App::CharacterStatus* saved = app.getCharacterStatus(id)) {
                std::memcpy(static_cast<void*>(saved), &member->getStatus(), sizeof *saved);
            }
            if (items != nullptr) {
                ItemArea& area = items->area();
                storeIds(area.crafts[id], member->craftIds, kSavedCrafts);
                const Zizuz::PArray<std::uint16_t>& sealed = member->sealedCraftIds;
                const bool isSealed = std::find(sealed.begin(), sealed.end(), member->sBreakCraftId) != sealed.end();
                area.sCraft[id] = isSealed ? kNoCraft : member->sBreakCraftId;
                storeIds(area.arts[id], member->sCraftIds, kSavedArts);
            }
        }
        // The quartz go back whether or not the status does.
        if (items != nullptr) {
            std::copy(std::begin(member->quartz), std::end(member->quartz), items->area().quartz[id]);
        }
    }
}

void BattleProc::writeEnemyNotes(KX3App& app) {
    MonsDataInfoManager* notes = app.getMonsDataInfoManager();
    if (monsInfo == nullptr || notes == nullptr) {
        return;
    }
    for (const BattleCharWork* c : chars) {
        if (!c->isEnemy()) {
            continue;
        }
        const char* model = c->statusRow.name.c_str();
        if (model[0] == '\0') {
            continue;
        }
        (void)monsInfo->findOrAdd(model);
        // The row's display name: the notes a monster shows under.
        const char* shown = c->statusRow.text3.c_str();
        if (shown[0] != '\0') {
            // A monster shown under another name shares what was learnt.
            if (const MonsInfo* learnt = monsInfo->getInfo(model); learnt != nullptr && std::strcmp(shown, model) != 0) {
                const MonsInfo copy = *learnt;
                (void)monsInfo->setAnalyzeBits(shown, copy.analyzeBits, false);
                monsInfo->raiseValue(shown, copy.level);
            }
        } else if (isVardanBattle()) {
            (void)monsInfo->setFullInfo(model);
        }
    }
    if (notes == monsInfo) {
        return;
    }
    // The battle's notes join the game's: the game's store may have learnt
    // on its own during the battle, so nothing known is forgotten.
    for (std::uint32_t n = 0; n < MonsDataInfoManager::kEntryCount; ++n) {
        const MonsInfo* learnt = monsInfo->getInfoByIndex(n);
        if (learnt == nullptr || learnt->name[0] == '\0') {
            continue;
        }
        MonsInfo merged = *learnt;
        if (const MonsInfo* known = notes->getInfo(learnt->name)) {
            merged.defeatCount = std::max(merged.defeatCount, known->defeatCount);
            merged.analyzeBits = static_cast<std::uint8_t>(merged.analyzeBits | known->analyzeBits);
            merged.level = std::max(merged.level, known->level);
        }
        notes->setInfo(&merged);
    }
}
