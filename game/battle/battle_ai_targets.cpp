// Whether an AI row's action can be aimed now: the refusals of the
// fighter's conditions and the side overrides, the candidates of the row's
// target rule, and the walk over candidates and points until one is hit
// and reached; the approach fallback to the basic attack when none is.
#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/math_helpers.h"
#include "game/battle/battle_ai_ratios.h"
#include "game/battle/battle_ai_rules.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_area_points.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_targets.h"
#include "game/battle/ui_btl_at_icon.h"

using Zizuz::Math::Vector3;

namespace {

using namespace BattleAiRatios;
using namespace BattleAiRules;

constexpr std::uint16_t kAiBasicAttack = 1;
constexpr std::uint16_t kSummonEffect = 215;
constexpr std::uint16_t kSummonedEffect = 225;
// Characters and usable summon groups a battle holds at most.
constexpr std::uint32_t kMostPresent = 12;

// The target kinds whose candidate is the target itself.
bool aimsAtCharacter(std::uint8_t kind) { return inRange(kind, 10, 13) || kind == 19 || inRange(kind, 50, 52); }

// -1 stands for a unit without an icon, or a battle without a manager. Rule 50 (at least p)
// therefore drops such units even for p = 0, while rule 51 (at most p) keeps them.
std::int32_t atValue(const BattleProc* battle, const BattleCharWork* c) {
    const UIBtlAtIcon* icon = battle->atManager != nullptr ? battle->atManager->findIcon(c, false) : nullptr;
    return icon != nullptr ? icon->delay : -1;
}

void reverse(BattleCharList& list) {
    // j is one past the last entry still to swap. With four entries it swaps 0 with 3 and 1 with
    // 2, then stops; comparing i + 1 with j keeps an empty list from underflowing.
    for (std::uint32_t i = 0, j = list.count(); i + 1 < j; ++i, --j) {
        list.swap(i, j - 1);
    }
}

// Keeps the entries the test passes, in order.
template <class Test>
void keepOnly(BattleCharList& list, Test test) {
    // Built in a second list and copied back afterwards, so the list is not changed while it is
    // being walked.
    BattleCharList kept;
    for (BattleCharWork* c : list) {
        if (test(*c)) {
            (void)kept.append(c);
        }
    }
    (void)list.copyFrom(kept);
}

}  // namespace

void BattleAiWork::collectSelectable(std::uint32_t flags, std::uint8_t sort, BattleCharList& out) const {
    out.clear();
    BattleProc* battle = owner->battle;
    if (battle == nullptr || owner->magicWork == nullptr) {
        return;
    }
    const bool testSide = (flags & static_cast<std::uint32_t>(kTargetCountOffField)) == 0;
    for (BattleCharWork* c : battle->chars) {
        // A unit must pass both tests: not be found in the battle's lists, and be selectable for
        // the action now in magicWork. The flags come from the caller, which may have altered them
        // for a condition, and not from that action.
        if (!battle->findCharInLists(c, false, false, testSide) && isPossibleSelect(*owner->magicWork, c, flags, false)) {
            (void)out.append(c);
        }
    }
    battle->sortChars(out, BattleProc::CharSortSpec{owner, sort});
    // A party member's last target comes first among the other side.
    BattleCharWork* last = owner->magicWork->lockedTarget;
    // Stays -1, so that nothing moves, when there is no locked target, flag 0x2 is missing, the
    // owner is an enemy or the locked target did not make the list.
    const std::int32_t at = last != nullptr && (flags & 0x2u) != 0 && !owner->isEnemy() ? out.indexOf(last) : -1;
    // Neighbouring swaps carry the unit to the front and keep the sort order of the rest: a, b, c,
    // L becomes L, a, b, c. One swap with entry 0 would throw a to the back.
    for (std::int32_t n = at; n > 0; --n) {
        out.swap(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n - 1));
    }
}

void BattleAiWork::collectAreaPoints(const BattleActionRow& action, std::uint32_t minimum, BattleCharList& out,
                                     Zizuz::PArray<Vector3>& points) {
    (void)BattleAreaPoints::getMoreTargetPoint(*owner->magicWork, &action.data, out, points, minimum, false);
}

