// The damage pass: its entry (hit counting, the hit check and a miss, the
// refusals, the effects' damage and the self-damage), the condition
// triggers the hit sets off, and the attack side: master quartz, quartz,
// brave order, S-craft and elation bonuses. The defence side and the final
// damage follow in battle_magic_damage_defence.cpp and _final.cpp.
#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_damage_pass.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"

namespace DamagePass {

// Null when the attacker, its AI work or its current row is absent, so callers have to test the
// result.
const BattleActionRow* Pass::currentRow() const {
    return attacker != nullptr && attacker->aiWork != nullptr ? attacker->aiWork->current : nullptr;
}

// No current row counts as not damaging, which keeps master quartz kinds 73 and 74 from applying.
bool Pass::damagingRow() const {
    const BattleActionRow* row = currentRow();
    return row != nullptr && row->damageClass == 1;
}

}  // namespace DamagePass

namespace {

using DamagePass::Pass;

// In a giant-robot battle a target with this state bit is replaced as defender by its owner
// character, see BattleMagic::damage.
constexpr std::uint32_t kAlternateForm = 0x4000;
constexpr std::uint32_t kMissSe = 35826;
constexpr std::int32_t kMissPopup = 8;
constexpr std::int32_t kDamagePopup = 1;
constexpr std::uint32_t kForcedMark = 0x20;
// While this bit is set on the attacker, quartz effect 330 gives nothing. The next bit does the
// same for effect 331.
constexpr std::uint32_t kFirstActionDone = 0x200;
constexpr std::uint32_t kFirstArtsDone = 0x1000000;

// The AT bonus draws one of these.
constexpr std::uint32_t kAtBonusDraw[13] = {COND_POISON,  COND_SEAL,    COND_MUTE,  COND_BLIND,    COND_SLEEP,
                                            COND_BURN,    COND_FREEZE,  COND_PETRIFY, COND_FAINT,  COND_CONFUSE,
                                            COND_DEATHBLOW, COND_NIGHTMARE, COND_VANISH};

const char* passName(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.text() : ""; }

// The first slot of the kind not pending removal, when it is active.
bool activeSlot(BattleCharWork* c, std::uint32_t kind, bool secondList) {
    if (c == nullptr || c->magicWork == nullptr) {
        return false;
    }
    const ConditionSlot* slot = c->magicWork->findConditionSlot(kind, secondList, false);
    // A slot that exists but is not active counts as absent.
    return slot != nullptr && slot->active != 0;
}

// A condition the attacker inflicts through the condition rules (efficacy,
// immunity, sounds and popups): value 100, the kind's default turns.
void inflict(Pass& pass, BattleCharWork* target, std::uint32_t kind, bool forced) {
    // The target needs rules of its own, but the condition is applied through the attacker's work.
    if (target != nullptr && target->magicWork != nullptr) {
        pass.work.addCondition(pass.attacker, target, kind, 100, 0, forced, 100, false);
    }
}

// Keeps one entry per target: a known target's count goes up by one, a new one starts at 1. The
// damage entry calls this before the hit check, so misses are counted too.
void countHitOn(BattleMagic& work, const BattleCharWork* target) {
    for (BattleHitCount& entry : work.hitCounts) {
        if (entry.target == target) {
            ++entry.count;
            return;
        }
    }
    BattleHitCount entry;
    entry.target = target;
    entry.count = 1;
    (void)work.hitCounts.pushBack(entry);
}

// Runs only for a hit with a positive share, so a multi-part action does not show a miss for parts
// that carry no damage.
void missed(Pass& pass) {
    BattleCharWork* target = pass.target;
    if (pass.battle != nullptr) {
        pass.battle->showPopup(target, kMissPopup, 0, 0);
    }
    if (KX3App* app = getApp()) {
        (void)app->playSe(static_cast<std::uint16_t>(kMissSe), 1.0f);
    }
    if (pass.vardan) {
        target->clearOwnerFlags(0x1);
        target->setOwnerFlags(0x2);
        target->clearOwnerFlags(0x4 | 0x20);
    }
    // The counter mark is withheld while the target is in one of these four tasks.
    if (!DamagePass::taskIn(target, {5, 6, 39, 50})) {
        target->workFlags |= DamagePass::kMayCounterBit;
    }
    if (target->magicWork == nullptr || target->magicWork->masterQuartzEnabled == 0) {
        return;
    }
    for (BattleMasterQuartz& slot : target->masterQuartz) {
        std::int32_t index = -1;
        // Each miss raises the count of the target's own kind-78 effect. masterQuartzBonus reads
        // it when that fighter attacks later. The index has to fit the three counters, and
        // counting stops at 255 so that it cannot run over.
        if (slot.effect(78, &index) != nullptr && index >= 0 && index < 3 && slot.useCount[index] < 255) {
            ++slot.useCount[index];
        }
    }
}

// The refusals of a hit: a vanished defender, then reflection and
// nullification. True when the pass ends.
bool refused(Pass& pass, bool reflected) {
    BattleCharWork* defender = pass.defender;
    // This comes first, so a vanished defender sets no battle flag, reads no hit record and shows
    // no deflection.
    if (DamagePass::carries(defender, COND_VANISH, false)) {
        Zizuz::logPrintf(2, "「消滅」中なのでダメージ計算しない！(chrid => %d)\n", static_cast<int>(pass.target->getCharId()));
        return true;
    }
    const MagicData& action = pass.action();
    bool wildCard = false;
    // Unity and flame demon on the defender shut out the wild card of effects 43 and 222, but not
    // that of effect 243 below. Effect 222 also needs the attacker on edge side 0 or 2.
    if (!DamagePass::carries(defender, COND_UNITY, false) && !DamagePass::carries(defender, COND2_FLAME_DEMON, true)) {
        const std::int32_t side = pass.attacker->getEdgeSide(0);
        wildCard = action.hasEffect(43) || (action.hasEffect(222) && (side == 0 || side == 2));
    }
    if (action.hasEffect(243)) {
        wildCard = true;
        if (pass.battle != nullptr) {
            pass.battle->battleFlags |= 0x1u;
        }
    }
    const BattleHitRecord record = pass.work.getHitRecord(pass.target);
    // Copied before the reflected test, because the end of damage() needs the absorption for
    // reflected hits too.
    pass.absorbed = record.absorbed != 0;
    pass.absorbRate = record.absorbRate;
    // A hit that was already reflected is not checked again, so it cannot be sent back a second
    // time.
    if (reflected) {
        return false;
    }
    bool any = false;
    // Called for each of the four checks without stopping at the first success, so one hit can
    // show several deflections. A single success is enough to refuse it.
    auto show = [&](bool done) {
        if (done && pass.battle != nullptr) {
            pass.battle->showDeflection(pass.attacker, pass.target, true);
        }
        any = any || done;
    };
    show(pass.work.checkReflect(pass.target, wildCard, pass.share));
    show(pass.work.findDeflection(pass.target, 1) != nullptr);
    show(pass.work.checkNullify(pass.target, wildCard, pass.share));
    show(pass.work.findDeflection(pass.target, 0) != nullptr);
    if (!any) {
        return false;
    }
    if (pass.vardan && (defender->getOwnerEntry()->ownerFlags & 0x2) != 0) {
        defender->clearOwnerFlags(0x2 | 0x10);
    }
    return true;
}

// Works on the defender, who in a giant-robot battle may be the owner character and not the target
// that was struck.
void conditionTriggers(Pass& pass) {
    BattleCharWork* defender = pass.defender;
    BattleMagic* rules = defender->magicWork;
    if (rules == nullptr) {
        return;
    }
    if (activeSlot(defender, COND_SLEEP, false)) {
        rules->cureCondition(COND_SLEEP, false);
        Zizuz::logPrintf(2, "｜ 状態異常：睡眠　クリティカル発生！\n");
    }
    if (activeSlot(defender, COND_NIGHTMARE, false)) {
        rules->cureCondition(COND_NIGHTMARE, false);
        // The nightmare is cured before the draw, and each of the nine entries is equally likely.
        // The ailment is not forced.
        inflict(pass, defender, kNightmareAilments[randomUint() % 9], false);
        Zizuz::logPrintf(2, "｜ 状態異常：悪夢　ランダム状態異常＋クリティカル発生！\n");
    }
    // The draw is made only for a petrified defender. Results 0 to 29 out of 100 succeed, a chance
    // of 30 percent, and the deathblow is then forced.
    if (activeSlot(defender, COND_PETRIFY, false) && randomUint() % 100 < 30) {
        inflict(pass, defender, COND_DEATHBLOW, true);
        Zizuz::logPrintf(2, "｜ 状態異常：石化　即死効果発動\n");
    }
}

// Runs after conditionTriggers, so an ailment that step has just caused can already break the
// charge. Conditions from the AT bonus come later and have no effect on this check.
void interruptCharge(Pass& pass) {
    BattleCharWork* target = pass.target;
    if (target->aiWork == nullptr || target->aiWork->state != BattleAiWork::kStateHeld || target->magicWork == nullptr) {
        return;
    }
    const BattleActionRow* pending = target->aiWork->current;
    // Without a pending row the category is 0, which neither seal nor mute matches, so only
    // incapacity can cancel.
    const std::uint8_t category = pending != nullptr ? pending->data.category : 0;
    if (DamagePass::carries(target, COND2_INCAPABLE, true) ||
        (DamagePass::carries(target, COND_SEAL, false) && (category == 30 || category == 31 || category == 23)) ||
        (DamagePass::carries(target, COND_MUTE, false) && category >= 20 && category <= 22)) {
        target->magicWork->cancelAction(false);
    }
}

// Only bonuses 20, 21 and 22 add a condition, and none is forced. Bonus 20 draws from the thirteen
// entries with equal chance.
void atBonusConditions(Pass& pass) {
    if (pass.battle == nullptr || pass.battle->atManager == nullptr) {
        return;
    }
    switch (pass.battle->atManager->getAtBonus(pass.attacker)) {
    case 20:
        inflict(pass, pass.target, kAtBonusDraw[randomUint() % 13], false);
        break;
    case 21:
        inflict(pass, pass.target, COND_DEATHBLOW, false);
        break;
    case 22:
        inflict(pass, pass.target, COND_VANISH, false);
        break;
    default:
        break;
    }
}

void delayedVanish(Pass& pass) {
    const MagicData& action = pass.action();
    const bool kind = (action.category == 11 || action.category == 12) &&
                      ((action.id >= 501 && action.id <= 504) || action.id == 561 || action.id == 562);
    const std::uint16_t attackerId = pass.attacker->getCharId();
    const std::uint16_t targetId = pass.target->getCharId();
    const auto* chain = pass.battle != nullptr ? pass.battle->turnChainRecord : nullptr;
    // The attacker must lead the active chain and the target must be somewhere in it. Fighters
    // without a character id are ruled out first, so that the no-character value is never looked
    // up in the chain. The vanish is forced, unlike the one from the AT bonus.
    if (kind && attackerId != BattleCharWork::kNoCharacter && targetId != BattleCharWork::kNoCharacter &&
        chain != nullptr && chain->active != 0 && chain->ids[0] == attackerId && chain->contains(targetId)) {
        inflict(pass, pass.target, COND_VANISH, true);
    }
}

// h = min(HP, max HP) and t = (h - 1) / (m - 1) of the character (false when m <= 1).
bool hpShare(const BattleCharWork* c, double& t) {
    KX3App::CharacterStatus s;
    c->getBattleStatus(s);
    // A maximum of 1 would divide by zero below. The caller's t is left unchanged, so the bonuses
    // based on the HP share must test the result first.
    if (s.maxHp <= 1) {
        return false;
    }
    // With a maximum of 101, 1 HP gives 0, 51 HP gives 0.5 and full HP gives 1. HP above the
    // maximum counts as full.
    const double h = std::min(s.hp, s.maxHp);
    t = (h - 1.0) / (static_cast<double>(s.maxHp) - 1.0);
    return true;
}

// One sign is enough: a stat condition found with the argument -1, or a flag from either of the
// two ailment masks.
bool weakened(const BattleCharWork* target) {
    BattleMagic* rules = target->magicWork;
    if (rules == nullptr) {
        return false;
    }
    return rules->findConditionSlot(COND_STAT_MASK, -1, false, false) != nullptr ||
           (rules->getConditionFlags(false) & COND_ABNORMAL_MASK) != 0 ||
           (rules->getConditionFlags(true) & COND2_RESISTIBLE_MASK) != 0;
}

// The master-quartz part of B (slots 0 and 1).
std::int64_t masterQuartzBonus(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    const MagicData& action = pass.action();
    const std::uint32_t effectClass = pass.effectClass();
    const BattleActionRow* row = pass.currentRow();
    std::int64_t total = 0;
    for (std::uint32_t n = 0; n < 2; ++n) {
        BattleMasterQuartz& slot = attacker->masterQuartz[n];
        // The slot record alone is not enough: the matching quartz slot must also hold an item.
        if (attacker->getQuartzItem(n) == BattleCharWork::kNoItem) {
            continue;
        }
        // Each bonus is made whole on its own before it is added, so fractions of separate effects
        // do not build up.
        auto add = [&](std::int32_t kind, double amount) {
            const std::int64_t whole = DamagePass::wholePart(amount);
            total += whole;
            Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(lv:%d)：効果%d 与ダメージ+%d％\n", slot.name(),
                             static_cast<int>(slot.level), static_cast<int>(kind), DamagePass::logInt(whole));
        };
        double t = 0.0;
        const bool share = hpShare(attacker, t);
        auto quartzEffect = [&](std::int32_t kind, std::int32_t* index = nullptr) { return slot.effect(kind, index); };
        if (const MasterQuartzEffect* e = quartzEffect(71);
            e != nullptr && row != nullptr && (row->data.id == 2 || row->data.id == 9 || row->data.id == 10)) {
            add(71, e->values[0]);
        }
        if (const MasterQuartzEffect* e = quartzEffect(72); e != nullptr && pass.target->isGuardBroken()) {
            add(72, e->values[0]);
        }
        if (const MasterQuartzEffect* e = quartzEffect(75); e != nullptr && weakened(pass.target)) {
            add(75, e->values[0]);
        }
        if (const MasterQuartzEffect* e = quartzEffect(73); e != nullptr && action.isPhysicalAction() && pass.damagingRow()) {
            add(73, e->values[0]);
        }
        if (const MasterQuartzEffect* e = quartzEffect(74);
            e != nullptr && action.getActionClass(true) == 2 && pass.damagingRow()) {
            add(74, e->values[0]);
        }
        // Kinds 67 and 62 grow as the attacker's HP falls, and 68 and 63 as it rises. With a value
        // of 40 and a share t of 0.25 the first pair gives 30 and the second 10. In each pair the
        // first kind is for effect class 1 and the other for class 0.
        if (const MasterQuartzEffect* e = quartzEffect(67); e != nullptr && effectClass == 1 && share) {
            add(67, e->values[0] * (1.0 - t));
        }
        if (const MasterQuartzEffect* e = quartzEffect(62); e != nullptr && effectClass == 0 && share) {
            add(62, e->values[0] * (1.0 - t));
        }
        if (const MasterQuartzEffect* e = quartzEffect(68); e != nullptr && effectClass == 1 && share) {
            add(68, e->values[0] * t);
        }
        if (const MasterQuartzEffect* e = quartzEffect(63); e != nullptr && effectClass == 0 && share) {
            add(63, e->values[0] * t);
        }
        if (const MasterQuartzEffect* e = quartzEffect(77);
            e != nullptr && effectClass == 1 && pass.work.weakElementHit != 0) {
            add(77, e->values[0]);
        }
        const bool currentActor = pass.battle != nullptr && pass.battle->atManager != nullptr &&
                                  pass.battle->atManager->currentActor == attacker;
        // Counts only while the attacker is the bar's current actor. The bonus rises in even steps
        // to its full value: value 30 with limit 5 gives 12 after two own turns. A limit of 0 or
        // less gives nothing, which also avoids the division.
        if (const MasterQuartzEffect* e = quartzEffect(79); e != nullptr && currentActor) {
            const std::int64_t limit = DamagePass::wholePart(e->values[1]);
            const std::int64_t c = std::min<std::int64_t>(attacker->ownTurnCount, limit);
            add(79, limit > 0 ? e->values[0] * static_cast<double>(c) / static_cast<double>(limit) : 0.0);
        }
        std::int32_t index = -1;
        if (const MasterQuartzEffect* e = quartzEffect(78, &index); e != nullptr) {
            const double limit = e->values[1];
            // The count comes from the misses recorded by missed(). With value 50 and limit 10,
            // three of them give 15. An index outside the three counters counts as 0.
            const double count = index >= 0 && index < 3 ? slot.useCount[index] : 0;
            const double c = std::min(count, limit);
            add(78, limit > 0.0 ? e->values[0] * c / limit : 0.0);
        }
    }
    return total;
}

