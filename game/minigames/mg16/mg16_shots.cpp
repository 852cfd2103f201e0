// The stage shooter's shots: the pool's free record, the size and speed a
// row gives by side and difficulty, firing a row from a character (start
// point, direction, motion, effects and the one firing sound of a frame),
// and the per-frame flight: delayed starts, ends by age, homing, lobs,
// glides, node-following, the curving path toward the lock, shadows,
// facing, brightness and the fade of a spent shot.
#include <algorithm>
#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_shot_math.h"
#include "game/minigames/mg16/mg16_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Upper bound on a shot's age, which also ends shots whose row sets no lifetime.
constexpr float kLongestFlight = 10.0f;
// A homing window edge with exactly this value is open on that side.
constexpr float kNoBound = 512.0f;
// Scenario flag: the player's shots curve toward the lock.
constexpr std::uint16_t kPathShotsFlag = 28027;

// Tells whether a depth lies strictly inside the homing window. Player shots go up in z and enemy
// shots come down, so the edges swap: an enemy window from 30 to 10 covers depths between 10 and
// 30.
bool inWindow(const Mg16::Shot& shot, float z) {
    const bool player = shot.row->isPlayerShot();
    const float low = player ? shot.windowStart : shot.windowEnd;
    const float high = player ? shot.windowEnd : shot.windowStart;
    return (low == kNoBound || low < z) && (high == kNoBound || z < high);
}

}  // namespace

// Returns the first free record without claiming it; the caller has to fill it in before searching
// again. Null means the pool is full or doesn't exist.
Mg16::Shot* MG16::findFreeShot() {
    for (std::uint32_t n = 0; n < kShotCount && shots != nullptr; ++n) {
        if (shots[n].isFree()) {
            return &shots[n];
        }
    }
    frameworkLog(1, "shot aki nai\n");
    return nullptr;
}

// Size of a shot from its row. Without a shot, as when firing at once, the shot's own power scale
// is left out. Enemy sizes shrink on the lower difficulties: power 2 becomes 1.26 on difficulty 1.
// Attached enemy shots keep the row's size.
float MG16::shotSize(const Mg16::Shot* shot, const MG16Shot& row) const {
    float size = row.power;
    if (row.isPlayerShot()) {
        size *= play.compositionValues[17];
        if (shot != nullptr) {
            size *= shot->powerScale;
        }
        // A running assist enlarges normal player shots only; special ones keep their size.
        if (!row.hasAny(MG16Shot::kSpecial) && assistRunning(1)) {
            if (const MG16Assist* assist = runningAssistRow()) {
                size *= assist->shotPowerScale * 1.45f;
            }
        }
        return size;
    }
    if (row.hasAny(MG16Shot::kAttached)) {
        return size;
    }
    switch (play.difficulty) {
        case 1: return size * 0.63f;
        case 2: return size * 0.82f;
        case 3: return size * 0.95f;
        default: return size;
    }
}

// Speed of a row's shots. For enemies the reduction grows with the speed: on difficulty 1 a speed
// of 4 stays 4, 29 becomes 23 and 54 becomes 42. Zero or negative speeds pass unchanged, since
// clamping would set a standing shot moving at 4.
float MG16::shotSpeed(const MG16Shot& row, std::int32_t difficulty) {
    if (row.isPlayerShot()) {
        return row.speed * 1.175f;
    }
    if (!(row.speed > 0.0f)) {
        return row.speed;
    }
    const float s = std::clamp(row.speed, 4.0f, 54.0f);
    const float k = difficulty == 2 ? 7.0f : difficulty == 3 ? 3.0f : 12.0f;
    return s - (s - 4.0f) / 50.0f * k;
}

