// The hit check of the damage pass and the base damage of one damage
// effect. Each target is checked once per action and its record kept: the
// critical from the target's state, stealth, the AT bonus and the rolled
// rate, the brave order's reflection, the magic absorption, then the hit:
// sure hits, allies, evasion quartz, helpless targets, the absolute rates
// with their hand-over and the DEX roll. The base damage spreads the status
// formula, applies the element's efficacy and the link and robot guards;
// the difficulty correction moves damage the party takes or deals.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/status_table.h"

namespace {

using BattleRules::carries;

// Condition bits tested on the target in acrossSides, where carrying them turns the attack into a
// sure hit once the evasion quartz has failed.
constexpr std::uint32_t kHelplessMask = 0x900059d0u;
constexpr std::int32_t kCriticalAtBonus = 14;

// The status fields the hit rules read: the critical rate after the break
// values, the absolute hit and evasion rates after it.
std::int32_t criticalValue(const KX3App::CharacterStatus& s) { return s.extra[0]; }
std::int32_t absHitRate(const KX3App::CharacterStatus& s) { return s.extra[1]; }
std::int32_t absEvadeRate(const KX3App::CharacterStatus& s) { return s.extra2; }

bool sameSide(const BattleCharWork* a, const BattleCharWork* b) { return a->isEnemy() == b->isEnemy(); }

const char* nameOf(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.text() : ""; }

// Returns the first record of the target, or null. The pointer leads into the array and lasts only
// until the array grows.
BattleHitRecord* recordOf(Zizuz::PArray<BattleHitRecord>& records, const BattleCharWork* target) {
    for (BattleHitRecord& record : records) {
        if (record.target == target) {
            return &record;
        }
    }
    return nullptr;
}

// Sleep, else nightmare, else faint: the first slot found decides.
bool criticalState(BattleCharWork* target) {
    BattleMagic* rules = target->magicWork;
    if (rules == nullptr) {
        return false;
    }
    for (std::uint32_t kind : {COND_SLEEP, COND_NIGHTMARE, COND_FAINT}) {
        if (const ConditionSlot* slot = rules->findConditionSlot(kind, false, false)) {
            // A slot that is found but inactive ends the search. An inactive sleep slot therefore
            // answers false even if an active faint slot exists behind it.
            return slot->active != 0;
        }
    }
    return false;
}

bool activeSlot(BattleCharWork* c, std::uint32_t kind) {
    const ConditionSlot* slot = c->magicWork != nullptr ? c->magicWork->findConditionSlot(kind, false, false) : nullptr;
    return slot != nullptr && slot->active != 0;
}

// h = min(HP, max HP) and (h - 1) / (max HP - 1); false when max HP <= 1.
bool hpRatio(const BattleCharWork* c, double& ratio) {
    KX3App::CharacterStatus s;
    c->getBattleStatus(s);
    // A maximum of 1 would make the divisor zero, so callers skip the HP-based bonuses in that
    // case.
    if (s.maxHp <= 1) {
        return false;
    }
    ratio = (static_cast<double>(std::min(s.hp, s.maxHp)) - 1.0) / (static_cast<double>(s.maxHp) - 1.0);
    return true;
}

// An empty slot, a missing item table, an unknown item and an item without the effect all come
// back as null, so callers need just one test.
const MagicEffect* firstEffectOf(const ItemManager* items, std::uint16_t id, std::uint16_t kind) {
    const ItemData* item = id != BattleCharWork::kNoItem && items != nullptr ? items->getItemData(id) : nullptr;
    return item != nullptr ? item->action.findEffect(kind) : nullptr;
}

// The target's efficacy byte for the element (1-7), at least 100 for the
// group moves, raised by 50 (at most 200) under element weakness.
std::uint32_t efficacy(const BattleCharWork* target, std::uint8_t element, bool group, bool weak) {
    // The element must lie in 1 to 7, which both callers check, as 0 would index before the table.
    // A byte of 80 becomes 100 for a group move and 150 with weakness added; 180 with weakness
    // stops at 200.
    std::uint32_t rate = target->getCharData().bytesB[element - 1];
    if (group) {
        rate = std::max<std::uint32_t>(rate, 100);
    }
    return weak ? std::min<std::uint32_t>(rate + 50, 200) : rate;
}
std::uint32_t efficacy(const BattleCharWork* target, std::uint8_t element, bool group) {
    return efficacy(target, element, group, carries(target, COND2_ELEMENT_WEAK, true));
}

// What the steps of one hit check share. The record is a reference into hitRecords, so a HitCheck
// must not be used once that list may have grown; checkHit builds a second one after the
// reflection for this reason.
struct HitCheck {
    BattleMagic& work;
    BattleCharWork* owner;
    BattleCharWork* target;
    BattleHitRecord& record;
    BattleProc* battle;
    bool vardan;
    bool damaging;
    bool skipQuartz;
    std::uint32_t cls;
};

// Adds up the critical chance in percent and leaves the roll to checkHit. The status value counts
// only for caseA, while the marking bonus counts for other actions too. One quartz effect skips
// the sum and sets the critical in the record directly.
float criticalRate(HitCheck& h, bool caseA) {
    const MagicData& action = h.work.action;
    KX3App::CharacterStatus mine;
    h.owner->getBattleStatus(mine);
    float r = caseA ? static_cast<float>(criticalValue(mine)) : 0.0f;
    if (const MagicEffect* mark = action.findEffect(246);
        mark != nullptr && mark->param1() != 0 && carries(h.target, COND2_MARKING, true) && h.work.canAffectOther(h.target)) {
        r += static_cast<float>(mark->param1());
    }
    if (h.vardan) {
        // View mode 2 keeps the status and marking share. In the other modes that share is dropped
        // and the rate is rebuilt from the three equipment slots, for an enemy owner character
        // with its two low flags clear.
        if (h.battle != nullptr && h.battle->viewBattleMode == 2) {
            return r;
        }
        r = 0.0f;
        const BattleCharWork* ownerChar = h.battle != nullptr ? h.battle->getOwnerChar(h.owner) : nullptr;
        if (ownerChar != nullptr && ownerChar->isEnemy() && (ownerChar->ownerFlags & 0x3u) == 0) {
            const ItemManager* items = BattleRules::items();
            for (std::uint32_t slot = 0; slot < 3 && items != nullptr; ++slot) {
                if (const MagicEffect* e = firstEffectOf(items, items->getVardanEquip(slot), 206)) {
                    // The parameter is read as a signed 16-bit value, so equipment can also lower
                    // the rate.
                    r += static_cast<float>(static_cast<std::int16_t>(e->param1()));
                }
            }
        }
        return r;
    }
    if (const MagicEffect* e = action.findEffect(206)) {
        r += static_cast<float>(e->param1());
    }
    Zizuz::logPrintf(2, "｜ 必殺率(%.2f)\n", static_cast<double>(r));
    const ItemManager* items = BattleRules::items();
    for (std::uint32_t n = 0; n < 9; ++n) {
        const std::uint16_t id = h.owner->getQuartzItem(n);
        if (id == BattleCharWork::kNoItem) {
            continue;
        }
        // Slots 0 and 1 are master quartz with levelled effects, the remaining seven are ordinary
        // quartz looked up as items. skipQuartz silences only the first two.
        if (n < 2) {
            if (h.skipQuartz) {
                continue;
            }
            const BattleMasterQuartz& slot = h.owner->masterQuartz[n];
            const int level = static_cast<int>(slot.level);
            if (const MasterQuartzEffect* e = slot.effect(19); e != nullptr && action.getActionClass(true) == 2 && h.damaging) {
                r += e->values[0];
                Zizuz::logPrintf(2, "│ MasterQuartz(%s)(lv:%d)：★攻撃アーツが「クリティカル」発生確率＋%1.0f％\n", slot.name(),
                                 level, static_cast<double>(e->values[0]));
            }
            double ratio = 0.0;
            const bool share = hpRatio(h.owner, ratio);
            if (const MasterQuartzEffect* e = slot.effect(69); e != nullptr && share) {
                // With 251 of 501 HP the ratio is 0.5, so a value of 20 adds 10 here. At 1 HP the
                // full 20 is added, at full HP nothing. The next effect runs the opposite way.
                const double added = e->values[0] * (1.0 - ratio);
                r += static_cast<float>(added);
                Zizuz::logPrintf(2, "│ MasterQuartz(%s)(lv:%d)：★残ＨＰが少ないほど、クリティカル率アップ 最大%1.0f％ (HP率%.2f)(計算：%1.2f)\n",
                                 slot.name(), level, static_cast<double>(e->values[0]), ratio, added);
            }
            if (const MasterQuartzEffect* e = slot.effect(70); e != nullptr && share) {
                const double added = e->values[0] * ratio;
                r += static_cast<float>(added);
                Zizuz::logPrintf(2, "│ MasterQuartz(%s)(lv:%d)：★残ＨＰが多いほど、クリティカル率アップ 最大%1.0f％ (HP率%.2f)(計算：%1.2f)\n",
                                 slot.name(), level, static_cast<double>(e->values[0]), ratio, added);
            }
        } else if (items != nullptr) {
            const ItemData* item = items->getItemData(id);
            // Only the first effect of the item is looked at, and the critical is certain for a
            // category 2 action whatever the rate comes to.
            if (item != nullptr && item->action.effects[0].type == 338 && action.category == 2) {
                h.record.critical = 1;
            }
        }
    }
    if (BattleRules::isArts(action.category)) {
        std::int32_t slot = 0;
        if (const ItemData* item = h.owner->findEquipment(-1, 205, slot, false)) {
            if (const MagicEffect* e = item->action.findEffect(205)) {
                r += static_cast<float>(e->param1());
            }
        }
    }
    return r;
}

// Decides whether the target absorbs a magic attack and at what rate. It runs before the hit is
// settled, so the record can say absorbed even when the attack then misses.
void absorption(HitCheck& h) {
    if (h.work.action.hasEffect(243)) {
        return;
    }
    if (h.target->isIncapacitated(true)) {
        Zizuz::logPrintf(0, "BattleMagic::Not absorb at dying\n");
        return;
    }
    const bool magic = h.cls == 1;
    std::int32_t p = 0;
    if (magic && h.battle != nullptr && h.battle->braveOrder != nullptr &&
        h.battle->braveOrder->queryPartyEffect(h.target, p, 312)) {
        h.record.absorbed = 1;
        // The higher rate wins, and a negative order value is raised to 0 first so that the
        // unsigned cast cannot turn it into a huge rate.
        h.record.absorbRate = std::max<std::uint32_t>(h.record.absorbRate, static_cast<std::uint32_t>(std::max(p, 0)));
    }
    if (h.skipQuartz) {
        return;
    }
    for (std::uint32_t n = 0; n < 2; ++n) {
        const BattleMasterQuartz& slot = h.target->masterQuartz[n];
        const MasterQuartzEffect* e = h.target->getQuartzItem(n) != BattleCharWork::kNoItem ? slot.effect(31) : nullptr;
        if (e == nullptr) {
            continue;
        }
        if (magic) {
            // Each master quartz with the effect rolls on its own, so two of them give two
            // chances. A success sets the rate to 100, above whatever a lower brave order value
            // left there.
            const std::uint32_t roll = randomUint() % 100;
            Zizuz::logPrintf(2, "│ 魔法攻撃吸収-確率計算：%d < %1.0f\n", static_cast<int>(roll), static_cast<double>(e->values[0]));
            if (static_cast<float>(roll) < e->values[0]) {
                h.record.absorbed = 1;
                h.record.absorbRate = 100;
            }
        }
        Zizuz::logPrintf(2, "│ MasterQuartz(%s)(lv:%d)：★魔法攻撃を吸収 発生確率%1.0f％\n", slot.name(),
                         static_cast<int>(slot.level), static_cast<double>(e->values[0]));
    }
}

// The evasion quartz and equipment of the target: a miss when their sum beats the roll.
bool evaded(HitCheck& h) {
    const MagicData& action = h.work.action;
    const BattleActionRow* row = h.owner->aiWork != nullptr ? h.owner->aiWork->current : nullptr;
    const bool artsRow = row != nullptr && row->data.getActionClass(false) == 2 && row->damageClass != 3 &&
                         row->damageClass != 4;
    // Evasion applies to effect class 1 or to an arts row outside damage classes 3 and 4, and not
    // while the attacker is in task 8.
    const bool counts = (h.cls == 1 || artsRow) && h.owner->taskId != 8;
    if (action.category == 31 || !counts) {
        return false;
    }
    const ItemManager* items = BattleRules::items();
    float e = 0.0f;
    for (std::uint32_t n = 0; n < 9; ++n) {
        const std::uint16_t id = h.target->getQuartzItem(n);
        if (id == BattleCharWork::kNoItem) {
            continue;
        }
        if (n < 2) {
            const BattleMasterQuartz& slot = h.target->masterQuartz[n];
            if (const MasterQuartzEffect* q = !h.skipQuartz ? slot.effect(26) : nullptr) {
                e += q->values[0];
                Zizuz::logPrintf(2, "│ MasterQuartz(%s)(lv:%d)：★魔法攻撃を回避 発生確率%1.0f％\n", slot.name(),
                                 static_cast<int>(slot.level), static_cast<double>(q->values[0]));
            }
        } else if (const MagicEffect* q = firstEffectOf(items, id, 332)) {
            e += static_cast<float>(q->param1());
        }
    }
    // Ten equipment slots add to the same sum as the quartz, and the total is rolled once. Sources
    // of 10 and 20 give 30, which evades on rolls 0 to 29.
    for (std::uint32_t n = 0; n < 10; ++n) {
        if (const MagicEffect* q = firstEffectOf(items, h.target->getEquipmentItem(n), 332)) {
            e += static_cast<float>(q->param1());
        }
    }
    // Leaving here without a source draws no random number.
    if (e <= 0.0f) {
        return false;
    }
    const std::uint32_t roll = randomUint() % 100;
    Zizuz::logPrintf(2, "│ 回避確率計算：%d < %1.0f\n", static_cast<int>(roll), static_cast<double>(e));
    return e > static_cast<float>(roll);
}

// The rolls across the sides; true for a hit.
bool acrossSides(HitCheck& h) {
    const MagicData& action = h.work.action;
    BattleCharWork* owner = h.owner;
    BattleCharWork* target = h.target;
    // For the current actor of a giant-robot battle outside view mode 2 the normal rolls are
    // replaced. The attack hits, unless the attacker's owner character is blind and attacks an
    // enemy-owned target; then half the rolls miss, apart from the excepted actions.
    if (h.vardan && h.battle != nullptr && h.battle->viewBattleMode != 2 && h.battle->atManager != nullptr &&
        h.battle->atManager->currentActor == owner) {
        const BattleCharWork* mine = h.battle->getOwnerChar(owner);
        const BattleCharWork* theirs = h.battle->getOwnerChar(target);
        const MagicData* ownerAction = mine != nullptr && mine->magicWork != nullptr ? &mine->magicWork->action : nullptr;
        if (mine == nullptr || theirs == nullptr || !theirs->isEnemy() ||
            (ownerAction != nullptr && (ownerAction->category == 11 || ownerAction->id == 15052)) ||
            !carries(mine, COND_BLIND, false)) {
            return true;
        }
        return randomUint() % 100 >= 50;
    }
    if (evaded(h)) {
        return false;
    }
    // This flag beats the rates and the DEX roll, but not the evasion quartz, which has already
    // been tried.
    if ((action.flags & 0x80u) != 0) {
        return true;
    }
    if (carries(target, kHelplessMask, false) || carries(target, COND2_GUARD_BREAK, true) ||
        (owner->workFlags & 0x40000u) != 0 ||
        (carries(target, COND2_MARKING, true) && h.work.canAffectOther(target) && action.hasEffect(246))) {
        return true;
    }
    Zizuz::logPrintf(2, "│ ---------------\n");
    std::int32_t p = 0;
    if (h.battle != nullptr && h.battle->braveOrder != nullptr && h.battle->braveOrder->queryPartyEffect(target, p, 308) &&
        static_cast<std::int32_t>(randomIntRange(0, 100)) < p) {
        Zizuz::logPrintf(2, "│  ブレイブオーダー絶対回避発動！(%d％)\n", static_cast<int>(p));
        return false;
    }
    std::int32_t a = absHitRate(owner->getStatus());
    std::int32_t d = absEvadeRate(target->getStatus());
    Zizuz::logPrintf(2, "│ 絶対命中率(%d)  絶対回避率(%d)\n", static_cast<int>(a), static_cast<int>(d));
    // Insight and blindness cancel out when a fighter carries both, since one adds 50 and the
    // other takes 50 away.
    a += (carries(owner, COND_INSIGHT, false) ? 50 : 0) - (carries(owner, COND_BLIND, false) ? 50 : 0);
    d += (carries(target, COND_INSIGHT, false) ? 50 : 0) - (carries(target, COND_BLIND, false) ? 50 : 0);
    Zizuz::logPrintf(2, "│ 「暗闇」「心眼」による率加算後 -> 絶対命中率(%d)  絶対回避率(%d)\n", static_cast<int>(a),
                     static_cast<int>(d));
    Zizuz::logPrintf(2, "│ 命中回避マイナス値を相手側に還元\n");
    // A rate below zero is handed to the opponent. A hit rate of 30 under blindness becomes -20,
    // which lifts an evasion rate of 10 to 30, and the hit rate is then cut to 0. The negatives
    // must be passed on before the cut or they would be lost.
    if (a < 0) {
        d -= a;
    }
    if (d < 0) {
        a -= d;
    }
    a = std::max(a, 0);
    d = std::max(d, 0);
    std::uint32_t roll = randomUint() % 100;
    Zizuz::logPrintf(2, "│  RANDOM(%d) < 攻撃側: 絶対命中率(%d)\n", static_cast<int>(roll), static_cast<int>(a));
    if (static_cast<std::int32_t>(roll) < a) {
        Zizuz::logPrintf(2, "│  絶対命中発動！\n");
        return true;
    }
    // The defender gets a fresh roll, and only after the attacker's has failed, so the hit rate
    // takes precedence when both are high.
    roll = randomUint() % 100;
    Zizuz::logPrintf(2, "│  RANDOM(%d) < 防御側: 絶対回避率(%d)\n", static_cast<int>(roll), static_cast<int>(d));
    if (static_cast<std::int32_t>(roll) < d) {
        Zizuz::logPrintf(2, "│  絶対回避発動！\n");
        return false;
    }
    const KX3App::CharacterStatus& mine = owner->getStatus();
    const KX3App::CharacterStatus& theirs = target->getStatus();
    Zizuz::logPrintf(2, "│ 命中DEX(%d)*5  回避AGL(%d)\n", static_cast<int>(mine.dex), static_cast<int>(theirs.agl));
    // A DEX below 0 rolls like 0: 5 x DEX would wrap to a huge modulus.
    const std::uint32_t range = mine.dex > 0 ? 5u * static_cast<std::uint32_t>(mine.dex) : 0u;
    // With DEX 40 the draw runs from 0 to 199. Against AGL 30 the 170 values from 30 up hit, a
    // chance of 85 percent. With no range the draw is 0, which hits only an AGL of 0 or less.
    const std::uint32_t x = range != 0 ? randomUint() % range : 0u;
    Zizuz::logPrintf(2, "│ 命中計算その弐：random()％%d = %d\n", static_cast<int>(range), static_cast<int>(x));
    Zizuz::logPrintf(2, "│ 命中計算その参：%d >= agl(%d)\n", static_cast<int>(x), static_cast<int>(theirs.agl));
    const bool hit = static_cast<std::int32_t>(x) >= theirs.agl;
    Zizuz::logPrintf(2, hit ? "│ 命中！ chrId(%d) -> target(%d)\n" : "│ ミス！ chrId(%d) -> target(%d)\n",
                     static_cast<int>(owner->getCharId()), static_cast<int>(target->getCharId()));
    return hit;
}

}  // namespace

