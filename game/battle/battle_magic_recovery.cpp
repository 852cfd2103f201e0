// The recovery effects: HP, EP and CP heals from the application's heal
// rule, the reviving heals (death cured, back on the AT bar and the field,
// the break gauge refilled in the HP's share), the mixed heals, HP drain,
// EP and CP theft and the share of an action's dealt damage turned into
// recovery. Every heal returns -1: it never adds to the damage sum.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_effect_apply.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/field/char_work.h"
#include "game/tables/magic_table.h"

namespace {

using EffectApply::Call;
using Status = KX3App::CharacterStatus;

// A bit of stateFlags; while it is set, revive leaves the character off the AT bar.
constexpr std::uint32_t kOffFieldFlag = 0x40;

// Bonuses are worked out in 64 bits and brought back here, so a huge heal stops at the 32-bit
// limit instead of wrapping to a negative one.
std::int32_t healClamp(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

bool critical(const Call& call) { return call.work.isCritical(call.target); }

// The application's heal of the kind with the three values, not applied.
std::int32_t healAmount(const Call& call, Status& target, std::int32_t kind, std::int32_t a, std::int32_t b,
                        std::int32_t c) {
    const KX3App* app = getApp();
    if (app == nullptr || call.actor == nullptr) {
        return 0;
    }
    const std::int32_t values[3] = {a, b, c};
    const Status& caster = call.actor->getStatus();
    // The target status is the caller's local copy. A max HP raised there by temporaryHp therefore
    // counts in this heal without changing the character.
    return app->calcHeal(&caster, &target, kind, values, call.actor->getCharId(), call.work.action.category, false,
                         call.actor->isEnemy());
}

// The critical bonus for EP, CP, the mixed parts and drain. The half is cut to a whole number: 101
// gives 151. healHp takes its percentage from a table instead.
std::int32_t halfAgain(std::int32_t amount) { return healClamp(std::int64_t{amount} + amount / 2); }

// Without the tables the answer is 0, so a critical heal in healHp simply gets no bonus.
std::int32_t btCalc(std::int32_t row) {
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    return magic != nullptr ? magic->getBtCalc(row) : 0;
}

// A heal never takes: a negative amount (from data) gives nothing, as addHP does.
void giveEp(const Call& call, BattleCharWork* c, std::int32_t amount) {
    amount = std::max(amount, 0);
    // A gain is a negative subtraction, and the popup takes the same negative number. The clamp
    // has to come before the sign is turned, or a negative amount would drain EP.
    c->subEP(-amount);
    call.popup(c, 4, -amount);
    call.meter(c, 1);
}

void giveCp(const Call& call, BattleCharWork* c, std::int32_t amount) {
    amount = std::max(amount, 0);
    // Same sign rule as giveEp, with the CP popup and meter.
    c->subCP(-amount);
    call.popup(c, 6, -amount);
    call.meter(c, 2);
}

// The temporary HP of kinds 103, 107, 123 and 124: above 100 the excess
// becomes the condition and P1 drops by 100; a condition not yet active
// raises the max HP this heal works on.
std::int32_t temporaryHp(const Call& call, Status& target, std::int32_t p1) {
    // A P1 of 130 inflicts the condition with value 30 and goes on as a heal of 30; exactly 100 is
    // left alone.
    if (p1 > 100) {
        p1 -= 100;
        call.inflict(COND2_TEMP_HP, true, p1, 0);
    }
    BattleMagic* rules = call.target->magicWork;
    const ConditionSlot* slot = rules != nullptr ? rules->findConditionSlot(COND2_TEMP_HP, true, false) : nullptr;
    // Looked up after the inflict above, so a slot created by this very heal is found as well. An
    // active slot adds nothing here.
    if (slot != nullptr && slot->active == 0) {
        const std::uint64_t max = static_cast<std::uint32_t>(std::max(target.maxHp, 0));
        // A max HP of 2,000 with a slot value of 30 becomes 2,600. Negative inputs count as 0, and
        // 64-bit arithmetic with a cap keeps the product from overflowing.
        const std::uint64_t raised = max + static_cast<std::uint64_t>(std::max<std::int16_t>(slot->value, 0)) * max / 100;
        target.maxHp = static_cast<std::int32_t>(std::min<std::uint64_t>(raised, INT32_MAX));
    }
    return p1;
}

// Back on the AT bar after its last entry and, from off the field, at the
// first free place around the map's centre.
void revive(const Call& call) {
    BattleCharWork* target = call.target;
    BattleProc* battle = call.battle();
    (void)call.work.cureCondition(target, COND_DEATH, false, true, false);
    target->startNextTask();
    if (target->aiWork != nullptr) {
        target->aiWork->state = 0;
    }
    // Curing death and resetting the AI state need no battle; the bar and the map do, so the work
    // ends here without one.
    if (battle == nullptr) {
        return;
    }
    // Reserve members and characters flagged off the field get no place on the bar.
    if (battle->atManager != nullptr && !battle->isReserveMember(target) &&
        (target->stateFlags & kOffFieldFlag) == 0) {
        BattleAtManager& bar = *battle->atManager;
        AtIconList order;
        (void)bar.buildOrder(order, true);
        std::int32_t place = 0;
        if (order.count != 0) {
            // One step behind the last entry: a last delay of 40 gives 41, an empty bar gives 0.
            // The order was read before a missing icon is added, so a newly added icon does not
            // count itself.
            place = order[order.count - 1]->delay + 1;
        }
        if (bar.findIcon(target, false) == nullptr) {
            (void)bar.addActor(target);
        }
        bar.moveIcon(target, -1, false, true);
        bar.moveIcon(target, place, false, false);
    }
    if (target->isParked() && target->chara != nullptr) {
        const Zizuz::Math::Vector4& c = battle->battleMap.centre;
        const Zizuz::Math::Vector3 centre(c.getX(), c.getY(), c.getZ());
        Zizuz::Math::Vector3 place = centre;
        // If no free place is found, whatever the search left in place is dropped and the centre
        // is used.
        if (!battle->battleMap.findStandPlace(target, centre, 0.1f, place)) {
            place = centre;
        }
        target->chara->setPosition(place);
    }
}

// The heal is sized from the status read at the start, before any revival. Revival, critical
// bonus, gauge and HP then follow, so the gauge share already includes the critical bonus.
std::int32_t healHp(Call& call, std::int32_t p1) {
    BattleCharWork* target = call.target;
    const std::uint16_t kind = call.kind();
    Status ts;
    target->getBattleStatus(ts);
    // Must run before healAmount, since it can change both P1 and the max HP in the local status.
    if (kind == 103 || kind == 107 || kind == 123 || kind == 124) {
        p1 = temporaryHp(call, ts, p1);
    }
    const std::int32_t healKind = kind == 124 ? 103 : kind;
    std::int32_t amount = healAmount(call, ts, healKind, p1, kind == 124 ? 0 : call.effect.param2(),
                                     kind == 124 ? 0 : call.effect.param3());
    const MagicData& action = call.work.action;
    // These two actions of category 10 still add HP but skip the revival and gauge steps here.
    const bool linkRevive = action.category == 10 && (action.id == 520 || action.id == 540);
    // Even a reviving kind acts as a plain heal on a target that is still standing.
    const bool reviving = (kind == 106 || kind == 107 || kind == 116 || kind == 123) && !linkRevive &&
                          target->isIncapacitated(true);
    if (reviving) {
        revive(call);
    }
    if (critical(call)) {
        // Table row 1 is a percentage added on top: if it gives 50, a heal of 1,000 becomes 1,500.
        amount = healClamp(std::int64_t{amount} + std::int64_t{amount} * btCalc(1) / 100);
    }
    if (reviving && ts.maxHp > 0) {
        // The gauge refills by the share of the HP; nothing without a max HP.
        const double share = std::ceil(static_cast<double>(amount) / static_cast<double>(ts.maxHp) * 100.0);
        // Clamped while still a double, because converting an out-of-range value to an integer is
        // undefined. A heal of 250 on 1,000 max HP is 25 percent, so a gauge of 400 regains 100.
        // The share is rounded up, so even 1 HP counts as a full percent.
        const std::int64_t percent = static_cast<std::int64_t>(std::clamp(share, 0.0, 1.0e9));
        const std::int64_t refill = std::min<std::int64_t>(percent * ts.maxBreakGauge / 100, INT32_MAX);
        (void)target->subBreakGauge(static_cast<std::int32_t>(-refill), false);
        if (refill > 0) {
            call.meter(target, 3);
        }
    }
    // HP is given after the revival, once death has been cured.
    target->addHP(amount);
    call.popup(target, 3, amount);
    call.meter(target, 0);
    return -1;
}

// The parts of the mixed kinds: HP (100 or 103), EP (101), CP (102).
void healPart(Call& call, std::int32_t part, std::int32_t value) {
    BattleCharWork* target = call.target;
    Status ts;
    // Read anew for each part, so the second part of a mixed heal works from the status the first
    // one left.
    target->getBattleStatus(ts);
    // As in healHp, this has to precede the sizing because it may lower the value and raise the
    // max HP.
    if (part == 103) {
        value = temporaryHp(call, ts, value);
    }
    std::int32_t amount = healAmount(call, ts, part, value, 0, 0);
    if (critical(call)) {
        amount = halfAgain(amount);
    }
    if (part == 100 || part == 103) {
        target->addHP(amount);
        call.popup(target, 3, amount);
        call.meter(target, 0);
    } else if (part == 101) {
        giveEp(call, target, amount);
    } else {
        giveCp(call, target, amount);
    }
}

// Unlike the heals, a hit returns its damage, so it counts towards the damage sum. A miss returns
// -1 and an absorbed hit 0.
std::int32_t drain(Call& call) {
    if (!call.hit) {
        return -1;
    }
    const std::uint32_t damage =
        call.work.baseDamage(call.target, call.kind() == 109 ? 1 : 2, call.p1, call.element, call.flags);
    call.took();
    // An absorbed hit gives the actor nothing back, although the popup and meter calls still run
    // with 0.
    const std::uint64_t basis = call.absorbed ? 0 : damage;
    // P2 is a percentage of the damage: 50 on 800 heals 400. The product is formed in 64 bits and
    // capped before it becomes a signed amount.
    std::int64_t heal = static_cast<std::int64_t>(
        std::min<std::uint64_t>(static_cast<std::uint32_t>(call.effect.param2()) * basis / 100, INT32_MAX));
    if (critical(call)) {
        heal = halfAgain(static_cast<std::int32_t>(heal));
    }
    call.actor->addHP(static_cast<std::int32_t>(heal));
    call.popup(call.actor, 3, static_cast<std::int32_t>(heal));
    call.meter(call.actor, 0);
    return call.absorbed ? 0 : static_cast<std::int32_t>(std::min<std::uint32_t>(damage, INT32_MAX));
}

// Moves a fixed amount of EP or CP from target to actor. It returns -1 in every case, as theft
// deals no damage.
std::int32_t steal(Call& call, bool cp) {
    if (!call.hit) {
        return -1;
    }
    Status ts;
    call.target->getBattleStatus(ts);
    const std::int32_t held = cp ? ts.cp : ts.ep;
    // Never more than the target holds: a P1 of 100 against 60 EP steals 60, and a negative P1
    // steals nothing.
    const std::int32_t stolen = call.absorbed ? 0 : std::clamp(call.p1, 0, held);
    BattleProc* battle = call.battle();
    // Affects the display only: in such a battle an enemy still receives the points, but its gain
    // is not shown.
    const bool showActor = !(battle != nullptr && battle->isVardanBattle() && call.actor->isEnemy());
    if (cp) {
        // The actor's gain is a negative subtraction of the same amount the target loses, so the
        // total is preserved up to the limits of subCP.
        call.actor->subCP(-stolen);
        call.target->subCP(stolen);
    } else {
        call.actor->subEP(-stolen);
        call.target->subEP(stolen);
    }
    if (showActor) {
        call.popup(call.actor, cp ? 6 : 4, -stolen);
        call.meter(call.actor, cp ? 2 : 1);
    }
    call.popup(call.target, cp ? 7 : 5, stolen);
    call.meter(call.target, cp ? 2 : 1);
    return -1;
}

// The actor's dealt damage in hundredths of a percent turned into HP (and CP).
std::int32_t absorbDealt(Call& call) {
    // Applies only when actor and target are on the same side, so opponents struck by the action
    // are not healed by it.
    if (!call.hit || call.actor->isEnemy() != call.target->isEnemy()) {
        return -1;
    }
    const std::int64_t total = call.actor->damageDealt;
    // Sixty-four bits where the unsigned 32-bit product would wrap (a
    // total of 500,000 at 100 %); the same wherever 32 bits suffice.
    auto share = [&](std::int32_t rate) -> std::int64_t {
        // With a total of 12,000 and a rate of 1,500, meaning 15 percent, the result is 1,800.
        // Fractions are dropped.
        const std::uint64_t product =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(total)) * static_cast<std::uint32_t>(rate);
        return static_cast<std::int64_t>(std::min<std::uint64_t>(product / 100 / 100, INT32_MAX));
    };
    std::int64_t hp = share(call.p1);
    // For CP, P3 is a flat amount added after the share.
    std::int64_t cp = std::clamp<std::int64_t>(share(call.effect.param2()) + call.effect.param3(), INT32_MIN, INT32_MAX);
    if (total != 0) {
        // Any damage dealt is worth at least 1 point: a total of 50 at 1 percent would round down
        // to 0 but gives 1. With no damage, the HP share stays 0.
        hp = std::max<std::int64_t>(hp, 1);
        cp = std::max<std::int64_t>(cp, 1);
    }
    Zizuz::logPrintf(2, "│ 合計ダメージ(%d) x %f％ = HP回復(%d)\n", healClamp(total), call.p1 / 100.0, healClamp(hp));
    Zizuz::logPrintf(2, "│ 合計ダメージ(%d) x %f％ + %d = CP回復(%d)\n", healClamp(total), call.effect.param2() / 100.0,
                     static_cast<int>(call.effect.param3()), healClamp(cp));
    const std::uint32_t mode = call.kind() == 130 ? 1 : 3;
    // The amounts go out as ordinary effects of kind 100 and 102 rather than straight to addHP.
    // Kind 130 issues only the HP one, though its CP figure is logged too.
    std::int32_t result = call.nested(100, healClamp(hp), 0, 0, mode);
    if (call.kind() == 131) {
        // For kind 131 the CP effect's result replaces that of the HP effect.
        result = call.nested(102, healClamp(cp), 0, 0, mode);
    }
    return result;
}

}  // namespace

