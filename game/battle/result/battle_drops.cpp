/*
 * Decides by random rolls what an enemy drops and how much shardel a hit shakes loose, and hands
 * the results to the result panels. An item drop goes from addGetItem through dropSlot, which adds
 * up the bonuses of worn items and master quartz, rolls chance and count, and fills the item
 * panel. Shardel goes through generateShardel, which first decides whether there is any, then
 * works out an amount per kind and queues the effects. Both entry points ignore a target already
 * flagged as knocked out, so they must run before that flag is set.
 */
#include "game/battle/result/battle_drops.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_master_quartz.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/master_quartz_table.h"

namespace {

constexpr std::uint16_t kNoItem = 9999;
constexpr std::uint16_t kDropChanceEffect = 207;
constexpr std::uint16_t kShardelBonusEffect = 336;
constexpr std::int32_t kExtraDropsQuartz = 61;
constexpr std::int32_t kAttackShardelQuartz = 23;
constexpr std::int32_t kArtsShardelQuartz = 24;
constexpr std::int32_t kShardelAtBonus = 15;
constexpr std::uint32_t kDropBonusKind = 17;
constexpr std::uint8_t kQuartzCategory = 200;
constexpr std::int32_t kDropCap = 999;
constexpr std::uint32_t kShardelCap = 999;
constexpr std::uint8_t kDropMarks[2] = {0x10, 0x20};

// Null while there is no app, so each caller checks the result before looking up an item.
const ItemManager* items() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getItemManager() : nullptr;
}

// Falls back to the name in the character data when there is no field character or its name is
// empty.
const char* displayName(const BattleCharWork& c) {
    const char* name = c.chara != nullptr ? c.chara->getName() : nullptr;
    return name != nullptr && name[0] != '\0' ? name : c.getCharData().name.c_str();
}

// The value of the item's effect of the kind: its first effect only, or the
// first of that kind among its five.
std::int32_t itemEffectValue(std::uint16_t id, std::uint16_t kind, bool firstOnly) {
    const ItemManager* manager = items();
    const ItemData* row = id != kNoItem && manager != nullptr ? manager->getItemData(id) : nullptr;
    if (row == nullptr) {
        return 0;
    }
    // With firstOnly the loop ends after one effect, whether it matched or not. An item whose
    // second effect has the wanted kind gives 0 with firstOnly and that effect's value without it.
    for (const MagicEffect& effect : row->action.effects) {
        if (effect.kind() == kind) {
            return effect.param1();
        }
        if (firstOnly) {
            break;
        }
    }
    return 0;
}

// Equipment slots 2 to 8 by their first effect, and every quartz: the sum
// of the kind's values the character wears.
std::int32_t wornBonus(const BattleCharWork& c, std::uint16_t kind, bool quartzFirstOnly) {
    std::int32_t sum = 0;
    for (std::uint32_t slot = 2; slot <= 8; ++slot) {
        sum += itemEffectValue(c.getEquipmentItem(slot), kind, true);
    }
    for (std::uint32_t slot = 0; slot < 9; ++slot) {
        // The two callers differ here: the drop chance searches all effects of each quartz, the
        // shardel bonus just the first.
        sum += itemEffectValue(c.getQuartzItem(slot), kind, quartzFirstOnly);
    }
    return sum;
}

// The switch sits in magicWork, so a character without one gets nothing from master quartz.
bool masterQuartzOn(const BattleCharWork& c) { return c.magicWork != nullptr && c.magicWork->masterQuartzEnabled != 0; }

// A master-quartz slot whose effects may count: a quartz with its table row
// and its item row.
bool quartzCounts(const BattleMasterQuartz& slot) {
    const ItemManager* manager = items();
    return slot.quartz != nullptr && slot.itemId != BattleMasterQuartz::kEmpty && manager != nullptr &&
           manager->getItemData(slot.itemId) != nullptr;
}

