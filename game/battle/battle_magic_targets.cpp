// An action as a fighter performs it: the record adjusted for the user
// (area, reach, angle, height window, the physical-to-magic swap, the
// counter), who may be chosen as its target, the point it aims at with the
// user's followers, and the saved and held copies of the action and its
// targets.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/data_table_base.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_effect.h"
#include "game/tables/status_table.h"

using Zizuz::Math::Vector3;

namespace {

// Sides are relative to the user: for an enemy user, the allies are the enemies. With both side
// bits set, isPossibleSelect makes no side test.
constexpr std::uint32_t kFlagAllies = 0x1;
constexpr std::uint32_t kFlagEnemies = 0x2;
constexpr std::uint32_t kFlagSelf = 0x4;
constexpr std::uint32_t kFlagDown = 0x8;
constexpr std::uint32_t kFlagWeaponAngle = 0x100;
constexpr std::uint32_t kFlagWeaponShape = 0x200;
constexpr std::uint32_t kFlagQuartzArea = 0x400;
// Lifts two tests in isPossibleSelect: the one on stateFlags bit 0x10 and the first of the list
// switches of findCharInLists.
constexpr std::uint32_t kFlagUntouchable = 0x20000;
constexpr std::uint32_t kFlagNoVardanUnit = 0x80000;
constexpr std::uint32_t kFlagReserve = 0x100000;
// Tested against a fighter's second condition list. It has the same value as kFlagUntouchable, but
// that one belongs to the action flags, so the two must not be mixed.
constexpr std::uint32_t kPossessed = 0x20000;  // second list
// Sizes below this count as no area at all.
constexpr float kNoArea = 0.00001f;
constexpr float kMarkArea = 20.0f;
// A follower chain longer than the battle's fighters loops.
constexpr std::uint32_t kFollowerLimit = 64;


// The item row of the user's weapon in its battle style.
const ItemData* weaponRow(const BattleCharWork& user) {
    // Null comes back without an item manager or with slot 0 empty, so callers must be ready to go
    // on without a weapon.
    const ItemManager* items = BattleRules::items();
    const std::uint16_t weapon = user.getEquipmentItem(0);
    if (items == nullptr || weapon == BattleCharWork::kNoItem) {
        return nullptr;
    }
    const std::uint16_t style = items->getChrStyle(user.getCharId());
    return items->getItemData(weapon, style);
}


// The excluded categories are refused first, even where the action would count as arts. Target
// kinds 10 and 11 are refused too, but calcArea may already have turned them into 12 and 13 before
// it asks.
bool mayTakeQuartzArea(const MagicData& a) {
    switch (a.category) {
        case 1: case 2: case 11: case 12: case 23: case 30: case 31: return false;
        default: break;
    }
    const bool arts = BattleRules::isArts(a.category) || BattleRules::isGroupArts(a);
    return arts && a.targetKind() != 10 && a.targetKind() != 11;
}


// Looks through slots 2 to 8 and stops at the first item whose action has the effect. Empty slots
// are skipped, and a missing item manager means no effect.
bool hasQuartzEffect(const BattleCharWork& user, std::uint16_t kind) {
    const ItemManager* items = BattleRules::items();
    for (std::uint32_t slot = 2; items != nullptr && slot < 9; ++slot) {
        const std::uint16_t id = user.getQuartzItem(slot);
        const ItemData* row = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
        if (row != nullptr && row->action.hasEffect(kind)) {
            return true;
        }
    }
    return false;
}

// In a Vardan battle the id found from the fighter's model replaces its own id for the lookup;
// 0xFFFF means there is none and the own id stays. A table that is not null proves that app is not
// null, so app is used below without a test.
std::uint8_t swapTypeOf(const BattleCharWork& user) {
    const KX3App* app = getApp();
    const StatusTable* table = app != nullptr ? app->getTables().status : nullptr;
    if (table == nullptr) {
        return 0;
    }
    std::uint16_t id = user.getCharId();
    if (user.battle != nullptr && user.battle->isVardanBattle() && user.chara != nullptr) {
        const std::uint16_t pilot = app->getGameCharId(user.getModelId(), user.chara->getModelName());
        if (pilot != 0xFFFF) {
            id = pilot;
        }
    }
    return table->swapType(id);
}

// The order of the arguments matters: the candidate's height is measured against the user's, with
// separate limits upward and downward.
bool inHeightWindow(const Vector3& candidate, const Vector3& user, const MagicData& a) {
    return BattleProc::isWithinHeightBand(candidate, user, a.heightReachUp(), a.heightReachDown());
}


// Leaves out the height difference; callers that care about it add inHeightWindow.
float planar(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

// A fighter of the battle that takes part: listed and in no special list.
bool isOwnEntry(const BattleCharWork* c) {
    const BattleProc* battle = c->battle;
    return battle != nullptr && battle->chars.contains(c) && !battle->findCharInLists(c, false, false, false);
}

bool canMove(BattleCharWork* user) {
    return user->battle != nullptr && user->battle->battleMap.makeRoute(user, false, true, nullptr);
}

}  // namespace

// Works out the area and may rewrite the action's target kind on the way, so it is not a plain
// query. The steps build on each other: weapon shape, master quartz bonus, narrowing or spreading,
// and last the kinds with a fixed area. Call it once per fresh record: setTableData stores the
// result in areaSize, and a second call would add the quartz bonus again, 5 to 7 and then to 9 for
// a bonus of 2.
float BattleMagic::calcArea() {
    float area = action.areaSize();
    // Written as a negated comparison so that NaN also counts as no area. Such an action returns 0
    // here, before any of the adjustments; without an owner the record's own area is returned.
    if (!(area >= kNoArea) || owner == nullptr) {
        return area >= kNoArea ? area : 0.0f;
    }
    if ((action.flags & kFlagWeaponShape) != 0) {
        if (const ItemData* weapon = weaponRow(*owner)) {
            action.targetKind() = weapon->action.targetKind();
        }
        // The area comes from the user's status and replaces the record's even if no weapon was
        // found; only the target kind needs the weapon.
        area = static_cast<float>(owner->getStatus().sizeB);
        // An enemy of size 3 with kind 10 gets kind 12 and an area of 3. At size 1 the kind stays
        // as it is.
        if (owner->isEnemy() && area > 1.0f) {
            if (action.targetKind() == 10) {
                action.targetKind() = 12;
            } else if (action.targetKind() == 11) {
                action.targetKind() = 13;
            }
        }
    }
    if ((action.flags & kFlagQuartzArea) != 0 && masterQuartzEnabled != 0 && mayTakeQuartzArea(action)) {
        for (const BattleMasterQuartz& slot : owner->masterQuartz) {
            const MasterQuartzEffect* wider = slot.effect(58);
            // Bonuses of several slots add up: an area of 5 with +1 and +2 becomes 8. A value that
            // is not finite is skipped, as it would spoil the sum.
            if (wider == nullptr || !std::isfinite(wider->values[0])) {
                continue;
            }
            const float before = area;
            area += wider->values[0];
            Zizuz::logPrintf(2, "範囲 %1.0f -> %1.0f\n", static_cast<double>(before), static_cast<double>(area));
            Zizuz::logPrintf(2, "MasterQuartz(%s)(lv:%d)：★アーツの範囲がアップ 範囲＋%1.0f\n", slot.name(),
                             static_cast<int>(slot.level), static_cast<double>(wider->values[0]));
        }
    }
    // Categories from 129 up take the other branch, where a master quartz can spread an item's
    // effect.
    if (action.category < 129) {
        const std::uint8_t craft = action.category;
        const std::uint32_t effectKind = effectClassOf(&action, this, nullptr);
        // A reference into the action, so the assignments below change the target kind that later
        // code reads.
        std::uint8_t& kind = action.targetKind();
        // Effect 345 narrows crafts and effect 346 arts. Kind 14 becomes 10 while its area value
        // stays; kind 16 keeps its kind but shrinks to 1.4; kinds 18 to 20 shrink to 1.0.
        if ((craft == 23 || craft == 30 || craft == 31) && effectKind <= 1 && hasQuartzEffect(*owner, 345)) {
            switch (kind) {
                case 10: case 12: case 14: case 30: kind = 10; break;
                case 16: area = 1.4f; break;
                case 18: case 19: case 20: area = 1.0f; break;
                default: kind = 11; break;
            }
        } else if (BattleRules::isArts(craft) && effectKind == 1 && hasQuartzEffect(*owner, 346)) {
            kind = 11;
        }
    } else if (masterQuartzEnabled != 0) {
        for (const BattleMasterQuartz& slot : owner->masterQuartz) {
            const MasterQuartzEffect* spread = slot.effect(57);
            if (spread == nullptr || (action.flags & kFlagEnemies) != 0) {
                continue;
            }
            // Replaces the area and does not add to it, so with 3 in one slot and 5 in a later one
            // the result is 5. A value that is not finite gives 0.
            area = std::isfinite(spread->values[0]) ? spread->values[0] : 0.0f;
            if (action.targetKind() == 10) {
                action.targetKind() = 12;
            } else if (action.targetKind() == 11) {
                action.targetKind() = 13;
            }
            Zizuz::logPrintf(2, "MasterQuartz(%s)(lv:%d)：★アイテムの効果が範囲化 範囲・円M(%.0f)\n", slot.name(),
                             static_cast<int>(slot.level), static_cast<double>(area));
        }
    }
    // Read again at this point because the steps above may have changed the kind, and the fixed
    // areas must follow the final one.
    const std::uint8_t kind = action.targetKind();
    if ((kind == 29 || kind == 31 || kind == 32) && owner->battle != nullptr) {
        area = owner->battle->battleMap.extent();
    } else if (kind == 53) {
        area = kMarkArea;
    }
    return area;
}

// Copies a table record into the action and, with adjust set, fits that copy to the owner; the
// record itself stays untouched. A null record leaves the present action in place. With adjust
// unset the values are taken raw, as setTargets needs for its probe.
void BattleMagic::setTableData(const MagicData* record, bool adjust) {
    if (record == nullptr) {
        return;
    }
    action = *record;
    if (!adjust) {
        return;
    }
    (void)damageEnable.reset();
    (void)damageEnableExtra.reset();
    // The damage filters were reset before this exit, so an empty action does not keep those of
    // the one before it.
    if (action.id == MagicData::kEmpty || owner == nullptr) {
        return;
    }
    // Comes first because calcArea may take over the weapon's target kind, and the steps after it
    // should work with the final kind.
    action.areaSize() = calcArea();
    action.setAdjustedReach(itemRange());
    const ItemData* weapon = weaponRow(*owner);
    // An angle of 0 means none was given and becomes 90. With the weapon flag the weapon's angle
    // wins over the record's, and a weapon angle of 0 also gives 90.
    if (action.angle() == 0.0f) {
        action.angle() = 90.0f;
    }
    if ((action.flags & kFlagWeaponAngle) != 0 && weapon != nullptr) {
        action.angle() = weapon->action.angle() != 0.0f ? weapon->action.angle() : 90.0f;
    }
    if ((action.flags & kFlagWeaponShape) != 0 && weapon != nullptr) {
        action.heightReachUp() = weapon->action.heightReachUp();
        action.heightReachDown() = weapon->action.heightReachDown();
    }
    // Type 0 means no swap. Type 1 turns effects of type 1 into type 3, and any other swap type
    // turns them into type 2.
    const std::uint8_t swap = action.category < 129 ? swapTypeOf(*owner) : 0;
    if (swap != 0) {
        bool swapped = false;
        for (MagicEffect& effect : action.effects) {
            if (effect.type == 1) {
                effect.type = swap == 1 ? 3 : 2;
                swapped = true;
            }
        }
        if (swapped) {
            Zizuz::logPrintf(2, "setTableData():タイプ%d :物理攻撃から魔法攻撃に差し替えました。(chrid:%d)(%s)\n",
                             static_cast<int>(swap), static_cast<int>(owner->getCharId()), action.name.c_str());
        }
    }
    const BattleAiWork* ai = owner->aiWork;
    // Runs after the swap and so catches its results too: with swap type 1, an effect goes from 1
    // to 3 and here on to weaponAtt[0].
    if (action.category == 2 && action.id == 2 && owner->isEnemy() && ai != nullptr && ai->hasWeaponAtt != 0) {
        bool taken = false;
        for (MagicEffect& effect : action.effects) {
            if (effect.type == 2 || effect.type == 3) {
                effect.type = ai->weaponAtt[0];
                taken = true;
            }
        }
        if (taken) {
            Zizuz::logPrintf(2, "setTableData():カウンターを魔法攻撃に差し替えました。(chrid:%d)(%s)\n",
                             static_cast<int>(owner->getCharId()), action.name.c_str());
        }
    }
    // Comes last, so that the ordering sees the effect types as the swaps left them.
    if (const ItemManager* items = BattleRules::items()) {
        items->orderActionEffects(action);
    }
}

// Tells whether the owner of the work may choose the candidate under these flags. Condition, side
// and list tests come first, the distance tests last; skipReach or a category of 0 ends the check
// before distance matters. The flags are a local copy, and the current target is put back after
// the route search.
bool isPossibleSelect(BattleMagic& work, BattleCharWork* candidate, std::uint32_t flags, bool skipReach) {
    BattleCharWork* user = work.owner;
    if (user == nullptr || candidate == nullptr) {
        return false;
    }
    const MagicData& a = work.action;
    BattleProc* battle = user->battle;
    // A possessed fighter counts for the other side. An action for enemies only, used on a
    // possessed ally, has its flag turned into allies and so passes the side test. An action with
    // effect 203 sees the real side.
    if (BattleRules::carries(candidate, kPossessed, true) && !a.hasEffect(203)) {
        if ((flags & kFlagEnemies) != 0) {
            flags = (flags & ~kFlagEnemies) | kFlagAllies;
        } else if ((flags & kFlagAllies) != 0) {
            flags = (flags & ~kFlagAllies) | kFlagEnemies;
        }
    }
    // Taking in is refused for fighters that are possessed, berserk, in the flame demon state or
    // in unity.
    if (a.hasEffect(235) && (BattleRules::carries(candidate, kPossessed | COND2_BERSERK | COND2_FLAME_DEMON, true) ||
                             BattleRules::carries(candidate, COND_UNITY, false))) {
        return false;
    }
    // Taken after the flags may have been exchanged above. Self without a side bit allows just the
    // user; together with one it adds the user to that side.
    const bool sides = (flags & (kFlagAllies | kFlagEnemies)) != 0;
    if (candidate == user) {
        if ((flags & kFlagSelf) == 0) {
            return false;
        }
    } else if ((flags & kFlagSelf) != 0 && !sides) {
        return false;
    }
    // The user chosen under M passes the side test (M with E: the user and the enemies).
    const bool sameSide = user->isEnemy() == candidate->isEnemy();
    if (candidate != user && (flags & kFlagAllies) != 0 && (flags & kFlagEnemies) == 0 && !sameSide) {
        return false;
    }
    if (candidate != user && (flags & kFlagEnemies) != 0 && (flags & kFlagAllies) == 0 && sameSide) {
        return false;
    }
    const bool down = candidate->isIncapacitated(false);
    // The down flag admits both fallen and parked fighters. The reserve flag admits a parked
    // member of the reserve party, but not a fallen one.
    if (down || candidate->isParked()) {
        const bool reserveOk = (flags & kFlagReserve) != 0 && battle != nullptr &&
                               battle->reserveParty.contains(candidate) && !down;
        if ((flags & kFlagDown) == 0 && !reserveOk) {
            return false;
        }
    }
    if (BattleRules::carries(candidate, COND2_HIDDEN, true) || BattleRules::carries(candidate, COND_CLING | COND_VANISH, false)) {
        return false;
    }
    // Stealth hides a fighter from the other side, and from its own side too when the user is
    // confused, berserk or possessed. Target kind 29 and effect 243 ignore it.
    if (BattleRules::carries(candidate, COND_STEALTH, false) && a.targetKind() != 29 && !a.hasEffect(243)) {
        const bool clearHeaded = !BattleRules::carries(user, COND_CONFUSE, false) && !BattleRules::carries(user, COND2_BERSERK | kPossessed, true);
        if (!sameSide || !clearHeaded) {
            return false;
        }
    }
    if ((flags & kFlagNoVardanUnit) != 0 && (candidate->stateFlags & BattleCharWork::kVardanUnit) != 0) {
        return false;
    }
    const std::uint8_t kind = a.targetKind();
    if (battle != nullptr && battle->isVardanBattle() && a.category != 0) {
        // Here a user that is no enemy may choose an enemy only if its owner is the battle's
        // default target. Categories 2, 11 and 31 and target kinds 51 and 53 are exempt.
        if (a.category != 2 && a.category != 11 && a.category != 31 && !user->isEnemy() && candidate->isEnemy() &&
            kind != 51 && kind != 53) {
            const BattleCharWork* marked = battle->getDefaultTarget();
            if (battle->getOwnerChar(candidate) != marked) {
                return false;
            }
        }
        const bool support = (candidate->workFlags & BattleCharWork::kVardanPartner) != 0;
        // Kinds 50, 52 and 51 are decided here and return, so the list and reach tests below do
        // not touch them. Their cases in the switch below serve battles that are not Vardan
        // battles.
        if (kind == 50 || kind == 52) {
            // With the self flag, kind 50 narrows to the user, or to its partner if the user is
            // itself a partner unit.
            if (kind == 50 && (flags & kFlagSelf) != 0) {
                const bool partner = (user->workFlags & BattleCharWork::kVardanPartner) != 0 &&
                                     battle->findVardanPartner(user) == candidate;
                if (candidate != user && !partner) {
                    return false;
                }
            }
            return !support && isOwnEntry(candidate);
        }
        if (kind == 51) {
            return !support && !battle->reserveParty.contains(candidate) && isOwnEntry(candidate);
        }
        // Kind 11 refuses a listed fighter that has parts, which leaves the choice to the parts.
        // Other kinds refuse whatever is not a listed fighter.
        if (kind == 11 && candidate->parts.count() != 0 && isOwnEntry(candidate)) {
            return false;
        }
        if (kind != 11 && !isOwnEntry(candidate)) {
            return false;
        }
    }
    if ((candidate->stateFlags & 0x10u) != 0 && (flags & kFlagUntouchable) == 0) {
        return false;
    }
    // The special lists: the reserve counts unless U allows it, a fighter
    // set aside off the field unless H does.
    if (battle != nullptr && battle->findCharInLists(candidate, (flags & kFlagUntouchable) == 0,
                                                     (flags & kFlagReserve) == 0, false)) {
        return false;
    }
    if (skipReach || a.category == 0) {
        return true;
    }
    const Vector3 from = user->getPosition();
    const Vector3 to = candidate->getPosition();
    const float reach = a.reach();
    switch (kind) {
        case 10:
        case 12: {
            if (battle == nullptr) {
                return true;
            }
            // The route search works from the current target, so the candidate is put there for
            // the call. The former target goes back whether or not a route was found, so that
            // asking does not change the choice.
            BattleCharWork* kept = work.currentTarget;
            work.currentTarget = candidate;
            bool found = battle->battleMap.makeRoute(user, false, true, nullptr);
            // A normal attack gets a second search with the second argument set, which looks for a
            // place to move to when the target itself cannot be reached.
            if (!found && a.category == 1) {
                Zizuz::logPrintf(2, "★%d の通常攻撃  isPossibleSelect %d にはたどりつけないため移動先を検索(射程 %f)\n",
                                 static_cast<int>(user->getCharId()), static_cast<int>(candidate->getCharId()),
                                 static_cast<double>(reach));
                found = battle->battleMap.makeRoute(user, true, true, nullptr);
            }
            work.currentTarget = kept;
            return found;
        }
        // These kinds depend on distance alone, with neither a height window nor a line of sight.
        case 11: case 13: case 19: case 20: case 50: case 52:
            return user->isWithinReach(to, candidate->getRadius(), reach);
        case 29: case 31: case 32: case 51: case 53:
            return true;
        case 17:
            // Centred on the user, with areaSize as a full width: an area of 10 and a candidate
            // radius of 0.5 allow a flat distance of 5.5.
            return planar(from, to) <= candidate->getRadius() + a.areaSize() * 0.5f && inHeightWindow(to, from, a) &&
                   BattleRules::inSight(battle, from, to);
        case 18: {
            if (!canMove(user)) {
                return false;
            }
            KX3App::CharacterStatus status;
            user->getBattleStatus(status);
            // A reach of 0 means none was given, and the user's movement range takes its place.
            return user->isWithinReach(to, candidate->getRadius(), reach != 0.0f ? reach : status.mov);
        }
        default: {
            // The area is placed within reach and covers half its width beyond it. Kinds 14 and 16
            // let the user move first: reach 2, area 6 and movement 5 give a limit of 10.
            float limit = reach + a.areaSize() * 0.5f;
            if (kind == 14 || kind == 16) {
                if (!canMove(user)) {
                    return false;
                }
                KX3App::CharacterStatus status;
                user->getBattleStatus(status);
                limit += static_cast<float>(status.mov);
            }
            // The user choosing itself skips the distance test but still goes through the height
            // and sight tests.
            const bool self = candidate == user && (flags & kFlagSelf) != 0;
            return (self || user->isWithinReach(to, candidate->getRadius(), limit)) && inHeightWindow(to, from, a) &&
                   BattleRules::inSight(battle, from, to);
        }
    }
}

// Aims this work and then those of the owner's followers, one after another, at the same point;
// null takes the point away from all that are reached. The walk ends at a fighter without a
// follower or a follower without magic work.
void BattleMagic::setTargetPoint(const Vector3* point) {
    BattleCharWork* visited[kFollowerLimit] = {};
    std::uint32_t count = 0;
    BattleMagic* work = this;
    while (work != nullptr) {
        work->aimAt(point);
        BattleCharWork* next = work->owner != nullptr ? work->owner->follower : nullptr;
        // The owner is noted before its follower is compared, so a fighter following itself is
        // caught. With A following B and B following A, each is aimed once and the walk stops.
        if (work->owner != nullptr && count < kFollowerLimit) {
            visited[count++] = work->owner;
        }
        if (next == nullptr) {
            break;
        }
        // A full list counts as a loop, which also keeps the index within the array.
        bool seen = count >= kFollowerLimit;
        for (std::uint32_t n = 0; n < count && !seen; ++n) {
            seen = visited[n] == next;
        }
        if (seen) {
            Zizuz::logPrintf(1, "setTargetPoint(): follower chain of %d returns to a fighter already aimed (%d)\n",
                             owner != nullptr ? static_cast<int>(owner->getCharId()) : -1,
                             static_cast<int>(next->getCharId()));
            break;
        }
        work = next->magicWork;
    }
}

// Sets point and direction for this work alone. The direction is the full difference, not scaled
// to length 1, because refreshTargetPoint adds it to the owner's position to get the point back.
void BattleMagic::aimAt(const Vector3* point) {
    // An X of kNoPoint marks that there is no point.
    targetPoint = point != nullptr ? *point : Vector3(kNoPoint, 0.0f, 0.0f);
    targetDirection = Vector3(0.0f, 0.0f, 1.0f);
    if (point == nullptr || owner == nullptr || owner->chara == nullptr) {
        return;
    }
    const Vector3 from = owner->getPosition();
    const Vector3 difference(point->getX() - from.getX(), point->getY() - from.getY(), point->getZ() - from.getZ());
    // A point exactly at the owner gives no direction, so the default along +Z stays and the
    // vector is not zero.
    if (difference.getX() != 0.0f || difference.getY() != 0.0f || difference.getZ() != 0.0f) {
        targetDirection = difference;
    }
}

// Keeps the aim current while fighters move. Kinds aimed at a fighter follow the current target,
// through setTargetPoint, so the followers are aimed again as well.
void BattleMagic::refreshTargetPoint() {
    if (action.id != MagicData::kEmpty) {
        switch (action.targetKind()) {
            case 10: case 11: case 12: case 13: case 19: case 50: case 52:
                if (currentTarget != nullptr) {
                    const Vector3 at = currentTarget->getPosition();
                    setTargetPoint(&at);
                }
                break;
            case 20:
                // Kind 20 keeps its offset from the user: aimed from (1,0,1) at (4,0,5) the
                // direction is (3,0,4), and after a move to (2,0,1) the point is (5,0,5). The
                // point is written directly, which leaves the direction and the followers as they
                // are.
                if (hasTargetPoint() && owner != nullptr) {
                    const Vector3 at = owner->getPosition() + targetDirection;
                    targetPoint = at;
                }
                break;
            default: break;
        }
    }
    // The request is cleared only once the popup is shown, so without a battle it stays pending.
    if (popupRequest != 0 && owner != nullptr && owner->battle != nullptr) {
        owner->battle->showPopup(owner, 10, 0, 0);
        popupRequest = 0;
    }
}

// There is room for one saved action, and a second call overwrites the first. The direction is not
// saved, since restoreData works it out again from the point.
void BattleMagic::saveAction() {
    savedAction = action;
    (void)savedTargets.copyFrom(targets);
    savedTarget = currentTarget;
    savedPoint = targetPoint;
}

void BattleMagic::restoreData() {
    action = savedAction;
    (void)targets.copyFrom(savedTargets);
    currentTarget = savedTarget;
    const Vector3 point = savedPoint;
    // Goes through setTargetPoint and not a plain assignment, so that direction and followers
    // match the restored point.
    setTargetPoint(point);
    // The saved copy is used up here. Another restore without a new save would bring back an empty
    // action.
    savedAction.clear();
    savedTarget = nullptr;
    savedPoint = Vector3(0.0f, 0.0f, 0.0f);
    savedTargets.clear();
    // The route is made again after action, target and point are back, because it depends on them.
    if (owner != nullptr && owner->battle != nullptr) {
        (void)owner->battle->battleMap.makeRoute(owner, (owner->workFlags & 0x2u) != 0, false, nullptr);
    }
    Zizuz::logPrintf(2, "■■■■restoreData(): %s 技：%d(%s)\n", owner != nullptr ? owner->statusRow.name.c_str() : "",
                     static_cast<int>(action.id), action.name.c_str());
}

// The held list is separate from the one saveAction fills. Taking it back does not empty it, so it
// can be taken more than once.
void BattleMagic::holdTargets() { (void)heldTargets.copyFrom(targets); }

void BattleMagic::takeHeldTargets() {
    (void)targets.copyFrom(heldTargets);
    // An empty held list empties the targets but leaves the current target as it was.
    if (targets.count() != 0) {
        currentTarget = targets[0];
    }
}

// The new action is copied raw, without the adjustments of setTableData. The two arguments must be
// different objects, or the record would be overwritten before it is read.
void BattleMagic::swapAction(MagicData& out, const MagicData& record) {
    out = action;
    action = record;
}

// Changes the order of the list but not the current target, which may then no longer be the first
// entry.
void BattleMagic::sortTargets(std::uint8_t key) {
    if (owner != nullptr && owner->battle != nullptr) {
        owner->battle->sortChars(targets, BattleProc::CharSortSpec{owner, key});
    }
}

bool BattleMagic::isSpecialGroupAction(const MagicData& record, std::int32_t id) {
    // An id of -1 stands for the record's own id; any other value is checked in its place.
    const std::int32_t checked = id == -1 ? record.id : id;
    return checked >= 605 && checked <= 608;
}

bool BattleMagic::isPlainCraftCategory(const MagicData& record) {
    // The same three categories that calcArea narrows under effect 345.
    return record.category == 23 || record.category == 30 || record.category == 31;
}

// Chooses targets by the given letters without changing the action. A probe with just kind, reach
// and area stands in for the action while isPossibleSelect reads it. A kind of 0 and a negative
// reach or area mean the present action's value.
void BattleMagic::setTargets(const char* letters, std::uint8_t kind, float reach, float area) {
    if (owner == nullptr || owner->battle == nullptr) {
        return;
    }
    const MagicData kept = action;
    MagicData probe;
    probe.clear();
    probe.targetKind() = kind != 0 ? kind : kept.targetKind();
    probe.setAdjustedReach(reach < 0.0f ? kept.reach() : reach);
    probe.areaSize() = area < 0.0f ? kept.areaSize() : area;
    setTableData(probe, false);
    const std::uint32_t flags = parseFlagLetters(letters != nullptr ? letters : "");
    // Collected apart from targets, so that the old targets and aim survive when nobody qualifies.
    BattleCharList found;
    for (BattleCharWork* c : owner->battle->chars) {
        if (isPossibleSelect(*this, c, flags, false)) {
            (void)found.append(c);
        }
    }
    // Put back before the early return, so the probe does not stay in place on either path.
    action = kept;
    if (found.count() == 0) {
        return;
    }
    actionTimer = 0.0f;
    currentTarget = found[0];
    const Vector3 at = found[0]->getPosition();
    setTargetPoint(&at);
    (void)targets.copyFrom(found);
    for (std::uint32_t n = 0; n < found.count(); ++n) {
        Zizuz::logPrintf(2, "bt_set_targets(%d: %s)\n", static_cast<int>(n), found[n]->statusRow.name.c_str());
    }
}
