// The link abilities of a turn: before an enemy's blow a linked partner
// stepping in front of the fighter it aims at (SolidGuard, Protect), before
// a member's arts its partner's boost, and after the action the partners'
// answers (quick charges after arts; cures, yells and counters after a foe's
// blow).
#include <cstdint>

#include "framework/core/text_helpers.h"
#include "game/battle/battle_ai_rules.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"

namespace {

using BattleAiRules::aiFighterName;

// Starts reactions of linked partners around the resolution of one action held in the owner's
// magicWork. protectTargets works ahead of the blow: it swaps protectors into work.targets and
// work.currentTarget, so whatever reads them later sees the protector. boostArts and
// linkAbilitiesAfterAction leave the targets alone and start at most one reaction per call. All
// three ask battle->linkMgr for the partner and for the ability, call startReaction on the partner
// with state 4, and then clear bit 0x800 of its workFlags.
constexpr std::uint16_t kNoProtectEffect = 243;
constexpr std::uint16_t kCoverAbility = 19;
constexpr std::uint16_t kSolidGuardAbility = 38;
constexpr std::uint16_t kProtectAbility = 18;
constexpr std::uint16_t kSolidGuardAction = 538;
constexpr std::uint16_t kProtectAction = 518;
constexpr std::uint8_t kSolidGuardTask = 50;
constexpr std::uint8_t kProtectTask = 39;
constexpr std::uint32_t kProtectState = 4;
constexpr std::uint32_t kReactionMark = 0x800;
constexpr std::uint32_t kMostPairs = 16;

// At or below 20 % of the maximum HP, in 64 bits.
bool lowOnHp(const BattleCharWork& c) {
    // 200 of 1000 gives 20000 <= 20000 and counts as low; 201 gives 20100 and does not.
    const std::int64_t hp = c.getStatus().hp;
    const std::int64_t maxHp = c.getStatus().maxHp;
    return hp * 100 <= maxHp * 20;
}

// The damage the action's first two effects would do to the target.
std::int64_t estimatedDamage(BattleMagic& work, BattleCharWork* target) {
    // An estimate without a hit check. Kinds outside 1 to 8 add nothing, so an action made of
    // those counts as 0 damage.
    std::int64_t total = 0;
    for (std::uint32_t n = 0; n < 2; ++n) {
        const MagicEffect& effect = work.action.effects[n];
        const std::uint16_t kind = effect.kind();
        if (kind >= 1 && kind <= 3) {
            total += work.baseDamage(target, kind, effect.param1(), work.action.element, work.action.flags);
        } else if (kind >= 6 && kind <= 8) {
            // Kinds 6 to 8 share the formulas of 1 to 3 (7 - 5 = 2) but pass 0 for element and
            // flags. Kind 4 needs no formula: its parameter is the damage.
            total += work.baseDamage(target, kind - 5, effect.param1(), 0, 0);
        } else if (kind == 4) {
            total += effect.param1();
        }
    }
    return total;
}

// One planned swap: protector takes the blow aimed at target. A null protector marks both an
// unused slot and a cancelled pair, and the loops over the array skip it.
struct Cover {
    BattleCharWork* target = nullptr;
    BattleCharWork* protector = nullptr;
    bool solid = false;
};

}  // namespace

