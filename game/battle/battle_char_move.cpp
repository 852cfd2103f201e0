// A fighter's place on the battle field: its size, distances and reach,
// facing, timed moves and jumps, the push apart from overlapping fighters
// and the way back into the battle area.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/draw/draw_math.h"
#include "game/field/char_work.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kGravity = 9.8f;
// leaveField puts a fighter at x 10000, so a position at or beyond this value means it has left
// the field.
constexpr float kOffField = 9999.0f;
constexpr float kRadiansToDegrees = 57.295776f;

float horizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = b.getX() - a.getX();
    const float dz = b.getZ() - a.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// The widening is added after the scaling, so it is the same for large and small fighters: base 1,
// scale 1.2, width factor 0.5 and widening 0.1 give 0.7. The height below has no such addition.
float BattleCharWork::getRadius() const {
    return baseScale * statusRow.paramFloat(StatusData::kScale) * statusRow.paramFloat(StatusData::kWidthFactor) +
           roomWidening;
}

float BattleCharWork::getHeight() const {
    return baseScale * statusRow.paramFloat(StatusData::kScale) * statusRow.paramFloat(StatusData::kHeightFactor);
}

// Measured from this fighter's centre to the other's edge, so it is not the same both ways: 5
// apart with radii 1 and 2, the first gets 3 and the second 4. Overlap gives 0, and so does a
// null.
float BattleCharWork::distanceTo(const BattleCharWork* other) const {
    if (other == nullptr) {
        return 0.0f;
    }
    return std::max(horizontalDistance(getPosition(), other->getPosition()) - other->getRadius(), 0.0f);
}

// In degrees, unlike facing, which is in radians. 0 points along +z and 90 along +x.
float BattleCharWork::angleTo(const BattleCharWork* other) const {
    if (other == nullptr) {
        return 0.0f;
    }
    const Vector3 a = getPosition();
    const Vector3 b = other->getPosition();
    float angle = std::atan2(b.getX() - a.getX(), b.getZ() - a.getZ());
    angle = std::remainder(angle, 2.0f * static_cast<float>(M_PI));
    return angle * kRadiansToDegrees;
}

bool BattleCharWork::isWithinReach(const Vector3& point, float margin, float reach) const {
    float d = std::max(horizontalDistance(getPosition(), point) - margin, 0.0f);
    // A distance less than half a unit past a whole number counts as that number. With reach 3, a
    // distance of 3.4 becomes 3 and is reached, while 3.6 stays and is not. A reach of 0 gets no
    // rounding and needs the point within the margin.
    if (reach > 0.0f && d - std::floor(d) < 0.5f) {
        d = std::floor(d);
    }
    return reach >= d;
}

bool BattleCharWork::isQuickFastRun() const {
    return battle != nullptr && battle->isQuickFastRun();
}

// facing is the angle aimed for; the model takes it at once only when applyNow or the fast run
// asks for it, otherwise updateTurning brings it there step by step. Just the middle angle is
// replaced, so any tilt of the model stays.
void BattleCharWork::setDirection(float angle, bool applyNow) {
    facing = angle;
    m_directionMode = applyNow ? 1 : 0;
    // Behind the quick display's opaque fast run every turn shows at once.
    if ((applyNow || isQuickFastRun()) && chara != nullptr) {
        float angles[3] = {};
        chara->getRotationAngles(angles);
        chara->setRotation(angles[0], angle, angles[2]);
    }
}

void BattleCharWork::facePoint(const Vector3& point, bool applyNow) {
    const Vector3 at = getPosition();
    // The angle is measured from +z toward +x. A point at the fighter's own place gives 0, so it
    // would turn to +z.
    setDirection(std::atan2(point.getX() - at.getX(), point.getZ() - at.getZ()), applyNow);
}

Vector3 BattleCharWork::getSizeVector() const {
    const float size = chara != nullptr ? chara->getCollisionRadius() * 2.0f : 0.0f;
    return Vector3(size, size, size);
}

