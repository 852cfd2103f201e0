// The hit check of the damage pass and the effects' damage. Each target is
// checked once per action and its record kept: allies and sure-hit actions
// always hit, a sleeping, frozen or otherwise helpless target too, other
// targets when 5 x DEX draws at least their AGL; the target's sleep,
// nightmare or faint and AT bonus 14 make the hit critical. The critical
// rate, evasion quartz, brave-order rates, absorption, reflection and
// nullification come with the hit rules: until then no hit is reflected,
// nullified or absorbed. The effects' damage is the base damage of the
// damage kinds (1-3 and 6-8) and the fixed damage of kind 4; the difficulty
// correction moves damage the party takes or deals by the setting's steps.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/tables/status_table.h"

namespace {

constexpr std::uint32_t kHelplessMask = 0x900059d0u;
constexpr std::int32_t kCriticalAtBonus = 14;

bool sameSide(const BattleCharWork* a, const BattleCharWork* b) { return a->isEnemy() == b->isEnemy(); }

BattleHitRecord* recordOf(Zizuz::PArray<BattleHitRecord>& records, const BattleCharWork* target) {
    for (BattleHitRecord& record : records) {
        if (record.target == target) {
            return &record;
        }
    }
    return nullptr;
}

bool criticalState(BattleCharWork* target) {
    BattleMagic* rules = target->magicWork;
    if (rules == nullptr) {
        return false;
    }
    for (std::uint32_t kind : {COND_SLEEP, COND_NIGHTMARE, COND_FAINT}) {
        if (const ConditionSlot* slot = rules->findConditionSlot(kind, false, false)) {
            return slot->active != 0;
        }
    }
    return false;
}

}  // namespace

