// The battle script command's movement sub-commands on the running battle:
// moves to places relative to characters (55 stepped here until it ends, 62
// finished by the fighter), the waits for them, the planned route's count,
// stored places and facings, turns, the battle area's size and the safety
// point.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"

namespace {

using Zizuz::Math::Vector3;

// Script turn offsets are given in degrees, while facings are radians.
constexpr float kTurnDegrees = 3.14159265358979f / 180.0f;
constexpr float kInstantTurnTime = 0.5f;

// Operand values that scriptReferencePoint tests before it looks for a fighter. kAbsolute is the
// one for which it gives no point, so the caller's three numbers stay world coordinates.
constexpr std::uint16_t kAbsolute = 0xFFFF;
constexpr std::uint16_t kRouteEnd = 0xFFF0;
constexpr std::uint16_t kStoredPlace = 0xFFF4;
constexpr std::uint16_t kSafetyPoint = 0xFFEF;
constexpr std::uint16_t kActingTargets = 0xFFF9;

// Move flags: bit 0 adds the radii, bit 4 makes d a duration, bit 5 keeps
// the height.
constexpr std::int32_t kAddRadii = 0x1;
constexpr std::int32_t kDuration = 0x10;
constexpr std::int32_t kKeepHeight = 0x20;

enum : std::uint8_t {
    kSetArea = 29,
    kMoveWait = 55,
    kRouteCount = 57,
    kStorePlace = 58,
    kMove = 62,
    kWaitMove = 63,
    kTurn = 65,
    kSetSafetyPoint = 110,
    kJump = 61,
    kOnWalkable = 109,
};

// Only the turn sub-command tests for these three; scriptReferencePoint has no case for them and
// would pass them on to scriptFighter.
constexpr std::uint16_t kNearestOpponent = 0xFFDD;
constexpr std::uint16_t kOpponentsCentre = 0xFFDC;
constexpr std::uint16_t kStoredFacing = 0xFFE9;

// A move left to the fighter counts as busy through its flag even when isMoving is false, so the
// flag has to be cleared when that move ends or later waits would hold on.
bool busy(const BattleCharWork& c) { return c.isMoving() || c.scriptValues.backgroundMove; }

// The point (a, b, c) placed about P from the mover: a sideways, b up, c
// along the line from the mover to P.
Vector3 relativePlace(const BattleCharWork& mover, const Vector3& p, float a, float b, float c) {
    const Vector3 from = mover.getPosition();
    const float dx = p.getX() - from.getX();
    const float dz = p.getZ() - from.getZ();
    // With the mover at the origin and P at (0, 0, 10) the angle is 0, so a = 2 and c = -3 give x
    // = 2 and z = 7: a negative c stops short of P, a positive one goes beyond it. When both share
    // the same ground position there is no line between them, so the mover's facing sets the
    // direction.
    const float angle = dx * dx + dz * dz > 0.0f ? std::atan2(dx, dz) : mover.facing;
    const float s = std::sin(angle);
    const float k = std::cos(angle);
    return Vector3(p.getX() + a * k + c * s, p.getY() + b, p.getZ() - a * s + c * k);
}

}  // namespace