// Extra items of the master quartz (effect 61): a random 1 to its value per slot.
std::int32_t extraDrops(const BattleCharWork& c) {
    std::int32_t extra = 0;
    if (!masterQuartzOn(c)) {
        return 0;
    }
    for (const BattleMasterQuartz& slot : c.masterQuartz) {
        const MasterQuartzEffect* effect = quartzCounts(slot) ? slot.effect(kExtraDropsQuartz) : nullptr;
        if (effect == nullptr) {
            continue;
        }
        // The value is raised to at least 1 to keep the range valid, and the cast cuts off
        // fractions. A value of 3 gives 1 to 3 extra items; a second slot with value 1 always adds
        // 1, so together they give 2 to 4.
        const std::uint32_t most = static_cast<std::uint32_t>(std::max(effect->values[0], 1.0f));
        const std::int32_t amount = static_cast<std::int32_t>(randomIntRange(1, most + 1));
        extra += amount;
        Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(lv:%d)：★ドロップアイテム増加 +%d(最大+%d個)\n", slot.name(),
                         static_cast<int>(slot.level), static_cast<int>(amount), static_cast<int>(most));
    }
    return extra;
}

// One drop slot of the enemy: true when the item went into the panel.
bool dropSlot(BattleResultItem& panel, BattleCharWork* character, BattleCharWork& enemy, std::uint32_t slot,
              bool guaranteed) {
    const StatusData& row = enemy.getCharData();
    const std::uint8_t rate = slot == 0 ? row.rateA : row.rateB;
    // A rate of 0 means the slot is unused, and this test comes before guaranteed is looked at, so
    // even a guaranteed drop skips it.
    if (rate == 0) {
        return false;
    }
    // Worn bonuses are added to the slot's rate as plain percentage points: a rate of 20 with
    // bonuses of 5 and 10 makes 35. The sum is capped at 100 in the test below.
    std::int32_t chance = guaranteed ? 100 : rate;
    if (character != nullptr) {
        chance += wornBonus(*character, kDropChanceEffect, false);
    }
    if (static_cast<std::int32_t>(randomUint() % 100) > std::min(chance, 100)) {
        return false;
    }
    const std::int32_t extraFound = character != nullptr ? extraDrops(*character) : 0;
    // dropPairs is read as three rows with one column per slot: item id, least count, most count.
    const std::uint16_t item = row.dropPairs[0][slot];
    const ItemManager* manager = items();
    const ItemData* itemRow = item != kNoItem && manager != nullptr ? manager->getItemData(item) : nullptr;
    if (itemRow == nullptr) {
        return false;
    }
    std::int32_t extra = extraFound;
    // For such a quartz the extra items are cut to one, however many the master quartz rolled. The
    // basic count from the row is not limited here.
    if (ItemRow::category(*itemRow) == kQuartzCategory && manager->getQuartzRare(item) >= 2) {
        extra = std::min(extra, 1);
        Zizuz::logPrintf(2, "｜ 「%s」はＳレアなため増加は1に制限\n", itemRow->action.name.c_str());
    }
    const std::uint16_t least = row.dropPairs[1][slot];
    const std::uint16_t most = row.dropPairs[2][slot];
    std::int32_t count = least;
    // A most count of 0, or one equal to the least, gives the fixed least count with no roll. The
    // min and max accept the two in either order: 3 and 1 roll 1 to 3, just as 1 and 3 do.
    if (most != least && most != 0) {
        count = static_cast<std::int32_t>(randomIntRange(std::min(least, most), std::max(least, most) + 1u));
    }
    if (extra > 0) {
        Zizuz::logPrintf(2, "｜ 入手数-増加：%d ⇒ %d(+%d)\n", static_cast<int>(count), static_cast<int>(count + extra),
                         static_cast<int>(extra));
    }
    // The cap applies after the extras are added: 998 plus 3 becomes 999.
    const std::int32_t amount = std::min(count + extra, kDropCap);
    // A refusal by the panel returns before dropGiven is set, so addGetItem can still try the
    // other slot.
    if (!panel.addItem(item, amount)) {
        return false;
    }
    Zizuz::logPrintf(2, "｜ addGetItem: %s は %d を %d 個落とした。\n", displayName(enemy), static_cast<int>(item),
                     static_cast<int>(amount));
    panel.addPendingDrop(&enemy);
    BattleProc* battle = enemy.battle;
    MonsDataInfoManager* notes = battle != nullptr ? battle->monsInfo : nullptr;
    const char* name = row.name.c_str();
    if (notes != nullptr) {
        const MonsInfo* before = notes->getInfo(name);
        // The old mark has to be read before setAnalyzeBits sets it. Read afterwards, the drop
        // could look known already and the bonus for a first find would be missed.
        const bool marked = before != nullptr && (before->analyzeBits & kDropMarks[slot]) != 0;
        (void)notes->setAnalyzeBits(name, kDropMarks[slot], false);
        if (!marked && battle->resultManager != nullptr) {
            battle->resultManager->tacticalBonusPanel->countEvent(kDropBonusKind, false);
            (void)battle->resultManager->getTacticalPoint(kDropBonusKind);
        }
    }
    // Set on success only. An enemy that dropped nothing can be tried again by a later call.
    enemy.dropGiven = 1;
    return true;
}