bool BattleMagic::canAffectOther(const BattleCharWork* character) const {
    // False for the owner itself, and false for everyone while the owner is confused. The marking
    // bonuses for criticals and sure hits depend on it.
    return !(BattleRules::carries(owner, COND_CONFUSE, false) || character == owner);
}

// Rolls the critical, the reflection, the absorption and the hit for one target and stores them in
// its record. Later calls return the stored hit, so repeated queries in an action cannot roll a
// different result.
bool BattleMagic::checkHit(BattleCharWork* target) {
    if (owner == nullptr || target == nullptr) {
        return false;
    }
    if (const BattleHitRecord* known = recordOf(hitRecords, target)) {
        return known->hit != 0;
    }
    BattleHitRecord fresh;
    fresh.target = target;
    // The record goes in before the rolls so that the steps below can write to it. If it cannot be
    // stored, the answer is a miss and nothing is remembered.
    if (hitRecords.pushBack(fresh) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    Zizuz::logPrintf(2, "┌命中判定計算(%s -> %s)----------------------------------\n", nameOf(owner), nameOf(target));
    const std::uint32_t index = hitRecords.count() - 1;
    BattleProc* battle = owner->battle;
    const BattleActionRow* row = owner->aiWork != nullptr ? owner->aiWork->current : nullptr;
    const bool damaging = row != nullptr && row->damageClass == 1;
    const std::uint32_t cls = effectClass(&action, target);
    const std::uint32_t actionClass = action.getActionClass(false);
    const bool caseA = actionClass == 1 && (damaging || cls == 3);
    // Limits the critical from sleep, nightmare or faint to damaging actions: action classes 1 and
    // 2 with a damage row or effect class 3, and any damage row whose effect class is 0 or 1.
    const bool eligible = caseA || (actionClass == 2 && (damaging || cls == 3)) || (damaging && (cls == 0 || cls == 1));
    // Master quartz are left out for a category 33 action whose owner is not in the battle's
    // character list.
    const bool skipQuartz = row != nullptr && row->data.category == 33 && battle != nullptr && !battle->chars.contains(owner);
    HitCheck h{*this, owner, target, hitRecords[index], battle, battle != nullptr && battle->isVardanBattle(),
               damaging, skipQuartz, cls};
    if (criticalState(target) && eligible) {
        h.record.critical = 1;
    }
    const std::uint8_t category = action.category;
    // A strike out of active stealth is critical without a roll, for damage rows of these four
    // categories.
    if (activeSlot(owner, COND_STEALTH) && damaging &&
        (category == 1 || category == 23 || category == 30 || category == 31)) {
        h.record.critical = 1;
    }
    if (battle != nullptr && battle->atManager != nullptr && battle->atManager->getAtBonus(owner) == kCriticalAtBonus) {
        h.record.critical = 1;
    }
    const float r = criticalRate(h, caseA);
    // A rate of exactly 0 draws no number. A negative one draws but cannot win, as the roll is at
    // least 0. A critical set earlier stays, because a failed roll does not clear it.
    if (r != 0.0f) {
        const std::uint32_t roll = randomUint() % 100;
        const bool critical = r > static_cast<float>(roll);
        if (critical) {
            h.record.critical = 1;
        }
        Zizuz::logPrintf(2, "│ クリティカル発生確率計算：%d < %1.0f  %s\n", static_cast<int>(roll), static_cast<double>(r),
                         critical ? "(発生)" : "(非発生)");
    }
    std::int32_t p = 0;
    if (battle != nullptr && battle->braveOrder != nullptr && battle->braveOrder->queryEnemyEffect(owner, target, p, 307)) {
        Zizuz::logPrintf(2, "｜ ブレイブオーダーによるクリティカル(chrId:%d)：%d％\n", static_cast<int>(target->getCharId()),
                         static_cast<int>(p));
        // The brave order's chance is a separate roll, not a part of the sum above, and can
        // succeed after that one failed.
        if (static_cast<std::int32_t>(randomUint() % 100) < p) {
            h.record.critical = 1;
        }
    }
    if (h.vardan) {
        // The battle pointer needs no test here, since vardan is true only with a battle.
        const BattleCharWork* ownerChar = battle->getOwnerChar(target);
        if (ownerChar != nullptr && ownerChar->isEnemy() && (ownerChar->ownerFlags & 0x4u) != 0) {
            h.record.critical = 1;
        }
    }
    h.record.absorbed = 0;
    bool hit = checkReflect(target, 0, 1, 1);
    // The reflection may have grown the list: the record is fetched again.
    BattleHitRecord* record = &hitRecords[index];
    HitCheck again{*this, owner, target, *record, battle, h.vardan, damaging, skipQuartz, cls};
    absorption(again);
    // The exchange condition and the effects listed next make the hit certain, as does a target on
    // the attacker's own side. acrossSides is then skipped, so neither evasion quartz nor absolute
    // evasion can avoid it.
    hit = hit || carries(target, COND2_EXCHANGE, true);
    hit = hit || action.hasEffect(8) || action.hasEffect(4) || action.hasEffect(6) || action.hasEffect(241) ||
          action.hasEffect(243) || sameSide(owner, target);
    if (!hit) {
        hit = acrossSides(again);
    }
    record = &hitRecords[index];
    record->hit = hit ? 1 : 0;
    Zizuz::logPrintf(2, "└---------------------------------------------------------\n");
    return hit;
}

bool BattleMagic::isCritical(BattleCharWork* target) {
    if (owner == nullptr || target == nullptr) {
        return false;
    }
    // Asking for the critical first runs the whole hit check, which fixes the hit result as well.
    // The record is looked up again afterwards, because storing it may have failed.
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
    // A target without a record gets a default one, and asking does not start a hit check.
    return BattleHitRecord();
}

const BattleHitRecord* BattleMagic::findDeflection(const BattleCharWork* target, std::uint8_t kind) const {
    for (const BattleHitRecord& record : hitRecords) {
        // The search passes over records of the target that are not deflected or are of another
        // kind, so it can return a later record than the plain lookup does.
        if (record.target == target && record.deflected != 0 && record.deflectKind == kind) {
            return &record;
        }
    }
    return nullptr;
}

std::uint32_t BattleMagic::elementRate(const BattleCharWork* target, std::uint8_t element) const {
    if (target == nullptr || element < 1 || element > 7) {
        return 100;
    }
    // Weakness is read from the conditions of this rules work, whereas baseDamage reads it from
    // the target. Elements outside 1 to 7 count as the neutral 100.
    return efficacy(target, element, isSpecialGroupAction(action, -1), (getCond2Flags() & COND2_ELEMENT_WEAK) != 0);
}

// Works out one damage effect before the difficulty correction: formula, random spread, element,
// then the guards. Formulas 6, 7 and 8 return at once and skip the later steps, and an unknown
// formula yields 0.
std::uint32_t BattleMagic::baseDamage(BattleCharWork* target, std::int32_t formula, std::int32_t power,
                                      std::uint8_t element, std::uint32_t effectFlags) {
    // Cleared ahead of the early returns, so a mark from the previous effect cannot survive into
    // this one.
    weakElementHit = 0;
    if (owner == nullptr || target == nullptr) {
        return 0;
    }
    KX3App::CharacterStatus mine;
    KX3App::CharacterStatus theirs;
    owner->getBattleStatus(mine);
    target->getBattleStatus(theirs);
    BattleProc* battle = owner->battle;
    const bool vardan = battle != nullptr && battle->isVardanBattle();
    std::int64_t d = 0;
    std::int64_t e = 0;
    switch (formula) {
    case 1: {
        // In a giant-robot battle the attacker's spare word holds its robot
        // attack bonus, added to the power.
        const std::int64_t a = std::int64_t{power} + (vardan ? owner->spareWord : 0);
        d = static_cast<std::int64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(a, 0)) *
                                      static_cast<std::uint64_t>(std::max(mine.str, 0)) / 100);
        e = theirs.def;
        break;
    }
    case 2:
        d = std::int64_t{power} * mine.ats / 100;
        e = theirs.adf;
        break;
    case 3:
        d = std::int64_t{power} * mine.str / 100;
        e = theirs.adf;
        break;
    case 6:
        // The damage that leaves the target with exactly the given HP: 500 HP and power 1 give
        // 499. A target already at or below that value takes 0.
        return theirs.hp > power ? static_cast<std::uint32_t>(std::int64_t{theirs.hp} - power) : 0u;
    case 7:
    case 8: {
        // Power is a percentage of the larger of maximum and current HP. With 5000 HP and power 30
        // the result is 1500.
        const std::int64_t basis = std::max(theirs.maxHp, theirs.hp);
        const std::int64_t v = std::int64_t{power} * basis;
        return v <= 0 ? 0u : static_cast<std::uint32_t>(std::min<std::int64_t>(v / 100, 0xFFFFFFFF));
    }
    default:
        return 0;
    }
    // Single precision, as the rule is written; saturated before the cut
    // to an integer so that a huge status cannot overflow it.
    const float raw = (static_cast<float>(std::max<std::int64_t>(d, 0)) * 5.0f -
                       static_cast<float>(std::max<std::int64_t>(e, 0)) * 2.5f) *
                      0.5f;
    std::int64_t f = static_cast<std::int64_t>(std::clamp(std::trunc(raw), -2.0e9f, 2.0e9f));
    // The spread is a fifteenth to either side. Power 100, strength 200 and defence 100 give 200 *
    // 5 - 100 * 2.5 = 750, halved to 375, so s is 25 and the draw from 0 to 50 less 25 moves it.
    // Bases below 15 have no spread.
    const std::int64_t s = f / 15;
    if (s > 0) {
        f += static_cast<std::int64_t>(randomIntRange(0, static_cast<std::uint32_t>(2 * s))) - s;
    }
    Zizuz::logPrintf(2, "│ ベースダメージ：%d\n", static_cast<int>(f));
    if (element >= 1 && element <= 7 && (effectFlags & 0x40u) == 0) {
        // The target's own element-weak condition raises its efficacy, as
        // the battle interface shows it.
        const std::uint32_t h = efficacy(target, element, isSpecialGroupAction(action, -1));
        // An efficacy of 150 turns 375 into 562, the fraction being dropped. An efficacy of 0
        // leaves nothing, and the minimum below then decides.
        f = f * static_cast<std::int64_t>(h) / 100;
        Zizuz::logPrintf(2, "│ 属性有効率適用：%d (x %d％)\n", static_cast<int>(std::clamp<std::int64_t>(f, INT32_MIN, INT32_MAX)),
                         static_cast<int>(h));
        if (power != 0) {
            weakElementHit = h > 100 ? 1 : 0;
            // Above 100 counts as a weak hit. The tracker and the battle record are left alone
            // while the owner carries the exchanged mark set by applyExchange.
            if (h > 100 && (owner->workFlags & 0x40000000u) == 0 && battle != nullptr) {
                battle->missionTracker.countEvent(8, owner->getCharId(), 0xFFFF);
                battle->countBattleRecord(20);
            }
        }
    }
    // An attack that defence has fully absorbed still deals 1 in half the cases. Otherwise the
    // clamp turns a negative value into 0.
    if (f <= 0 && randomUint() % 100 < 50) {
        f = 1;
    }
    std::int64_t result = std::clamp<std::int64_t>(f, 0, 0xFFFFFFFF);
    // The link reduction covers formulas 1 and 2 only, and the target needs a link partner. Damage
    // of 375 falls to 187 in task 39 and to 37 in task 50.
    if ((formula == 1 || formula == 2) && battle != nullptr && battle->linkMgr != nullptr &&
        battle->linkMgr->getLinkPartner(target, false) != nullptr) {
        if (target->taskId == 39) {
            result = result * 50 / 100;
        } else if (target->taskId == 50) {
            result = result * 10 / 100;
        }
    }
    if (vardan && battle->isGuarding(target)) {
        // A guarding enemy lets 15 percent through, any other target 30, so 400 becomes 60 or 120.
        // It applies after the minimum of 1, so such a hit can fall to 0.
        result = result * (target->isEnemy() ? 15 : 30) / 100;
        Zizuz::logPrintf(2, "%s ガーﾄﾞしてダメージ軽減 %d\n", nameOf(target), static_cast<int>(std::min<std::int64_t>(result, INT32_MAX)));
    }
    return static_cast<std::uint32_t>(result);
}

// Scales damage by a percentage looked up for the side that gains or suffers. Damage to oneself,
// or a call without app or battle, comes back unchanged.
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
    // Integer division moves the rank one step per 5 points. A side value of 10 lowers it by 2 for
    // damage taken and raises it by 2 for damage dealt; a value of 4 moves nothing.
    step += taken ? -(side / 5) : side / 5;
    const std::int32_t rank = std::clamp(step, -128, 127);
    // The percentage of table 7 (taken, the attacker's rates) or 8 (dealt,
    // the target's rates); 100 without the setting's row.
    const std::uint32_t percent =
        app->difficultyRate(taken ? 7 : 8, rank, 100, taken ? attacker->difficultyRates : target->difficultyRates);
    // The product is formed in 64 bits and capped afterwards, since a large amount times the
    // percentage would wrap in 32 bits. An amount of 1000 at 80 percent gives 800.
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
