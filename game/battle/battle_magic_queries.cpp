// The small queries and services of the battle magic work: the EP an arts
// costs, the reach of the current action, the effect class, the script's
// effect limits and character lists, and the placements about the targets.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/master_quartz_effect.h"
#include "game/tables/whole_numbers.h"

using Zizuz::Math::Vector3;

namespace {

// Compared for equality with what atBonusOf gives for the owner; on a match epCost sets arts and
// group arts to 0 EP.
constexpr std::int32_t kFreeArtsBonus = 16;
// Distance from the map's centre to each of the four side points. placeBesideCentre uses it both
// to recognise the side the owner stands on and to build the new point, so the two uses must share
// one value.
constexpr float kEdgeOffset = 9.0f;


// A null character gives 0xFFFF, so callers can compare or pass on the id without a check of their
// own.
std::uint16_t shownCharId(const BattleCharWork* c) { return c != nullptr ? c->charNumber(true) : 0xFFFF; }

// A null character, or one without a field body, counts as standing at the origin. The distance
// and centre code below relies on this instead of checking each entry.
Vector3 modelPosition(const BattleCharWork* c) {
    return c != nullptr && c->chara != nullptr ? c->chara->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
}

// Height is left out: points 3 apart in X and 4 in Z are 5 apart whatever their Y.
float planarDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

// Measured from +Z towards +X, hence atan2(dx, dz): a point straight along +Z gives 0, one along
// +X gives half pi. The rotation in placeNearTargets uses the same convention.
float headingOf(const Vector3& from, const Vector3& to) { return std::atan2(to.getX() - from.getX(), to.getZ() - from.getZ()); }

}  // namespace

// The order of the steps decides which rule wins: table cost, override, the two free cases, the
// item and master quartz scaling, then the category 21 cap. No row or no owner costs 0.
std::uint16_t BattleMagic::epCost(const BattleActionRow* row, bool useOverride) const {
    if (row == nullptr || owner == nullptr) {
        return 0;
    }
    const MagicData& data = row->data;
    KX3App::CharacterStatus status;
    owner->getBattleStatus(status);
    std::int64_t cost = ItemManager::getMagicCost(&status.maxEp, data.category, row->cost);
    // A negative epCostOverride means none is set; 0 is a real override that makes the action
    // free.
    const bool overridden = useOverride && epCostOverride >= 0;
    if (overridden) {
        cost = epCostOverride;
    }
    // Tested after the override, so this case and the enemy case below bring even an overridden
    // cost to 0.
    if (atBonusOf(owner) == kFreeArtsBonus && (BattleRules::isArts(data.category) || BattleRules::isGroupArts(data))) {
        cost = 0;
    }
    if (owner->isEnemy()) {
        cost = 0;
    }
    // An override is taken as it stands, without scaling, and an action already free stays free.
    if (!overridden && cost != 0) {
        const KX3App* app = getApp();
        if (const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr) {
            cost = items->scaleMagicCost(shownCharId(owner), clampToInt32(cost));
        }
        // The slots compound, each working on the cost left by the one before: 100 EP with a
        // factor of 1.5 in two slots becomes 150, then 225.
        for (const BattleMasterQuartz& slot : owner->masterQuartz) {
            const MasterQuartzEffect* more = masterQuartzEnabled != 0 ? slot.effect(74) : nullptr;
            if (more == nullptr || (data.category != 20 && data.category != 21) || row->damageClass != 1) {
                continue;
            }
            Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(lv:%d)：★攻撃アーツの与ダメージアップ 与ダメージ＋%1.1f％ 消費EP%1.1f倍\n",
                             slot.name(), static_cast<int>(slot.level), static_cast<double>(more->values[0]),
                             static_cast<double>(more->values[1]));
            const std::int64_t before = cost;
            // The product is cut down to a whole number, so 33 at 1.5 gives 49, and kept within 16
            // bits before the next slot multiplies it.
            cost = std::clamp<std::int64_t>(truncToInt32(static_cast<double>(cost) * more->values[1]), 0, 0xFFFF);
            Zizuz::logPrintf(2, "消費EP増加 %d -> %d (x%.1f)\n", static_cast<int>(before), static_cast<int>(cost),
                             static_cast<double>(more->values[1]));
        }
    }
    // Applies to overrides too: a cost of 450 with a max EP of 300 becomes 300, so full EP is
    // enough to pay for a category 21 action.
    if (data.category == 21 && cost > status.maxEp) {
        Zizuz::logPrintf(2, "消費EP-ロストアーツ補正：%d ⇒ %d\n", static_cast<int>(cost), static_cast<int>(status.maxEp));
        cost = status.maxEp;
    }
    // Clamped before the narrowing, because 65,536 would otherwise wrap round to 0.
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(cost, 0, 0xFFFF));
}