// Fills out, points or both. The meaning of targetParam changes with the rule: a distance, a
// character id, a share, an AT value or a minimum count. The approach argument comes in as the
// row's wish and is switched off by some rules. False is returned for an unknown rule alone.
bool BattleAiWork::collectRuleCandidates(const AlgoRow& row, const BattleActionRow& action, std::uint32_t flags,
                                         BattleCharList& out, Zizuz::PArray<Vector3>& points, bool& approach) {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    const std::uint32_t p = row.targetParam;
    const auto collect = [&](std::uint8_t sort) { collectSelectable(flags, sort, out); };
    switch (row.targetRule) {
    // Leaves both lists empty; tryRow then fills the candidates in random order.
    case 0:
        break;
    case 1:
    case 2:
    case 3:
        // Rule 1 forgets the locked target, and must do so before collecting, because
        // collectSelectable would otherwise move that unit to the front.
        if (row.targetRule == 1 && c->magicWork != nullptr) {
            c->magicWork->lockedTarget = nullptr;
        }
        collect(0);
        if (row.targetRule == 2) {
            reverse(out);
        } else if (row.targetRule == 3) {
            keepOnly(out, [&](const BattleCharWork& o) { return c->distanceTo(&o) >= static_cast<float>(p); });
        }
        break;
    case 4:
    case 5: {
        collect(0);
        // Rule 4 prefers units whose row flag is 0, rule 5 those with 1. If nobody has the
        // preferred flag the other one is tried, which is why the unfiltered list is kept in all.
        const std::uint8_t first = row.targetRule == 4 ? 0 : 1;
        BattleCharList all;
        (void)all.copyFrom(out);
        keepOnly(out, [&](const BattleCharWork& o) { return o.statusRowFlag() == first; });
        if (out.empty()) {
            (void)out.copyFrom(all);
            keepOnly(out, [&](const BattleCharWork& o) { return o.statusRowFlag() == 1 - first; });
        }
        break;
    }
    case 6:
        collect(6);
        keepOnly(out, [&](const BattleCharWork& o) { return o.getCharId() == p; });
        // At most one unit with the id remains, the first in the sort order.
        while (out.count() > 1) {
            out.removeLast();
        }
        break;
    case 7:
        // The fighter itself is the one possible candidate. With the approach off, a failure here
        // does not turn into walking up with the basic attack.
        approach = false;
        collect(6);
        keepOnly(out, [&](const BattleCharWork& o) { return &o == c; });
        break;
    case 8:
        collect(0);
        keepOnly(out, [](const BattleCharWork& o) { return o.taskId == 6; });
        break;
    case 9:
        collect(0);
        keepOnly(out, [](const BattleCharWork& o) { return o.isIncapacitated(true); });
        break;
    case 10:
    case 11:
    case 12:
    case 13: {
        // Rules 10 and 11 ask the first condition list, 12 and 13 the second; the even ones keep
        // units that carry the condition, the odd ones those that don't. targetFallback is an
        // argument of that question here, so the approach that tryRow derived from it has to be
        // switched off above.
        approach = false;
        collect(0);
        const bool second = row.targetRule >= 12;
        const bool wanted = row.targetRule == 10 || row.targetRule == 12;
        keepOnly(out, [&](const BattleCharWork& o) { return carriesSigned(&o, p, row.targetFallback, second) == wanted; });
        break;
    }
    case 14:
        // targetParam serves as the minimum for the point search.
        collectAreaPoints(action, p, out, points);
        break;
    case 15:
        // Takes the list as it stands, without the selectability test the collecting rules go
        // through.
        if (c->magicWork != nullptr) {
            (void)out.copyFrom(c->magicWork->takenIn);
        }
        break;
    case 16: {
        collect(6);
        // When no unit is found this is null, which equals no candidate's address, so the list
        // ends up empty.
        const BattleCharWork* found = battle->findBattleChar(static_cast<std::uint16_t>(c->getEdgeSide(p)));
        keepOnly(out, [&](const BattleCharWork& o) { return &o == found; });
        break;
    }
    case 17:
        // Yields points and no candidates, so the walk in tryRow goes over the points.
        if (c->magicWork != nullptr) {
            c->magicWork->placeBesideCentre(&action.data, points);
        }
        break;
    case 20: case 21: case 22: case 23:
    case 30: case 31: case 32: case 33:
    case 40: case 41: case 42: case 43: {
        // 2x by HP, 3x by EP, 4x by CP: sorted by that share.
        const std::uint8_t group = static_cast<std::uint8_t>(row.targetRule / 10);
        // The sort number is the group less one. Rule 31 gives group 3, sort 2, and keeps units
        // with at most p of EP; rule 42 gives group 4, sort 3, and reverses the order. Rules
        // ending in 3 keep the sorted list as it is.
        collect(static_cast<std::uint8_t>(group - 1));
        const auto atLeast = [&](const BattleCharWork& o) {
            return group == 2 ? hpAtLeast(o, p) : group == 3 ? epAtLeast(o, p) : cpAtLeast(o, p);
        };
        const auto atMost = [&](const BattleCharWork& o) {
            return group == 2 ? hpAtMost(o, p) : group == 3 ? epAtMost(o, p) : cpAtMost(o, p);
        };
        switch (row.targetRule % 10) {
        case 0:
            keepOnly(out, atLeast);
            break;
        case 1:
            keepOnly(out, atMost);
            break;
        case 2:
            reverse(out);
            break;
        default:
            break;
        }
        break;
    }
    case 50:
    case 51:
    case 52:
    case 53:
        collect(4);
        if (row.targetRule == 50) {
            // Compared in 64 bits because the parameter is unsigned and the AT value can be -1,
            // which a plain comparison would turn into a huge number.
            keepOnly(out, [&](const BattleCharWork& o) { return atValue(battle, &o) >= static_cast<std::int64_t>(p); });
        } else if (row.targetRule == 51) {
            keepOnly(out, [&](const BattleCharWork& o) { return atValue(battle, &o) <= static_cast<std::int64_t>(p); });
        } else if (row.targetRule == 53) {
            reverse(out);
        }
        break;
    default:
        // An unknown rule leaves nothing to aim at and forbids the approach. Outside robot battles
        // tryRow then fails.
        approach = false;
        return false;
    }
    return true;
}