namespace {

constexpr std::uint32_t kNoFacingConditions = 0x900059d0u;
constexpr std::uint32_t kNoFacingConditions2 = 0x1010u;
constexpr std::uint32_t kHiddenFromFacing = COND_CLING | COND_STEALTH;
// An inactive or intangible character is not turned unless forced; one with
// object flag 0x2000 keeps its facing even then.
constexpr std::uint32_t kNoFacingObjectFlags = CharWork::kFlagInactive | CharWork::kFlagIntangible;
constexpr std::uint32_t kKeepsFacingObjectFlag = 0x2000;
// The result check's answer when a giant-robot side has lost.
constexpr std::int32_t kVardanSideLost = 15;
// An action with this flag aims at the whole side, not at the fighter's targets.
constexpr std::uint32_t kAimsAtWholeSide = 0x1000000;

bool onField(const BattleCharWork& c) { return c.getPosition().getX() < kOffField; }

}  // namespace

bool BattleCharWork::movesByItself() const { return chara != nullptr && chara->isMoving(); }

// Tells whether the fighter may turn without being forced. It needs the battle, the AI work and
// the magic work; faceOpponent has checked the battle before it asks.
bool BattleCharWork::mayFaceByItself() const {
    if (chara != nullptr && chara->isAnimationPaused()) {
        return false;
    }
    const std::int32_t state = battle->phase;
    if (state != 1 && state != 2 && state != 10) {
        return false;
    }
    if (aiWork->state == BattleAiWork::kStateHeld || (magicWork->getConditionFlags(false) & kNoFacingConditions) != 0 ||
        (magicWork->getCond2Flags() & kNoFacingConditions2) != 0 || battle->findCharInLists(this, false, true, false)) {
        return false;
    }
    // In an ordinary battle the object flags decide last, and a fighter without a character
    // passes. The checks below apply to giant-robot battles.
    if (!battle->isVardanBattle()) {
        return chara == nullptr || !chara->hasFlags(kNoFacingObjectFlags);
    }
    if (battle->judgeBattle() == kVardanSideLost || (chara != nullptr && chara->hasFlags(CharWork::kFlagInactive))) {
        return false;
    }
    BattleCharList side;
    // Both sides must still have someone listed; with either one empty there is nobody to face.
    for (const bool enemies : {false, true}) {
        battle->collectSide(side, enemies, false);
        if (side.empty()) {
            return false;
        }
    }
    return true;
}

