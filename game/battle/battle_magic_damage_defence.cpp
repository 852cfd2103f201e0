// The damage pass after the attack side: the critical hit, the group-attack
// correction, the deathblow floor, the fixed multipliers of particular
// actions, boost arts and link abilities, the defence side (brave order and
// the target's master quartz) and the break damage with its guard-break test.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_damage_pass.h"
#include "game/battle/hud/battle_valiant_mgr.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

using DamagePass::Pass;
using DamagePass::clamp32;
using DamagePass::logInt;
using DamagePass::percent;

constexpr std::uint32_t kCriticalSe = 35827;
constexpr std::int32_t kCriticalPopup = 11;
constexpr std::uint32_t kStoppedSe = 35703;
// Either of these two state bits zeroes the damage in defenceSide. Only kNoBreakState is also
// tested in breakDamage, where it keeps K at 0 even when the AT bonus would fill the whole gauge.
constexpr std::uint32_t kNoDamageState = 0x4;
constexpr std::uint32_t kNoBreakState = 0x80000000u;
constexpr std::int32_t kAtBonusFullBreak = 19;
constexpr std::uint16_t kBreakAccessory = 342;

void shakeCamera(float amplitude) {
    KX3App* app = getApp();
    if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr) {
        camera->shake(Zizuz::Math::Vector4(amplitude, amplitude, amplitude, 0.0f), 1.0f / 30.0f, 0.2f, 0.0f, 0.0f, 0,
                      0);
    }
}

// Runs first in defenceSide, so pass.forced here only reflects earlier steps. The deathblow sets
// that flag later, which means a deathblow hit can still take the critical increase before its
// floor is applied.
void criticalHit(Pass& pass) {
    pass.critical = pass.work.isCritical(pass.target);
    if (!pass.critical) {
        return;
    }
    Zizuz::logPrintf(2, "!!!CRITICAL!!!\n");
    BattleCharWork* attacker = pass.attacker;
    // A forced hit keeps the critical flag, the sound, the shake and the popup, and skips only the
    // increase in damage.
    if (pass.forced) {
        Zizuz::logPrintf(2, "｜ 強制ダメージなのでクリティカル補正なし\n");
    } else {
        // The rate c starts from table row 10 in a Vardan battle and row 1 otherwise. Outside
        // Vardan battles, each master quartz slot with effect 76 adds the whole part of its first
        // value, so a row of 50 and one slot worth 10 give 60.
        std::int64_t c = pass.btCalc(pass.vardan ? 10 : 1);
        if (!pass.vardan && pass.work.masterQuartzEnabled != 0) {
            for (const BattleMasterQuartz& slot : attacker->masterQuartz) {
                if (const MasterQuartzEffect* e = slot.effect(76)) {
                    c += DamagePass::wholePart(e->values[0]);
                    Zizuz::logPrintf(2,
                                     "｜ MasterQuartz(会心)(lv:%d)：★クリティカルダメージアップ 与ダメージ+%g％ -> 計+%d％\n",
                                     static_cast<int>(slot.level), static_cast<double>(e->values[0]), logInt(c));
                }
            }
        }
        const std::int64_t before = pass.d;
        // The increase is a share of pass.p, not of the running damage, so earlier corrections to
        // d are not multiplied again. With p = 1000, d = 1200 and c = 50 the result is 1700, not
        // 1800.
        pass.d = clamp32(pass.d + DamagePass::percentUnsigned(pass.p, c));
        Zizuz::logPrintf(2, "｜ クリティカルによるダメージ増加：%d -> %d(+%d％)\n", logInt(before), logInt(pass.d), logInt(c));
    }
    const MagicEffect* marking = pass.action().findEffect(246);
    BattleMagic* rules = pass.target->magicWork;
    // A critical hit uses up the marking, but only when the action itself carries effect 246 with
    // a positive first parameter. Other actions leave the condition on the target.
    if (rules != nullptr && rules->cond2.holdsActive(COND2_MARKING) && marking != nullptr && marking->param1() > 0) {
        rules->cureCondition(COND2_MARKING, true);
    }
    if (KX3App* app = getApp()) {
        (void)app->playSe(static_cast<std::uint16_t>(kCriticalSe), 1.0f);
    }
    shakeCamera(0.2f);
    if (pass.battle != nullptr) {
        pass.battle->showPopup(pass.target, kCriticalPopup, 0, 0);
    }
}

