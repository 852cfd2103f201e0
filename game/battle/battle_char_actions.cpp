// A fighter's action lists from its AI table, the actions aimed at it, its
// equipment search, the attack-kind lottery of its stance rows and whether
// it may S-break now.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/vardan_info_manager.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"

namespace {

constexpr std::uint32_t kUntouchable = 0x10;
constexpr std::uint16_t kAimedEffectRefused = 222;
constexpr std::uint16_t kOnceEffect = 223;
constexpr std::uint32_t kAutoEnemiesMarked = 0x8000000;
constexpr std::uint32_t kAutoEnemy = 0x200;
constexpr std::uint16_t kNeverBlocked = 2115;
constexpr std::uint16_t kDefaultSeenAction = 15000;
constexpr std::uint32_t kSBreakForbidden = 0x2;
constexpr std::uint32_t kSBreakConditions = 0x900057d2;
constexpr std::uint32_t kSBreakConditions2 = 0x23010;
constexpr std::uint16_t kSBreakFreeFlag = 972;
constexpr std::uint32_t kSCraftCost = 0x40;
constexpr std::uint32_t kStanceLevels = 5;

// The lottery's weights of kinds 0 to 3 by stance level.
constexpr float kDefaultWeights[kStanceLevels][4] = {
    {0.0f, 0.0f, 50.0f, 50.0f}, {25.0f, 25.0f, 37.5f, 12.5f}, {50.0f, 25.0f, 25.0f, 0.0f},
    {75.0f, 25.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f, 0.0f},
};

bool craftListHolds(const Zizuz::PArray<std::uint16_t>& ids, std::uint16_t id) {
    for (std::uint16_t held : ids) {
        if (held == id) {
            return true;
        }
    }
    return false;
}

// This set and the one of isListedSCraft share no category, so buildCraftListsFromAi puts an
// action in one list at most; an action of any other category is listed nowhere.
bool isListedCraft(std::uint8_t category) {
    switch (category) {
    case 0:
    case 11:
    case 12:
    case 23:
    case 30:
    case 31:
    case 32:
        return true;
    default:
        return false;
    }
}

bool isListedSCraft(std::uint8_t category) { return category >= 20 && category <= 22; }

// Without an app or its item manager the ids simply keep the order they were added in.
void sortByItemManager(Zizuz::PArray<std::uint16_t>& ids) {
    const KX3App* app = getApp();
    if (const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr) {
        items->sortCraftList(ids);
    }
}

bool actionHasEffect(const MagicData& action, std::uint16_t kind) {
    for (const MagicEffect& effect : action.effects) {
        if (effect.type == kind) {
            return true;
        }
    }
    return false;
}

// The row's index of attack kinds 3, 2 and 1; -1 for any other kind.
std::int32_t kindColumn(std::uint32_t kind) { return kind >= 1 && kind <= 3 ? static_cast<std::int32_t>(3 - kind) : -1; }

}  // namespace

// The lists are emptied before the AI work is looked at, so with clearFirst a fighter without one
// ends with empty lists. Without clearFirst the ids are appended to what is held, with no check
// for duplicates.
void BattleCharWork::buildCraftListsFromAi(bool clearFirst) {
    if (clearFirst) {
        (void)sCraftIds.reset();
        (void)craftIds.reset();
    }
    if (aiWork == nullptr) {
        return;
    }
    for (const BattleActionRow* row : aiWork->actionRows) {
        // The row only supplies the id; the category that picks the list comes from the row that
        // findAction returns for it. An id it does not find is passed over.
        const BattleActionRow* found = aiWork->findAction(row->data.id);
        if (found == nullptr) {
            continue;
        }
        if (isListedCraft(found->data.category)) {
            (void)craftIds.pushBack(found->data.id);
        } else if (isListedSCraft(found->data.category)) {
            (void)sCraftIds.pushBack(found->data.id);
        }
    }
}