// Picks whom to face and turns toward them. Forcing skips mayFaceByItself, but neither the
// alternate form nor a set facingLock can be overridden.
void BattleCharWork::faceOpponent(bool applyNow, bool forced) {
    if ((stateFlags & kAlternateForm) != 0 || battle == nullptr || battle->facingLock != 0) {
        return;
    }
    if (!forced && !mayFaceByItself()) {
        return;
    }
    const bool keepsFacing = chara != nullptr && chara->hasFlags(kKeepsFacingObjectFlag);
    if (battle->isVardanBattle()) {
        // A giant robot faces the point its side aims at, while the battle
        // is undecided.
        const std::int32_t result = battle->judgeBattle();
        // Forcing lifts just the object flag's hold here; a fighter without kMayTurn does not turn
        // even then. Results other than 0 and 1 stop the turning.
        if ((workFlags & kVardanPartner) != 0 || (result != 0 && result != 1) || (!forced && keepsFacing) ||
            (workFlags & kMayTurn) == 0) {
            return;
        }
        const BattleCharWork* target = magicWork->currentTarget;
        // An enemy acting on its own side keeps its facing, as the point computed below would turn
        // it away from its target.
        if (isEnemy() && target != nullptr && target->isEnemy()) {
            return;
        }
        const bool wholeSide = (magicWork->action.flags & kAimsAtWholeSide) != 0;
        Vector3 point(0.0f, 0.0f, 0.0f);
        (void)battle->getSideCentre(point, !isEnemy(), false, false, wholeSide ? nullptr : this);
        facePoint(point, applyNow);
        return;
    }
    const std::uint32_t own = magicWork->getConditionFlags(false);
    // Cleared before the search and set again after it, so a target from an earlier call is never
    // kept by accident.
    faceTarget = nullptr;
    BattleCharWork* candidate = magicWork->currentTarget;
    // The current target is preferred, but must be another fighter, still able to fight, on the
    // field and not hidden. Null is tested first because the later tests read the candidate.
    const bool usable = candidate != nullptr && candidate != this && !candidate->isIncapacitated(true) &&
                        onField(*candidate) && !battle->findCharInLists(candidate, false, true, false) &&
                        (own & kHiddenFromFacing) == 0 &&
                        (candidate->magicWork->getConditionFlags(false) & kHiddenFromFacing) == 0;
    if (!usable) {
        const BattleCharWork* rejected = candidate;
        candidate = nullptr;
        // A confused or charmed fighter gets no replacement for an unusable target and ends up
        // facing nobody.
        if ((own & (COND_CONFUSE | COND_CHARM)) == 0) {
            float best = 0.0f;
            for (BattleCharWork* other : battle->chars) {
                // Leaves the nearest opponent: the exclusive or of the state flags is 0 in the
                // side bit when both stand on the same side, so those are skipped, together with
                // the target already rejected.
                if (other == nullptr || other == rejected || other == this || (other->stateFlags & kAlternateForm) != 0 ||
                    (other->magicWork->getConditionFlags(false) & (COND_CLING | COND_VANISH)) != 0 ||
                    ((other->stateFlags ^ stateFlags) & kEnemySide) == 0 ||
                    (other->magicWork->getCond2Flags() & COND2_HIDDEN) != 0 || other->isIncapacitated(true) ||
                    !onField(*other) || battle->findCharInLists(other, false, true, false)) {
                    continue;
                }
                const float d = distanceTo(other);
                // The strict comparison lets the one listed first win when two are equally near.
                if (candidate == nullptr || d < best) {
                    candidate = other;
                    best = d;
                }
            }
        }
    }
    // Recorded even when the turn below is refused, so faceTarget can name a fighter the model is
    // not turned to.
    faceTarget = candidate;
    if (candidate == nullptr || keepsFacing || (!forced && (workFlags & kMayTurn) == 0)) {
        return;
    }
    facePoint(candidate->getPosition(), applyNow);
}

// Turns the model toward facing by at most turnSpeed * dt per call. With 0.5 radians left, speed 2
// and dt 0.1, the step is 0.2: two calls leave 0.3 and 0.1, and the third lands exactly.
void BattleCharWork::updateTurning(float dt) {
    if (chara == nullptr) {
        workFlags &= ~kTurning;
        return;
    }
    float angles[3] = {};
    chara->getRotationAngles(angles);
    const float left = DrawMath::wrapAngleDiff(angles[1], facing);
    const float step = turnSpeed * dt;
    // Written as a negation so that a NaN difference also ends here and takes the wanted angle,
    // instead of turning without end.
    if (!(std::fabs(left) > step)) {
        chara->setRotation(angles[0], facing, angles[2]);
        workFlags &= ~kTurning;
        return;
    }
    chara->setRotation(angles[0], angles[1] + (left > 0.0f ? step : -step), angles[2]);
    workFlags |= kTurning;
}

// The speeds are reduced by the damping at once: at angle 0, forward 2 with damping 0.25 gives (0,
// 0, 1.5), and a damping of 1 gives no push. Called with zeros throughout, it stops a push, as
// keepInsideArea uses it.
void BattleCharWork::setPushVelocity(float angle, float forward, float side, float up, float damping) {
    const float k = 1.0f - damping;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // (0, 0, 1) and (1, 0, 0) turned about the vertical axis by the angle.
    const Vector3 ahead(s, 0.0f, c);
    const Vector3 right(c, 0.0f, -s);
    pushVelocity = ahead * (forward * k) + right * (side * k) + Vector3(0.0f, up * k, 0.0f);
    pushDamping = damping;
}