void BattleAiWork::shuffleSelectable(std::uint32_t flags, BattleCharList& out) {
    BattleCharList all;
    collectSelectable(flags, 6, all);
    out.clear();
    const std::uint32_t n = all.count();
    BattleCharWork* places[BattleCharList::kCapacity] = {};
    for (BattleCharWork* c : all) {
        // Each unit draws places until it hits a free one. With n places for n units there is
        // always one left, so the drawing ends, and an empty list never gets to the division by n.
        std::uint32_t at = randomUint() % n;
        while (places[at] != nullptr) {
            at = randomUint() % n;
        }
        places[at] = c;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        (void)out.append(places[i]);
    }
}

bool BattleAiWork::summonsFit(const MagicData& action) const {
    const MagicEffect* summon = action.findEffect(kSummonEffect);
    BattleProc* battle = owner->battle;
    std::uint32_t mask = summon != nullptr ? static_cast<std::uint32_t>(summon->values[0]) : 0;
    // Covers an action without the summon effect as well, so summon is known to be set where its
    // values are read at the end.
    if (mask == 0) {
        return false;
    }
    std::uint32_t usable = 0;
    std::uint32_t remaining = mask;
    while (remaining != 0) {
        const SummonEntry* entry = findSummonEntry(remaining);
        if (entry == nullptr) {
            break;
        }
        // Each entry must take at least one bit out of remaining, or the loop would not end.
        // Groups with nothing left are also taken out of mask: for mask 3 with group 1 usable and
        // group 2 used up, usable is 1 and placeSummons gets mask 1.
        remaining &= ~entry->mask;
        if (entry->countLeft != 0) {
            ++usable;
        } else {
            mask &= ~entry->mask;
        }
    }
    if (usable == 0) {
        return false;
    }
    std::uint32_t present = 0;
    for (const BattleCharWork* c : battle->chars) {
        present += battle->findCharInLists(c, false, true, true) ? 0 : 1;
    }
    // Each usable group counts as one place. Ten present and two groups make 12 and still fit;
    // eleven and two do not.
    if (present + usable > kMostPresent) {
        return false;
    }
    return battle->battleMap.placeSummons(owner, mask, owner->magicWork->targetPoint,
                                          static_cast<float>(summon->values[1]));
}