// Each matching step replaces d with a percentage of itself, so the steps multiply: 1000 with a
// row of 120 and then one of 150 becomes 1200 and then 1800. Nothing here looks at pass.forced, so
// forced hits and deathblows are scaled as well.
void fixedMultipliers(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    const MagicData& action = pass.action();
    if (action.id == 530 || action.id == 510 || action.id == 506) {
        pass.d = percent(pass.d, pass.btCalc(action.id == 530 ? 19 : action.id == 510 ? 18 : 17));
    }
    const BattleCharWork* partner = pass.battle != nullptr && pass.battle->linkMgr != nullptr
                                        ? pass.battle->linkMgr->getLinkPartner(attacker, false)
                                        : nullptr;
    if (partner != nullptr) {
        // The row is picked by the task the link partner is in, not by the attacker's own task.
        // Row 0 stands for no match, and together with the r > 0 test it leaves d untouched for
        // other tasks and for table values of zero or less.
        std::int32_t row = 0;
        switch (partner->taskId) {
        case 37: row = 20; break;
        case 48: row = 21; break;
        case 55: row = 22; break;
        case 56: row = 23; break;
        default: break;
        }
        const std::int32_t r = row != 0 ? pass.btCalc(row) : 0;
        if (r > 0) {
            Zizuz::logPrintf(2, "｜ ブーストアーツ-増加前：%d\n", logInt(pass.d));
            pass.d = percent(pass.d, r);
            Zizuz::logPrintf(2, "｜ ブーストアーツ-増加後：%d\n", logInt(pass.d));
        }
    }
    // This one depends on the attacker's own task and applies the table value without a test, so a
    // value of 0 in row 24 or 25 would wipe out the damage.
    if (attacker->taskId == 38 || attacker->taskId == 49) {
        pass.d = percent(pass.d, pass.btCalc(attacker->taskId == 38 ? 24 : 25));
    }
    std::int32_t linkRow = 0;
    switch (action.id) {
    case 539: linkRow = 26; break;
    case 547: linkRow = 27; break;
    case 548: linkRow = 28; break;
    case 549: linkRow = 29; break;
    default: break;
    }
    if (linkRow != 0) {
        const std::int32_t r = pass.btCalc(linkRow);
        if (r != 100) {
            pass.d = DamagePass::percentUnsigned(pass.d, r);
            Zizuz::logPrintf(2, "｜ リンクアビリティ(%s)のダメージ変化 (chrId:%s(%d))：%d(+%d％)n", action.name.c_str(),
                             attacker->statusRow.name.text(), static_cast<int>(attacker->getCharId()), logInt(pass.d),
                             static_cast<int>(r));
        }
    }
}

// t = 1 - (h - 1) / (m - 1) of the character's battle status (1 when m <= 1).
double lowHpShare(const BattleCharWork* c) {
    KX3App::CharacterStatus s;
    c->getBattleStatus(s);
    if (s.maxHp <= 1) {
        return 1.0;
    }
    // HP is capped at the maximum so that t cannot fall below 0. Full HP gives 0 and 1 HP gives 1;
    // with 51 of 101 HP the result is 1 - 50/100 = 0.5. The early return above also keeps the
    // division away from a zero divisor.
    const double h = std::min(s.hp, s.maxHp);
    return 1.0 - (h - 1.0) / (static_cast<double>(s.maxHp) - 1.0);
}

// Rounds down after scaling, so 999 at 0.5 becomes 499. A factor that is infinite or not a number,
// which bad table values could produce, leaves the damage as it was.
std::int64_t scaled(std::int64_t d, double f) {
    return std::isfinite(f) ? DamagePass::wholePart(std::floor(static_cast<double>(d) * f)) : d;
}