// The quartz part of B (slots 2 to 8); each kind counts once per item.
std::int64_t quartzBonus(Pass& pass, bool& firstHit, bool& firstArts) {
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* target = pass.target;
    const MagicData& action = pass.action();
    const std::uint32_t effectClass = pass.effectClass();
    ItemManager* items = getApp() != nullptr ? getApp()->getItemManager() : nullptr;
    KX3App::CharacterStatus mine;
    KX3App::CharacterStatus theirs;
    attacker->getBattleStatus(mine);
    target->getBattleStatus(theirs);
    const bool arts = action.category >= 20 && action.category <= 22;
    const double targets = static_cast<double>(pass.work.targets.count());
    // One target gives 0 and eight or more give 1. The clamp also keeps an empty target list from
    // going below 0.
    const double t = std::clamp((targets - 1.0) / 7.0, 0.0, 1.0);
    std::int64_t total = 0;
    for (std::uint32_t n = 2; n < 9; ++n) {
        const std::uint16_t id = attacker->getQuartzItem(n);
        const ItemData* item = id != BattleCharWork::kNoItem && items != nullptr ? items->getItemData(id) : nullptr;
        if (item == nullptr) {
            continue;
        }
        auto value = [&](std::uint16_t kind) -> const MagicEffect* { return item->action.findEffect(kind); };
        if (const MagicEffect* e = value(330); e != nullptr && (attacker->workFlags & kFirstActionDone) == 0 &&
                                               !pass.work.firstHitBonusTargets.contains(target) &&
                                               action.isPhysicalAction()) {
            total += e->param1();
            // Only noted here. The target joins the list after all slots are read, so two quartz
            // with effect 330 both count on the same hit.
            firstHit = true;
        }
        if (const MagicEffect* e = value(331); e != nullptr && (attacker->workFlags & kFirstArtsDone) == 0 &&
                                               !pass.work.firstArtsBonusTargets.contains(target) &&
                                               action.getActionClass(false) == 2) {
            total += e->param1();
            firstArts = true;
        }
        // The bonus needs the quartz item itself to have the action's element, and it is taken
        // from the third parameter, not the first.
        if (const MagicEffect* e = value(335); e != nullptr && action.element == item->action.element && effectClass == 1) {
            total += e->param3();
        }
        // A random share of 0 .. value; a value of 0 or less adds nothing.
        auto draw = [](std::int32_t v) -> std::int64_t {
            return v > 0 ? static_cast<std::int64_t>(randomUint() % (static_cast<std::uint64_t>(v) + 1)) : 0;
        };
        // Effect 343 is for targets of the same or a higher level and 344 for the same or a lower
        // one, so at equal levels both can apply.
        if (const MagicEffect* e = value(343); e != nullptr && effectClass <= 1 && mine.level <= theirs.level) {
            total += draw(e->param1());
        }
        if (const MagicEffect* e = value(344); e != nullptr && effectClass <= 1 && mine.level >= theirs.level) {
            total += draw(e->param1());
        }
        if (const MagicEffect* e = value(345); e != nullptr && BattleMagic::isPlainCraftCategory(action) && effectClass <= 1) {
            total += e->param1();
        }
        if (const MagicEffect* e = value(346); e != nullptr && arts && effectClass == 1) {
            total += e->param1();
        }
        // Effect 347 favours many targets and 348 few. With a value of 30 and three targets, t is
        // 2/7 and they give about 8.6 and 21.4 before being made whole.
        if (const MagicEffect* e = value(347); e != nullptr && (action.isPhysicalAction() || arts)) {
            total += DamagePass::wholePart(e->param1() * t);
        }
        if (const MagicEffect* e = value(348); e != nullptr && (action.isPhysicalAction() || arts)) {
            total += DamagePass::wholePart(e->param1() * (1.0 - t));
        }
    }
    return total;
}

}  // namespace