// Works in passes: collect the pairs, cancel mutual ones, rewrite the target list, remove
// duplicates, start the reactions. The list is not touched while pairs are collected, so each
// lookup is made for a fighter originally aimed at.
void BattleAiWork::protectTargets() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    BattleMagic& work = *c->magicWork;
    const MagicData& action = work.action;
    const std::uint32_t cls = work.effectClass(&action, nullptr);
    if (!c->isEnemy() || battle == nullptr || battle->linkMgr == nullptr || action.hasEffect(kNoProtectEffect) ||
        (cls != kEffectClassPhysical && cls != kEffectClassMagic)) {
        return;
    }
    BattleLinkMgr& links = *battle->linkMgr;
    Cover covers[kMostPairs];
    std::uint32_t count = 0;
    for (BattleCharWork* h : work.targets) {
        BattleCharWork* q = links.getLinkPartner(h, true);
        // The attacker does not shield its own victim. Once 16 pairs are planned, further targets
        // simply keep their blow.
        if (q == nullptr || q == c || count == kMostPairs) {
            continue;
        }
        const std::int64_t hp = h->getStatus().hp;
        // A partner with ability 19, the Counter row of kAnswers, holds back while the target is
        // above half HP and would survive the estimate. With 600 of 1000 HP and 500 estimated
        // damage it stays out; at exactly 500 HP the half test fails and the cover is considered.
        if (links.hasLinkAbility(q, kCoverAbility) && hp * 2 > std::int64_t{h->getStatus().maxHp} &&
            estimatedDamage(work, h) < hp) {
            continue;
        }
        // The hit is checked before any ability is asked for, since a blow that misses needs
        // nobody in front of it.
        if (!work.checkHit(h)) {
            frameworkLog(2, "リンクアビリティ[かばう/堅守]：攻撃を回避したので実行させない。(回避したキャラID:%d)\n",
                         static_cast<int>(h->getCharId()));
            continue;
        }
        if (lowOnHp(*q)) {
            continue;
        }
        // SolidGuard has precedence; Protect is asked for just when it fails, so a target gets at
        // most one protector.
        if (links.checkLinkAbilityReaction(q, kSolidGuardAbility, 1, false)) {
            covers[count++] = {h, q, true};
        } else if (links.checkLinkAbilityReaction(q, kProtectAbility, 1, false)) {
            covers[count++] = {h, q, false};
        }
    }
    // Two who would shield each other: the one with less HP steps out and
    // the other takes the blow for both.
    for (std::uint32_t a = 0; a < count; ++a) {
        for (std::uint32_t b = a + 1; b < count; ++b) {
            Cover& x = covers[a];
            Cover& y = covers[b];
            // Looks for pairs of the form A covered by B and B covered by A. Left alone, the
            // replacement below would turn the list A,B into B,B and then into A,A.
            if (x.protector == nullptr || y.protector == nullptr || x.protector != y.target ||
                y.protector != x.target) {
                continue;
            }
            // With A at 300 HP and B at 500, the pair in which A protects is dropped and B covers
            // A. On equal HP the later pair is dropped.
            Cover& leaving = x.protector->getStatus().hp < y.protector->getStatus().hp ? x : y;
            leaving.protector = nullptr;
        }
    }
    bool any = false;
    for (Cover& cover : covers) {
        if (cover.protector == nullptr) {
            continue;
        }
        for (std::uint32_t n = 0; n < work.targets.count(); ++n) {
            if (work.targets[n] == cover.target) {
                work.targets.set(n, cover.protector);
            }
        }
        // Kept in step with the list, or the main target would still be the fighter that was
        // covered.
        if (work.currentTarget == cover.target) {
            work.currentTarget = cover.protector;
        }
        any = true;
    }
    if (!any) {
        return;
    }
    // Each fighter once in the list.
    BattleCharList kept;
    // If B was a target itself and covers A, the list A,B has become B,B; without this pass B
    // would stand in it twice.
    for (BattleCharWork* t : work.targets) {
        (void)kept.appendOnce(t);
    }
    (void)work.targets.copyFrom(kept);
    for (const Cover& cover : covers) {
        if (cover.protector == nullptr) {
            continue;
        }
        BattleCharWork* q = cover.protector;
        // The reactions start after the list is final, and each is directed at the attacker.
        q->startReaction(c, cover.solid ? kSolidGuardAction : kProtectAction, kProtectState,
                         cover.solid ? kSolidGuardTask : kProtectTask);
        frameworkLog(2, cover.solid ? "LinkAbility[%s:SolidGuard]\n" : "LinkAbility[%s:Protect]\n", aiFighterName(q));
        q->workFlags &= ~kReactionMark;
    }
}

namespace {

// One row: the ability and mode to ask the link manager for, then the reaction's action id and
// task. The line is used as a format string with the partner's name as its one argument, so it
// must hold exactly one %s.
struct Boost {
    std::uint16_t ability;
    std::uint32_t mode;
    std::uint16_t reaction;
    std::uint8_t task;
    const char* line;
};
// First match wins.
constexpr Boost kBoosts[] = {
    {44, 0, 544, 56, "LinkAbility[%s:BoostArts4]\n"},
    {43, 2, 543, 55, "LinkAbility[%s:BoostArts3]\n"},
    {36, 2, 536, 48, "LinkAbility[%s:BoostArts2]\n"},
    {16, 2, 516, 37, "LinkAbility[%s:BoostArts]\n"},
};

}  // namespace

// Covers party members' actions of categories 20 to 22 whose effect class is magic. The partner's
// reaction is directed at the caster, and the first row that passes ends the search, so boosts do
// not stack.
void BattleAiWork::boostArts() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    BattleMagic& work = *c->magicWork;
    const std::uint8_t category = work.action.category;
    if (c->isEnemy() || battle == nullptr || battle->linkMgr == nullptr || category < 20 || category > 22 ||
        work.effectClass(&work.action, nullptr) != kEffectClassMagic) {
        return;
    }
    BattleLinkMgr& links = *battle->linkMgr;
    BattleCharWork* q = links.getLinkPartner(c, true);
    if (q == nullptr) {
        return;
    }
    for (const Boost& boost : kBoosts) {
        if (links.checkLinkAbilityReaction(q, boost.ability, boost.mode, false)) {
            q->startReaction(c, boost.reaction, kProtectState, boost.task);
            q->workFlags &= ~kReactionMark;
            frameworkLog(2, boost.line, aiFighterName(q));
            return;
        }
    }
}