void defence(Pass& pass) {
    if (pass.forced) {
        Zizuz::logPrintf(2, "｜ 強制ダメージなのでクオーツ・オーダーによる防御のダメージ補正なし\n");
        return;
    }
    BattleCharWork* target = pass.target;
    std::int32_t q = 0;
    // The order is asked only for a defender outside the enemy side. q is the percentage of damage
    // that remains, not the reduction: 80 turns 1000 into 800.
    if (!pass.enemySide(pass.defender) && pass.battle != nullptr && pass.battle->braveOrder != nullptr &&
        pass.battle->braveOrder->queryPartyEffect(target, q, 303)) {
        const int id = static_cast<int>(target->getCharId());
        Zizuz::logPrintf(2, "｜ ブレイブオーダーによる被ダメージ変化前(chrId:%d)：%d\n", id, logInt(pass.d));
        pass.d = percent(pass.d, q);
        Zizuz::logPrintf(2, "｜ ブレイブオーダーによる被ダメージ変化後(chrId:%d)：%d(x%d％)\n", id, logInt(pass.d),
                         static_cast<int>(q));
    }
    if (target->magicWork == nullptr || target->magicWork->masterQuartzEnabled == 0) {
        return;
    }
    // The item ids and the quartz slots share the index n, so an empty item position skips the
    // slot of the same number, whatever that slot still holds.
    for (std::uint32_t n = 0; n < 2; ++n) {
        BattleMasterQuartz& slot = target->masterQuartz[n];
        if (target->getQuartzItem(n) == BattleCharWork::kNoItem) {
            continue;
        }
        if (const MasterQuartzEffect* e = slot.effect(27)) {
            const double t = lowHpShare(target);
            const double p1 = e->values[0];
            // The multiplier moves from the first value at full HP to the second at 1 HP, along t
            // squared, so most of the change comes late. With values 1.0 and 0.5 and t = 0.5 the
            // factor is 1 - 0.5 * 0.25 = 0.875, and 1000 becomes 875.
            pass.d = scaled(pass.d, p1 + (e->values[1] - p1) * t * t);
        }
        std::int32_t index = -1;
        if (const MasterQuartzEffect* e = slot.effect(28, &index)) {
            const double n28 = e->values[1];
            // The use counter of this effect stands in for the HP share, limited to the whole part
            // of the second value. With values 0.5 and 10, five earlier uses give t = 0.5 and a
            // factor of 0.875. An index outside 0 to 2 counts as no use, and a second value of 0
            // gives t = 0 instead of a division by zero.
            const double count = index >= 0 && index < 3 ? slot.useCount[index] : 0;
            const double c = std::min(count, std::trunc(n28));
            const double t = n28 != 0.0 ? c / n28 : 0.0;
            pass.d = scaled(pass.d, 1.0 + (e->values[0] - 1.0) * t * t);
            // Counting after the scaling means the first hit still sees 0 and passes unchanged.
            // The counter stops at 255 and does not check whether any damage was left.
            if (index >= 0 && index < 3 && slot.useCount[index] < 255) {
                ++slot.useCount[index];
            }
        }
    }
}

// K raised by the break accessories (kind 342) of the item ids.
void breakAccessories(Pass& pass, const std::uint16_t* ids, std::uint32_t count) {
    ItemManager* items = getApp() != nullptr ? getApp()->getItemManager() : nullptr;
    for (std::uint32_t n = 0; n < count; ++n) {
        const ItemData* item = ids[n] != BattleCharWork::kNoItem && items != nullptr ? items->getItemData(ids[n]) : nullptr;
        const MagicEffect* e = item != nullptr ? item->action.findEffect(kBreakAccessory) : nullptr;
        if (e == nullptr) {
            continue;
        }
        // Every bonus is taken from d, which stays fixed during the loop, so accessories add up
        // and do not compound. Two of them at 20 with d = 1000 raise K by 400. The order of the
        // ids therefore matters only if clamp32 has to cut a sum.
        pass.k = clamp32(pass.k + DamagePass::percentUnsigned(e->param1(), pass.d));
        Zizuz::logPrintf(2, "｜ アクセサリ(%s)：与ブレイクダメージ+%d％\n", item->action.name.c_str(),
                         static_cast<int>(e->param1()));
    }
}