// Starts the body effect and its shadow. A row without a body effect gets no shadow either.
void MG16::startShotEffects(Mg16::Shot& shot, float size, const Vector3& angles) {
    const MG16Shot& row = *shot.row;
    if (row.bodyEffectId == 0) {
        return;
    }
    Mg16::Chr* owner = shot.owner;
    CharWork* body = owner != nullptr ? owner->charWork : nullptr;
    if (row.hasAny(MG16Shot::kAttached) && shot.startNode != nullptr && body != nullptr) {
        // Carried by the character at the node's place on it.
        const Vector3 at = Mg16::nodePosition(shot.startNode) - body->getPosition() + shot.offset;
        shot.bodyEffect = Mg16::makeHandle(Mg16::playEffect(row.bodyEffectId, &at, nullptr, size, body, 3, -1));
        shot.shadowEffect = Mg16::makeHandle(
            Mg16::playEffect(row.shadowEffectId, &at, nullptr, size * row.shadowEffectScale, body, 3, -1));
        return;
    }
    // Free shots place their effects in the world, and moveShots then moves them every frame.
    shot.bodyEffect = Mg16::makeHandle(Mg16::playEffect(row.bodyEffectId, &shot.position, &angles, size, nullptr, 0, -1));
    shot.shadowEffect = Mg16::makeHandle(
        Mg16::playEffect(row.shadowEffectId, &shot.position, nullptr, size * row.shadowEffectScale, nullptr, 0, -1));
}

