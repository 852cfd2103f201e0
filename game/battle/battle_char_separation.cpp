// Fighters pushed apart where their circles overlap, pair by pair, and the
// battle's per-frame separation pass over all of them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/core/text_helpers.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_collision_tests.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"

namespace {

using Zizuz::Math::Vector3;

// Characters that are inactive, intangible or hidden are never pushed.
constexpr std::uint32_t kNoSeparationObjectFlags = 0x61;
// A squared distance this much beyond the squared limit is beyond the limit
// itself whatever the rounding of the root; closer pairs take the exact test.
constexpr float kSquaredSlack = 1.0001f;

// Whether the fighter stands farther than its collision radius + 10 from the
// battle map's centre.
bool farFromCentre(const Vector3& at, float collisionRadius, float cx, float cz) {
    const float dx = at.getX() - cx;
    const float dz = at.getZ() - cz;
    const float d2 = dx * dx + dz * dz;
    const float limit = collisionRadius + BattleMap::kMaxRadius;
    if (d2 * kSquaredSlack < limit * limit) {
        return false;
    }
    return std::sqrt(d2) > limit;
}

// The line of a push apart longer than the two radii, which is left undone.
[[gnu::noinline]] void logLongPush(const char* which, float limit, const Vector3& posA, const Vector3& p0,
                                   const Vector3& posB, const Vector3& p1, const Vector3& dir, float depth, float f0,
                                   float f1) {
    frameworkLog(2,
                 "お互いの半径を足した値より距離を取ろうとしている！%s > rad(%.2f)\n"
                 "posA(%.2f,%.2f,%.2f) = p0(%.2f,%.2f,%.2f) + -d(%.2f,%.2f,%.2f) * t(%.2f) * f0(%.2f)\n"
                 "posB(%.2f,%.2f,%.2f) = p1(%.2f,%.2f,%.2f) +  d(%.2f,%.2f,%.2f) * t(%.2f) * f1(%.2f)\n",
                 which, static_cast<double>(limit), static_cast<double>(posA.getX()), static_cast<double>(posA.getY()),
                 static_cast<double>(posA.getZ()), static_cast<double>(p0.getX()), static_cast<double>(p0.getY()),
                 static_cast<double>(p0.getZ()), static_cast<double>(dir.getX()), static_cast<double>(dir.getY()),
                 static_cast<double>(dir.getZ()), static_cast<double>(depth), static_cast<double>(f0),
                 static_cast<double>(posB.getX()), static_cast<double>(posB.getY()), static_cast<double>(posB.getZ()),
                 static_cast<double>(p1.getX()), static_cast<double>(p1.getY()), static_cast<double>(p1.getZ()),
                 static_cast<double>(dir.getX()), static_cast<double>(dir.getY()), static_cast<double>(dir.getZ()),
                 static_cast<double>(depth), static_cast<double>(f1));
}

}  // namespace

bool BattleCharWork::canSeparate() const {
    return battle != nullptr && chara != nullptr && !chara->hasFlags(kNoSeparationObjectFlags) && (stateFlags & kAlternateForm) == 0 &&
           !isMoving() && !movesByItself() && (magicWork->getConditionFlags(false) & (COND_CLING | COND_VANISH)) == 0;
}

void BattleCharWork::separateFrom(BattleCharWork* other, float dt) {
    if (other == nullptr || other == this || !canSeparate() || !other->canSeparate()) {
        return;
    }
    pushApartFrom(other, getRadius(), other->getRadius(), dt);
}