// Builds K for a defender whose guard still holds. All percentages are shares of the same d and
// are added to K: with d = 1000, a break value of 20 gives 1200, and a weak element row of 30 then
// gives 1500, not 1560.
void breakSums(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* defender = pass.defender;
    const std::int64_t d = pass.d;
    const auto breakValue = static_cast<std::int8_t>(pass.action().breakValue());
    pass.k = clamp32(d + percent(d, breakValue));
    Zizuz::logPrintf(2, "｜ 「%s」でブレイクダメージ：%d (+%d％)\n", pass.action().name.c_str(), logInt(pass.k),
                     static_cast<int>(breakValue));
    if (pass.work.weakElementHit != 0) {
        const std::int32_t r = pass.btCalc(7);
        pass.k = clamp32(pass.k + percent(d, r));
        Zizuz::logPrintf(2, "｜ 「弱点属性」でブレイクダメージ：%d (+%d％)\n", logInt(pass.k), static_cast<int>(r));
    }
    std::int32_t q = 100;
    if (pass.battle != nullptr && pass.battle->braveOrder != nullptr &&
        pass.battle->braveOrder->queryEnemyEffect(attacker, pass.target, q, 306)) {
        pass.k = clamp32(pass.k + percent(d, q));
        Zizuz::logPrintf(2, "｜ 「ブレイブオーダー」でブレイクダメージ：%d (+%d％)\n", logInt(pass.k), static_cast<int>(q));
    }
    if (DamagePass::carries(defender, COND2_ELATION, true)) {
        const std::int32_t r = pass.btCalc(pass.vardan ? 13 : 30);
        pass.k = clamp32(pass.k + percent(d, r));
        Zizuz::logPrintf(2, "｜ 「高揚」中でブレイクダメージ：%d (+%d％)\n", logInt(pass.k), static_cast<int>(r));
    }
    // The same row serves two cases: a charmed enemy struck by another enemy, and any hit where
    // neither side is an enemy. The second case does not ask for the charm condition, although the
    // log line names it.
    const bool charmedEnemies = DamagePass::carries(defender, COND_CHARM, false) && attacker->isEnemy() && defender->isEnemy();
    if (charmedEnemies || (!attacker->isEnemy() && !defender->isEnemy())) {
        const std::int32_t r = pass.btCalc(8);
        pass.k = clamp32(pass.k + percent(d, r));
        Zizuz::logPrintf(2, "｜ 「魅了」中でブレイクダメージ：%d (+%d％)\n", logInt(pass.k), static_cast<int>(r));
    }
    if (pass.work.masterQuartzEnabled != 0) {
        // Here t belongs to the attacker. Effect 66 grows as the attacker loses HP, effect 65
        // shrinks at the same rate, and effect 64 ignores HP. At t = 0.5 a value of 40 gives 20
        // percent of d for either of the first two.
        const double t = lowHpShare(attacker);
        for (std::uint32_t n = 0; n < 2; ++n) {
            const BattleMasterQuartz& slot = attacker->masterQuartz[n];
            if (attacker->getQuartzItem(n) == BattleCharWork::kNoItem) {
                continue;
            }
            if (const MasterQuartzEffect* e = slot.effect(66)) {
                pass.k = clamp32(pass.k + DamagePass::wholePart(static_cast<double>(d) * (e->values[0] * t) / 100.0));
            }
            if (const MasterQuartzEffect* e = slot.effect(65)) {
                pass.k = clamp32(pass.k + DamagePass::wholePart(static_cast<double>(d) * (e->values[0] * (1.0 - t)) / 100.0));
            }
            if (const MasterQuartzEffect* e = slot.effect(64)) {
                pass.k = clamp32(pass.k + DamagePass::wholePart(static_cast<double>(d) * e->values[0] / 100.0));
            }
        }
    }
    // The first two quartz ids are left out and the next seven are read, followed by the ten
    // equipment ids. The counts must match the arrays in the character work, since
    // breakAccessories has no other bound.
    breakAccessories(pass, attacker->quartz + 2, 7);
    breakAccessories(pass, attacker->equipment, 10);
    // The difficulty correction acts on the finished sum. It takes an unsigned value, so a
    // negative K must be raised to 0 first or it would turn into a huge one.
    pass.k = pass.work.difficultyCorrection(static_cast<std::uint32_t>(std::max<std::int64_t>(pass.k, 0)), attacker,
                                            pass.target);
}

