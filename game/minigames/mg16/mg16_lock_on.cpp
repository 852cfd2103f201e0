// The player's sight: a sphere swept straight ahead from the player locks
// the last enemy it touches; the reticle's cursor eases there, closes with
// a short animation and a sound, and its four styles of ten sprites are
// laid out around the cursor.
#include <algorithm>

#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Scenario flag: the player's shots curve toward the lock.
constexpr std::uint16_t kHomingAimFlag = 28027;
// Turns layout units into world units: a sprite offset of 80 becomes 0.16.
constexpr float kOffsetUnit = 0.002f;
// 45 degrees, the turn that sprites 1 to 4 reach when the reticle is fully closed.
constexpr float kQuarterTurn = 3.14159265f / 4.0f;

}  // namespace

// Picks a target, sets aimTarget, eases the cursor, advances the lock animation and hands its
// value to layOutReticle(). Without a controlled character it returns at once and the lock keeps
// its last state.
void MG16::updateLockOn(float dt) {
    Mg16::Chr* player = play.player();
    if (player == nullptr) {
        return;
    }
    Mg16::LockOn& lock = lockOn;
    const bool homingAim = Mg16::flagIsSet(kHomingAimFlag);
    const MG16Shot* first = player->shots.count() != 0 ? player->shots[0] : nullptr;
    // Without a shot the radius is 0 and the sweep is a bare line; with one it takes its width
    // from that first shot.
    float r = first != nullptr ? first->hitRadius * first->power : 0.0f;
    if (homingAim && first != nullptr && first->isPlayerShot()) {
        r *= play.compositionValues[23];
    }
    const float range = play.compositionValues[21];
    const Vector3 from = player->charWork != nullptr ? player->charWork->getPosition() : player->position;
    const Vector3 sweep(0.0f, 0.0f, 1.5f * range);

    Mg16::Chr* candidate = nullptr;
    Mg16::HitResult best;
    for (Mg16::Chr* c : chars) {
        if (c == nullptr || c->isPartyKind() || c->hp <= 0 || c->onStage == 0 || c->isIntangible()) {
            continue;
        }
        // Rows give the radii and nodes the positions, paired by index, so the shorter list sets
        // the bound.
        const std::uint32_t n = std::min(c->hitRows.count(), c->hitNodes.count());
        for (std::uint32_t i = 0; i < n; ++i) {
            const Mg16::HitNode& sphere = c->hitNodes[i];
            Mg16::HitResult hit;
            if (Mg16::sweepSpheres(from, r, sweep, sphere.spherePosition, c->hitRows[i]->radius,
                                   sphere.spherePosition - sphere.spherePreviousPosition, hit) &&
                Zizuz::Math::length(hit.contactPoint - from) <= 10000.0f) {
                // No distances are compared, so a later hit replaces an earlier one; candidate and
                // best change together, which keeps the contact data that of the locked character.
                candidate = c;
                best = hit;
            }
        }
    }
    float size = play.compositionValues[22] * kOffsetUnit;
    float aimDepth = range;
    if (candidate != nullptr) {
        lock.target = candidate;
        lock.locked = true;
        lock.targetCentre = candidate->aimPoint();
        lock.sweepCentre = best.firstCentre;
        lock.contactPoint = best.contactPoint;
        // Homing takes x and y from the character's aim point, otherwise from the sweep's centre
        // at the hit. The depth comes from the sweep in both cases, one radius past that centre.
        const Vector3& xy = homingAim ? lock.targetCentre : lock.sweepCentre;
        aimDepth = lock.sweepCentre.getZ() + r;
        lock.aimTarget = Vector3(xy.getX(), xy.getY(), aimDepth);
        lock.invincibleTarget = candidate->isInvincible();
        // Testing the ease's target, not its current value, starts the closing once per lock
        // instead of again on each call.
        if (lock.lockAnim.target == 0.0f) {
            lock.lockAnim.set(1.0f, 0.15f, 2);
        }
        size *= 1.3f;
    } else {
        lock.locked = false;
        lock.target = nullptr;
        if (lock.lockAnim.target == 1.0f) {
            lock.lockAnim.set(0.0f, 0.15f, 2);
        }
        // The cursor jumps to the player in x and y, so the easing below finds no gap there and
        // only the depth still eases, toward range.
        lock.cursor.setX(from.getX());
        lock.cursor.setY(from.getY());
        lock.aimTarget = Vector3(from.getX(), from.getY(), range);
    }
    // A fixed share of the gap closes per call: 10 units sideways leave 6.5, then 4.225, while the
    // depth closes by 15%.
    lock.cursor.setX(lock.cursor.getX() + (lock.aimTarget.getX() - lock.cursor.getX()) * 0.35f);
    lock.cursor.setY(lock.cursor.getY() + (lock.aimTarget.getY() - lock.cursor.getY()) * 0.35f);
    lock.cursor.setZ(lock.cursor.getZ() + (aimDepth - lock.cursor.getZ()) * 0.15f);

    const float closed = lock.lockAnim.update(dt);
    if (closed >= 0.8f) {
        // lockState is 0 only on the first call at or above 0.8, which keeps the sound to one per
        // closing.
        if (lock.lockState == 0) {
            Mg16::playSound(14000);
        }
        lock.lockState = lock.invincibleTarget ? 3 : 1;
        lock.reticleSet = 2;
    } else {
        lock.lockState = 0;
        lock.reticleSet = 5;
    }
    lock.sizeFactor = size;
    layOutReticle(closed, size, dt);
}