// Returns false only for an absolute place and then leaves out untouched. Every other operand
// returns true, even when no fighter, route or target is found; out is then the world origin and
// the radius 0, so callers can't tell a missing fighter from one standing there.
bool BattleProc::scriptReferencePoint(const BattleScriptCall& call, std::uint32_t n, const BattleCharWork& mover,
                                      Vector3& out, float* radius) const {
    const std::uint16_t raw = call.raw(n);
    if (radius != nullptr) {
        *radius = 0.0f;
    }
    switch (raw) {
        case kAbsolute: return false;
        case kRouteEnd: {
            const BattleRoutePoint* last = mover.route.empty() ? nullptr : &mover.route.last();
            out = last != nullptr ? Vector3(last->x, last->y, last->z) : Vector3(0.0f, 0.0f, 0.0f);
            return true;
        }
        case kStoredPlace: out = mover.storedPos; return true;
        case kSafetyPoint: out = mover.scriptValues.safetyPoint; return true;
        case kActingTargets: {
            const BattleMagic* work = scriptActingMagic(call);
            Vector3 sum(0.0f, 0.0f, 0.0f);
            std::uint32_t count = 0;
            float widest = 0.0f;
            if (work != nullptr) {
                for (BattleCharWork* target : work->targets) {
                    // In this battle kind the owner stands in for its target, and the target
                    // itself is used when it has none. Targets that share an owner add its
                    // position once each, which draws the mean towards it.
                    const BattleCharWork* at = isVardanBattle() ? getOwnerChar(target) : target;
                    at = at != nullptr ? at : target;
                    sum = sum + at->getPosition();
                    widest = std::max(widest, at->getRadius());
                    ++count;
                }
            }
            // The place is the mean, but the radius is the widest one: targets at x = 2 and x = 6
            // with radii 0.5 and 1 give x = 4 and radius 1. The count is tested first to avoid
            // dividing by zero.
            out = count != 0 ? sum * (1.0f / static_cast<float>(count)) : Vector3(0.0f, 0.0f, 0.0f);
            if (radius != nullptr) {
                *radius = widest;
            }
            return true;
        }
        default: {
            const BattleCharWork* other = scriptFighter(call, n);
            out = other != nullptr ? other->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
            if (radius != nullptr && other != nullptr) {
                *radius = other->getRadius();
            }
            return true;
        }
    }
}