// Sets pass.k and pass.guardBroken but does not take K off the gauge; takeHit does that later. The
// gauge questions go to pass.defender, while the status figures and the last-blow test use
// pass.target, so the two must not be swapped.
void breakDamage(Pass& pass) {
    Zizuz::logPrintf(2, "┌ガードブレイク計算--------------------------------------\n");
    BattleCharWork* defender = pass.defender;
    pass.k = 0;
    // With the guard already broken there is no gauge to wear down. K stays 0 and the hit gains HP
    // damage instead, as a share of pass.p.
    if (defender->isGuardBroken()) {
        const std::int32_t r = pass.btCalc(pass.vardan ? 14 : 6);
        pass.d = clamp32(pass.d + percent(pass.p, r));
        Zizuz::logPrintf(2, "｜ ガードブレイク中ブレイクダメージ上昇 %d (+%d％)\n", logInt(pass.d), static_cast<int>(r));
        Zizuz::logPrintf(2, "｜ 最終ブレイクダメージ(%d)\n", 0);
        return;
    }
    KX3App::CharacterStatus theirs;
    pass.target->getBattleStatus(theirs);
    const auto breakValue = static_cast<std::int8_t>(pass.action().breakValue());
    // A break rate of 0 makes the target immune. The break value is read as a signed byte, so
    // stored values from 128 up count as negative and rule out break damage altogether.
    const bool breaks = (defender->stateFlags & kNoBreakState) == 0 && pass.damagingRow() && theirs.breakRate != 0 &&
                        breakValue >= 0;
    if (breaks) {
        const bool full = pass.battle != nullptr && pass.battle->atManager != nullptr &&
                          pass.battle->atManager->getAtBonus(pass.attacker) == kAtBonusFullBreak;
        if (full) {
            // The AT bonus takes the whole gauge at once, bypassing breakSums and so its
            // accessories and difficulty correction too.
            pass.k = theirs.maxBreakGauge;
            Zizuz::logPrintf(2, "｜ 「ＡＴボーナス」でブレイクダメージ(%d) (+%d％)\n", logInt(pass.k), 100);
        } else {
            breakSums(pass);
        }
        if (defender->wouldGuardBreak(static_cast<std::int32_t>(pass.k))) {
            if (pass.vardan && pass.battle != nullptr &&
                pass.battle->isLastEnemyBlow(static_cast<std::uint32_t>(std::max<std::int64_t>(pass.d, 0)),
                                             pass.attacker, pass.target)) {
                // The exempt blow leaves one point and takes no break
                // damage afterwards, so the gauge cannot empty after all.
                defender->setBreakGauge(1);
                pass.k = 0;
            } else {
                pass.guardBroken = true;
            }
        }
    }
    if (pass.guardBroken) {
        Zizuz::logPrintf(2, "｜ 最終ブレイクダメージ(%d)  - ガードブレイク発生\n", logInt(pass.k));
    } else {
        Zizuz::logPrintf(2, "｜ 最終ブレイクダメージ(%d)\n", logInt(pass.k));
    }
}

}  // namespace

namespace DamagePass {

// The order carries meaning. K is derived in breakDamage from the d left by the multipliers and
// the defence, and the elation correction comes after it, so that last change to d does not reach
// K.
void defenceSide(Pass& pass) {
    criticalHit(pass);
    if (pass.battle != nullptr && pass.battle->valiantRage != nullptr) {
        // scaleDamage takes a 32-bit value, so d is clamped before the cast and cannot wrap to the
        // opposite sign.
        pass.d = pass.battle->valiantRage->scaleDamage(
            static_cast<std::int32_t>(std::clamp<std::int64_t>(pass.d, INT32_MIN, INT32_MAX)));
    }
    // Raises the damage to at least the target's HP. Clearing absorbed sends the hit through
    // takeHit and not into healing, and setting forced makes defence and the elation step leave it
    // alone.
    if (carries(pass.defender, COND_DEATHBLOW, false)) {
        pass.d = std::max<std::int64_t>(pass.d, pass.target->getStatus().hp);
        pass.absorbed = false;
        pass.forced = true;
        pass.deathblow = true;
    }
    // Remembered for the end of the method. These states zero the damage after the deathblow
    // floor, and the last step must not raise it to the HP again.
    const bool untouchable = (pass.defender->stateFlags & (kNoDamageState | kNoBreakState)) != 0;
    if ((pass.defender->stateFlags & kNoDamageState) != 0) {
        if (KX3App* app = getApp()) {
            (void)app->playSe(static_cast<std::uint16_t>(kStoppedSe), 1.0f);
        }
        pass.d = 0;
    }
    if ((pass.defender->stateFlags & kNoBreakState) != 0) {
        pass.d = 0;
    }
    fixedMultipliers(pass);
    defence(pass);
    breakDamage(pass);
    if (!pass.forced && carries(pass.defender, COND2_ELATION, true)) {
        const std::int32_t r = pass.btCalc(pass.vardan ? 12 : 5);
        pass.d = percent(pass.d, r);
        Zizuz::logPrintf(2, "｜ 「高揚」被ダメージ補正後：%d (-%d％)\n", logInt(pass.d), static_cast<int>(r));
    }
    // The defence steps never lower a deathblow below the HP.
    if (pass.deathblow && !untouchable) {
        // Needed because fixedMultipliers ignores pass.forced. With 5000 HP and a row of 80, a
        // deathblow would drop to 4000 and leave the target standing; this brings it back to 5000.
        pass.d = std::max<std::int64_t>(pass.d, pass.target->getStatus().hp);
    }
}

}  // namespace DamagePass
