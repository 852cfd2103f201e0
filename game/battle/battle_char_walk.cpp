// A fighter's walks and timed moves step by step: the sweeps that stop it
// at walls, the ground under the end of a move, and the places the battle
// asks of it (its base, the camera's centre, in front of another) and the
// model scale fitted to a size.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/core/text_helpers.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"

namespace {

using Zizuz::Math::Vector3;

// What blocks standing and sliding: bodies and walls.
constexpr std::uint16_t kBlockingMask = 1672;
// A straight move from here was never on the field: nothing to sweep.
constexpr float kOffFieldX = 10000.0f;
constexpr float kSweepLift = 0.4f;
constexpr float kGroundAbove = 1.5f;
constexpr float kGroundBelow = 5.0f;
constexpr float kWalkTurnSpeed = 10.0f;
// The character's sweep takes a capsule along y (radius, height).
constexpr std::int32_t kCapsuleY = 4;


bool samePoint(const Vector3& a, const Vector3& b) {
    return a.getX() == b.getX() && a.getY() == b.getY() && a.getZ() == b.getZ();
}

}  // namespace

bool BattleCharWork::startWalk(const Vector3& target, float speedFactor, std::int32_t easing) {
    moveFrom = getPosition();
    moveTo = target;
    moveEase = easing;
    const float speed = baseScale * statusRow.paramFloat(StatusData::kMoveSpeed) * speedFactor;
    // The sign of moveArc marks the kind of move: updateMove ends one with a negative value on its
    // next step, so a walk needs a speed of 0 or more to run its time.
    moveArc = speed;
    // With 6 units to go at speed 3 the walk lasts 2 seconds. A target equal to the start gives 0,
    // which isMoving and updateMove take as no move.
    moveDuration = speed > 0.0f ? Zizuz::Math::length(target - moveFrom) / speed : 1.0f;
    moveTime = 0.0f;
    return true;
}

bool BattleCharWork::sweepTo(const Vector3& from, Vector3& to) const {
    if (chara == nullptr) {
        return false;
    }
    // The character's sweep centres its shape half the character's height
    // up; the battle's capsule rides 0.4 above the points instead.
    const Vector3 lift(0.0f, kSweepLift - chara->getHeight() * 0.5f, 0.0f);
    const Vector3 size(getRadius(), getHeight() * 0.5f, 0.0f);
    CharSweepHit hit;
    // For a character height of 1.8 the lift is 0.4 - 0.9 = -0.5, and the 0.9 the sweep adds
    // itself brings the shape to 0.4 above the points.
    if (!chara->sweepShape(&hit, kCapsuleY, size, from + lift, to + lift, kBlockingMask)) {
        return false;
    }
    // The lift is purely vertical, so the hit's x and z need no correction, and keeping the
    // caller's y leaves the shape's raised height out of the result.
    to = Vector3(hit.m_position.getX(), to.getY(), hit.m_position.getZ());
    return true;
}

bool BattleCharWork::updateMove(float dt, bool faceMovement) {
    moveTime += dt;
    if (!(moveDuration > 0.0f)) {
        return true;
    }
    const bool straight = moveArc < 0.0f;
    const float t = moveTime / moveDuration;
    if (chara == nullptr) {
        if (t >= 1.0f || straight) {
            clearMove();
            return true;
        }
        return false;
    }
    if (t >= 1.0f || straight) {
        Vector3 end = moveTo;
        // A character already exactly at the target is left as it is, without a sweep or a ground
        // test.
        if (!samePoint(chara->getPosition(), end)) {
            // This sweep covers the whole line from moveFrom, while the steps further down sweep
            // from where the character now stands. An intangible character skips both.
            if (!chara->hasFlags(CharWork::kFlagIntangible) &&
                !(straight && samePoint(moveFrom, Vector3(kOffFieldX, 0.0f, 0.0f)))) {
                (void)sweepTo(moveFrom, end);
            }
            if (!chara->hasFlags(CharWork::kFlagNoGroundSnap)) {
                CharGroundHit ground;
                const Vector3 above(end.getX(), end.getY() + kGroundAbove, end.getZ());
                const Vector3 below(end.getX(), end.getY() - kGroundBelow, end.getZ());
                if (getCharWorld().rayTest(above, below, CharWorld::kGroundMask, ground)) {
                    end.setY(ground.m_point.getY());
                } else {
                    frameworkLog(0, "move(%s):地面がありません(下方向%.1fm)。(%.3f %.3f %.3f)\n", chara->getName(),
                                 static_cast<double>(-kGroundBelow), static_cast<double>(end.getX()),
                                 static_cast<double>(end.getY()), static_cast<double>(end.getZ()));
                }
            }
            if (straight) {
                chara->place(end, false);
            } else {
                chara->setPosition(end);
            }
        }
        clearMove();
        return true;
    }
    const float eased = easeMove(t, moveEase);
    const Vector3 from = chara->getPosition();
    // The step is measured from moveFrom, not from the last position, so being stopped by a wall
    // does not shift the path: from x 0 to 10 at eased progress 0.25 it aims at 2.5.
    Vector3 to = moveFrom + (moveTo - moveFrom) * eased;
    if (!chara->hasFlags(CharWork::kFlagIntangible)) {
        (void)sweepTo(from, to);
    }
    chara->setPosition(to);
    if (faceMovement) {
        // Taken after the sweep, so a fighter that a wall holds in place keeps its facing. The
        // angle counts from +z toward +x: dx 1 with dz 0 gives about 1.57.
        const float dx = to.getX() - from.getX();
        const float dz = to.getZ() - from.getZ();
        if (dx != 0.0f || dz != 0.0f) {
            setDirection(std::atan2(dx, dz), isQuickFastRun());
            // A walker turns along its way at speed 10 whatever its own.
            const float ownSpeed = turnSpeed;
            turnSpeed = kWalkTurnSpeed;
            updateTurning(dt);
            turnSpeed = ownSpeed;
        }
    }
    return false;
}