// Returns false only for a sub-command that is not handled here. The first switch takes those that
// don't need operand 0 looked up beforehand; the second shares that lookup. Answers go back
// through call.result, and call.wait holds the script.
bool BattleProc::runScriptMoveCall(BattleScriptCall& call) {
    switch (call.sub) {
        case kSetArea: {
            const std::int32_t shape = call.integer(0);
            float a = call.number(0);
            float b = call.number(1);
            // A circle takes its first number as a radius, though the logged limit is a diameter.
            // Width and depth keep their old values, and a shape that is neither circle nor
            // rectangle changes nothing.
            if (shape == BattleMap::kCircle) {
                if (a > BattleMap::kMaxRadius) {
                    Zizuz::logPrintf(1, "戦闘マップの設定サイズが制限を超えています。円の最大サイズは直径(%d)です。\n",
                                     static_cast<int>(BattleMap::kMaxExtent));
                    a = BattleMap::kMaxRadius;
                }
                battleMap.shape = BattleMap::kCircle;
                battleMap.radius = a;
            } else if (shape == BattleMap::kRectangle) {
                if (a > BattleMap::kMaxExtent || b > BattleMap::kMaxExtent) {
                    Zizuz::logPrintf(1,
                                     "戦闘マップの設定サイズが制限を超えています。四角の最大サイズは(%d x %d)です。\n",
                                     static_cast<int>(BattleMap::kMaxExtent), static_cast<int>(BattleMap::kMaxExtent));
                }
                battleMap.shape = BattleMap::kRectangle;
                // Each side is limited by itself, so one oversized side leaves the other as given.
                battleMap.width = std::min(a, BattleMap::kMaxExtent);
                battleMap.depth = std::min(b, BattleMap::kMaxExtent);
            }
            return true;
        }
        case kRouteCount: {
            const BattleCharWork* acting = fighterOf(call.acting);
            call.result = acting != nullptr ? static_cast<std::int32_t>(acting->route.count()) : 0;
            return true;
        }
        case kMoveWait:
        case kMove: scriptMove(call); return true;
        case kOnWalkable: {
            // The acting fighter's cell of the battle grid is open.
            const BattleCharWork* acting = fighterOf(call.acting);
            GridCell cell;
            // The cell is only asked for to learn whether the position lies on the grid. If it
            // doesn't, or nobody is acting, call.result keeps the value it came with.
            if (acting != nullptr && battleMap.cellOf(acting->getPosition(), false, cell)) {
                call.result = battleMap.isCellOpen(acting->getPosition()) ? 1 : 0;
            }
            return true;
        }
        default: break;
    }
    // May be null from here on, so each case has to test it before use.
    BattleCharWork* fighter = scriptFighter(call, 0);
    switch (call.sub) {
        case kStorePlace:
            if (fighter != nullptr) {
                if (call.integer(0) == 0) {
                    fighter->setStoredPos(fighter->getPosition());
                } else if (call.integer(0) == 1) {
                    // The turn sub-command reads this back when its operand is kStoredFacing.
                    fighter->scriptValues.storedFacing = fighter->facing;
                }
            }
            return true;
        case kWaitMove: call.wait = fighter != nullptr && busy(*fighter); return true;
        case kJump: {
            // Stepped with its gravity while it flies; started (and waited
            // for) otherwise, towards the placed point.
            if (fighter == nullptr) {
                return true;
            }
            const float gravity = call.number(4);
            if (fighter->isMoving()) {
                // Later calls only step the jump: the place, the fourth number and the integer
                // matter at the start alone, but gravity is read again on each call.
                call.wait = !fighter->updateJump(call.frameTime, gravity);
                return true;
            }
            Vector3 target(call.number(0), call.number(1), call.number(2));
            Vector3 base;
            if (scriptReferencePoint(call, 1, *fighter, base, nullptr)) {
                target = relativePlace(*fighter, base, call.number(0), call.number(1), call.number(2));
            }
            call.wait = fighter->startJump(target, call.number(3), gravity, call.integer(0));
            return true;
        }
        case kTurn: {
            if (fighter == nullptr) {
                return true;
            }
            Vector3 point;
            // An absolute operand leaves this direction, whose angle is 0, so the script's degrees
            // become the facing itself: 90 turns the fighter towards +X.
            Vector3 direction(0.0f, 0.0f, 1.0f);
            const std::uint16_t ref = call.raw(1);
            if (ref == kNearestOpponent || ref == kOpponentsCentre) {
                direction = scriptOpponentPoint(*fighter, ref == kNearestOpponent) - fighter->getPosition();
            } else if (ref == kStoredFacing) {
                const float f = fighter->scriptValues.storedFacing;
                direction = Vector3(std::sin(f), 0.0f, std::cos(f));
            } else if (ref == 0xFFDB || (ref >= 0xFFE3 && ref <= 0xFFE6)) {
                const Zizuz::Math::Vector4& origin = battleMap.centre;
                direction = Vector3(origin.getX(), origin.getY(), origin.getZ()) - fighter->getPosition();
            } else if (scriptReferencePoint(call, 1, *fighter, point, nullptr)) {
                direction = point - fighter->getPosition();
            }
            float angle = fighter->facing;
            // A fighter standing on the point has no direction to it and keeps its facing; the
            // offset in degrees is still added below.
            if (direction.getX() != 0.0f || direction.getZ() != 0.0f) {
                angle = std::atan2(direction.getX(), direction.getZ());
            }
            angle += call.number(0) * kTurnDegrees;
            const float time = call.number(1);
            fighter->setDirection(angle, time <= 0.0f);
            fighter->scriptValues.turnTime = time <= 0.0f ? kInstantTurnTime : time;
            return true;
        }
        case kSetSafetyPoint: {
            if (fighter == nullptr) {
                return true;
            }
            // The search starts on the side the fighter approaches from
            // (none for an absolute place).
            Vector3 target(call.number(0), call.number(1), call.number(2));
            Vector3 base;
            Vector3 approach(0.0f, 0.0f, 0.0f);
            if (scriptReferencePoint(call, 1, *fighter, base, nullptr)) {
                target = relativePlace(*fighter, base, call.number(0), call.number(1), call.number(2));
                approach = base - fighter->getPosition();
            }
            // The direction is zero for an absolute place or a fighter already on the reference
            // point; the search then gets null instead of a vector without a heading.
            const bool towards = approach.getX() != 0.0f || approach.getZ() != 0.0f;
            Vector3 place;
            const bool found =
                battleMap.findStandableNear(fighter, target, place, towards ? &approach : nullptr, call.integer(0) != 0);
            if (!found) {
                // The fighter's own position is stored on failure, so a later move to the safety
                // point doesn't use an older place. call.result tells the script which case it
                // was.
                place = fighter->getPosition();
                Zizuz::logPrintf(1, "bt_set_safetypoint 安全な場所が見つかりませんでした。\n");
            }
            fighter->scriptValues.safetyPoint = place;
            call.result = found ? 1 : 0;
            return true;
        }
        default: return false;
    }
}