// Starts from the action's own reach, may replace it with one of the owner's values, then adds the
// item and body size bonuses. A reach of 0 returns at once, so no bonus can turn it into a real
// range.
float BattleMagic::itemRange() const {
    float r = action.reach();
    if (r == 0.0f || owner == nullptr) {
        return r;
    }
    KX3App::CharacterStatus status;
    owner->getBattleStatus(status);
    // This enemy case comes before the flag tests, so the flags don't replace its reach. Without
    // stat13 and without a basic attack row from the AI work, the action's own reach stays.
    if (action.category == 2 && action.id == 2 && owner->isEnemy()) {
        if (owner->levelStatus.stat13 != 0) {
            r = static_cast<float>(status.sizeA);
        } else if (const BattleActionRow* basic = owner->aiWork != nullptr ? owner->aiWork->findBasicAttackRow() : nullptr) {
            r = basic->data.reach();
        }
    } else if ((action.flags & 0x100u) != 0) {
        // When both flags are set, sizeA wins over mov because this branch is tried first.
        r = static_cast<float>(status.sizeA);
    } else if ((action.flags & 0x40000u) != 0) {
        r = static_cast<float>(status.mov);
    }
    const bool item = action.category > 128;
    if (item && masterQuartzEnabled != 0) {
        for (const BattleMasterQuartz& slot : owner->masterQuartz) {
            if (const MasterQuartzEffect* more = slot.effect(56)) {
                Zizuz::logPrintf(2, "MasterQuartz(%s)(lv:%d)：★アイテムの射程距離がアップ RNG+%1.0f\n", slot.name(),
                                 static_cast<int>(slot.level), static_cast<double>(more->values[0]));
                // An infinite or NaN table value is skipped; added once, it would spoil the reach
                // for good. Finite bonuses of several slots add up.
                if (std::isfinite(more->values[0])) {
                    r += more->values[0];
                }
            }
        }
    }
    // Only the part of the radius above 0.5 counts: 1.2 adds 0.7, while 0.4 adds nothing. Flag 0x4
    // turns this off, except when character 20 uses an item.
    if ((action.flags & 0x4u) == 0 || (item && shownCharId(owner) == 20)) {
        r += std::max(owner->getRadius() - 0.5f, 0.0f);
    }
    return r;
}

// An active effect 201 makes the answer come from the owner's targeted action for this target
// instead of the given one. Without that effect, a target or a found entry, the given action is
// classed as usual.
std::uint32_t BattleMagic::effectClass(const MagicData* of, const BattleCharWork* target) const {
    if (of != nullptr && owner != nullptr && target != nullptr) {
        for (const MagicEffect& effect : of->effects) {
            if (effect.type != 201 || !isEffectActive(201)) {
                continue;
            }
            if (const BattleTargetedAction* entry = owner->findTargetedAction(target, false, false)) {
                return effectClassOf(&entry->action, nullptr, nullptr);
            }
            // Another effect 201 would repeat the same lookup with the same result, so the search
            // ends here.
            break;
        }
    }
    return effectClassOf(of, this, nullptr);
}