bool BattleMagic::checkHit(BattleCharWork* target) {
    if (owner == nullptr || target == nullptr) {
        return false;
    }
    if (const BattleHitRecord* known = recordOf(hitRecords, target)) {
        return known->hit != 0;
    }
    BattleHitRecord fresh;
    fresh.target = target;
    if (hitRecords.pushBack(fresh) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    Zizuz::logPrintf(2, "┌命中判定計算(%s)----------------------------------------\n", owner->statusRow.name.c_str());
    BattleHitRecord& record = hitRecords[hitRecords.count() - 1];
    const BattleActionRow* row = owner->aiWork != nullptr ? owner->aiWork->current : nullptr;
    const bool damaging = row != nullptr && row->damageClass == 1;
    const std::uint32_t cls = effectClass(&action, target);
    const std::uint32_t actionClass = action.getActionClass(false);
    const bool eligible = ((actionClass == 1 || actionClass == 2) && (damaging || cls == 3)) ||
                          (damaging && (cls == 0 || cls == 1));
    if (criticalState(target) && eligible) {
        record.critical = 1;
    }
    const BattleProc* battle = owner->battle;
    if (battle != nullptr && battle->atManager != nullptr && battle->atManager->getAtBonus(owner) == kCriticalAtBonus) {
        record.critical = 1;
    }
    bool hit = target->magicWork != nullptr && (target->magicWork->getCond2Flags() & COND2_EXCHANGE) != 0;
    hit = hit || action.hasEffect(8) || action.hasEffect(4) || action.hasEffect(6) || action.hasEffect(241) ||
          action.hasEffect(243) || sameSide(owner, target) || (action.flags & 0x80u) != 0 ||
          (owner->workFlags & 0x40000u) != 0;
    if (!hit && target->magicWork != nullptr) {
        hit = (target->magicWork->getConditionFlags(false) & kHelplessMask) != 0 ||
              (target->magicWork->getCond2Flags() & COND2_GUARD_BREAK) != 0;
    }
    if (!hit) {
        const KX3App::CharacterStatus& mine = owner->getStatus();
        const KX3App::CharacterStatus& theirs = target->getStatus();
        Zizuz::logPrintf(2, "│ 命中DEX(%d)*5  回避AGL(%d)\n", static_cast<int>(mine.dex), static_cast<int>(theirs.agl));
        const std::uint32_t range = mine.dex > 0 ? 5u * static_cast<std::uint32_t>(mine.dex) : 0u;
        const std::uint32_t x = range != 0 ? randomUint() % range : 0u;
        Zizuz::logPrintf(2, "│ 命中計算その弐：random()％%d = %d\n", static_cast<int>(range), static_cast<int>(x));
        Zizuz::logPrintf(2, "│ 命中計算その参：%d >= agl(%d)\n", static_cast<int>(x), static_cast<int>(theirs.agl));
        hit = static_cast<std::int32_t>(x) >= theirs.agl;
        Zizuz::logPrintf(2, hit ? "│ 命中！ chrId(%d) -> target(%d)\n" : "│ ミス！ chrId(%d) -> target(%d)\n",
                         static_cast<int>(owner->getCharId()), static_cast<int>(target->getCharId()));
    }
    record.hit = hit ? 1 : 0;
    return hit;
}

bool BattleMagic::isCritical(BattleCharWork* target) {
    if (owner == nullptr || target == nullptr) {
        return false;
    }
    if (recordOf(hitRecords, target) == nullptr) {
        (void)checkHit(target);
    }
    const BattleHitRecord* record = recordOf(hitRecords, target);
    return record != nullptr && record->critical != 0;
}

BattleHitRecord BattleMagic::getHitRecord(const BattleCharWork* target) const {
    for (const BattleHitRecord& record : hitRecords) {
        if (record.target == target) {
            return record;
        }
    }
    return BattleHitRecord();
}

const BattleHitRecord* BattleMagic::findDeflection(const BattleCharWork* target, std::uint8_t kind) const {
    for (const BattleHitRecord& record : hitRecords) {
        if (record.target == target && record.deflected != 0 && record.deflectKind == kind) {
            return &record;
        }
    }
    return nullptr;
}

bool BattleMagic::checkReflect(BattleCharWork* target, bool wildCard, std::int32_t share) {
    (void)target;
    (void)wildCard;
    (void)share;
    return false;
}

bool BattleMagic::checkNullify(BattleCharWork* target) {
    (void)target;
    return false;
}

std::uint32_t BattleMagic::baseDamage(BattleCharWork* target, std::int32_t formula, std::int32_t power,
                                      std::uint8_t element, std::uint32_t effectFlags) {
    (void)element;
    (void)effectFlags;
    weakElementHit = 0;
    if (owner == nullptr || target == nullptr) {
        return 0;
    }
    KX3App::CharacterStatus mine;
    KX3App::CharacterStatus theirs;
    owner->getBattleStatus(mine);
    target->getBattleStatus(theirs);
    std::int64_t d = 0;
    std::int64_t e = 0;
    switch (formula) {
    case 1:
        d = std::int64_t{power} * mine.str / 100;
        e = theirs.def;
        break;
    case 2:
        d = std::int64_t{power} * mine.ats / 100;
        e = theirs.adf;
        break;
    case 3:
        d = std::int64_t{power} * mine.str / 100;
        e = theirs.adf;
        break;
    case 6:
        return theirs.hp > power ? static_cast<std::uint32_t>(theirs.hp - power) : 0u;
    case 7:
    case 8: {
        const std::int64_t basis = std::max(theirs.maxHp, theirs.hp);
        const std::int64_t v = std::int64_t{power} * basis;
        return v <= 0 ? 0u : static_cast<std::uint32_t>(std::min<std::int64_t>(v / 100, 0xFFFFFFFF));
    }
    default:
        return 0;
    }
    const float raw = (static_cast<float>(std::max<std::int64_t>(d, 0)) * 5.0f -
                       static_cast<float>(std::max<std::int64_t>(e, 0)) * 2.5f) *
                      0.5f;
    std::int64_t f = static_cast<std::int64_t>(std::clamp(std::trunc(raw), -2.0e9f, 2.0e9f));
    const std::int64_t s = f / 15;
    if (s > 0) {
        f += static_cast<std::int64_t>(randomIntRange(0, static_cast<std::uint32_t>(2 * s))) - s;
    }
    Zizuz::logPrintf(2, "│ ベースダメージ：%d\n", static_cast<int>(f));
    if (f <= 0 && randomUint() % 100 < 50) {
        f = 1;
    }
    return static_cast<std::uint32_t>(std::max<std::int64_t>(f, 0));
}

std::int32_t BattleMagic::applyEffectsToTarget(BattleCharWork* target, bool& tookEffect, bool hit) {
    tookEffect = false;
    std::int64_t total = -1;
    if (target == nullptr) {
        return -1;
    }
    for (const MagicEffect& effect : action.effects) {
        std::int64_t r = -1;
        const std::uint16_t kind = effect.kind();
        if (hit && !isEffectActive(kind)) {
            if (kind != 0 && damageEnable.count() != 0) {
                Zizuz::logPrintf(2, "｜ bt_damage_enable()により技効果無効[%d]\n", static_cast<int>(kind));
            }
            continue;
        }
        if (hit && kind >= 1 && kind <= 3) {
            r = baseDamage(target, kind, effect.param1(), action.element, action.flags);
        } else if (hit && kind >= 6 && kind <= 8) {
            r = baseDamage(target, kind - 5, effect.param1(), 0, 0);
        } else if (hit && kind == 4) {
            r = effect.param1();
        }
        if (r >= 0) {
            tookEffect = true;
            total = std::max<std::int64_t>(total, 0) + r;
            total = std::clamp<std::int64_t>(total, 0, 2147483647);
        }
    }
    return static_cast<std::int32_t>(total);
}

std::uint32_t BattleMagic::difficultyCorrection(std::uint32_t amount, const BattleCharWork* attacker,
                                                const BattleCharWork* target) const {
    const KX3App* app = getApp();
    const BattleProc* battle = target != nullptr ? target->battle : nullptr;
    if (attacker == nullptr || target == nullptr || attacker == target || app == nullptr || battle == nullptr) {
        return amount;
    }
    // Damage taken by the party or dealt by it: the step from the battle's
    // own (raised by retries) over the setting's, moved by the setting's
    // row for that side.
    const bool taken = battle->partyChars.contains(target);
    std::int32_t step = static_cast<std::int8_t>(battle->difficultyStep) - app->getDifficultyLevelOffset();
    const StatusTable* table = app->getTables().status;
    const std::int32_t side = table != nullptr ? table->getDifficultyValueBySide(app->getDifficulty(), taken) : 0;
    step += taken ? -(side / 5) : side / 5;
    const auto rank = static_cast<std::int8_t>(std::clamp(step, -128, 127));
    // The percentage of table 7 (taken, the attacker's rates) or 8 (dealt,
    // the target's rates); 100 without the setting's row.
    const std::uint32_t percent =
        app->scaleStatByRank(taken ? 7 : 8, rank, 100, taken ? attacker->difficultyRates : target->difficultyRates);
    const std::uint64_t scaled = std::uint64_t{amount} * percent / 100;
    const auto result = static_cast<std::uint32_t>(std::min<std::uint64_t>(scaled, UINT32_MAX));
    const char* name = app->getDifficultyName();
    Zizuz::logPrintf(2,
                     taken ? "｜ 難易度補正(%s)(retry:%d) (被ダメージ)：damage(%d) x %d％ / 100 = %d\n"
                           : "｜ 難易度補正(%s)(retry:%d) (与ダメージ)：damage(%d) x %d％ / 100 = %d\n",
                     name != nullptr ? name : "", static_cast<int>(rank), static_cast<int>(std::min<std::uint32_t>(amount, INT32_MAX)),
                     static_cast<int>(percent), static_cast<int>(std::min<std::uint32_t>(result, INT32_MAX)));
    Zizuz::logPrintf(2, "｜\n");
    return result;
}