// This set and the one in isArts do not overlap, so the order in which shardelChance tests them
// does not matter.
bool isAttackOrCraft(std::uint8_t category) { return category == 1 || category == 23 || category == 30 || category == 31; }
bool isArts(std::uint8_t category) { return category >= 20 && category <= 22; }

// The master quartz's chance (effects 23 and 24) that a hit drops shardel.
std::int32_t shardelChance(const BattleCharWork& attacker) {
    if (!masterQuartzOn(attacker) || attacker.magicWork == nullptr) {
        return 0;
    }
    const std::uint8_t category = attacker.magicWork->action.category;
    const bool rowOfClassOne =
        attacker.aiWork != nullptr && attacker.aiWork->current != nullptr && attacker.aiWork->current->damageClass == 1;
    // The attacker's current AI row must have damage class 1; without an AI work or a current row
    // the chance is 0.
    if (!rowOfClassOne) {
        return 0;
    }
    std::int32_t chance = 0;
    for (const BattleMasterQuartz& slot : attacker.masterQuartz) {
        if (!quartzCounts(slot)) {
            continue;
        }
        // The category of the action picks which effect counts. Any other category gives kind 0,
        // and then no slot adds anything.
        const std::int32_t kind = isAttackOrCraft(category) ? kAttackShardelQuartz
                                  : isArts(category)        ? kArtsShardelQuartz
                                                            : 0;
        const MasterQuartzEffect* effect = kind != 0 ? slot.effect(kind) : nullptr;
        if (effect == nullptr) {
            continue;
        }
        // Slots add up, so the sum can pass 100, which the caller's roll treats as certain. The
        // log line shows the running sum, not the slot's own share.
        chance += static_cast<std::int32_t>(effect->values[0]);
        Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(lv:%d)：Shardel獲得率 %d％\n", slot.name(), static_cast<int>(slot.level),
                         static_cast<int>(chance));
    }
    return chance;
}

}  // namespace

void addGetItem(BattleResultItem* itemPanel, BattleCharWork* character, BattleCharWork* enemy, bool guaranteed) {
    if (itemPanel == nullptr || enemy == nullptr ||
        (enemy->stateFlags & (BattleCharWork::kKnockedOut | BattleCharWork::kLinkedProxy)) != 0 ||
        enemy->dropGiven != 0) {
        return;
    }
    // A coin toss decides which slot is tried first, so neither is favoured when both would
    // succeed. The first success ends the loop, which limits an enemy to one item stack.
    const bool firstSlotFirst = (randomUint() & 1u) != 0;
    for (const std::uint32_t slot : {firstSlotFirst ? 0u : 1u, firstSlotFirst ? 1u : 0u}) {
        if (dropSlot(*itemPanel, character, *enemy, slot, guaranteed)) {
            return;
        }
    }
}