void MG16::layOutReticle(float closed, float size, float dt) {
    Mg16::LockOn& lock = lockOn;
    // size already contains kOffsetUnit, so it is divided out here and multiplied back in below.
    // With a size of 0.002 the corner offsets are 108 when open and 80 when closed.
    const float spread = (1.35f - 0.35f * closed) * 80.0f * size / kOffsetUnit;
    const float offsets[Mg16::LockOn::kSprites][2] = {{0, 0},           {0, 0},          {0, 0},
                                                      {0, 0},           {0, 0},          {-spread, spread},
                                                      {spread, spread}, {-spread, -spread}, {spread, -spread},
                                                      {0, 0}};
    // Row 0 only lets n index the table directly; sprites 1 to 4 take the others.
    const float scrolls[5][2] = {{0, 0}, {16, 0}, {0, 16}, {-16, 0}, {0, -16}};
    for (auto& style : lock.reticleSprites) {
        for (std::uint32_t n = 0; n < Mg16::LockOn::kSprites; ++n) {
            Mg16::Sprite3D& sprite = style[n];
            const Vector3 at = lock.cursor + Vector3(offsets[n][0], offsets[n][1], 0.0f) * kOffsetUnit;
            float alpha = 1.0f;
            float scale = size;
            float turn = 0.0f;
            sprite.scroll[0] = sprite.scroll[1] = 0.0f;
            // Sprite 0 fades in while it shrinks from 1.5 times the size to the size itself.
            if (n == 0) {
                alpha = closed;
                scale = size * (1.5f - 0.5f * closed);
            } else if (n <= 4) {
                turn = closed * kQuarterTurn;
                sprite.scroll[0] = scrolls[n][0] * closed;
                sprite.scroll[1] = scrolls[n][1] * closed;
            } else if (n == 9) {
                alpha = closed;
            }
            sprite.position.set(at, 0.0f, 0);
            sprite.rotation.set(Vector3(0.0f, 0.0f, turn), 0.0f, 0);
            sprite.scale.set(Vector3(scale, scale, scale), 0.0f, 0);
            sprite.colour.set(Vector4(1.0f, 1.0f, 1.0f, alpha), 0.0f, 0);
            sprite.advance(dt);
        }
    }
}
