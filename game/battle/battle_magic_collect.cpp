// Collecting an action's targets just before it lands, by its target kind,
// its aim and its area, and pushing them back on the AT bar by the
// action's delay, the delay that equipment and master quartz add to normal
// attacks and crafts, less for strong enemies.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_collision_tests.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_effect.h"
#include "game/tables/whole_numbers.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint32_t kStrongEnemy = 0x80000;
constexpr std::int32_t kStrongEnemyPercentRow = 58;
constexpr std::uint16_t kDelayEffect = 22;
// An action with this effect uses a delay of 0 in collectTargets and has its previews committed at
// once.
constexpr std::uint16_t kFrontEffect = 73;


// Only the ground plane counts: (3, 7, 4) has length 5 and gives (0.6, 0, 0.8). A vector without X
// and Z would divide by zero, so it gives the +Z direction instead.
Vector3 planarUnit(const Vector3& v) {
    const float length = std::sqrt(v.getX() * v.getX() + v.getZ() * v.getZ());
    return length > 0.0f ? Vector3(v.getX() / length, 0.0f, v.getZ() / length) : Vector3(0.0f, 0.0f, 1.0f);
}

// The restricted flags of the AI's row for the action, or the plain ones.
std::uint32_t restrictedFlags(const BattleCharWork* owner, const MagicData& action) {
    // An owner without AI work gets the action's own flags back unchanged.
    std::uint32_t flags = action.flags;
    if (owner->aiWork != nullptr) {
        (void)owner->aiWork->getRestrictedSelectFlags(owner->aiWork->findAction(action.id), flags);
    }
    return flags;
}

// The largest param2 of a kind-22 effect on the items of the slots.
std::int32_t largestItemDelay(const BattleCharWork& owner) {
    const ItemManager* items = BattleRules::items();
    if (items == nullptr) {
        return 0;
    }
    // Starting from 0 means a negative param2 never lowers the result, and an owner without such
    // items adds no delay.
    std::int32_t best = 0;
    const auto consider = [&](std::uint16_t id) {
        const ItemData* row = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
        for (std::uint32_t k = 0; row != nullptr && k < 5; ++k) {
            if (row->action.effects[k].type == kDelayEffect) {
                best = std::max(best, row->action.effects[k].values[1]);
            }
        }
    };
    for (std::uint32_t slot = 0; slot < 10; ++slot) {
        consider(owner.getEquipmentItem(slot));
    }
    // Slots 0 and 1 are left out here. The master quartz is read through owner->masterQuartz in
    // collectTargets.
    for (std::uint32_t slot = 2; slot < 9; ++slot) {
        consider(owner.getQuartzItem(slot));
    }
    return best;
}

}  // namespace

// Three tests must all pass: the distance to the point, the height band around it and a clear line
// of sight.
bool BattleMagic::canReachPoint(const BattleCharWork* character, const Vector3& point, float area, float up,
                                float down) const {
    if (character == nullptr) {
        return false;
    }
    const Vector3 at = character->getPosition();
    const float dx = at.getX() - point.getX();
    const float dy = at.getY() - point.getY();
    const float dz = at.getZ() - point.getZ();
    // The area is a diameter, so half of it counts: with area 6 and radius 1 a character up to 4
    // away is reached. The distance includes height, and the negated comparison also rejects a
    // distance that is not a number.
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= character->getRadius() + area * 0.5f)) {
        return false;
    }
    // The lower reach is added, not subtracted, so it has to be negative to reach below the point.
    // With the point at height 10, up 3 and down -2 accept heights 8 to 13.
    if (at.getY() < point.getY() + down || at.getY() > point.getY() + up) {
        return false;
    }
    return BattleRules::inSight(owner != nullptr ? owner->battle : nullptr, point, at);
}