void generateShardel(BattleResultShardel* shardelPanel, BattleCharWork* attacker, BattleCharWork* target, bool killed) {
    if (shardelPanel == nullptr || target == nullptr ||
        (target->stateFlags & (BattleCharWork::kKnockedOut | BattleCharWork::kLinkedProxy)) != 0) {
        return;
    }
    // A defeat alone is enough for an enemy but not for a party member, who loses shardel only
    // through the AT bonus or a successful quartz roll below. Those two also set showNow, which a
    // plain defeat leaves false.
    bool generate = killed && target->isEnemy();
    bool showNow = false;
    if (attacker != nullptr && atBonusOf(attacker) == kShardelAtBonus) {
        generate = showNow = true;
    }
    if (attacker != nullptr) {
        const std::int32_t chance = shardelChance(*attacker);
        // The strict comparison makes the chance exact: 30 succeeds on rolls 0 to 29. A chance of
        // 0 skips the roll.
        if (chance > 0 && chance > static_cast<std::int32_t>(randomUint() % 100)) {
            generate = showNow = true;
        }
    }
    // A hit on oneself yields nothing, even if a roll above succeeded. With a null attacker this
    // goes on, as the target is not null here.
    if (attacker == target || !generate) {
        return;
    }
    std::uint32_t amounts[BattleResultShardel::kKinds] = {};
    if (target->isEnemy()) {
        const std::int32_t bonus = attacker != nullptr ? wornBonus(*attacker, kShardelBonusEffect, true) : 0;
        for (std::uint32_t k = 0; k < BattleResultShardel::kKinds; ++k) {
            const std::uint32_t carried = target->shardel[k];
            std::uint32_t amount = carried;
            // A defeat gives all that is carried, any other hit a tenth rounded down: 57 gives 5.
            // From 1 to 9 the tenth is 0, and a 75 percent roll gives 1 instead. The enemy's own
            // store is not reduced.
            if (!killed && carried > 0) {
                amount = carried / 10;
                if (amount == 0) {
                    amount = randomUint() % 100 < 75 ? 1 : 0;
                }
            }
            // The bonus only raises an amount that is already there, by 1 up to the bonus: with a
            // bonus of 3, an amount of 5 becomes 6 to 8.
            if (bonus > 0 && amount != 0) {
                amount += 1 + randomUint() % static_cast<std::uint32_t>(bonus);
            }
            // Gains stop at kShardelCap per kind. With 995 gained and 12 coming in, room is 4, so
            // 4 is added and 4 is also what the effects receive.
            const std::uint32_t room = shardelPanel->gained[k] < kShardelCap ? kShardelCap - shardelPanel->gained[k] : 0;
            amount = std::min(amount, room);
            shardelPanel->gained[k] += amount;
            amounts[k] = amount;
        }
        Zizuz::logPrintf(2, "｜ generateShardel(MONSTER):%d,%d,%d,%d,%d,%d,%d,%d\n", static_cast<int>(amounts[0]),
                         static_cast<int>(amounts[1]), static_cast<int>(amounts[2]), static_cast<int>(amounts[3]),
                         static_cast<int>(amounts[4]), static_cast<int>(amounts[5]), static_cast<int>(amounts[6]),
                         static_cast<int>(amounts[7]));
    } else {
        for (std::uint32_t k = 0; k < BattleResultShardel::kKinds; ++k) {
            std::uint32_t& held = shardelPanel->held[k];
            // Each kind is rolled on its own and has a 70 percent chance of losing some; a kind
            // with none held is skipped.
            if (held == 0 || randomUint() % 100 >= 70) {
                continue;
            }
            // The loss is a two-hundredth rounded down: 650 held loses 3. Below 200 that gives 0,
            // and a 30 percent roll takes 1 instead. Whether the hit was a defeat makes no
            // difference to the amount.
            std::uint32_t amount = held / 200;
            if (amount == 0) {
                amount = randomUint() % 100 < 30 ? 1 : 0;
            }
            held -= std::min(amount, held);
            amounts[k] = amount;
        }
        Zizuz::logPrintf(2, "｜ generateShardel(PLAYER):%d,%d,%d,%d,%d,%d,%d,%d\n", static_cast<int>(amounts[0]),
                         static_cast<int>(amounts[1]), static_cast<int>(amounts[2]), static_cast<int>(amounts[3]),
                         static_cast<int>(amounts[4]), static_cast<int>(amounts[5]), static_cast<int>(amounts[6]),
                         static_cast<int>(amounts[7]));
    }
    // Reached even when all amounts came out as 0. The panel's totals have already been changed by
    // then.
    shardelPanel->queueShardelEffects(target, amounts, showNow);
}