void BattleCharWork::setPushTarget(float x, float z, float a, float b) {
    pushTarget[0] = x;
    pushTarget[1] = z;
    pushTarget[2] = a;
    pushTarget[3] = b;
    // The fifth value starts from 0 with each new target, whatever the previous push left there.
    pushTarget[4] = 0.0f;
}

// Works out how long a throw to the given peak height takes and stores it for updateJump. False
// means no flight time, as with a gravity of 0 or less; the move fields are filled in even then.
bool BattleCharWork::startJump(const Vector3& target, float height, float gravity, std::int32_t ease) {
    moveFrom = getPosition();
    moveTo = target;
    moveEase = ease;
    const float g = gravity * kGravity;
    // The upward speed that just reaches the height: at gravity 1 and height 4.9 it is the root of
    // 2 * 9.8 * 4.9, which is 9.8, and the rise takes 1 second.
    const float v = std::sqrt(std::max(2.0f * g * height, 0.0f));
    moveArc = v;
    float total = 0.0f;
    if (g > 0.0f) {
        const float rise = target.getY() - moveFrom.getY();
        const float up = v / g;
        float down;
        if (rise > 0.0f) {
            const float product = 2.0f * g * (height - rise);
            // A higher landing place shortens the fall. In that example, landing 3.675 up leaves
            // 1.225 to fall, which takes 0.5 seconds, so the jump lasts 1.5.
            down = (product > 0.0f ? std::sqrt(product) : product) / g;
        } else {
            // Back to the starting level takes as long as the rise, then the rest is fallen from
            // there. Landing 14.7 lower adds 1 second to the 2, so the jump lasts 3.
            down = v / g + (std::sqrt(v * v + 2.0f * g * std::fabs(rise)) - v) / g;
        }
        total = up + down;
    }
    moveTime = 0.0f;
    moveDuration = total;
    return total > 0.0f;
}

bool BattleCharWork::startTimedMove(const Vector3& target, float duration, std::int32_t ease) {
    moveFrom = getPosition();
    moveTo = target;
    moveEase = ease;
    if (duration > 0.0f) {
        moveDuration = duration;
        // Here moveArc is the average speed along the way, for instance 3 for a distance of 6 in 2
        // seconds; startJump keeps its upward speed in the same field.
        moveArc = Zizuz::Math::length(target - moveFrom) / duration;
    } else {
        // Without a duration the speed is marked as -1, and the duration becomes 1 so that
        // dividing by it stays possible.
        moveArc = -1.0f;
        moveDuration = 1.0f;
    }
    moveTime = 0.0f;
    return true;
}

// Takes the share of the way done, 0 to 1; an unknown ease leaves it linear.
float BattleCharWork::easeMove(float t, std::int32_t ease) {
    switch (ease) {
        case 1:
            return DrawMath::lerpEaseIn(t, 0.0f, 1.0f);
        case 2:
            return DrawMath::lerpSineOut(t, 0.0f, 1.0f);
        case 3:
            return DrawMath::lerpCosine(t, 0.0f, 1.0f);
        default:
            return t;
    }
}

// Moves the fighter along the jump and returns true on the call that lands it.
bool BattleCharWork::updateJump(float dt, float gravity) {
    moveTime += dt;
    if (moveDuration > 0.0f && moveTime / moveDuration < 1.0f) {
        const float t = easeMove(moveTime / moveDuration, moveEase);
        const float x = moveFrom.getX() + (moveTo.getX() - moveFrom.getX()) * t;
        const float z = moveFrom.getZ() + (moveTo.getZ() - moveFrom.getZ()) * t;
        // Height follows the real time, not the eased share, so easing changes the ground speed
        // but not the arc. The gravity must be the one given to startJump, or the arc will not
        // meet the target: with speed 9.8 at 1 second this is 9.8 - 4.9 = 4.9, the peak.
        const float y = moveTime * moveArc - moveTime * moveTime * gravity * kGravity * 0.5f + moveFrom.getY();
        if (chara != nullptr) {
            chara->setPosition(Vector3(x, y, z));
        }
        return false;
    }
    if (chara != nullptr) {
        // Placed on the exact target, which removes what the last step missed. This must come
        // before clearMove, which wipes moveTo.
        chara->setPosition(moveTo);
    }
    clearMove();
    return true;
}