// Replaces the whole list. A null pointer leaves it empty, and ids past kCraftCapacity or after a
// failed push are dropped before the sort.
void BattleCharWork::setSCraftIds(const std::uint16_t* ids, std::uint32_t count) {
    (void)sCraftIds.reset();
    for (std::uint32_t n = 0; ids != nullptr && n < count && n < kCraftCapacity; ++n) {
        if (sCraftIds.pushBack(ids[n]) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
    sortByItemManager(sCraftIds);
}

// An id already held or a full list changes nothing, so the list is sorted again only after a real
// insertion.
void BattleCharWork::addBattleCraft(std::uint16_t id) {
    if (craftListHolds(craftIds, id) || craftIds.count() >= kCraftCapacity) {
        return;
    }
    if (craftIds.pushBack(id) == Zizuz::ZE_RESULT_NO_ERROR) {
        sortByItemManager(craftIds);
    }
}

// The S-craft list is not touched here; setSCraftIds and buildCraftListsFromAi replace that one.
void BattleCharWork::clearCraftLists() {
    (void)craftIds.reset();
    (void)extraCraftIds.reset();
    (void)sealedCraftIds.reset();
}

// Fills the caller's array and returns that same array, so the call can stand inside an
// expression. Its earlier content is lost.
Zizuz::PArray<BattleCharWork::CraftPair>& BattleCharWork::sCraftPairs(Zizuz::PArray<CraftPair>& out) const {
    (void)out.reset();
    const std::uint16_t shown = getCharId();
    for (const std::uint16_t id : sCraftIds) {
        (void)out.pushBack({shown, id});
    }
    return out;
}

Zizuz::PArray<BattleCharWork::CraftPair>& BattleCharWork::currentActionPair(Zizuz::PArray<CraftPair>& out) const {
    (void)out.reset();
    (void)out.pushBack({getCharId(), magicWork != nullptr ? magicWork->action.id : kNoMagic});
    return out;
}

// Returns 0 when nothing blocks the action, 1 when the battle's mark is set and an auto enemy is
// among the fighters, 2 when the mark is set but no such enemy is found. Action 2115 passes in
// every case.
std::int32_t BattleCharWork::actionBlockReason(const MagicData& action) const {
    if (battle == nullptr || (battle->battleFlags & kAutoEnemiesMarked) == 0 || action.id == kNeverBlocked) {
        return 0;
    }
    for (const BattleCharWork* c : battle->chars) {
        // Both bits have to be set on the same fighter, hence the comparison with the full mask
        // instead of a test for non-zero.
        if ((c->stateFlags & (kEnemySide | kAutoEnemy)) == (kEnemySide | kAutoEnemy)) {
            return 1;
        }
    }
    return 2;
}

// Only one combination is refused: a non-zero action mode together with an action that carries
// effect 223.
bool BattleCharWork::isActionAllowed(const MagicData& action) const {
    return magicWork == nullptr || magicWork->actionMode == 0 || !actionHasEffect(action, kOnceEffect);
}

// Null means nothing was stored. On success the entry belongs to targetedActions and lives until
// clearTargetedActions deletes it, so the returned pointer must not be deleted or kept beyond
// that.
BattleTargetedAction* BattleCharWork::addTargetedAction(const MagicData& action, BattleCharWork* source) {
    if ((stateFlags & kUntouchable) != 0 || source == nullptr || actionHasEffect(action, kAimedEffectRefused)) {
        return nullptr;
    }
    // An enemy source needs no further check; any other source has to be in the active party,
    // which cannot hold without a battle.
    if (!source->isEnemy() && (battle == nullptr || !battle->activeParty.contains(source))) {
        return nullptr;
    }
    auto* entry = new BattleTargetedAction;
    entry->action = action;
    entry->source = source;
    // The kinds the source's script allowed (bt_damage_enable) and those
    // allowed with them: a replay of the copy acts as the action did.
    auto copyKinds = [](Zizuz::PArray<std::uint32_t>& out, const Zizuz::PArray<std::int32_t>& kinds) {
        for (std::int32_t kind : kinds) {
            if (out.pushBack(static_cast<std::uint32_t>(kind)) != Zizuz::ZE_RESULT_NO_ERROR) {
                return false;
            }
        }
        return true;
    };
    // A source without magic work is still accepted and leaves both id lists empty. If a copy
    // fails halfway, the entry is not in the list yet and has to be deleted here.
    if (source->magicWork != nullptr && (!copyKinds(entry->firstIds, source->magicWork->damageEnable) ||
                                         !copyKinds(entry->secondIds, source->magicWork->damageEnableExtra))) {
        delete entry;
        return nullptr;
    }
    if (targetedActions.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete entry;
        return nullptr;
    }
    return entry;
}

// The list holds plain pointers, so the entries are deleted before it is reset; resetting first
// would lose them.
void BattleCharWork::clearTargetedActions() {
    for (BattleTargetedAction* entry : targetedActions) {
        delete entry;
    }
    (void)targetedActions.reset();
}

// Returns the first entry of the source in the order of adding. Each skip flag excludes entries on
// its own: with both set, an entry has to be neither used nor finished.
BattleTargetedAction* BattleCharWork::findTargetedAction(const BattleCharWork* source, bool skipUsed,
                                                         bool skipFinished) const {
    for (BattleTargetedAction* entry : targetedActions) {
        if (entry->source == source && !(skipUsed && entry->used != 0) && !(skipFinished && entry->finished != 0)) {
            return entry;
        }
    }
    return nullptr;
}

// A non-negative itemId decides alone and effectKind is then ignored; the effect is searched only
// when itemId is negative. The lowest matching slot wins.
const ItemData* BattleCharWork::findEquipment(std::int32_t itemId, std::int32_t effectKind, std::int32_t& slot,
                                              bool skipSpent) const {
    // Set before any check, so that slot is -1 whenever null is returned.
    slot = -1;
    if (itemId < 0 && effectKind < 0) {
        return nullptr;
    }
    const KX3App* app = getApp();
    const ItemTable* items = app != nullptr ? app->getTables().item : nullptr;
    if (items == nullptr) {
        return nullptr;
    }
    for (std::int32_t n = 0; n < 10; ++n) {
        const std::uint16_t held = equipment[n];
        const ItemData* row = held != kNoItem ? items->find(held) : nullptr;
        if (row == nullptr) {
            continue;
        }
        const bool matches = itemId >= 0 ? held == itemId
                                         : actionHasEffect(row->action, static_cast<std::uint16_t>(effectKind));
        if (!matches) {
            continue;
        }
        // Spent equipment is tracked by slot and not by item id. With the same item in slots 2 and
        // 5 and slot 2 spent, a search with skipSpent returns slot 5.
        bool spent = false;
        for (std::int32_t used : usedEquipSlots) {
            spent = spent || used == n;
        }
        if (skipSpent && spent) {
            continue;
        }
        slot = n;
        return row;
    }
    return nullptr;
}

// The aliases are those of the owner entry, not of this fighter. The first match is final: its
// target is not looked up again, so aliases do not chain.
std::uint16_t BattleCharWork::actionAlias(std::uint16_t id) const {
    for (const BattleActionAlias& alias : getOwnerEntry()->actionAliases) {
        if (alias.from == id) {
            return alias.to;
        }
    }
    return id;
}

// Returns an attack kind from 0 to 3. The rows and the current action come from the owner entry,
// while the column comes from this fighter's own attackKind. With level given there is no draw:
// the stance level is written and 0 returned. The early returns leave level untouched, so the
// caller has to initialise it.
std::int32_t BattleCharWork::attackKindLottery(std::int32_t* level) const {
    const BattleCharWork* owner = getOwnerEntry();
    if (owner == nullptr) {
        return 1;
    }
    if (owner->magicWork != nullptr && (owner->magicWork->getCond2Flags() & COND2_GUARD_BREAK) != 0) {
        return 0;
    }
    const std::uint16_t id = actionAlias(owner->getCurrentAiActionId());
    const BattleAttackKindRow* row = nullptr;
    for (const BattleAttackKindRow& candidate : owner->attackKindRows) {
        if (candidate.actionId == id) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr) {
        return 1;
    }
    std::uint32_t stance = 0;
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Attack kinds 3, 2 and 1 read columns 0, 1 and 2. For any other kind the stance and all
    // weights stay 0, which makes the draw below end in kind 3.
    if (const std::int32_t column = kindColumn(attackKind); column >= 0) {
        stance = row->stanceLevels[column];
        // The stance indexes kDefaultWeights, which has rows 0 to 4; a larger value must not get
        // past this point.
        if (stance >= kStanceLevels) {
            return 1;
        }
        for (std::uint32_t k = 0; k < 4; ++k) {
            const float w = row->weights[column][k];
            // A negative weight asks for the default of this stance, each of the four on its own.
            // A weight of 0 is a real value and keeps its kind from being drawn.
            weights[k] = w < 0.0f ? kDefaultWeights[stance][k] : w;
        }
    }
    if (level != nullptr) {
        *level = static_cast<std::int32_t>(stance);
        return 0;
    }
    // Running sums of the weights times ten, so that tenths survive the whole-number draw. The
    // defaults of stance 1 (25, 25, 37.5, 12.5) give 0, 250, 500, 875 and 1000; a draw of 600 lies
    // between 500 and 875 and returns kind 2.
    float thresholds[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::uint32_t k = 0; k < 4; ++k) {
        thresholds[k + 1] = thresholds[k] + weights[k] * 10.0f;
    }
    // A sum that is not a whole positive number (NaN weights, fractions
    // below one) has nothing to draw from: the last kind.
    if (!std::isfinite(thresholds[4]) || thresholds[4] < 1.0f || thresholds[4] > 4294967295.0f) {
        return 3;
    }
    const auto modulus = static_cast<std::uint32_t>(thresholds[4]);
    const float r = static_cast<float>(randomUint() % modulus);
    for (std::int32_t j = 0; j < 4; ++j) {
        // The lower bound belongs to the kind and the upper to the next one, so a kind of weight 0
        // has an empty range.
        if (thresholds[j] <= r && r < thresholds[j + 1]) {
            return j;
        }
    }
    // A very large draw can round up to the last threshold when turned into a float and then fits
    // no range.
    return 3;
}

// A fighter that is its own owner entry has level 1. For others the lottery is asked for the level
// only, and the 0 set beforehand stands when it returns early.
std::int32_t BattleCharWork::stanceLevel() const {
    if (getOwnerEntry() == this) {
        return 1;
    }
    std::int32_t level = 0;
    (void)attackKindLottery(&level);
    return level;
}

// Action 0 is noted under 15000. The flags use the lottery's columns as bits: kind 3 sets bit 0,
// kind 2 bit 1 and kind 1 bit 2, so kinds 3 and 1 seen give 0x5. An unknown kind adds no bit, but
// the row's flags are still passed on.
void BattleCharWork::noteAttackKindSeen(std::uint16_t actionId, std::uint32_t kind) {
    const std::uint16_t id = actionAlias(actionId == 0 ? kDefaultSeenAction : actionId);
    for (BattleAttackKindRow& row : attackKindRows) {
        if (row.actionId != id) {
            continue;
        }
        if (const std::int32_t column = kindColumn(kind); column >= 0) {
            row.seenFlags |= 1u << column;
        }
        (void)VardanInfoManager::ofGame().add(statusRow.name.c_str(), id, row.seenFlags);
        return;
    }
}

bool BattleCharWork::attackKindInfo(std::int32_t value) const {
    const std::uint16_t id = actionAlias(getOwnerEntry()->getCurrentAiActionId());
    return VardanInfoManager::ofGame().query(statusRow.name.c_str(), id, value);
}

// The code is 0 when the S-break is available. The checks run in a fixed order and the first that
// fails sets the code, so with several reasons at once only the earliest is reported.
bool BattleCharWork::sBreakAvailability(std::int32_t& code) const {
    code = 0;
    if (battle != nullptr && battle->quickStage == 2) {
        code = 6;
        return false;
    }
    if (battle != nullptr && (battle->battleFlags & kSBreakForbidden) != 0) {
        code = 2;
        return false;
    }
    if (sBreakCraftId == kNoMagic || craftListHolds(sealedCraftIds, sBreakCraftId)) {
        code = 1;
        return false;
    }
    const KX3App* app = getApp();
    // Battles 227 and 228 refuse the S-break until flag 972 is set. Without an app the flag cannot
    // be asked and this rule does not apply.
    const bool guardedBattle = battle != nullptr && (battle->leadBattleId == 227 || battle->leadBattleId == 228) &&
                               app != nullptr && !app->checkFlag(kSBreakFreeFlag);
    const bool conditioned = magicWork != nullptr && ((magicWork->getConditionFlags(false) & kSBreakConditions) != 0 ||
                                                      (magicWork->getCond2Flags() & kSBreakConditions2) != 0);
    if (guardedBattle || conditioned) {
        code = 2;
        return false;
    }
    if ((workFlags & kSBreakRequested) != 0) {
        code = 3;
        return false;
    }
    if (aiWork != nullptr) {
        // The last argument of canPayCost is 0 only for the current actor whose cost flags lack
        // 0x40, and 1 in every other case. A fighter without AI work skips the cost check.
        const bool onTurn = battle != nullptr && battle->getCurrentActor() == this && (costFlags & kSCraftCost) == 0;
        if (!aiWork->canPayCost(aiWork->findAction(sBreakCraftId), nullptr, onTurn ? 0 : 1)) {
            code = 4;
            return false;
        }
    }
    if (battle != nullptr && battle->isEnemySBreakRunning()) {
        code = 5;
        return false;
    }
    return true;
}