namespace EffectApply {

// Returns whether the kind was handled, with the outcome in result. A kind outside 100 to 131
// leaves result untouched, while an unhandled one inside the range, such as 113, returns false
// with result already -1.
bool applyRecovery(Call& call, std::int32_t& result) {
    const std::uint16_t kind = call.kind();
    // The helpers use target and actor without checking them again, so both must be ruled out as
    // null here.
    if (kind < 100 || kind > 131 || call.target == nullptr || call.actor == nullptr) {
        return false;
    }
    BattleCharWork* target = call.target;
    result = -1;
    switch (kind) {
    case 100:
    case 103:
    case 106:
    case 107:
    case 108:
    case 116:
    case 123:
        result = healHp(call, call.p1);
        // Runs after healHp, so a revived target is already back when its conditions and its stat
        // changes of sign -1 are cleared.
        if (kind == 123) {
            (void)call.work.cureCondition(target, 0x17ffu, false, true, false);
            (void)call.work.cureCondition(target, 0x3004u, true, true, false);
            BattleMagic::cureStatChangesBySign(target, COND_STAT_MASK, -1);
        }
        return true;
    case 101:
    case 104:
    case 102:
    case 105: {
        Status ts;
        target->getBattleStatus(ts);
        // Sized by the effect's own kind, so 104 and 105 can follow another heal rule than 101 and
        // 102 while sharing the way the points are given.
        std::int32_t amount = healAmount(call, ts, kind, call.p1, call.effect.param2(), call.effect.param3());
        if (critical(call)) {
            amount = halfAgain(amount);
        }
        if (kind == 101 || kind == 104) {
            giveEp(call, target, amount);
        } else {
            giveCp(call, target, amount);
        }
        return true;
    }
    case 122: {
        Status ts;
        target->getBattleStatus(ts);
        const std::int32_t amount = healAmount(call, ts, 122, call.p1, call.effect.param2(), call.effect.param3());
        // A result of 9999 is a signal, not a heal: the target drops to 1 HP, so 350 HP loses 349,
        // and no CP is given.
        if (amount == 9999 && ts.hp > 1) {
            target->takeDamage(ts.hp - 1);
            call.popup(target, 1, ts.hp - 1);
            call.meter(target, 0);
        } else if (amount > 0) {
            // The amount is fed in as the value of a CP heal, so it passes through the heal rule
            // and the critical check once more.
            healPart(call, 102, amount);
        }
        return true;
    }
    // In the mixed kinds P1, P2 and P3 are not three inputs to one heal: each is the value of its
    // own part, taken in the order of the calls.
    case 118:
        healPart(call, 100, call.p1);
        healPart(call, 101, call.effect.param2());
        return true;
    case 119:
        healPart(call, 100, call.p1);
        healPart(call, 102, call.effect.param2());
        return true;
    // The HP part runs as 103 rather than 100, so a P1 above 100 also grants temporary HP.
    case 124:
        healPart(call, 103, call.p1);
        healPart(call, 102, call.effect.param2());
        return true;
    case 120:
        healPart(call, 101, call.p1);
        healPart(call, 102, call.effect.param2());
        return true;
    case 121:
        healPart(call, 100, call.p1);
        healPart(call, 101, call.effect.param2());
        healPart(call, 102, call.effect.param3());
        return true;
    // The damage returned by drain replaces the preset -1.
    case 109:
    case 112:
        result = drain(call);
        return true;
    case 110:
    case 111:
        result = steal(call, kind == 111);
        return true;
    case 130:
    case 131:
        result = absorbDealt(call);
        return true;
    default:
        return false;
    }
}

}  // namespace EffectApply