void BattleCharWork::clearMove() {
    moveFrom = moveTo = Vector3(0.0f, 0.0f, 0.0f);
    moveArc = moveTime = moveDuration = 0.0f;
    moveEase = 0;
}

// Returns true only when the fighter was over the edge and has been put back; a nudge off a wall
// returns false. Fighters that are moving, fixed in place or off the field are left alone, so the
// correction does not fight a running move.
bool BattleCharWork::keepInsideArea() {
    if (chara == nullptr || battle == nullptr || getPosition().getX() >= kOffField || isMoving() || movesByItself() ||
        chara->hasFlags(CharWork::kFlagIntangible) ||
        (stateFlags & (kFixedInPlace | kVardanUnit)) != 0 || (workFlags & kVardanPartner) != 0 ||
        battle->isVardanBattle() || battle->findCharInLists(this, false, true, false)) {
        return false;
    }
    const BattleMap& map = battle->battleMap;
    const Vector3 at = getPosition();
    const float radius = getRadius();
    if (map.shape == BattleMap::kCircle) {
        const Vector3 centre(map.centre.getX(), at.getY(), map.centre.getZ());
        const float d = horizontalDistance(centre, at);
        // The whole body has to fit: in a circle of radius 10, a fighter of radius 1 at distance
        // 10 is 1 over the edge.
        const float over = radius + d - map.radius;
        if (!(over > 0.0f)) {
            nudgeOffWalls(at);
            return false;
        }
        // A fighter on the centre itself has no way in to go: it stays.
        if (!(d > 0.0f)) {
            return false;
        }
        // The share of the way to the centre that removes the excess; 1 over at distance 10 gives
        // 0.1, which brings the fighter to distance 9.
        const float k = over / d;
        chara->setPosition(Vector3(at.getX() + (centre.getX() - at.getX()) * k, at.getY(),
                                   at.getZ() + (centre.getZ() - at.getZ()) * k));
        // The push is stopped as well, or it would carry the fighter out again.
        setPushVelocity(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    // The rectangle is checked in the area's own axes, where its sides are parallel to x and z
    // whatever way it is turned.
    Vector3 local = map.toLocal(at);
    const float w = map.width * 0.5f;
    const float d = map.depth * 0.5f;
    // The result is signed, so subtracting it moves the fighter inward on either side. With half
    // size 5 and radius 1, 4.5 gives 0.5 and -4.8 gives -0.8; both end at a distance of 4 from the
    // middle.
    const auto overshoot = [radius](float v, float half) {
        return v - radius < -half ? v - radius + half : v + radius > half ? v + radius - half : 0.0f;
    };
    const float ox = overshoot(local.getX(), w);
    const float oz = overshoot(local.getZ(), d);
    if (ox == 0.0f && oz == 0.0f) {
        nudgeOffWalls(at);
        return false;
    }
    local = Vector3(local.getX() - ox, local.getY(), local.getZ() - oz);
    const Vector3 world = map.toWorld(local);
    // Only x and z come from the area; the fighter keeps its own height.
    chara->setPosition(Vector3(world.getX(), at.getY(), world.getZ()));
    setPushVelocity(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

// Moves a fighter inside the area a short step away from walls near it. The character must exist,
// which keepInsideArea has made sure of.
void BattleCharWork::nudgeOffWalls(const Vector3& at) {
    Vector3 away(0.0f, 0.0f, 0.0f);
    if (!chara->probeWallRing(at, Vector3(0.0f, 0.5f, 0.0f), &away)) {
        return;
    }
    const float length = Zizuz::Math::length(away);
    // Walls that cancel out give no way to go: no nudge rather than a NaN.
    if (!(length > 0.0f)) {
        return;
    }
    // The step is 0.1 however long the direction is: for (0, 0, 4) the factor is 0.025, which
    // moves the fighter 0.1 along z.
    chara->setPosition(at + away * (0.1f / length));
    setPushVelocity(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}