// Admits a kind to the script's effect list only if the current action carries it, so the action
// must be set before the call. Kind 0 is ignored.
void BattleMagic::enableDamageEffect(std::int32_t kind) {
    if (kind == 0) {
        return;
    }
    // A repeated kind leaves before the pushes below, which also keeps its extra entries from
    // being added twice.
    for (std::int32_t listed : damageEnable) {
        if (listed == kind) {
            return;
        }
    }
    bool known = false;
    for (const MagicEffect& effect : action.effects) {
        known = known || static_cast<std::int32_t>(effect.type) == kind;
    }
    // An action whose first effect is 218 also accepts 29, 78 and 102, though its own effects may
    // not list them.
    if (action.effects[0].type == 218 && (kind == 29 || kind == 78 || kind == 102)) {
        known = true;
    }
    if (!known) {
        Zizuz::logPrintf(6, "bt_damage_enable(chrid:%d, MAGADD_%d): 技「%s」の効果と同じものを指定してください。\n",
                         owner != nullptr ? static_cast<int>(owner->getCharId()) : -1, static_cast<int>(kind),
                         action.name.c_str());
        return;
    }
    (void)damageEnable.pushBack(kind);
    // Kind 130 brings 100 with it, and 131 brings both 100 and 102: the same kinds that
    // absorbDealt raises as nested effects.
    if (kind == 130 || kind == 131) {
        (void)damageEnableExtra.pushBack(100);
    }
    if (kind == 131) {
        (void)damageEnableExtra.pushBack(102);
    }
}

// Adds to the script's list without clearing it, so several calls build a union, and appendOnce
// keeps a character in two groups from appearing twice. An unknown group adds nothing.
void BattleMagic::collectCharacters(std::int32_t group) {
    const BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (battle == nullptr) {
        return;
    }
    const auto add = [this](BattleCharWork* c) { (void)scriptCharList.appendOnce(c); };
    const auto addAll = [&add](const BattleCharList& list) {
        for (BattleCharWork* c : list) {
            add(c);
        }
    };
    switch (group) {
        case 0: addAll(battle->partyChars); break;
        case 1: addAll(battle->activeParty); break;
        case 2: addAll(battle->reserveParty); break;
        case 3: addAll(battle->chars); break;
        case 4:
        case 5:
            for (BattleCharWork* c : battle->chars) {
                // Groups 4 and 5 split the battle's characters in two: 5 takes those in the active
                // or reserve party, 4 takes the others.
                const bool member = battle->activeParty.contains(c) || battle->reserveParty.contains(c);
                if (member == (group == 5)) {
                    add(c);
                }
            }
            break;
        default: break;
    }
}

// Meant to be used in order: 0 empties the list, 1 fills it, 2 rewinds, 3 moves on. An unknown
// mode returns false.
bool BattleMagic::scriptCharListStep(std::int32_t mode, std::int32_t group) {
    switch (mode) {
        case 0:
            scriptCharList.clear();
            scriptCharCursor = 0;
            return true;
        case 1: collectCharacters(group); return true;
        case 2: scriptCharCursor = 0; return true;
        case 3:
            // The cursor moves before the test, so the first entry has to be used before the first
            // step. With three entries, the steps return true, true and false.
            ++scriptCharCursor;
            return scriptCharCursor >= 0 && static_cast<std::uint32_t>(scriptCharCursor) < scriptCharList.count();
        default: return false;
    }
}

Vector3& BattleMagic::targetsCentre(Vector3& out, std::int32_t mode) const {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    for (const BattleCharWork* c : targets) {
        const Vector3 at = modelPosition(c);
        x += at.getX();
        y += at.getY();
        z += at.getZ();
    }
    const auto n = static_cast<float>(targets.count());
    // The empty list is handled here to avoid dividing by zero; its centre is the origin.
    out = targets.count() == 0 ? Vector3(0.0f, 0.0f, 0.0f) : Vector3(x / n, y / n, z / n);
    if (targets.count() == 1) {
        out = modelPosition(targets[0]);
    }
    // This mode puts the centre at height 0; others, such as the 0 passed by placeNearTargets,
    // keep the mean height.
    if (targets.count() != 0 && mode == 0xfff2) {
        out = Vector3(out.getX(), 0.0f, out.getZ());
    }
    return out;
}