bool BattleAiWork::tryTarget(const BattleActionRow& action, BattleCharWork* candidate, const Vector3* point,
                             bool testOnly, bool placeTarget, bool approach) {
    // Either point or candidate must be given: without a point the candidate is used unchecked.
    BattleMagic& work = *owner->magicWork;
    BattleProc* battle = owner->battle;
    BattleCharWork* target = nullptr;
    // Keeps the no-point mark when the action aims at a character. Otherwise it becomes the given
    // point, or the place where the candidate stands, and target stays null.
    Vector3 at(BattleMagic::kNoPoint, 0.0f, 0.0f);
    if (point != nullptr) {
        at = *point;
    } else if (aimsAtCharacter(action.data.targetKind())) {
        target = candidate;
    } else {
        at = candidate->getPosition();
    }
    // When false, the targets already in the work are left untouched and judged as they are.
    if (placeTarget) {
        work.currentTarget = target;
        work.setTargetPoint(at);
        work.collectTargets(true);
    }
    // Two conditions: the action hits somebody, and the fighter can get into position. The route
    // is not worked out when nobody is hit.
    if (work.targets.empty() || !battle->battleMap.makeRoute(owner, approach, false, nullptr)) {
        return false;
    }
    // A test stops before any action is set, and before the summon checks, so its yes covers hit
    // and route alone.
    if (testOnly) {
        return true;
    }
    if ((owner->workFlags & 0x2u) != 0) {
        // The route had to pick a stand place on the way: the fighter walks
        // there with its basic attack instead.
        return takeBasicAttack();
    }
    // Has to come after the target point is set, since summonsFit places the summoned units around
    // that point.
    if (action.data.hasEffect(kSummonEffect) && !summonsFit(action.data)) {
        return false;
    }
    if (action.data.hasEffect(kSummonedEffect)) {
        bool summoned = false;
        // One target summoned by this fighter is enough; the others need not be its own.
        for (const BattleCharWork* t : work.targets) {
            summoned = summoned || (t->aiWork != nullptr && t->aiWork->summoner == owner);
        }
        if (!summoned) {
            return false;
        }
    }
    setAction(&action);
    setActFlag();
    return true;
}

bool BattleAiWork::takeBasicAttack() {
    BattleMagic& work = *owner->magicWork;
    BattleCharWork* target = work.currentTarget;
    // Target and point are saved by value before resetAction and put back once the basic attack's
    // data is in, so the fighter keeps its aim while the action changes.
    const Vector3 point = work.targetPoint;
    work.resetAction();
    const BattleActionRow* basic = findAction(kAiBasicAttack);
    if (basic == nullptr) {
        return false;
    }
    work.setTableData(basic->data, true);
    work.currentTarget = target;
    work.setTargetPoint(point);
    setAction(basic);
    setActFlag();
    return true;
}

bool BattleAiWork::approachFallback(const BattleActionRow& action) {
    BattleMagic& work = *owner->magicWork;
    BattleCharList candidates;
    // Collected by the flags of the action that failed, not by those of the basic attack that will
    // replace it.
    collectSelectable(action.data.flags, 0, candidates);
    const BattleActionRow* basic = findAction(kAiBasicAttack);
    if (basic != nullptr) {
        work.setTableData(basic->data, true);
        for (BattleCharWork* c : candidates) {
            if (aimsAtCharacter(basic->data.targetKind())) {
                work.currentTarget = c;
                work.setTargetPoint(nullptr);
            } else {
                work.currentTarget = nullptr;
                work.setTargetPoint(c->getPosition());
            }
            // The approach is allowed, and the route has to be one that stops at a stand place on
            // the way (work flag 0x2). A plain route is not enough here. No targets are collected,
            // as the walk need not hit anybody.
            if (owner->battle->battleMap.makeRoute(owner, true, false, nullptr) && (owner->workFlags & 0x2u) != 0) {
                setAction(basic);
                setActFlag();
                return true;
            }
        }
    }
    // Also reached when the fighter has no basic attack; the work is left without an action either
    // way.
    work.resetAction();
    return false;
}