namespace {

// Shared by two tables that use name differently: the quick charges hold a whole log line, the
// answers a bare name put into a format. The field on is read for the answers; a quick charge is
// directed at the acting fighter.
struct AfterAction {
    std::uint16_t ability;
    std::uint32_t mode;
    const char* name;
    std::uint16_t reaction;
    std::uint8_t task;
    // 0 the partner itself, 1 the fighter hit, 2 the acting foe.
    std::uint8_t on;
};
constexpr AfterAction kQuickCharges[] = {
    {42, 2, "LinkAbility[QuickCharge4]\n", 542, 54, 0},
    {41, 2, "LinkAbility[QuickCharge3]\n", 541, 53, 0},
    {34, 2, "LinkAbility[QuickCharge2]\n", 534, 46, 0},
    {14, 2, "LinkAbility[QuickCharge]\n", 514, 35, 0},
};
// First match wins; each needs its roll and the partner's damage test.
constexpr AfterAction kAnswers[] = {
    {51, 1, "HeavyRage", 550, 62, 0},     {31, 1, "LivelyYell2", 531, 43, 1},  {32, 1, "FirstAid2", 532, 44, 1},
    {33, 1, "HeavyRage", 533, 45, 0},     {46, 1, "QuickCure4", 546, 58, 1},   {45, 1, "QuickCure3", 545, 57, 1},
    {35, 1, "QuickCure2", 535, 47, 1},    {11, 1, "LivelyYell", 511, 32, 1},   {12, 1, "FirstAid", 512, 33, 1},
    {13, 1, "Rage", 513, 34, 0},          {15, 1, "QuickCure", 515, 36, 1},    {49, 2, "UltraCounter", 549, 61, 2},
    {48, 2, "SuperCounter", 548, 60, 2},  {39, 2, "RageCounter", 539, 51, 2},  {47, 2, "HeavyCounter", 547, 59, 2},
    {19, 2, "Counter", 519, 40, 2},
};
constexpr std::uint32_t kStateFlag10 = 0x10;

}  // namespace

// Returns true when a partner's reaction was started, false when nothing follows. A call starts
// one reaction at most, even if several targets were hit.
bool BattleAiWork::linkAbilitiesAfterAction() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    if (battle == nullptr || battle->linkMgr == nullptr) {
        return false;
    }
    BattleLinkMgr& links = *battle->linkMgr;
    BattleMagic& work = *c->magicWork;
    const std::uint8_t category = work.action.category;
    // An enemy with extraFlag or state bit 0x10 set also takes this branch, so its targets'
    // partners give no answer to that action.
    if (!c->isEnemy() || extraFlag != 0 || (c->stateFlags & kStateFlag10) != 0) {
        BattleCharWork* q = links.getLinkPartner(c, true);
        if (category < 20 || category > 22 || q == nullptr) {
            return false;
        }
        for (const AfterAction& row : kQuickCharges) {
            if (links.checkLinkAbilityReaction(q, row.ability, row.mode, false)) {
                q->startReaction(c, row.reaction, kProtectState, row.task);
                frameworkLog(2, "%s", row.name);
                q->workFlags &= ~kReactionMark;
                return true;
            }
        }
        return false;
    }
    for (BattleCharWork* h : work.targets) {
        BattleCharWork* q = links.getLinkPartner(h, true);
        if (q == nullptr || q == c) {
            continue;
        }
        for (const AfterAction& row : kAnswers) {
            // The counters are directed at the acting foe and are skipped once it has no HP left;
            // cures and yells further along can still match.
            if (row.on == 2 && c->getStatus().hp == 0) {
                continue;
            }
            // The damage test runs after the ability check has passed. A failure of either moves
            // on to the next row, so one partner may be checked for several abilities.
            if (!links.checkLinkAbilityReaction(q, row.ability, row.mode, false) || !links.checkLinkAbilityDamage(q)) {
                continue;
            }
            BattleCharWork* on = row.on == 0 ? q : row.on == 1 ? h : c;
            q->startReaction(on, row.reaction, kProtectState, row.task);
            frameworkLog(2, "LinkAbility[%s:%s]\n", aiFighterName(q), row.name);
            q->workFlags &= ~kReactionMark;
            return true;
        }
    }
    return false;
}