void BattleCharWork::groundAtPosition() {
    if (chara != nullptr) {
        chara->place(chara->getPosition(), true);
    }
}

Vector3 BattleCharWork::getBasePosition() {
    if (chara == nullptr) {
        return getPosition();
    }
    const Vector3 at = chara->getPosition();
    // The reference node's height above the feet is measured once a clip.
    const std::int32_t clip = chara->getClipIndex(0);
    // The cache starts at clip -1 with an offset of 1.0. Later calls in the same clip reuse the
    // first height, so the base does not bob with the animation.
    if (clip != groundCacheClip) {
        groundCacheClip = clip;
        groundCacheOffset = chara->getCenterPosition().getY() - at.getY();
    }
    return Vector3(at.getX(), at.getY() + groundCacheOffset, at.getZ());
}

void BattleCharWork::getCenterForCamera(Vector3& centre, float& radius) const {
    centre = getPosition();
    radius = 0.0f;
    if (chara == nullptr) {
        return;
    }
    Zizuz::Math::Matrix4 root;
    if (chara->getCenterNode() != nullptr) {
        centre = chara->getCenterPosition();
    } else if (CharWork::nodeWorldMatrix(chara->findNodeByPath("Root"), root)) {
        centre = root.getTranslation();
    } else {
        centre = chara->getPosition() + Vector3(0.0f, chara->getHeight() * 0.5f, 0.0f);
    }
    const ObjectBase::Bounds& bounds = chara->getBounds();
    radius = bounds.m_radius * statusRow.paramFloat(StatusData::kEffectScale);
    // Bounds without a radius above 0 fall back to their longest side: a size of (1, 2, 0.5) at
    // scale 1.5 gives 3.0.
    if (!(radius > 0.0f)) {
        const Vector3& size = bounds.m_size;
        radius = std::max({size.getX(), size.getY(), size.getZ()}) * chara->getScale().getX();
    }
}

void BattleCharWork::placeInFrontOf(const BattleCharWork* other) {
    if (chara == nullptr || other == nullptr || other->chara == nullptr || other == this) {
        return;
    }
    ObjectBase::detachObject(other->chara, chara);
    const Vector3 at = other->chara->getPosition();
    const float angle = other->chara->getRotationY();
    const float reach = getRadius() + other->getRadius();
    // Angle 0 points along +z: radii of 0.5 and 0.7 then put this fighter 1.2 further along z than
    // the other.
    chara->place(Vector3(at.getX() + std::sin(angle) * reach, at.getY(), at.getZ() + std::cos(angle) * reach), true);
}

void BattleCharWork::fitModelScale(bool clampToScale, float width, float height, float depth) {
    if (chara == nullptr) {
        return;
    }
    const float g = baseScale * statusRow.paramFloat(StatusData::kScale);
    float scale = g;
    if (!(width < 0.0f && height < 0.0f && depth < 0.0f)) {
        // The width factor gives a radius (see getRadius), hence the doubling. The same measure
        // serves for the depth below.
        const float modelWidth = g * statusRow.paramFloat(StatusData::kWidthFactor) * 2.0f;
        const float modelHeight = g * statusRow.paramFloat(StatusData::kHeightFactor);
        const auto factor = [clampToScale, g](float wanted, float model) {
            // A side of 0 or less counts as 1.0, and a model size of 0 is replaced by 1 to avoid
            // dividing by it.
            float f = wanted > 0.0f ? wanted / (model != 0.0f ? model : 1.0f) : 1.0f;
            return clampToScale ? std::min(f, g) : f;
        };
        // The tightest side decides. With g 1.2 and a width factor of 0.5 the model is 1.2 wide: a
        // wanted width of 0.6 gives 0.5, unasked height and depth give 1.0, and the scale is 0.5.
        scale = std::min({factor(width, modelWidth), factor(height, modelHeight), factor(depth, modelWidth)});
    }
    chara->setScale(Vector3(scale, scale, scale));
    chara->refreshModelMatrix();
}