namespace {

// The damping of the push velocities for a frame of dt seconds.
float dampingFor(float dt) { return dt > 0.0f ? std::min(0.016666668f / dt * 0.9f, 0.9f) : 0.0f; }

// The push of two fighters standing at p0 and p1 whose squared distance
// may be within the radii, with their characters' collision radii and the
// frame's damping.
void pushPair(BattleCharWork* self, BattleCharWork* other, const Vector3& p0, const Vector3& p1, float r0, float r1,
              float reach0, float reach1, float k) {
    const float limit = r0 + r1;
    Vector3 a = p0;
    Vector3 b = p1;
    float gap = 0.0f;
    Vector3 v;
    if (!circleOverlapXZ(a, r0, b, r1, &gap, &v)) {
        return;
    }
    const float cx = self->battle->battleMap.centre.getX();
    const float cz = self->battle->battleMap.centre.getZ();
    if (farFromCentre(p0, reach0, cx, cz) || farFromCentre(p1, reach1, cx, cz)) {
        return;
    }
    self->workFlags &= ~BattleCharWork::kMayTurn;
    float depth = -gap;
    // The gap is the distance less the radii: the distance comes back without
    // a second root.
    const float length = gap + limit;
    const Vector3 dir = length > 0.0f ? v / length : Vector3(0.0f, 0.0f, 1.0f);
    if (!(length > 0.0f)) {
        depth = limit;
    }
    self->pushVelocity = self->pushVelocity * k;
    other->pushVelocity = other->pushVelocity * k;
    const bool anchored0 = (self->stateFlags & BattleCharWork::kAnchored) != 0;
    const bool anchored1 = (other->stateFlags & BattleCharWork::kAnchored) != 0;
    float f0 = 0.5f;
    float f1 = 0.5f;
    if (anchored1 && !anchored0) {
        f0 = 1.0f;
        f1 = 0.0f;
    } else if (anchored0 && !anchored1) {
        f0 = 0.0f;
        f1 = 1.0f;
    }
    const Vector3 posA = p0 - dir * (depth * f0);
    const Vector3 posB = p1 + dir * (depth * f1);
    // Each fighter moves its share of the depth along the unit direction.
    if (depth * f0 > limit) {
        logLongPush("length(posA - p0)", limit, posA, p0, posB, p1, dir, depth, f0, f1);
    } else if (f0 > 0.0f) {
        self->chara->setPosition(posA);
    }
    if (depth * f1 > limit) {
        logLongPush("length(posB - p1)", limit, posA, p0, posB, p1, dir, depth, f0, f1);
    } else if (f1 > 0.0f) {
        other->chara->setPosition(posB);
    }
}

// Whether two circles' squared distance may be within their radii: most
// pairs of a pass stand apart, and the squares tell them without a root.
bool mayTouch(float dx, float dz, float limit) { return (dx * dx + dz * dz) < limit * limit * kSquaredSlack; }

}  // namespace

void BattleCharWork::pushApartFrom(BattleCharWork* other, float r0, float r1, float dt) {
    const Vector3 p0 = chara->getPosition();
    const Vector3 p1 = other->chara->getPosition();
    if (mayTouch(p1.getX() - p0.getX(), p1.getZ() - p0.getZ(), r0 + r1)) {
        pushPair(this, other, p0, p1, r0, r1, chara->getCollisionRadius(), other->chara->getCollisionRadius(),
                 dampingFor(dt));
    }
}

namespace {

// Action categories during which nobody is pushed: S-crafts (31), 11 and 12.
bool holdsSeparation(const BattleCharWork* actor) {
    if (actor == nullptr) {
        return false;
    }
    const std::uint8_t category = actor->magicWork->action.category;
    return category == 31 || category == 11 || category == 12;
}

}  // namespace

void BattleProc::separatePairs(float dt) {
    // Who may be pushed at all, each fighter's radii and the damping do not
    // change within a pass: they are asked once. The fighters that may be
    // pushed are listed in order with a copy of their ground positions,
    // refreshed after every push, so the pairs go in the order of the list
    // and only those near enough to touch reach the full test. Plain arrays:
    // nothing is built for the slots a pass leaves unused.
    BattleCharWork* works[BattleCharList::kCapacity];
    float xs[BattleCharList::kCapacity];
    float zs[BattleCharList::kCapacity];
    float radii[BattleCharList::kCapacity];
    float reaches[BattleCharList::kCapacity];
    std::uint32_t count = 0;
    const std::uint32_t n = std::min(chars.count(), BattleCharList::kCapacity);
    for (std::uint32_t i = 0; i < n; ++i) {
        BattleCharWork* c = chars[i];
        if (c != nullptr && c->canSeparate() && !findCharInLists(c, false, true, false)) {
            const Vector3& at = c->chara->getPosition();
            works[count] = c;
            xs[count] = at.getX();
            zs[count] = at.getZ();
            radii[count] = c->getRadius();
            reaches[count] = c->chara->getCollisionRadius();
            ++count;
        }
    }
    const float k = dampingFor(dt);
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t j = i + 1; j < count; ++j) {
            const float limit = radii[i] + radii[j];
            if (!mayTouch(xs[j] - xs[i], zs[j] - zs[i], limit)) {
                continue;
            }
            BattleCharWork* a = works[i];
            BattleCharWork* b = works[j];
            pushPair(a, b, a->chara->getPosition(), b->chara->getPosition(), radii[i], radii[j], reaches[i],
                     reaches[j], k);
            for (const std::uint32_t moved : {i, j}) {
                const Vector3& at = works[moved]->chara->getPosition();
                xs[moved] = at.getX();
                zs[moved] = at.getZ();
            }
        }
    }
}

void BattleProc::separateChars(float dt) {
    if (holdsSeparation(getCurrentActor())) {
        return;
    }
    for (BattleCharWork* c : chars) {
        if (c != nullptr) {
            c->workFlags |= BattleCharWork::kMayTurn;
        }
    }
    separatePairs(dt);
    for (BattleCharWork* c : chars) {
        if (c != nullptr) {
            (void)c->keepInsideArea();
        }
    }
}