// Works in two halves: first the targets are chosen around the current target or, without one, the
// target point, then they are pushed back on the AT bar. Each early return in the first half
// leaves the bar untouched as well. With allCallers set, the second half runs only when the owner
// is the bar's current actor.
void BattleMagic::collectTargets(bool allCallers) {
    actionTimer = 0.0f;
    // Cleared before the first return, so a caller never sees the targets of an earlier action.
    targets.clear();
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (battle == nullptr) {
        return;
    }
    // A local copy that conditions may change for the selection. The line length and the delay
    // tests below read action.flags itself.
    std::uint32_t flags = action.flags;
    if (currentTarget != nullptr) {
        // A clinging target is settled here in either case. It can be hit only if it is among
        // takenIn and the owner is neither confused nor charmed; otherwise the list stays empty.
        if (BattleRules::carries(currentTarget, COND_CLING, false)) {
            if (takenIn.contains(currentTarget) && !BattleRules::carries(owner, COND_CONFUSE | COND_CHARM, false)) {
                const Vector3 here = owner->getPosition();
                aimAt(&here);
                if (action.targetKind() == 10) {
                    (void)targets.append(currentTarget);
                } else {
                    (void)targets.copyFrom(takenIn);
                }
            }
            return;
        }
        // The order decides when several conditions are carried: charm comes before confusion, and
        // confusion before possession. Category 33 looks at possession alone.
        if (action.category == 33) {
            if (BattleRules::carries(owner, COND2_POSSESSED, true)) {
                flags = restrictedFlags(owner, action);
            }
        } else if (BattleRules::carries(owner, COND_CHARM, false)) {
            flags = restrictedFlags(owner, action);
        } else if (BattleRules::carries(owner, COND_CONFUSE, false)) {
            // Only the local copy loses these bits, so a confused owner's attack still passes the
            // 0x2 test for added delay below.
            flags &= ~0x3u;
        } else if (BattleRules::carries(owner, COND2_POSSESSED, true)) {
            flags = restrictedFlags(owner, action);
        }
        // A target that can no longer be chosen ends the action with no targets, even for the area
        // kinds.
        if (!isPossibleSelect(*this, currentTarget, flags, false)) {
            return;
        }
        const Vector3 at = currentTarget->getPosition();
        aimAt(&at);
    } else {
        // A coordinate at or beyond kNoPoint means that no point was set. The negated test also
        // catches a value that is not a number.
        if (!(targetPoint.getX() < kNoPoint)) {
            return;
        }
        const std::uint8_t kind = action.targetKind();
        if ((kind == 14 || kind == 16) && !battle->battleMap.makeRoute(owner, false, true, nullptr)) {
            return;
        }
        const Vector3 at = owner->getPosition();
        // A point exactly on the owner gives no direction to aim in, so a point 0.01 away along Z
        // is aimed at instead.
        if (kind == 20 && targetPoint.getX() == at.getX() && targetPoint.getY() == at.getY() &&
            targetPoint.getZ() == at.getZ()) {
            const Vector3 lower(at.getX(), at.getY(), at.getZ() - 0.01f);
            aimAt(&lower);
        }
    }
    BattleCharList candidates;
    (void)candidates.copyFrom(battle->chars);
    // Candidates already in the list are refused, which keeps it free of duplicates.
    const auto selectable = [&](BattleCharWork* c) {
        return !targets.contains(c) && isPossibleSelect(*this, c, flags, false);
    };
    const std::uint8_t kind = action.targetKind();
    const Vector3 from = owner->getPosition();
    switch (kind) {
        case 10: case 11: case 50: case 52:
            if (currentTarget != nullptr) {
                (void)targets.append(currentTarget);
            }
            break;
        case 12: case 13: case 14: case 15: case 16: case 17: {
            const std::uint8_t category = action.category;
            // isPossibleSelect receives the whole work and therefore sees category 0 during this
            // loop. The saved value has to be put back before the case ends, because the delay
            // rules below test the category.
            action.category = 0;
            for (BattleCharWork* c : candidates) {
                if (selectable(c) && canReachPoint(c, targetPoint, action.areaSize(), action.heightReachUp(),
                                                   action.heightReachDown())) {
                    (void)targets.append(c);
                }
            }
            // The owner is added here without the area test, and at most once.
            if (kind == 16 && (flags & 0x4u) != 0) {
                (void)targets.appendOnce(owner);
            }
            action.category = category;
            break;
        }
        case 18: case 19: case 20: {
            Vector3 toPoint(targetPoint.getX() - from.getX(), 0.0f, targetPoint.getZ() - from.getZ());
            float length = std::sqrt(toPoint.getX() * toPoint.getX() + toPoint.getZ() * toPoint.getZ());
            // Kind 18 stops at the target point, while 19 and 20 run the action's full reach, from
            // the owner's edge if the top flag is set.
            if (kind != 18) {
                length = action.reach() + ((action.flags & 0x80000000u) != 0 ? owner->getRadius() : 0.0f);
            } else if (length == 0.0f) {
                // With the point on the owner there is no line to test, so nobody is collected.
                break;
            }
            const Vector3 unit = planarUnit(kind == 18 ? toPoint : targetDirection);
            const float angle = normalizeAngle(std::atan2(unit.getX(), unit.getZ()));
            for (BattleCharWork* c : candidates) {
                if (!selectable(c)) {
                    continue;
                }
                // The rectangle is centred halfway along the line so that it begins at the owner:
                // a length of 8 puts the centre 4 ahead.
                Vector3 centre = from + unit * (length * 0.5f);
                Vector3 at = c->getPosition();
                // Two thirds of the radius count, so a target of radius 1.5 is tested as 1.0 and a
                // slight graze at the edge is no hit.
                if (rectCircleOverlapXZ(centre, angle, at, c->getRadius() * 2.0f / 3.0f, action.areaSize(), length,
                                        nullptr, nullptr)) {
                    (void)targets.append(c);
                }
            }
            break;
        }
        case 29: case 31: case 32: case 51: case 53:
            for (BattleCharWork* c : candidates) {
                if (selectable(c)) {
                    (void)targets.append(c);
                }
            }
            break;
        default: break;
    }
    if (currentTarget != nullptr) {
        const std::int32_t at = targets.indexOf(currentTarget);
        // The aimed target goes first by a swap, not a shift: A, B, C with C aimed at becomes C,
        // B, A. Index 0 needs no move, and a target that was not collected is not added.
        if (at > 0) {
            targets.swap(0, static_cast<std::uint32_t>(at));
        }
    }
    BattleAtManager* bar = battle->atManager;
    if (bar == nullptr || (allCallers && bar->currentActor != owner)) {
        return;
    }
    // The delay equipment and master quartz add to a normal attack or craft.
    std::int64_t added = 0;
    const BattleActionRow* row = owner->aiWork != nullptr ? owner->aiWork->findAction(action.id) : nullptr;
    // An action without an AI row counts as damaging for the equipment delay. The master quartz
    // test below insists on a row.
    const bool damaging = row == nullptr || row->damageClass == 1;
    const bool attackOrCraft = action.category == 1 || action.category == 23 || action.category == 30 ||
                               action.category == 31;
    if (attackOrCraft && (action.flags & 0x2u) != 0 && damaging) {
        added = largestItemDelay(*owner);
    }
    if (masterQuartzEnabled != 0 && attackOrCraft && (action.flags & 0x2u) != 0 && row != nullptr &&
        row->damageClass == 1) {
        for (const BattleMasterQuartz& slot : owner->masterQuartz) {
            if (const MasterQuartzEffect* more = slot.effect(kDelayEffect)) {
                Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(Lv:%d)：★通常攻撃・クラフトで「遅延」 遅延＋%1.0f\n", slot.name(),
                                 static_cast<int>(slot.level), static_cast<double>(more->values[0]));
                // The largest source wins and they are not summed: 20 from equipment and 30 from a
                // master quartz give 30.
                added = std::max<std::int64_t>(added, truncToInt32(more->values[0]));
            }
        }
    }
    const MagicEffect* own = action.findEffect(kDelayEffect);
    const std::int64_t d = own != nullptr ? own->values[1] : 0;
    const std::int64_t spread = own != nullptr ? own->values[2] : 0;
    const bool toFront = action.hasEffect(kFrontEffect);
    // A spread alone moves nobody: without a fixed delay, an added delay or the front effect, the
    // bar is left as it is.
    if (d == 0 && added == 0 && !toFront) {
        return;
    }
    std::int64_t delay = toFront ? 0 : added + d;
    // Previews of fighters who are not hit are reset to -1, so that none is left over from an
    // earlier aim. Those already negative are skipped.
    for (BattleCharWork* c : candidates) {
        if (targets.contains(c)) {
            continue;
        }
        const UIBtlAtIcon* preview = bar->findIcon(c, true);
        if (preview == nullptr || preview->extraDelay >= 0) {
            bar->placePreview(c, -1, true, true);
        }
    }
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    const std::int32_t strongPercent = magic != nullptr ? magic->getBtCalc(kStrongEnemyPercentRow) : 100;
    for (BattleCharWork* c : targets) {
        if (action.category == 32 && c == bar->currentActor) {
            continue;
        }
        const UIBtlAtIcon* preview = bar->findIcon(c, true);
        const UIBtlAtIcon* real = bar->findIcon(c, false);
        std::int64_t base = 0;
        // The real icon's delay is added only while no preview delay is pending.
        if (delay != 0 && !(preview != nullptr && preview->delay >= 0)) {
            base = real != nullptr ? real->delay : -1;
        }
        if (delay != 0 && (c->stateFlags & kStrongEnemy) != 0 && strongPercent != 100) {
            const std::int64_t before = delay;
            delay = std::max<std::int64_t>(saturatingMul64(delay, strongPercent) / 100, 1);
            Zizuz::logPrintf(2, "強敵(%s)への遅延を%d％ダウン(%d -> %d)\n", c->statusRow.name.c_str(),
                             static_cast<int>(strongPercent), clampToInt32(before), clampToInt32(delay));
        }
        // A spread from data of 0 or below adds nothing.
        const std::int64_t random = spread > 0 ? randomUint() % static_cast<std::uint64_t>(spread) : 0;
        // With base 40, delay 30 and spread 10 the place falls between 70 and 79. The sum is made
        // in 64 bits and clamped before it is compared.
        const std::int32_t place = clampToInt32(base + random + delay);
        const std::int32_t pending = preview != nullptr ? preview->extraDelay : 0;
        if (place != pending) {
            bar->placePreview(c, std::min(place, UIBtlAtIcon::kMaxDelay), true, !toFront);
        }
    }
    // Ordinary delays stay previews when this method returns; only the front effect commits them
    // here.
    if (toFront) {
        bar->commitPreviews();
    }
}