namespace DamagePass {

// Turns the base damage pass.p into pass.d, which the defence side takes on. pass.p itself is not
// changed, so later percentages can still refer to it.
void attackSide(Pass& pass) {
    // Forced damage leaves before every bonus, including those for S-crafts and elation further
    // down.
    if (pass.forced) {
        Zizuz::logPrintf(2, "｜ 強制ダメージなのでクオーツ・オーダーによる攻撃のダメージ補正なし\n");
        pass.d = pass.p;
        return;
    }
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* target = pass.target;
    std::int64_t bonus = 0;
    if (pass.work.masterQuartzEnabled != 0) {
        bonus += masterQuartzBonus(pass);
    }
    bool firstHit = false;
    bool firstArts = false;
    bonus += quartzBonus(pass, firstHit, firstArts);
    // Noted per target, so a further hit on the same target gets no first-hit bonus, while another
    // target of the same action still does.
    if (firstHit && !pass.work.firstHitBonusTargets.contains(target)) {
        (void)pass.work.firstHitBonusTargets.append(target);
    }
    if (firstArts && !pass.work.firstArtsBonusTargets.contains(target)) {
        (void)pass.work.firstArtsBonusTargets.append(target);
    }
    bonus = clamp32(bonus);
    // A total of 0 or less leaves the base damage as it is, so these bonuses cannot lower it.
    if (bonus > 0) {
        pass.d = clamp32(pass.p + percent(bonus, pass.p));
        Zizuz::logPrintf(2, "｜ クオーツによるダメージ変化後：%d(+%d％)\n", logInt(pass.d), logInt(bonus));
    } else {
        pass.d = pass.p;
    }
    // The defender's side is what counts here, while the query is made for the target.
    if (pass.enemySide(pass.defender) && pass.battle != nullptr && pass.battle->braveOrder != nullptr) {
        for (std::uint16_t order : {std::uint16_t{300}, std::uint16_t{320}}) {
            std::int32_t q = 0;
            if (pass.battle->braveOrder->queryEnemyEffect(attacker, target, q, order)) {
                // Taken from the damage reached so far, so orders build on the quartz bonus and on
                // each other: 250 with 20 percent becomes 300.
                pass.d = clamp32(pass.d + percent(pass.d, q));
                Zizuz::logPrintf(2, "｜ ブレイブオーダーによる与ダメージ変化後(chrId:%d)：%d(+%d％)\n",
                                 static_cast<int>(target->getCharId()), logInt(pass.d), static_cast<int>(q));
            }
        }
    }
    const MagicData& action = pass.action();
    if (action.category == 31) {
        const bool high = attacker->aiWork != nullptr && attacker->aiWork->sCraftLevel > 1;
        const std::int32_t r = pass.btCalc(high ? 3 : 2);
        // Taken from the base, not from the running value: with a base of 200 and a running 300,
        // 10 percent adds 20 and gives 320. The elation bonus below works the same way.
        pass.d = clamp32(pass.d + percent(pass.p, r));
        Zizuz::logPrintf(2, "｜ Sクラフトダメージ補正後：%d(+%d％)\n", logInt(pass.d), static_cast<int>(r));
    }
    if (carries(attacker, COND2_ELATION, true)) {
        const std::int32_t r = pass.btCalc(pass.vardan ? 11 : 4);
        pass.d = clamp32(pass.d + percent(pass.p, r));
        Zizuz::logPrintf(2, "｜ 「高揚」ダメージ補正後：%d(+%d％)\n", logInt(pass.d), static_cast<int>(r));
    }
}

}  // namespace DamagePass