// Fires one row from a character: takes a free record, finds start point and direction, then sets
// up the motion the row's flags ask for. The meaning of p1 to p3 depends on that motion. Without a
// free record or a matching row nothing is fired.
void MG16::fireShot(Mg16::Chr& chr, std::uint16_t index, const Vector3& override, float delay, float p1, float p2,
                    float p3, float zAdjust) {
    Mg16::Shot* found = findFreeShot();
    if (found == nullptr || index >= chr.shots.count()) {
        return;
    }
    Mg16::Shot& shot = *found;
    shot.reset();
    const MG16Shot* chosen = shotRowOf(chr, index);
    // Still needed after the count check above, which covers all rows, while a party member's
    // index counts special rows only.
    if (chosen == nullptr) {
        return;
    }
    const MG16Shot& row = *chosen;
    const bool player = row.isPlayerShot();
    CharWork* body = chr.charWork;

    Vector3 base(0.0f, 0.0f, 0.0f);
    if (body != nullptr) {
        base = body->getPosition() + body->m_positionOffset.current;
    }
    const Vector3 rowOffset(row.offset[0], row.offset[1], row.offset[2]);
    Vector3 offset = rowOffset;
    // A zero override means none was given, so the row's own offset applies. A given one is scaled
    // by the character's size.
    if (override.getX() != 0.0f || override.getY() != 0.0f || override.getZ() != 0.0f) {
        offset = override * (chr.chara != nullptr ? chr.chara->scale : 1.0f);
    }
    // Kept from before the turn below, because kOffsetDirection compares it with the row's
    // unturned offset.
    const Vector3 offsetUsed = offset;
    shot.delay = row.hasAny(MG16Shot::kAtOnce) ? 0.0f : delay;
    if (row.hasAny(MG16Shot::kTurnedOffset)) {
        rotateByEuler(offset, body != nullptr ? body->getRotation() : chr.rotation);
    }
    if (body != nullptr) {
        shot.startNode = !row.startNode.empty() ? body->findNodeByPath(row.startNode.text()) : nullptr;
        shot.aimNode = !row.aimNode.empty() ? body->findNodeByPath(row.aimNode.text()) : nullptr;
    }
    Vector3 start = base + offset;
    Vector3 startNodeAt(0.0f, 0.0f, 0.0f);
    Vector3 aimNodeAt(0.0f, 0.0f, 0.0f);
    if (shot.startNode != nullptr) {
        startNodeAt = Mg16::nodePosition(shot.startNode);
        if (shot.aimNode != nullptr) {
            aimNodeAt = Mg16::nodePosition(shot.aimNode);
        }
    }
    if (row.hasAny(MG16Shot::kAttached)) {
        // An attached shot stores just its offset from the character instead of a world position.
        start = offset;
    } else if (shot.startNode != nullptr) {
        Vector3 turned = offset;
        if (shot.aimNode != nullptr) {
            // The offset is turned to the line from the aim node to the start node, so it follows
            // the way the weapon points.
            rotateByEuler(turned, Mg16::facingAngles(startNodeAt - aimNodeAt));
        }
        start = startNodeAt + turned;
    }

    Vector3 angles(0.0f, 0.0f, 0.0f);
    if (row.hasAny(MG16Shot::kAtOnce) && shot.startNode != nullptr && shot.aimNode != nullptr) {
        Vector3 dir = startNodeAt - aimNodeAt;
        dir.setZ(dir.getZ() + zAdjust);
        angles = Mg16::facingAngles(dir);
    } else if (row.hasAny(MG16Shot::kOffsetDirection)) {
        // The direction is how far the override lies from the row's own offset; with no override
        // this leaves only zAdjust.
        Vector3 dir = offsetUsed - rowOffset;
        dir.setZ(dir.getZ() + zAdjust);
        angles = Mg16::facingAngles(dir);
        if (!player) {
            // Enemy shots in the straight branch below fly with -speed. Negating both angles makes
            // up for this sideways and vertically, so only depth is reversed: a direction of (0.6,
            // 0, 0.8) flies along (0.6, 0, -0.8).
            angles = Vector3(-angles.getX(), -angles.getY(), 0.0f);
        }
    } else if (!row.hasAny(MG16Shot::kNoAim)) {
        // Player shots aim straight ahead. Enemy shots aim at the lead character, or at the
        // world's origin if there is none.
        Vector3 dir(0.0f, 0.0f, 1.0f);
        if (!player) {
            const Mg16::Chr* target = play.player();
            const Vector3 at = target != nullptr && target->charWork != nullptr ? target->charWork->getPosition()
                                                                                 : Vector3(0.0f, 0.0f, 0.0f);
            dir = at - start;
        }
        if (row.hasAny(MG16Shot::kLobbedStraight)) {
            dir.setX(0.0f);
        }
        angles = Mg16::facingAngles(dir);
    }
    if (row.hasAny(MG16Shot::kLevelAim)) {
        angles.setX(0.0f);
    }
    if (row.muzzleEffectId != 0) {
        (void)Mg16::playEffect(row.muzzleEffectId, &start, &angles, row.muzzleEffectScale, nullptr, 0, -1);
    }
    shot.owner = &chr;
    shot.row = &row;
    shot.offset = offset;
    shot.previousPosition = shot.position = shot.origin = start;
    // Undelayed shots start right here. Delayed ones stay inactive without effects until moveShots
    // has counted the delay down.
    if (!(shot.delay > 0.0f)) {
        shot.delay = 0.0f;
        startShotEffects(shot, shotSize(nullptr, row), angles);
        shot.active = true;
    }

    const float speed = shotSpeed(row, play.difficulty);
    const Vector3 forward = Mg16::forwardOf(angles);
    // The branches are tried in order and the first match sets the motion, so a row with several
    // of these flags gets only one.
    if (row.has(0x02000001)) {
        const Vector3 end = start + Vector3(0.0f, 0.0f, p1);
        // The first row glides p1 deeper over one second; rows with another index are put at the
        // end point at once.
        if (index == 0) {
            shot.glide.set(start, 0.0f, 0);
            shot.glide.set(end, 1.0f, 2);
        } else {
            shot.glide.set(end, 0.0f, 0);
        }
    } else if (row.has(0x02000002) || row.hasAny(MG16Shot::kNoAim)) {
        shot.velocity = forward * (player ? speed : -speed);
    } else if (row.hasAny(MG16Shot::kTurnedOffset)) {
        shot.velocity = forward * speed;
    } else if (row.hasAny(MG16Shot::kHoming)) {
        shot.velocity = forward * speed;
        shot.windowStart = p1;
        shot.windowEnd = p2;
        shot.turnRate = p3;
    } else if (row.hasAny(MG16Shot::kLobbed | MG16Shot::kLobbedStraight)) {
        Vector3 v(0.0f, 0.0f, player ? speed : -speed);
        if (!row.hasAny(MG16Shot::kLobbedStraight)) {
            rotateByEuler(v, angles);
        }
        // Set after the turn, so the aim's pitch doesn't alter the height of the lob.
        v.setY(speed * (p1 + 1.0f));
        shot.velocity = v;
        // A lob has no homing window and uses the two fields otherwise: the start holds the
        // downward pull per second, the end the lowest vertical speed. With p2 at 0 and speed 10,
        // the pull is 20 and the fall stops speeding up at -20.
        shot.windowStart = (p2 + 1.0f) * 20.0f;
        shot.windowEnd = -2.0f * speed;
    }
    if (player) {
        shot.velocity = shot.velocity * play.compositionValues[18];
    }
    // The list is non-empty only between the opening and closing calls of shotGroup, so single
    // shots stay out of it.
    if (shotGroups.count() != 0) {
        (void)shotGroups.pushBack(&shot);
    }
    shot.setBodyColour(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    shot.setShadowColour(Vector4(1.0f, 1.0f, 1.0f, 0.0f));
    playFiringSound(row);
    shot.spent = false;
    chr.timeSinceShot = 0.0f;
}

void MG16::playFiringSound(const MG16Shot& row) {
    const std::uint16_t id = static_cast<std::uint16_t>(row.fireSeId);
    // A firing sound is skipped once another has played, so a volley sounds only once until the
    // flag is cleared elsewhere. Ids 0 and 0xFFFF mean no sound; an id of -1 becomes 0xFFFF in the
    // cast.
    if (id == 0 || id == 0xFFFF || shotSoundPlayed != 0) {
        return;
    }
    Mg16::playSound(id, row.fireSeVolume);
    shotSoundPlayed = 1;
}

// Nearest enemy that can be hit, measured to its aim point. Anything 1000 or more away is ignored,
// and of two equally near the earlier in the list wins. Null if there is none.
Mg16::Chr* MG16::nearestEnemy(const Vector3& from) const {
    Mg16::Chr* best = nullptr;
    float bestDistance = 1000.0f;
    for (Mg16::Chr* c : chars) {
        if (c == nullptr || c->isPartyKind() || c->hp <= 0 || c->onStage == 0 || c->isIntangible()) {
            continue;
        }
        const float d = Zizuz::Math::length(c->aimPoint() - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

// Darkens enemy shots with depth: 1 at z -8 or nearer, 0.575 at 13.5, and 0.15 at 35 or beyond.
// Player shots are always fully bright.
float MG16::shotBrightness(const Mg16::Shot& shot) const {
    if (shot.row->isPlayerShot()) {
        return 1.0f;
    }
    const float z = shot.point().getZ();
    const float brightness = 1.0f - (std::clamp(z, -8.0f, 35.0f) + 8.0f) / 43.0f;
    return 1.0f - (1.0f - brightness) * 0.85f;
}

// Advances every shot in the pool by one frame. Each goes through its delay, then the tests that
// end it, then either flight or, once spent, the fade.
void MG16::moveShots(float dt) {
    if (shots == nullptr) {
        return;
    }
    const bool pathMode = Mg16::flagIsSet(kPathShotsFlag);
    const float ground = -play.compositionValues[12];
    // The enemies a homing shot may turn to, with their aim points: they
    // hold still while the shots move.
    enemyAims.clear();
    for (Mg16::Chr* c : chars) {
        if (c != nullptr && !c->isPartyKind() && c->hp > 0 && c->onStage != 0 && !c->isIntangible()) {
            enemyAims.push_back({c, c->aimPoint()});
        }
    }
    for (std::uint32_t n = 0; n < kShotCount; ++n) {
        Mg16::Shot& shot = shots[n];
        if (shot.row == nullptr) {
            continue;
        }
        const MG16Shot& row = *shot.row;
        if (shot.delay > 0.0f) {
            shot.delay -= dt;
            if (shot.delay > 0.0f) {
                continue;
            }
            // A shot whose delay runs out goes on through the rest of this pass, so it already
            // moves in the frame it appears.
            startShotEffects(shot, shotSize(&shot, row) * shot.powerScale, Vector3(0.0f, 0.0f, 0.0f));
            shot.active = true;
            shot.setBodyColour(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
            shot.setShadowColour(Vector4(1.0f, 1.0f, 1.0f, 0.0f));
            shot.delay = 0.0f;
        }
        if (!shot.active) {
            continue;
        }
        shot.age += dt;
        // Only a valid effect that has stopped counts as gone; a shot without a body effect lives
        // until its age ends it.
        const bool bodyGone = Mg16::isValid(shot.bodyEffect) && !shot.bodyEffect.work->isPlaying(false);
        if (shot.age >= kLongestFlight || (row.lifetime > 0.0f && shot.age >= row.lifetime) || bodyGone) {
            endShot(shot, 0, false, true);
            continue;
        }
        const bool player = row.isPlayerShot();
        const Vector3 p = shot.point();
        float heightFactor = 0.0f;
        if (!shot.spent) {
            shot.previousPosition = p;
            const bool pathShots = pathMode && player && !row.hasAny(MG16Shot::kSpecial);
            const bool window = row.hasAny(MG16Shot::kHoming) && inWindow(shot, p.getZ());
            if (row.hasAny(MG16Shot::kLobbed | MG16Shot::kLobbedStraight)) {
                // windowStart and windowEnd hold the pull and the lowest vertical speed here, as
                // fireShot set them for lobs.
                shot.velocity.setY(std::max(shot.windowEnd, shot.velocity.getY() - dt * shot.windowStart));
            } else if (window) {
                steerShot(shot, p, dt);
            }
            Vector3 q;
            // A glide gives an absolute position, and a current value of zero in all three axes
            // stands for no glide.
            if (shot.glide.current.getX() != 0.0f || shot.glide.current.getY() != 0.0f ||
                shot.glide.current.getZ() != 0.0f) {
                q = shot.glide.update(dt);
            } else {
                Vector3 step = shot.velocity * dt;
                if (row.hasAny(MG16Shot::kNoSideways)) {
                    step.setX(0.0f);
                }
                q = p + step;
            }
            if (row.hasAny(MG16Shot::kFollowsNode) && shot.startNode != nullptr) {
                // Following a node replaces the position worked out above. The offset is added
                // only if there is an aim node to turn it by.
                q = Mg16::nodePosition(shot.startNode);
                if (shot.aimNode != nullptr) {
                    shot.rotation = Mg16::facingAngles(q - Mg16::nodePosition(shot.aimNode));
                    Vector3 turned = shot.offset;
                    rotateByEuler(turned, shot.rotation);
                    q = q + turned;
                }
            }
            if (pathShots && dt > 0.0f && shot.isPathShot()) {
                q = followPath(shot, q, dt);
            }
            if (!row.hasAny(MG16Shot::kAttached)) {
                shot.position = q;
                if (Mg16::isValid(shot.bodyEffect)) {
                    shot.bodyEffect.work->setPosition(q);
                }
            }
            // Shadows fade with height above the ground: alpha 0.5 up to 2 units, 0.3 at 6, and
            // 0.1 from 10 upwards.
            const float h = std::clamp(q.getY() - ground, 2.0f, 10.0f);
            heightFactor = 0.5f - (h - 2.0f) * 0.05f;
            if (!row.hasAny(MG16Shot::kAttached)) {
                if (Mg16::isValid(shot.shadowEffect)) {
                    shot.shadowEffect.work->setPosition(Vector3(q.getX(), q.getY() - 20.0f, q.getZ() + 5.0f));
                }
                shot.setShadowColour(Vector4(1.0f, 1.0f, 1.0f, heightFactor));
            }
            const Vector3 d = q - shot.previousPosition;
            const float length = Zizuz::Math::length(d);
            // A shot that didn't move has no direction, so it keeps its last facing.
            if (length > 0.0f && Mg16::isValid(shot.bodyEffect)) {
                // Path shots bank by two degrees per unit of sideways drift from their origin, up
                // to 30 degrees either way.
                const float roll =
                    pathShots ? std::clamp(shot.origin.getX() - shot.previousPosition.getX(), -15.0f, 15.0f) * 2.0f *
                                    (3.14159265f / 180.0f)
                              : 0.0f;
                const Vector3 facing = Mg16::facingAngles(d);
                shot.bodyEffect.work->setRotation(facing.getX(), facing.getY(), roll);
            }
            const float b = shotBrightness(shot);
            shot.setBodyColour(Vector4(b, b, b, 1.0f));
        } else if (shot.fade.current > 0.0f) {
            const float f = shot.fade.update(dt);
            const float h = std::clamp(p.getY() - ground, 2.0f, 10.0f);
            heightFactor = 0.5f - (h - 2.0f) * 0.05f;
            shot.setShadowColour(Vector4(1.0f, 1.0f, 1.0f, f * 0.2f * heightFactor));
            const float b = shotBrightness(shot);
            shot.setBodyColour(Vector4(b, b, b, f));
            if (Mg16::isValid(shot.bodyEffect)) {
                LerpedValue<Vector4>& second = shot.bodyEffect.work->addColour;
                // All three values are set together, with no duration, so the effect shows this
                // colour at once instead of easing toward it.
                second.start = second.target = second.current = Vector4(0.1f, 0.1f, 0.1f, f);
                second.duration = 0.0f;
            }
            if (!(f > 0.0f)) {
                endShot(shot, 0, false, true);
            }
        }
    }
}

// Turns a homing shot toward its target. Player shots search enemyAims, which moveShots must have
// filled this frame; enemy shots go for the lead character. Without a target the direction is
// straight ahead in z.
void MG16::steerShot(Mg16::Shot& shot, const Vector3& p, float dt) {
    const bool player = shot.row->isPlayerShot();
    Vector3 aim(0.0f, 0.0f, 0.0f);
    Vector3 n(0.0f, 0.0f, 1.0f);
    const Mg16::Chr* enemy = nullptr;
    if (player) {
        // nearestEnemy over the aim points of this frame's pass.
        float bestDistance = 1000.0f;
        for (const EnemyAim& candidate : enemyAims) {
            const float d = Zizuz::Math::length(candidate.aim - p);
            if (d < bestDistance) {
                bestDistance = d;
                enemy = candidate.enemy;
                aim = candidate.aim;
            }
        }
        if (enemy != nullptr) {
            n = Mg16::unitOr(aim - p, n);
        }
    } else if (const Mg16::Chr* target = play.player()) {
        aim = target->aimPoint();
        n = Mg16::unitOr(aim - p, n);
    }
    // An enemy between the shot's origin and its present depth has already been passed, so the
    // shot flies on instead of turning back. Enemy shots never meet this test, as they leave enemy
    // null.
    if (enemy != nullptr && aim.getZ() > shot.origin.getZ() && aim.getZ() <= shot.previousPosition.getZ()) {
        return;
    }
    shot.rotation = Mg16::facingAngles(n);
    // Share of the new direction mixed in this frame: a turn rate of 6 at 1/60 s gives 0.1. The
    // clamp stops a long frame from overshooting. The mix is not brought back to full length, so a
    // sharp turn slows the shot for a while.
    const float k = std::clamp(dt * shot.turnRate, 0.0f, 1.0f);
    shot.velocity = shot.velocity * (1.0f - k) + n * (shotSpeed(*shot.row, play.difficulty) * k);
}

// Position of a player shot on its curve toward the lock. Grouped shots other than the first hold
// their row's offset from the leader, turned with it, and ignore their own straight step q.
Vector3 MG16::followPath(Mg16::Shot& shot, const Vector3& q, float dt) {
    Mg16::Shot* leader = shot.group.count() != 0 ? shot.group[0] : nullptr;
    if (leader != nullptr && leader != &shot) {
        Vector3 offset = Vector3(shot.row->offset[0], shot.row->offset[1], shot.row->offset[2]) *
                         play.compositionValues[17];
        rotateByEuler(offset, leader->rotation);
        return leader->point() + offset;
    }
    // The curve is rebuilt while the lock is still on this shot's target and the target lies
    // deeper than the shot's hit reach. After that the last curve stands, so a late move of the
    // target no longer bends it.
    if (shot.pathParam > 0.0f && shot.target != nullptr && shot.target == lockOn.target &&
        shot.target->aimPoint().getZ() > shotSize(&shot, *shot.row) * shot.row->hitRadius + q.getZ()) {
        shot.pathMid = Vector3(lockOn.sweepCentre.getX(), lockOn.sweepCentre.getY(),
                               shot.origin.getZ() + (lockOn.sweepCentre.getZ() - shot.origin.getZ()) / 4.0f);
        shot.pathEnd = lockOn.targetCentre;
        // The second point, one unit straight ahead of the origin, makes the shot leave forwards
        // before it bends to the target.
        const Vector4 points[3] = {Vector4(shot.origin, 0.0f), Vector4(shot.origin + Vector3(0.0f, 0.0f, 1.0f), 0.0f),
                                   Vector4(lockOn.targetCentre, 0.0f)};
        shot.path.build(points, 3);
        // A rebuilt curve has a new parameter range, so the shot's place on it is found again from
        // its depth.
        shot.pathParam = shot.path.findParamAtDepth(q.getZ(), 0.0f);
    }
    // Without a curve the shot keeps its straight step. Clearing the parameter also rules out a
    // rebuild above, which needs it positive.
    if (shot.path.count() == 0) {
        shot.pathParam = 0.0f;
        return q;
    }
    // Advancing by distance rather than by parameter keeps the speed along the curve equal to the
    // velocity's length.
    shot.pathParam = shot.path.advanceByDistance(std::fabs(Zizuz::Math::length(shot.velocity * dt)), shot.pathParam);
    return shot.path.evaluate(shot.pathParam, false);
}