Vector3 BattleProc::scriptOpponentPoint(const BattleCharWork& fighter, bool nearest) const {
    const Vector3 from = fighter.getPosition();
    // Bit 0 of the state flags tells the sides apart; an opponent is a fighter whose bit differs
    // and who is not incapacitated.
    const bool side = (fighter.stateFlags & 0x1) != 0;
    auto opponent = [&](const BattleCharWork* c) {
        return c != &fighter && ((c->stateFlags & 0x1) != 0) != side && !c->isIncapacitated(false);
    };
    float best = 999999.0f;
    float sum = 0.0f;
    std::uint32_t count = 0;
    Vector3 point = from;
    for (const BattleCharWork* c : chars) {
        if (!opponent(c)) {
            continue;
        }
        const float d = Zizuz::Math::length(c->getPosition() - from);
        sum += d;
        ++count;
        if (nearest && d < best) {
            best = d;
            point = c->getPosition();
        }
    }
    // With no opponent left this is the fighter's own position, which the turn sub-command sees as
    // no direction.
    if (nearest || count == 0) {
        return point;
    }
    // The mean of those at or within the mean distance, divided by how many
    // were summed.
    const float mean = sum / static_cast<float>(count);
    // Stragglers are dropped this way: distances 2, 4 and 12 have a mean of 6, so only the first
    // two opponents shape the centre.
    Vector3 total(0.0f, 0.0f, 0.0f);
    std::uint32_t summed = 0;
    for (const BattleCharWork* c : chars) {
        if (opponent(c) && Zizuz::Math::length(c->getPosition() - from) <= mean) {
            total = total + c->getPosition();
            ++summed;
        }
    }
    // Some distance is at or below the mean except through rounding; if that leaves none, the
    // fighter's own position is returned.
    return summed != 0 ? total * (1.0f / static_cast<float>(summed)) : point;
}

// The destination is worked out only when the mover is idle. A busy mover keeps the move it has,
// and the call merely steps it, stops it or leaves it to the fighter.
void BattleProc::scriptMove(BattleScriptCall& call) {
    BattleCharWork* mover = scriptFighter(call, 0);
    if (mover == nullptr) {
        return;
    }
    float a = call.number(0);
    const float b = call.number(1);
    float c = call.number(2);
    float d = call.number(3);
    const std::int32_t kind = call.integer(0);
    const std::int32_t flags = call.integer(1);
    if (!busy(*mover)) {
        if (isQuickFastRun()) {
            d = 0.0f;
        }
        Vector3 base;
        float otherRadius = 0.0f;
        Vector3 target(a, b, c);
        if (scriptReferencePoint(call, 1, *mover, base, &otherRadius)) {
            if ((flags & kAddRadii) != 0) {
                // The radii widen c away from P, so distances count between edges: radii 0.5 and 1
                // turn c = -2 into -3.5 and c = 2 into 3.5. A c of 0 counts as negative and
                // becomes -1.5, which leaves the circles touching on the mover's side. This must
                // come before relativePlace, which uses c.
                const float apart = mover->getRadius() + otherRadius;
                c += c > 0.0f ? apart : -apart;
            }
            target = relativePlace(*mover, base, a, b, c);
        }
        if ((flags & kKeepHeight) != 0) {
            // Done after the placing, so it overrides the height from both the reference point and
            // b.
            target.setY(mover->getPosition().getY());
        }
        // Without the duration flag d multiplies moveScale: a scale of 1.5 and d = 2 pass 3, while
        // d = 0 passes -1.5.
        const bool started = (flags & kDuration) != 0
                                 ? mover->startTimedMove(target, d, kind)
                                 : mover->startWalk(target, mover->moveScale * (d > 0.0f ? d : -1.0f), kind);
        // A move that did not start neither holds the script nor marks the fighter as busy.
        if (!started) {
            return;
        }
    } else if (!(d > 0.0f)) {
        // A new move without a time stops the one under way where it is.
        mover->clearMove();
    }
    if (call.sub == kMove) {
        mover->scriptValues.backgroundMove = true;
        // Without a time, a step of zero length finds out whether the move is already over; if so,
        // the flag is taken back at once and a following wait passes.
        if (!(d > 0.0f) && mover->updateMove(0.0f, false)) {
            mover->scriptValues.backgroundMove = false;
        }
        return;
    }
    // The flag is cleared here too, because the move that just ended may have been begun by kMove.
    if (mover->updateMove(call.frameTime, false)) {
        mover->scriptValues.backgroundMove = false;
        return;
    }
    call.wait = true;
}