// The offset is relative to a heading, with +Z pointing along it, and is applied from the target
// nearest to the owner. Nothing moves when skip is set, the owner has no body or there are no
// targets.
void BattleMagic::placeNearTargets(bool skip, Vector3& offset, bool keepDistance, bool turn) {
    if (skip || owner == nullptr || owner->chara == nullptr || targets.count() == 0) {
        return;
    }
    const Vector3 from = modelPosition(owner);
    BattleCharWork* nearest = nullptr;
    float best = 0.0f;
    for (BattleCharWork* c : targets) {
        const float d = planarDistance(from, modelPosition(c));
        // The null test lets the first target in whatever its distance; on a tie the earlier
        // target stays.
        if (nearest == nullptr || d < best) {
            nearest = c;
            best = d;
        }
    }
    Vector3 centre;
    (void)targetsCentre(centre, 0);
    const Vector3 near = modelPosition(nearest);
    if (keepDistance) {
        // Moves the owner back by both radii, so radii of 0.5 and 1.0 turn a Z of 0 into -1.5. The
        // result is written to the caller's vector, so passing the same one again subtracts them
        // again.
        offset = Vector3(offset.getX(), offset.getY(), offset.getZ() - (nearest->getRadius() + owner->getRadius()));
    }
    float angle = 0.0f;
    // With a group, the heading runs from the nearest target to the centre. A lone target is its
    // own centre, so the line from the owner is used. Gaps of 0.1 or less give no steady
    // direction, and the angle stays 0.
    if (planarDistance(near, centre) > 0.1f) {
        angle = headingOf(near, centre);
    } else if (planarDistance(from, near) > 0.1f) {
        angle = headingOf(from, near);
    }
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Turns local +Z onto the heading: an offset of (0, 0, -1.5) at half pi becomes (-1.5, 0, 0),
    // on the near side of the target.
    const Vector3 turned(offset.getX() * c + offset.getZ() * s, offset.getY(), -offset.getX() * s + offset.getZ() * c);
    owner->chara->setPosition(near + turned);
    if (turn) {
        owner->setDirection(angle, true);
        const Vector3 placed = modelPosition(owner);
        for (BattleCharWork* t : targets) {
            // Done after the owner has moved, so targets face the new place. The owner may be
            // among its own targets and must keep the direction just set.
            if (t != owner && planarDistance(modelPosition(t), placed) > 0.1f) {
                t->setDirection(headingOf(modelPosition(t), placed), true);
            }
        }
    }
}

// Finds which side of the map's centre the owner is on, draws a different one and makes its point
// the target. The output is emptied first, so it stays empty when there is no battle.
void BattleMagic::placeBesideCentre(const MagicData* with, Zizuz::PArray<Vector3>& out) {
    (void)out.reset();
    if (with != nullptr) {
        action = *with;
    }
    currentTarget = nullptr;
    const BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (battle == nullptr) {
        return;
    }
    const Zizuz::Math::Vector4& centre = battle->battleMap.centre;
    const Vector3 at = modelPosition(owner);
    const float dx = at.getX() - centre.getX();
    const float dz = at.getZ() - centre.getZ();
    std::int32_t side = 0;
    // These are exact comparisons: only a distance of precisely 9 on an axis counts. Anything else
    // is side 0, which is also the -X side.
    if (dz == -kEdgeOffset) {
        side = 3;
    } else if (dx == kEdgeOffset) {
        side = 2;
    } else if (dz == kEdgeOffset) {
        side = 1;
    }
    owner->setEdgeSide(0, side);
    std::int32_t next = side;
    // Two random bits give 0 to 3, and a draw equal to the present side is repeated, leaving the
    // other three.
    while (next == side) {
        next = static_cast<std::int32_t>(randomUint() & 3u);
    }
    owner->setEdgeSide(1, next);
    // Indexed by side and matching the tests above: 0 and 2 lie at -9 and +9 along X, 1 and 3 at
    // +9 and -9 along Z.
    const float offsets[4] = {-kEdgeOffset, kEdgeOffset, kEdgeOffset, -kEdgeOffset};
    const Vector3 point = next == 0 || next == 2 ? Vector3(centre.getX() + offsets[next], centre.getY(), 0.0f)
                                                 : Vector3(0.0f, centre.getY(), centre.getZ() + offsets[next]);
    setTargetPoint(&point);
    collectTargets(false);
    (void)out.pushBack(point);
}