// Runs in a fixed order: refusals by condition, side overrides, uses left, candidates of the rule,
// then the walk through tryTarget. The first candidate or point that works ends it. With testOnly
// no action is set and the approach is not tried, so true then speaks for the row's own action.
bool BattleAiWork::tryRow(const AlgoRow* row, bool testOnly, bool placeTarget) {
    BattleCharWork* c = owner;
    if (row == nullptr || c == nullptr || c->battle == nullptr || c->magicWork == nullptr) {
        return false;
    }
    const BattleActionRow* found = findAction(row->actionId);
    if (found == nullptr) {
        return false;
    }
    const BattleActionRow& action = *found;
    BattleProc* battle = c->battle;
    BattleMagic& work = *c->magicWork;
    const bool robots = battle->isVardanBattle();
    const std::uint8_t category = action.data.category;
    const std::uint32_t first = firstList(*c);
    const std::uint32_t second = secondList(*c);
    std::uint32_t flags = action.data.flags;
    // Rows with condition 105 or 106 skip the refusals and the confusion swap, but the side
    // overrides and the uses below still hold for them.
    if (row->condition != 105 && row->condition != 106) {
        const bool broken = c->hasKind16Condition() || (second & kBreakState2) != 0;
        if (broken && isCraftOrArts(category)) {
            return false;
        }
        // Category 11 falls under the craft seal in robot battles only.
        if ((first & kCraftSeal) != 0 &&
            (category == 1 || category == 23 || category == 30 || category == 31 || (robots && category == 11))) {
            return false;
        }
        if ((first & kArtsSeal) != 0 && inRange(category, 20, 22)) {
            return false;
        }
        // Confusion swaps the sides: a category 1 action meant for the other side turns on the
        // fighter's own, so flags 0x6 become 0x5, and a supporting category 20 action goes to the
        // other side. Anything else is refused.
        if ((first & kConfused) != 0) {
            if (category == 1) {
                flags = (flags & ~0x2u) | 0x1u;
            } else if (category == 20 && hasSupportingEffect(action.data)) {
                flags = (flags & ~0x1u) | 0x2u;
            } else {
                return false;
            }
        }
    }
    // The first match wins. This case clears the two side bits and keeps the rest, while the other
    // two replace the flags altogether.
    if ((first & kNoSides) != 0) {
        flags &= ~0x3u;
    } else if ((second & kOwnSideOnly2) != 0) {
        flags = 0x1;
    } else if ((second & kOtherSideOnly2) != 0) {
        flags = 0x2;
    }
    // Just zero refuses the row; the count is not lowered here.
    if (row->usesLeft == 0) {
        return false;
    }
    // Selectability is judged for the fighter's current action.
    if (work.action.id != action.data.id) {
        work.setTableData(action.data, true);
    }
    // Passed on by reference, so the rule can still withdraw it.
    bool approach = row->targetFallback != 0;
    BattleCharList candidates;
    Zizuz::PArray<Vector3> points;
    (void)collectRuleCandidates(*row, action, flags, candidates, points, approach);
    // In robot battles a rule that finds no candidates falls back to all selectable units in
    // random order, whatever the rule was. Points already found are kept.
    if (row->targetRule == 0 || (robots && candidates.empty())) {
        shuffleSelectable(flags, candidates);
    }
    if ((first & kNoSides) != 0 || (second & (kOtherSideOnly2 | kOwnSideOnly2)) != 0) {
        // Units of the fighter's own side first, then the rest, each group in the order it had.
        // This affects which one is tried first and drops nobody.
        BattleCharList ordered;
        for (BattleCharWork* o : candidates) {
            if ((o->stateFlags & BattleCharWork::kEnemySide) == (c->stateFlags & BattleCharWork::kEnemySide)) {
                (void)ordered.append(o);
            }
        }
        for (BattleCharWork* o : candidates) {
            if (!ordered.contains(o)) {
                (void)ordered.append(o);
            }
        }
        (void)candidates.copyFrom(ordered);
    }
    if (candidates.empty() && points.count() == 0) {
        return approach && !testOnly && approachFallback(action);
    }
    work.setTableData(action.data, true);
    const std::uint8_t kind = action.data.targetKind();
    // These target kinds use one fixed point: the fighter's own place for 17, the centre of the
    // battle map for the others. The candidates are thrown away, but at least one candidate or
    // point was needed to get this far.
    if (kind == 17 || kind == 29 || kind == 31 || kind == 32 || kind == 53) {
        candidates.clear();
        (void)points.reset();
        const Zizuz::Math::Vector4& centre = battle->battleMap.centre;
        const Vector3 only = kind == 17 ? c->getPosition() : Vector3(centre.getX(), centre.getY(), centre.getZ());
        (void)points.pushBack(only);
    }
    for (BattleCharWork* candidate : candidates) {
        if (tryTarget(action, candidate, nullptr, testOnly, placeTarget, approach)) {
            return true;
        }
    }
    for (const Vector3& point : points) {
        if (tryTarget(action, nullptr, &point, testOnly, placeTarget, approach)) {
            return true;
        }
    }
    // A failed walk leaves the last try's data behind, so the work is reset before the approach is
    // considered. This happens in a test as well.
    work.resetAction();
    return approach && !testOnly && approachFallback(action);
}
