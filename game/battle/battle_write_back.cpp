// The battle's write-back: a battle works on copies of the game data, and
// when it ends the field hands the game data here before the battle's end.
// The battle-only conditions and scenario flags are cleared first; a
// scripted battle stops there. Otherwise the fighters' status, the result
// manager's share, the inventory (with the items the battle granted) and the
// record counters go back, each within the game data's fixed tables.
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"

namespace {

constexpr std::uint16_t kBerserkFlag = 1268;
constexpr std::uint16_t kClearedBattleFlags[] = {1264, 1265, 1266, 1269, 919, 806};
constexpr std::uint32_t kBattleOnlyConditions = COND2_MAX_HP | COND2_TEMP_HP;
constexpr std::uint32_t kKeepsGameStatus = 0x8;
constexpr std::uint16_t kNoItemId = 9999;
// The save's inventory holds this many entries.
constexpr std::uint32_t kInventorySlots = 3584;
constexpr std::uint32_t kBackAttack = 4;
constexpr std::uint32_t kFrontRow = 4;
constexpr std::uint32_t kReserveSlots = 4;
constexpr std::uint32_t kNoLeaderFlag = 0x80000000u;

}  // namespace

void BattleProc::writeBack(KX3App* gameData) {
    if (gameData == nullptr) {
        return;
    }
    KX3App& app = *gameData;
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
    if ((battleFlags & kAutoBattle) != 0) {
        return;
    }
    // The party's status, unless a member keeps the game data's own.
    if (!isVardanBattle()) {
        for (const BattleCharWork* member : partyChars) {
            const std::uint16_t id = member->getCharId();
            if (id >= 64 || (member->workFlags & kKeepsGameStatus) != 0) {
                continue;
            }
            if (KX3App::CharacterStatus* saved = app.getCharacterStatus(id)) {
                std::memcpy(static_cast<void*>(saved), &member->getStatus(), sizeof *saved);
            }
        }
    }
    if (resultManager != nullptr) {
        resultManager->writeBack(gameData);
    }
    writePartyOrder(app);
    // The items: what the battle granted, then the inventory within the
    // save's slots.
    ItemManager* items = app.getItemManager();
    if (items != nullptr) {
        for (const std::uint32_t item : pendingDrops) {
            if (item != 0 && item != kNoItemId) {
                (void)addResultItems(static_cast<std::uint16_t>(item), 1, false);
            }
        }
        (void)pendingDrops.reset();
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
    static_assert(sizeof app.m_battleRecords == sizeof battleRecords, "the record counters match");
    std::memcpy(app.m_battleRecords, battleRecords, sizeof battleRecords);
}

void BattleProc::writePartyOrder(KX3App& app) {
    const CharacterList& party = app.getPartyList();
    // After a back attack a front-row member still standing keeps the order.
    if (encountKind == kBackAttack) {
        for (std::uint32_t n = 0; n < kFrontRow && n < party.m_count; ++n) {
            const BattleCharWork* c = findBattleChar(party.m_ids[n]);
            if (c != nullptr && c->getStatus().hp > 0) {
                return;
            }
        }
    }
    if (isVardanBattle() || app.hasAltPartyList()) {
        return;
    }
    // The fighters first, then at most four reserve members, then every
    // other member as the party had it; the list holds 64 ids at most.
    CharacterList order;
    CharacterList reserve;
    for (const BattleCharWork* member : activeParty) {
        if (member->getCharId() < 64) {
            (void)order.add(member->getCharId());
        }
    }
    for (const BattleCharWork* member : reserveParty) {
        if (member->getCharId() < 64 && reserve.m_count < kReserveSlots) {
            (void)order.add(member->getCharId());
            (void)reserve.add(member->getCharId());
        }
    }
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        (void)order.add(party.m_ids[n]);
    }
    if (order.m_count == 0) {
        return;
    }
    app.setPartyList(order);
    app.setReserveList(reserve);
    // The leader: the controlled character among the first four, else the
    // first of them; either only without the menu flag that bars leading.
    const std::uint16_t controlled = fieldMap != nullptr ? fieldMap->getPlayerChrId() : 0xFFFF;
    std::uint16_t leader = 0xFFFF;
    for (const bool onlyControlled : {true, false}) {
        for (std::uint32_t n = 0; n < kFrontRow && n < order.m_count && leader == 0xFFFF; ++n) {
            const std::uint16_t id = order.m_ids[n];
            if ((!onlyControlled || id == controlled) && id < 64 && !app.check_menu_chr_flag(id, kNoLeaderFlag, 0)) {
                leader = id;
            }
        }
    }
    if (leader != 0xFFFF) {
        app.setPartyLeader(leader);
    }
}