// Takes one hit through the whole pass. The share is the percentage of the action's damage this
// hit carries; with 0 or less the effects still run, but nothing is counted, no miss is shown and
// no damage is dealt.
void BattleMagic::damage(BattleCharWork* target, std::int8_t share, float knockBack, float knockLift, bool pushFlag,
                         bool reflected) {
    if (target == nullptr || owner == nullptr) {
        return;
    }
    Pass pass(*this);
    pass.attacker = owner;
    pass.target = target;
    pass.battle = owner->battle;
    pass.vardan = pass.battle != nullptr && pass.battle->isVardanBattle();
    KX3App* app = getApp();
    pass.magic = app != nullptr ? app->getTables().magic : nullptr;
    pass.share = share;
    pass.knockBack = knockBack;
    // A lift that is not finite becomes 0, since clamping would let a value that is not a number
    // through.
    pass.knockLift = std::isfinite(knockLift) ? std::clamp(knockLift, 0.0f, 1.0f) : 0.0f;
    pass.pushFlag = pushFlag;
    // Target and defender are usually the same. They differ when a giant robot stands in for its
    // owner character: popups stay with the target, while the ailment checks use the defender.
    pass.defender = target;
    if (pass.vardan && (target->stateFlags & kAlternateForm) != 0 && pass.battle != nullptr) {
        if (BattleCharWork* ownerChar = pass.battle->getOwnerChar(target)) {
            pass.defender = ownerChar;
        }
    }
    pass.forced = DamagePass::anyKind(action, {6, 8, 4, 7, 243});
    // The mark is set before the hit check, so it stays on the defender even if the hit misses or
    // is refused.
    if (pass.forced) {
        pass.defender->costFlags |= kForcedMark;
    }
    // At this stage the battle's own quick calculation replaces the pass, including hit counting
    // and the hit check.
    if (pass.battle != nullptr && pass.battle->quickStage == 2) {
        pass.battle->quickDamage(owner, target, share, action, knockBack, pass.knockLift, reflected);
        return;
    }
    if (share > 0) {
        countHitOn(*this, target);
    }
    if (!checkHit(target)) {
        if (share > 0) {
            missed(pass);
        }
        return;
    }
    // A refused hit ends here, so neither cleanup nor reactions run for it.
    if (refused(pass, reflected)) {
        return;
    }
    if (share > 0) {
        Zizuz::logPrintf(2, "┌ダメージ・回復・効果計算(%s)(%d％)----------------------------------------\n",
                         owner->statusRow.name.text(), static_cast<int>(share));
    }
    bool tookEffect = false;
    // A negative total means that the effects did no damage, which differs from damage of 0. The
    // pass keeps this as -1 in pass.p.
    const std::int32_t total = applyEffectsToTarget(target, tookEffect, true);
    pass.display = tookEffect;
    pass.effectsDamaged = total >= 0;
    // The product is made in 64 bits so that a large total cannot overflow: 1000 with a share of
    // 30 gives 300.
    pass.p = total < 0 ? -1 : DamagePass::clamp32(std::int64_t{total} * share / 100);
    pass.d = pass.p;
    if (share > 0 && pass.p >= 0) {
        // Damage to oneself is taken as it stands, without ailment triggers, bonuses or the
        // defence side.
        if (target == owner) {
            owner->takeDamage(static_cast<std::int32_t>(pass.p));
            Zizuz::logPrintf(2, "｜ BattleMagic::damage(%d) %s⇒%s\n", static_cast<int>(pass.p), passName(owner),
                             passName(target));
            if (pass.display && pass.battle != nullptr) {
                pass.battle->showPopup(target, kDamagePopup, static_cast<std::int32_t>(pass.p), 0);
                pass.battle->refreshMiniMeters(target, 0);
            }
        } else {
            // The order matters: the triggers may add or cure conditions that the charge check and
            // the attack bonuses then read. attackSide has to set pass.d before the defence side
            // and the final damage follow.
            conditionTriggers(pass);
            interruptCharge(pass);
            atBonusConditions(pass);
            delayedVanish(pass);
            DamagePass::attackSide(pass);
            DamagePass::defenceSide(pass);
            DamagePass::finalDamage(pass);
        }
    }
    // Reached by self-damage and by hits without damage too, not only by the full calculation.
    DamagePass::cleanup(pass);
    // Damage absorbed by another fighter sets off no reactions. Self-damage, a share of 0 or an
    // action without damage still does.
    if (pass.absorbed && pass.p >= 0 && share > 0 && target != owner) {
        return;
    }
    DamagePass::reactions(pass);
}

// Deals a set amount outside the pass, without hit check, refusals or bonuses. The result is the
// amount after limitDamage, which is also what is taken from the target.
std::int32_t BattleMagic::damageFixed(BattleCharWork* target, std::int32_t value, std::int32_t extra) {
    if (target == nullptr) {
        return 0;
    }
    // Added in 64 bits and kept at 0 or above, so a negative extra cannot heal: 500 with -800
    // gives 0.
    const std::int64_t sum = std::max<std::int64_t>(0, std::int64_t{value} + extra);
    const std::int32_t amount = target->limitDamage(static_cast<std::int32_t>(DamagePass::clamp32(sum)), false, &action);
    target->takeDamage(amount);
    return amount;
}
