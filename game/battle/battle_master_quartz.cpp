/*
 * Looks up a master quartz's effects by kind number and turns them into conditions and CP for its
 * owner. setMasterQuartz has to find a row first, since effect() answers from that row, the level
 * and the slot. The start and pinch passes share applyStatEffect and the table of kinds, while
 * kinds 3, 4, 45, 59 and 60 have code of their own. useCount, indexed by the entry position that
 * effect() reports, ties the passes together: a use counted at the start can bar the same entry in
 * a pinch.
 */
#include "game/battle/battle_master_quartz.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_effect.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/whole_numbers.h"

namespace {

constexpr std::uint32_t kActivationEffect = 2019;
constexpr std::uint32_t kActivationFlags = 1314;
constexpr std::int32_t kCpGainPopup = 6;
constexpr std::int32_t kTopLevel = 15;
// Kind 60 gives these six at the battle's start but the five below, without COND_MOV, in a pinch.
constexpr std::uint32_t kSixStats = COND_STR | COND_DEF | COND_ATS | COND_ADF | COND_SPD | COND_MOV;
constexpr std::uint32_t kFiveStats = COND_STR | COND_DEF | COND_ATS | COND_ADF | COND_SPD;


const char* ownerName(const BattleCharWork* owner) { return owner != nullptr ? owner->statusRow.name.c_str() : ""; }

// What one start or pinch kind gives: conditions of the first list (or of
// the second) and its trace line, which takes the name, the level, p1 and p2.
struct StatKind {
    std::int32_t kind;
    std::uint32_t conditions;
    bool secondList;
    // Used as a printf format with a string, an int and two doubles, so a new line must take these
    // four in this order.
    const char* line;
};

// Row order is the order in which the start effects are applied. applyPinch keeps its own list,
// which leaves out 35.
constexpr StatKind kStatKinds[] = {
    {15, COND_HP_REGEN, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「HP徐々に回復」　%1.0fターンHP%1.0f％回復\n"},
    {17, COND_INSIGHT, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「見切り」　%1.0fターン(%1.0f)\n"},
    {51, COND_STR, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「STRアップ」　%1.0fターン%1.0f％\n"},
    {50, COND_SPD, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「SPDアップ」　%1.0fターン%1.0f％\n"},
    {54, COND_DEF | COND_ADF, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「DEF・ADFアップ」　%1.0fターン%1.0f％\n"},
    {53, COND_ATS | COND_ADF, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「ATS・ADFアップ」　%1.0fターン%1.0f％\n"},
    {35, COND_STEALTH, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「ステルス」　%1.0fターン(%1.0f)\n"},
    {52, COND_STR | COND_ATS, false, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「STR・ATSアップ」　%1.0fターン%1.0f％\n"},
    {18, COND2_ABS_REFLECT, true, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に「完全反射」　%1.0f回(%1.0f)\n"},
};

// Null for a kind without a row, such as 3, 59 or 60; applyStatEffect then does nothing.
const StatKind* statKind(std::int32_t kind) {
    for (const StatKind& entry : kStatKinds) {
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

// Clamped before narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536.
std::int16_t conditionAmount(float value) {
    return static_cast<std::int16_t>(std::clamp(truncToInt32(value), -32768, 32767));
}

// values[0] is the duration (turns, or a number of times for kind 18) and values[1] the strength,
// as the trace lines print them.
void addConditions(BattleCharWork& owner, std::uint32_t mask, bool secondList, const MasterQuartzEffect& effect) {
    if (owner.magicWork != nullptr) {
        (void)owner.magicWork->addCondition(mask, secondList, truncToInt32(effect.values[0]),
                                            conditionAmount(effect.values[1]), 100);
    }
}

// A gain from data held to what CP can hold, so that its negation stays defined.
void gainCp(BattleCharWork& owner, std::int32_t amount) {
    amount = std::clamp(amount, -0xFFFF, 0xFFFF);
    // subCP takes a loss, so a gain goes in negated: 30 is passed as -30.
    owner.subCP(-amount);
    if (owner.battle != nullptr) {
        owner.battle->showPopup(&owner, kCpGainPopup, amount, 0);
        owner.battle->refreshMiniMeters(&owner, 1);
    }
}

}  // namespace

// The use counts and both marks stay as they were; clearBattleUse resets those. Without an item
// manager the quartz counts as level 1 with no experience.
void BattleMasterQuartz::setMasterQuartz(std::uint16_t id, std::uint16_t slotIndex) {
    itemId = id;
    slot = slotIndex;
    const KX3App* app = getApp();
    const MasterQuartzTable* table = app != nullptr ? app->getTables().masterQuartz : nullptr;
    quartz = table != nullptr && id != kEmpty ? table->find(id) : nullptr;
    ItemManager* items = BattleRules::items();
    const std::uint32_t heldLevel = items != nullptr ? items->getMasterQuartzLevel(id) : 1;
    const std::uint32_t heldExp = items != nullptr ? items->getMasterQuartzExp(id) : 0;
    // Capped before the cast, since a held 256 would wrap to 0. Without a row the slot keeps this
    // level and the held experience, and nothing is written back.
    level = static_cast<std::uint8_t>(std::min<std::uint32_t>(heldLevel, 255));
    exp = heldExp;
    if (quartz == nullptr) {
        if (id != kEmpty) {
            Zizuz::logPrintf(1, "setMasterQuartz：データ設定ができませんでした。(itemNo = %d)\n", static_cast<int>(id));
        }
        return;
    }
    std::int32_t newLevel = std::clamp<std::int32_t>(static_cast<std::int32_t>(std::min<std::uint32_t>(heldLevel, 255)),
                                                     1, kTopLevel);
    std::uint32_t newExp = heldExp;
    const auto threshold = [app](std::int32_t at) {
        return app != nullptr ? static_cast<std::uint32_t>(std::max(0, app->getExpDifference(at))) : 0u;
    };
    // Experience fits the level when low <= exp < high. At level 15 both are the same threshold,
    // so anything beyond it is cut back to it.
    const std::uint32_t low = threshold(newLevel);
    const std::uint32_t high = threshold(std::min(newLevel + 1, kTopLevel));
    if (newExp >= high) {
        Zizuz::logPrintf(2, "setMasterQuartz：現在の経験値が次のレベルの必要経験値を超えています！(%d >= %d)\n",
                         static_cast<int>(newExp), static_cast<int>(high));
        // Surplus experience doesn't raise the level. If level 3 needed 300 and level 4 needed
        // 600, a held level 3 with 700 would become level 3 with 300.
        newExp = low;
    } else if (newExp < low) {
        Zizuz::logPrintf(2, "setMasterQuartz：現在の経験値が現在のレベルの必要経験値を下回っています！(%d < %d)\n",
                         static_cast<int>(newExp), static_cast<int>(low));
        // Here the experience stands and the level gives way, to the last threshold reached. If
        // level 2 needed 100 and level 3 needed 300, a held level 3 with 150 would end at 2.
        newLevel = 1;
        for (std::int32_t at = 1; at <= kTopLevel; ++at) {
            if (newExp >= threshold(at)) {
                newLevel = at;
            }
        }
    }
    // Compared with the held values, not the clamped ones, so a held level of 0 counts as a repair
    // and is written back as 1.
    if (static_cast<std::uint32_t>(newLevel) != heldLevel || newExp != heldExp) {
        Zizuz::logPrintf(2, "setMasterQuartz：Level(%d⇒%d),Exp(%d⇒%d)\n", static_cast<int>(heldLevel), newLevel,
                         static_cast<int>(heldExp), static_cast<int>(newExp));
        level = static_cast<std::uint8_t>(newLevel);
        exp = newExp;
        if (items != nullptr) {
            items->setMasterQuartzLevel(id, static_cast<std::uint32_t>(newLevel), false);
            items->setMasterQuartzExp(id, newExp, false);
        }
    } else {
        level = static_cast<std::uint8_t>(newLevel);
    }
}

// Doesn't look at the owner, so a fallen fighter's quartz still answers; canAct adds that test.
const MasterQuartzEffect* BattleMasterQuartz::effect(std::int32_t kind, std::int32_t* index) const {
    if (quartz == nullptr || itemId == kEmpty) {
        return nullptr;
    }
    const ItemManager* items = BattleRules::items();
    if (items == nullptr || items->getItemData(itemId) == nullptr) {
        return nullptr;
    }
    return findMasterQuartzEffect(quartz, level, slot, kind, index);
}

// Never null, so it can go straight to %s. The text belongs to the item row, so the pointer is
// good only as long as that row.
const char* BattleMasterQuartz::name() const {
    const ItemManager* items = BattleRules::items();
    const ItemData* row = items != nullptr && itemId != kEmpty ? items->getItemData(itemId) : nullptr;
    return row != nullptr ? row->action.name.c_str() : "";
}

bool BattleMasterQuartz::canAct() const {
    if (owner == nullptr || quartz == nullptr || owner->isIncapacitated(false)) {
        return false;
    }
    const ItemManager* items = BattleRules::items();
    return items != nullptr && items->getItemData(itemId) != nullptr;
}

void BattleMasterQuartz::countUse(std::int32_t index) {
    // Stops at 255 because a wrap to 0 would make a spent entry look unused.
    if (index >= 0 && index < 3 && useCount[index] < 255) {
        ++useCount[index];
    }
}

// Uses owner without a test, so canAct must have passed before the call.
bool BattleMasterQuartz::applyStatEffect(std::int32_t kind, bool onceOnly) {
    const StatKind* entry = statKind(kind);
    std::int32_t index = -1;
    const MasterQuartzEffect* found = entry != nullptr ? effect(kind, &index) : nullptr;
    // found is tested first, since index is still -1 when no effect was looked up.
    if (found == nullptr || (onceOnly && useCount[index] != 0)) {
        return false;
    }
    addConditions(*owner, entry->conditions, entry->secondList, *found);
    Zizuz::logPrintf(2, entry->line, name(), static_cast<int>(level), static_cast<double>(found->values[0]),
                     static_cast<double>(found->values[1]));
    if (onceOnly) {
        countUse(index);
    }
    return true;
}

// An owner who can't act leaves startDone at 0, so a later call can still give the effects.
void BattleMasterQuartz::applyBattleStart() {
    if (!canAct() || startDone != 0) {
        return;
    }
    Zizuz::logPrintf(2, "┌戦闘開始時マスタークオーツ効果(%s)-----------\n", ownerName(owner));
    bool applied = false;
    for (const StatKind& entry : kStatKinds) {
        // The call stands before the ||, as the other order would skip the remaining kinds once
        // one had applied. These uses aren't counted, so a pinch can give the same kind again.
        applied = applyStatEffect(entry.kind, false) || applied;
    }
    std::int32_t index = -1;
    if (const MasterQuartzEffect* pinch = effect(60, &index); pinch != nullptr && owner->isLowHp()) {
        addConditions(*owner, kSixStats, false, *pinch);
        Zizuz::logPrintf(2, "｜MasterQuartz(%s)(lv:%d)：★ピンチ時に全能力アップ　%1.0fターン%1.0f％\n", name(),
                         static_cast<int>(level), static_cast<double>(pinch->values[0]),
                         static_cast<double>(pinch->values[1]));
        // Counted, unlike the other start effects, so that applyPinch passes kind 60 over
        // afterwards.
        countUse(index);
        applied = true;
    }
    if (const MasterQuartzEffect* all = effect(59); all != nullptr) {
        addConditions(*owner, kSixStats, false, *all);
        Zizuz::logPrintf(2, "｜MasterQuartz(%s)(lv:%d)：★戦闘開始時に全能力アップ　%1.0fターン%1.0f％\n", name(),
                         static_cast<int>(level), static_cast<double>(all->values[0]),
                         static_cast<double>(all->values[1]));
        applied = true;
    }
    if (applied) {
        playActivation();
    }
    startDone = 1;
    Zizuz::logPrintf(2, "└---------------------------------------------\n");
}

// HP isn't checked here: the caller decides that a pinch has begun.
void BattleMasterQuartz::applyPinch() {
    if (!canAct() || pinchDone != 0) {
        return;
    }
    bool applied = false;
    std::int32_t index = -1;
    // values[1] is the number of uses allowed until clearBattleUse: with 2, counts 0 and 1 pass
    // and 2 fails.
    if (const MasterQuartzEffect* cp = effect(3, &index);
        cp != nullptr && static_cast<float>(useCount[index]) < cp->values[1]) {
        const std::int32_t amount = truncToInt32(cp->values[0]);
        gainCp(*owner, amount);
        countUse(index);
        Zizuz::logPrintf(2, "｜MasterQuartz(%s)(lv:%d)：★ピンチ時にCP%d回復\n", name(), static_cast<int>(level),
                         static_cast<int>(amount));
        applied = true;
    }
    // 17 stands twice: the second look finds its entry used.
    for (const std::int32_t kind : {15, 17, 51, 50, 54, 53, 52, 17, 18}) {
        applied = applyStatEffect(kind, true) || applied;
    }
    if (const MasterQuartzEffect* pinch = effect(60, &index); pinch != nullptr && useCount[index] == 0) {
        addConditions(*owner, kFiveStats, false, *pinch);
        Zizuz::logPrintf(2, "｜MasterQuartz(%s)(lv:%d)：★ピンチ時に全能力アップ　%1.0fターン%1.0f％\n", name(),
                         static_cast<int>(level), static_cast<double>(pinch->values[0]),
                         static_cast<double>(pinch->values[1]));
        countUse(index);
        playActivation();
    } else if (applied) {
        playActivation();
    }
    pinchDone = 1;
}

std::int32_t BattleMasterQuartz::cpGainBonus() const {
    if (!canAct()) {
        return 0;
    }
    const MasterQuartzEffect* gain = effect(45);
    if (gain == nullptr) {
        return 0;
    }
    Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(lv:%d)：★ダメージ時のＣＰ入手量アップ %.2f倍\n", name(),
                     static_cast<int>(level), static_cast<double>(gain->values[0]));
    // Turns the factor into a percentage on top: 1.5 gives 150 - 100 = 50, and 0.8 gives -20, held
    // to 0. The subtraction is done in 64 bits so that it can't overflow.
    return std::max(0, clampToInt32(std::int64_t{truncToInt32(static_cast<double>(gain->values[0]) * 100.0)} - 100));
}

void BattleMasterQuartz::playActivation() {
    if (owner == nullptr) {
        return;
    }
    if (CharWork* model = owner->chara; model != nullptr) {
        if (KX3EffectMgr* effects = getEffectMgr(); effects != nullptr) {
            const Zizuz::Math::Vector3 at =
                model->getCenterNode() != nullptr ? model->getCenterPosition() : model->getPosition();
            const Zizuz::Math::Vector3 scale(1.0f, 1.0f, 1.0f);
            (void)effects->playEffectById(kActivationEffect, model, &at, nullptr, &scale, nullptr, nullptr, nullptr,
                                          kActivationFlags, 0.0f);
        }
    }
    // Done even without a model. Callers add their conditions first, so a sound still pending from
    // those is dropped too.
    if (owner->magicWork != nullptr) {
        owner->magicWork->pendingSe = -1;
    }
}

// The quartz, level and experience stay; with both marks at 0 the start and pinch effects can fire
// again.
void BattleMasterQuartz::clearBattleUse() {
    useCount[0] = useCount[1] = useCount[2] = 0;
    startDone = 0;
    pinchDone = 0;
}

void BattleMagic::applyCastCpBonus() {
    if (owner == nullptr || masterQuartzEnabled == 0) {
        return;
    }
    const std::uint8_t category = action.category;
    if (category < 20 || category > 22 || owner->aiWork == nullptr) {
        return;
    }
    const BattleActionRow* row = owner->aiWork->findAction(action.id);
    if (row == nullptr || row->damageClass != 1) {
        return;
    }
    // Slots are asked one by one without a break, so two quartzes with kind 4 both pay. No use is
    // counted, so there is no limit per battle.
    for (BattleMasterQuartz& slot : owner->masterQuartz) {
        const MasterQuartzEffect* cast = slot.itemId != BattleMasterQuartz::kEmpty ? slot.effect(4) : nullptr;
        if (cast == nullptr) {
            continue;
        }
        const std::int32_t amount = truncToInt32(cast->values[0]);
        ::gainCp(*owner, amount);
        Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(lv:%d)：★アーツ使用時にCP%d回復\n", slot.name(),
                         static_cast<int>(slot.level), static_cast<int>(amount));
        slot.playActivation();
    }
}
