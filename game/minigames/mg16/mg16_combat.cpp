// The stage shooter's combat: once a frame the shots move, every
// character's hit spheres are placed, each shot is swept against the other
// side's characters (shields first) and the cancelling shots against enemy
// shots, hits react and damage, shots that left the playfield fade; then
// the damage, the score, the death pass and the party's rotation.
#include <algorithm>
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_hit.h"
#include "game/minigames/mg16/mg16_shot_math.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/script/script_thread.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// addScore trims play.score to this ceiling, while scoreTotal is bounded only by INT32_MAX.
constexpr std::int64_t kScoreLimit = 99999999;

// Either flag lets a shot wipe out enemy shots in cancelShots and break a shield in reactToHits; a
// shot with neither simply ends on the shield.
bool isCancelling(const MG16Shot& row) { return row.hasAny(MG16Shot::kSpecial | MG16Shot::kCharge); }

// The shot ends at once without its group: body effect let end, shadow stopped.
void dropShot(Mg16::Shot& shot) {
    shot.fade.set(0.0f, 0.0f, 0);
    Mg16::endEffectHandle(shot.bodyEffect);
    Mg16::stopHandle(shot.shadowEffect, true);
    // updateCombat tests both flags, so a shot dropped in the middle of the pass gets no further
    // sweep, fade or range check.
    shot.spent = true;
    shot.active = false;
    shot.delay = 0.0f;
    shot.owner = nullptr;
}

}  // namespace

// Results 3 and 5 both count as running. The ids asked for here are 0 (the leading party member
// cannot be hit), 3 (the party takes less damage) and 5 (enemies take more).
bool MG16::assistRunning(std::int32_t id) const {
    return (play.lastAssistResult == 3 || play.lastAssistResult == 5) && play.assistEffectRow == id;
}

const MG16Assist* MG16::runningAssistRow() const {
    // A slot without a row (or no slot) applies no assist rule.
    if (uiMgr == nullptr || uiMgr->runningAssistSlot < 0 ||
        uiMgr->runningAssistSlot >= static_cast<std::int32_t>(Mg16::kAssistSlots)) {
        // Callers test for null and then leave the damage unscaled.
        return nullptr;
    }
    const Mg16::UIItem_assistGuage* slot = uiMgr->assistSlots[uiMgr->runningAssistSlot];
    return slot != nullptr ? slot->assistRow : nullptr;
}

// Places a sphere in one of three ways. Without a first node the offset is added to the body's
// position, so a body at (1, 0, 5) with offset (0, 0, 2) gives (1, 0, 7). With only a first node
// the unturned offset is added to that node. With both, the offset is first turned to the
// direction from the second node to the first, so the sphere follows the limb as it swings.
Vector3 MG16::hitSpherePosition(const MG16Atari& row, const Mg16::HitNode& sphere, const CharWork& body) {
    const Vector3 offset(row.offset[0], row.offset[1], row.offset[2]);
    if (sphere.first == nullptr) {
        return body.getPosition() + offset;
    }
    const Vector3 at = Mg16::nodePosition(sphere.first);
    if (sphere.second == nullptr) {
        return at + offset;
    }
    Vector3 turned = offset;
    rotateByEuler(turned, Mg16::facingAngles(at - Mg16::nodePosition(sphere.second)));
    return at + turned;
}

// Must run once a frame, before the sweeps. A second run in the same frame would overwrite the
// previous positions with the current ones, and collectHits would lose the spheres' motion.
void MG16::placeHitSpheres() {
    for (Mg16::Chr* c : chars) {
        if (c == nullptr || c->hp <= 0 || c->charWork == nullptr) {
            continue;
        }
        // Row i supplies the radius and offset for node i, so an entry without a partner in the
        // other list is ignored.
        const std::uint32_t n = std::min(c->hitRows.count(), c->hitNodes.count());
        for (std::uint32_t i = 0; i < n; ++i) {
            Mg16::HitNode& sphere = c->hitNodes[i];
            sphere.spherePreviousPosition = sphere.spherePosition;
            sphere.spherePosition = hitSpherePosition(*c->hitRows[i], sphere, *c->charWork);
            // The recoil is added along Z, so the spheres shift with a character that has been
            // pushed back.
            sphere.spherePosition.setZ(sphere.spherePosition.getZ() + c->pushBack.current);
        }
    }
}

// The order matters: shots move first, then the spheres are placed, so both sides of a sweep
// describe the same frame. Kill particles move even when there is no player; everything else needs
// one.
void MG16::updateCombat(float dt) {
    moveKillParticles(dt);
    Mg16::Chr* player = play.player();
    if (player == nullptr) {
        return;
    }
    if (player->charWork != nullptr) {
        const Vector3 at = player->charWork->getPosition();
        if (moveMarker != nullptr) {
            moveMarker->setPosition(at - Vector3(0.0f, 0.0f, 0.5f));
        }
        if (Mg16::isPlaying(assistEffect)) {
            assistEffect.work->setPosition(at);
        }
        if (dashMarker != nullptr) {
            dashMarker->setPosition(at + Vector3(0.0f, 0.0f, 15.0f));
        }
    }
    moveShots(dt);
    placeHitSpheres();
    // While this is false, shots still move, fade and leave the playfield, but nothing is
    // cancelled, hit or damaged.
    const bool active = isActive();
    KX3CameraMngr* camera = Mg16::currentCamera();
    for (std::uint32_t n = 0; n < kShotCount && shots != nullptr; ++n) {
        Mg16::Shot& shot = shots[n];
        // Written as a negated comparison so that a NaN radius is rejected along with zero and
        // negative ones.
        if (!shot.active || shot.row == nullptr || !(shot.row->hitRadius > 0.0f)) {
            continue;
        }
        const MG16Shot& row = *shot.row;
        const float r = shotSize(&shot, row) * row.hitRadius;
        if (active) {
            const Vector3 p = shot.point();
            // p is where the shot stands after moveShots and m is the step that brought it there.
            // Sweeping along m catches targets that a fast shot would otherwise jump over between
            // frames.
            const Vector3 m = p - shot.previousPosition;
            if (isCancelling(row)) {
                cancelShots(shot, p, m, r);
            }
            if (!shot.spent) {
                collectHits(shot, p, m, r, dt);
                reactToHits(shot, dt);
            }
        }
        // Asked again because reactToHits may just have ended the shot, and a finished shot must
        // not be recoloured or ended twice.
        if (shot.spent || !shot.active) {
            continue;
        }
        const float z = shot.point().getZ();
        if (!row.isPlayerShot()) {
            if (camera == nullptr) {
                continue;
            }
            // Enemy shots turn transparent over the last unit of Z in front of the camera. With
            // the eye at Z 0 and r = 1 the limit is 5: at Z 4.5 the alpha is 0.5, and at Z 4 or
            // below it is 0 and the shot is removed.
            const float limit = camera->getEye().getZ() + 4.0f + r;
            if (z < limit) {
                const float a = 1.0f - std::clamp(limit - z, 0.0f, 1.0f);
                if (a <= 1.1920929e-7f) {
                    shot.spent = true;
                    shot.active = false;
                    shot.fade.set(0.0f, 0.0f, 0);
                    Mg16::stopHandle(shot.bodyEffect, true);
                    Mg16::stopHandle(shot.shadowEffect, true);
                    shot.delay = 0.0f;
                    shot.owner = nullptr;
                } else {
                    shot.setBodyColour(Vector4(1.0f, 1.0f, 1.0f, a));
                }
            }
        } else if (z > play.compositionValues[20]) {
            // Player shots travel away from the camera, so they have a far limit in Z instead of
            // the near fade.
            endShot(shot, 2, false, true);
        }
    }
    updateLockOn(dt);
    updatePopups(dt);
}

// Gathers the enemy shots that this one touches and drops them after the loop. The cancelling shot
// is not marked spent, so it can clear several in one frame and still go on to hit characters.
void MG16::cancelShots(Mg16::Shot& shot, const Vector3& p, const Vector3& m, float r) {
    cancelList.clear();
    for (std::uint32_t n = 0; n < kShotCount; ++n) {
        Mg16::Shot& other = shots[n];
        // Leaves out the shot itself, finished shots, shots without a size or an owner, the
        // party's own shots and those flagged as uncancellable.
        if (&other == &shot || !other.active || other.spent || other.row == nullptr ||
            !(other.row->hitRadius > 0.0f) || other.owner == nullptr || other.owner->isPartyKind() ||
            other.row->hasAny(MG16Shot::kUncancellable)) {
            continue;
        }
        const Vector3 q = other.point();
        Mg16::HitResult result;
        if (Mg16::sweepSpheres(p, r, m, q, shotSize(&other, *other.row) * other.row->hitRadius,
                               q - other.previousPosition, result)) {
            (void)Mg16::playEffect(2362, &q, nullptr, shot.row->power * 0.04f, nullptr, 0, -1);
            cancelList.push_back(&other);
        }
    }
    for (Mg16::Shot* other : cancelList) {
        dropShot(*other);
    }
}

bool MG16::canBeHit(const Mg16::Chr& c, const MG16Shot& row) const {
    // The side first: it turns away half the characters at once.
    const bool party = c.isPartyKind();
    // Equal values mean that shot and character are on the same side, so neither side can hit its
    // own.
    if (row.isPlayerShot() == party) {
        return false;
    }
    // Only enemies have to be on stage here; the party is not asked. A running invulnerableTime,
    // such as the 0.8 set by applyDamage and processDeaths, turns every shot away.
    if (c.hp <= 0 || c.charWork == nullptr || (!party && c.onStage == 0) || c.invulnerableTime > 0.0f ||
        c.isIntangible()) {
        return false;
    }
    return !(party && &c == play.player() && assistRunning(0));
}

// Keeps hitList free of duplicates and hitResults in step with it, since reactToHits pairs the two
// by index. For a character already listed, the first result stays.
void MG16::keepHit(Mg16::Chr* c, const Mg16::HitResult& result) {
    for (std::size_t i = 0; i < hitList.size(); ++i) {
        if (hitList[i] == c) {
            return;
        }
    }
    hitList.push_back(c);
    hitResults.push_back(result);
}

// Fills hitList and hitResults for one shot. A piercing shot keeps every character it meets; any
// other keeps only the last one in the order of chars. If it touches chars[1] and chars[4], the
// piercing shot strikes both and the ordinary one only chars[4].
void MG16::collectHits(Mg16::Shot& shot, const Vector3& p, const Vector3& m, float r, float) {
    hitList.clear();
    hitResults.clear();
    const MG16Shot& row = *shot.row;
    const bool piercing = row.hasAny(MG16Shot::kPiercing);
    const bool player = row.isPlayerShot();
    Mg16::Chr* last = nullptr;
    Mg16::HitResult lastResult;
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    for (Mg16::Chr* c : chars) {
        // The other side only (canBeHit asks it too; here it spares the call).
        if (c == nullptr || c->isPartyKind() == player || !canBeHit(*c, row)) {
            continue;
        }
        Mg16::HitResult result;
        bool hit = false;
        // While the shield effect plays, only the shield is tested. A shot that misses it does not
        // reach the hit spheres behind it.
        if (!c->isPartyKind() && c->shieldEffect.work != nullptr && Mg16::isPlaying(c->shieldEffect)) {
            Vector3 turned = c->shieldOffset;
            rotateByEuler(turned, c->charWork->getRotation());
            const Vector3 centre = c->charWork->getPosition() + turned;
            const float scale = c->shieldScale;
            // The shield's face is the cap of a large sphere set back along Z. At scale 1 the
            // centre lies 31.5 behind and the radius is 32, so the surface bulges just 0.5 past
            // the shield's centre and is nearly flat.
            const Vector3 big = centre - Vector3(0.0f, 0.0f, 31.5f * scale);
            hit = Mg16::sweepSpheres(p, r, m, big, 32.0f * scale, zero, result);
            if (hit) {
                const Vector3 off = result.contactPoint - centre;
                const float reach = 2.5f * scale;
                // The large sphere is far wider than the shield, so a contact counts only within
                // 2.5 * scale of the centre in X and Y. Outside that square, a small sphere of the
                // same reach decides, which catches shots coming in at the rim.
                if (std::fabs(off.getX()) > reach || std::fabs(off.getY()) > reach) {
                    hit = Mg16::sweepSpheres(p, r, m, centre, reach, zero, result);
                }
            }
        } else {
            const std::uint32_t n = std::min(c->hitRows.count(), c->hitNodes.count());
            for (std::uint32_t i = 0; i < n; ++i) {
                const Mg16::HitNode& sphere = c->hitNodes[i];
                const Vector3 motion = sphere.spherePosition - sphere.spherePreviousPosition;
                const float radius = c->hitRows[i]->radius;
                Mg16::HitResult one;
                // mayMeet goes first so that the full sweep runs only for pairs that pass it.
                if (!Mg16::mayMeet(p, r, m, sphere.spherePosition, radius, motion) ||
                    !Mg16::sweepSpheres(p, r, m, sphere.spherePosition, radius, motion, one)) {
                    continue;
                }
                // An enemy shot settles for the first sphere it meets. A player shot goes through
                // them all, and the last contact within 10000 of the leading character wins.
                if (!player) {
                    result = one;
                    hit = true;
                    break;
                }
                const Mg16::Chr* me = play.player();
                const Vector3 at = me != nullptr && me->charWork != nullptr ? me->charWork->getPosition() : zero;
                if (Zizuz::Math::length(one.contactPoint - at) <= 10000.0f) {
                    result = one;
                    hit = true;
                }
            }
        }
        if (!hit) {
            continue;
        }
        if (piercing) {
            keepHit(c, result);
        }
        last = c;
        lastResult = result;
    }
    // For a piercing shot this character is already listed and keepHit changes nothing; for the
    // others this is the only entry.
    if (last != nullptr) {
        keepHit(last, lastResult);
    }
}

// Picks one outcome per kept hit: a cancelling shot breaks a shield, any other ends on it, an
// invincible character only stops the shot, a zero pauseAllowed ends it without damage, and
// otherwise the full hit effect and damage follow.
void MG16::reactToHits(Mg16::Shot& shot, float dt) {
    const MG16Shot& row = *shot.row;
    const float k = play.compositionValues[19] * play.compositionValues[17] * row.hitEffectScale;
    for (std::size_t i = 0; i < hitList.size(); ++i) {
        Mg16::Chr& c = *hitList[i];
        const Mg16::HitResult result = hitResults[i];
        const Vector3 at = result.contactPoint;
        const Vector3 behind = at - Vector3(0.0f, 0.0f, 0.65f);
        shot.spent = true;
        if (!c.isPartyKind() && Mg16::isPlaying(c.shieldEffect)) {
            if (isCancelling(row)) {
                c.removeShield(false);
                const float scale = c.shieldScale;
                (void)Mg16::playEffect(2361, &c.shieldOffset, nullptr, 1.25f * scale, c.charWork, 3, -1);
                Mg16::vibrate(0.4f, 0.8f, 0.65f);
                dropShot(shot);
                // dropShot leaves shot.group alone, so the other members can still be found and
                // ended here.
                endShotGroupMembers(shot, 0);
                (void)Mg16::playEffect(2360, &behind, nullptr, k * 3.5f, nullptr, 0, -1);
                (void)Mg16::playEffect(row.hitEffectId, &at, nullptr, k * 0.5f, nullptr, 0, -1);
                // Breaking a shield passes on half of the row's damage, 100 for a row of 200.
                // damageOf is not used, so neither powerScale nor the special factor applies.
                applyDamage(FMath::toInt32Saturated(static_cast<double>(row.damage) * 0.5), dt, c, result);
                burstKillParticles(behind);
            } else {
                Mg16::playSound(36160, row.hitSeVolume);
                Mg16::vibrate(row.vibrationStrength * 0.15f, row.vibrationStrength * 0.15f, row.vibrationTime);
                endShot(shot, 2, false, true);
                (void)Mg16::playEffect(2360, &behind, nullptr, k * 3.0f, nullptr, 0, -1);
            }
            continue;
        }
        if (c.isInvincible()) {
            if (play.pauseAllowed != 0) {
                Mg16::playSound(13153, row.hitSeVolume);
                Mg16::vibrate(row.vibrationStrength * 0.15f, row.vibrationStrength * 0.15f, row.vibrationTime);
            }
            endShot(shot, 2, false, true);
            continue;
        }
        if (play.pauseAllowed == 0) {
            endShot(shot, 2, false, true);
            continue;
        }
        const std::uint16_t se = static_cast<std::uint16_t>(row.hitSeId);
        // 0 and 0xFFFF both mean no sound; a -1 in the table becomes 0xFFFF through the 16-bit
        // cast.
        if (se != 0 && se != 0xFFFF) {
            Mg16::playSound(se, row.hitSeVolume);
        }
        Mg16::vibrate(row.vibrationStrength, row.vibrationStrength, row.vibrationTime);
        (void)Mg16::playEffect(row.hitEffectId, &at, nullptr, k, nullptr, 0, -1);
        endShot(shot, 2, false, true);
        applyDamage(FMath::toInt32Saturated(static_cast<double>(damageOf(shot, c))), dt, c, result);
    }
}

// The two sides scale differently. Against the party, difficulty and row.power count: 100 at
// difficulty 3 with power 2 gives 142.5. Against enemies, powerScale counts, and special shots
// keep three quarters: 100 at powerScale 2 gives 150. The enemies' difficulty factor comes later,
// in applyDamage.
float MG16::damageOf(const Mg16::Shot& shot, const Mg16::Chr& c) const {
    const MG16Shot& row = *shot.row;
    float damage = static_cast<float>(row.damage);
    if (c.isPartyKind()) {
        switch (play.difficulty) {
            case 1: damage *= 0.315f; break;
            case 2: damage *= 0.492f; break;
            case 3: damage *= 0.7125f; break;
            default: break;
        }
        return damage * row.power;
    }
    damage *= shot.powerScale;
    if (row.hasAny(MG16Shot::kSpecial)) {
        damage *= 0.75f;
    }
    return damage;
}

void MG16::endShotGroupMembers(Mg16::Shot& shot, std::int32_t mode) {
    if (shot.group.count() == 0) {
        return;
    }
    // Works on a copy, so the walk does not depend on shot.group staying unchanged while endShot
    // runs.
    Zizuz::PArray<Mg16::Shot*> group;
    (void)group.assign(shot.group);
    for (Mg16::Shot* other : group) {
        if (other != nullptr && other != &shot) {
            endShot(*other, mode, true, true);
        }
    }
}

void MG16::addScore(std::uint32_t points) {
    if (points == 0) {
        return;
    }
    if (uiMgr != nullptr) {
        uiMgr->scorePulse.set(1.0f, 0.0f, 0);
        uiMgr->scorePulse.set(0.0f, 0.75f, 2);
    }
    // Widened to 64 bits so that the sum cannot overflow before it is compared with the limit.
    std::int64_t add = points;
    if (play.score + add > kScoreLimit) {
        // Only the room that is left is added, to the total as well: at 99999990, a gain of 50
        // becomes 9. The max keeps a score already past the limit from being lowered.
        add = std::max<std::int64_t>(0, kScoreLimit - play.score);
    }
    play.scoreTotal = static_cast<std::int32_t>(std::min<std::int64_t>(INT32_MAX, play.scoreTotal + add));
    play.score = static_cast<std::int32_t>(play.score + add);
}

// Turns an amount into lost hp and its consequences. Scaling comes first, then the random spread,
// then changeHp; score, damage taken, drops, recoil and popup all work from the outcome. With 100
// on a boss at difficulty 1 and no assist, n becomes 150 and the spread moves it by up to 8 either
// way.
void MG16::applyDamage(std::int32_t amount, float dt, Mg16::Chr& c, const Mg16::HitResult& result) {
    const float s = randomFloatRange(-1.0f, 1.0f);
    // Every step keeps a whole amount; the factors come from the table, so
    // a product past the integers' range stops at its end instead of
    // wrapping (a huge hit is the most damage, never a heal).
    const auto whole = [](double value) { return FMath::toIntegerSaturated<std::int64_t>(value); };
    // Taken from the amount as passed in, so assist and difficulty factors do not widen the
    // spread.
    const std::int64_t spread = whole(static_cast<double>(s * static_cast<float>(amount) * 0.08f));
    std::int64_t n = amount;
    const bool player = c.isPartyKind();
    if (!player) {
        if (assistRunning(5)) {
            if (const MG16Assist* assist = runningAssistRow()) {
                // The same field works in opposite directions: 0.5 makes damage to enemies 1.5
                // times as large here, and halves damage to the party in the other branch.
                n = whole(static_cast<double>((assist->shotPowerScale + 1.0f) * static_cast<float>(n)));
            }
        }
        const bool boss = c.charaKind() == MG16Chara::kBoss;
        float f = 1.0f;
        switch (play.difficulty) {
            case 1: f = boss ? 1.5f : 2.2f; break;
            case 2: f = boss ? 1.35f : 1.8f; break;
            case 3: f = boss ? 1.15f : 1.35f; break;
            default: break;
        }
        n = whole(static_cast<double>(static_cast<float>(n) * f));
    } else if (assistRunning(3)) {
        if (const MG16Assist* assist = runningAssistRow()) {
            n = whole(static_cast<double>((1.0f - assist->shotPowerScale) * static_cast<float>(n)));
        }
    }
    // The inner clamp brings n into 32-bit range before the spread is added, so the 64-bit sum
    // cannot overflow. The outer one stops at 0, so a hit never turns into healing.
    n = std::clamp<std::int64_t>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX) + spread, 0, INT32_MAX);
    const auto dealt = static_cast<std::int32_t>(n);
    const std::int32_t before = c.hp;
    (void)changeHp(c, -dealt, false, true, true);
    // Measured from the hp itself, not from dealt. If a hit of 200 takes a character from 30 to 0,
    // only 30 counts towards the score or the damage taken.
    const std::int32_t lost = std::max(0, before - c.hp);
    const bool broke = c.onDamage(dealt);
    // Maps 50 to 220 damage onto 0 to 1 and holds the ends. A hit of 135 gives 0.5, so the popup's
    // base size is 1.4.
    const float f = std::clamp((std::clamp(static_cast<float>(dealt), 50.0f, 220.0f) - 50.0f) / 170.0f, 0.0f, 1.0f);
    float size = 1.0f + 0.8f * f;
    if (!player) {
        size *= play.compositionValues[19];
    }
    const std::int32_t points = c.chara != nullptr ? c.chara->points : 0;
    // The row's points only decide whether a hit scores at all; the amount added is the hp lost.
    if (points > 0 && lost > 0) {
        addScore(static_cast<std::uint32_t>(lost));
    }
    if (player) {
        play.damageTaken = static_cast<std::int32_t>(
            std::min<std::int64_t>(INT32_MAX, static_cast<std::int64_t>(play.damageTaken) + lost));
    }
    if (broke) {
        dropParticlesOf(c);
    }
    if (player) {
        if (Mg16::Chr* me = play.player()) {
            me->invulnerableTime = 0.8f;
        }
        // Jumps to -0.75, then returns to 0 over 1.2. The order matters, as the second call starts
        // from the value set by the first.
        c.pushBack.set(-0.75f, 0.0f, 0);
        c.pushBack.set(0.0f, 1.2f, 2);
        if (Mg16::Popup* popup = firstFreePopup()) {
            spawnPopup(*popup, dealt, result.contactPoint, size, 2, &c);
        }
        // The hit pause grows with the damage, from about 0.067 to 0.117, and updatePause is
        // called at once so that it takes hold in this frame.
        pauseTimer = 0.0666667f + 0.05f * f;
        pauseStep = 3;
        updatePause(dt);
        return;
    }
    if (!c.isScripted() && c.chara != nullptr && c.chara->knockbackRate != 0.0f && dealt > 0) {
        // A hit of 200 at a knockbackRate of 1 pushes by 2. The checks above keep t from being
        // zero, which the division below relies on.
        const float t = static_cast<float>(dealt) / 200.0f * 2.0f * c.chara->knockbackRate;
        const float previous = c.pushBack.current;
        const float u = std::min(6.0f, previous + t);
        if (u != previous) {
            const float elapsed = c.pushBack.isRunning() ? c.pushBack.elapsed : 0.0f;
            c.pushBack.set(u, 0.0f, 0);
            // The return time grows by 0.75 times the share of the push that fitted under the cap
            // of 6. From 5 with t = 2 only 1 fits, so 0.375 is added to the time already elapsed,
            // up to 1.5 in total.
            c.pushBack.set(0.0f, std::min(1.5f, elapsed + 0.75f * (u - previous) / t), 2);
        }
    }
    // With no free popup the number is not shown, but the damage stands. Hits of 160 and more use
    // style 1.
    if (Mg16::Popup* popup = firstFreePopup()) {
        spawnPopup(*popup, dealt, result.contactPoint, size, dealt > 159 ? 1 : 0, nullptr);
    }
}

// Shared by hits for which onDamage returns true and by enemy deaths. The drops list is a reused
// buffer, so it is emptied before the character fills it.
void MG16::dropParticlesOf(Mg16::Chr& c) {
    (void)drops.reset();
    c.collectDrops(drops, play);
    for (const Mg16::Drop& drop : drops) {
        (void)newKillParticle(drop.kind, drop.angle, drop.speed, Vector3(drop.x, drop.y, drop.z));
    }
    const std::int32_t points = c.chara != nullptr ? c.chara->points : 0;
    // The bonus is ten times the row's points, 500 for 50, and is paid only if something dropped.
    // Testing points > 0 first keeps a negative value out of the unsigned cast.
    if (drops.count() != 0 && points > 0) {
        addScore(static_cast<std::uint32_t>(points) * 10u);
    }
}

// Handles characters that are flagged down with hp at exactly 0. Clearing kDown makes each fall
// count once, even though the character stays in chars.
void MG16::processDeaths() {
    for (Mg16::Chr* c : chars) {
        if (c == nullptr || c->charWork == nullptr || (!c->isPartyKind() && c->onStage == 0) ||
            (c->flags & Mg16::Chr::kDown) == 0 || c->hp != 0) {
            continue;
        }
        c->flags &= ~Mg16::Chr::kDown;
        c->onStage = 0;
        // Releases the target before the death is handled, so the lock-on does not stay on a
        // fallen character.
        if (lockOn.target == c) {
            lockOn.target = nullptr;
        }
        if (c->isPartyKind()) {
            // Charge and bomb are ended before changeCharacter, while the fallen character is
            // still the one in front.
            resetCharge();
            endBomb(2);
            (void)c->charWork->play_ani(1, "AniStgVoiceDead", true, true, false, -1.0f, 1.0f, 0.0f, 0);
            if (!changeCharacter()) {
                continue;
            }
            Mg16::playSound(35012);
            Mg16::Chr* next = play.player();
            if (next != nullptr && next->charWork != nullptr) {
                // The newcomer flashes and fades back to normal over 0.8, the same length as the
                // protection from hits set below.
                next->charWork->setAddColor(Vector3(0.35f, 0.4f, 0.45f), 0.0f, 0);
                next->charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.8f, 1);
                next->invulnerableTime = 0.8f;
                const std::int32_t node = -1;
                (void)Mg16::playEffect(2332, nullptr, nullptr, 1.0f, next->charWork, 3, node);
            }
            inputDelay[0] = inputDelay[1] = inputDelay[2] = 0.2f;
            continue;
        }
        // Only enemies reach this point, since every path through the party branch continues the
        // loop.
        c->die(play);
        c->removeShield(true);
        dropParticlesOf(*c);
        if (KX3CameraMngr* camera = Mg16::currentCamera()) {
            camera->shake(Vector4(0.015f, 0.015f, 0.0f, 0.0f), 1.0f / 30.0f, 0.7f, 0.0f, 0.0f, 0, 0);
        }
        Mg16::vibrate(0.75f, 0.5f, 0.4f);
    }
}

// Moves each living member after the front one slot forward by swapping with its neighbour. With A
// down and B and C alive, A B C becomes B A C and then B C A.
bool MG16::changeCharacter() {
    const auto alive = [this](std::uint32_t k) { return play.party[k] != nullptr && play.party[k]->hp != 0; };
    Mg16::Chr* old = play.player();
    bool swapped = false;
    for (std::uint32_t k = 1; k < Mg16::kPartySlots; ++k) {
        if (!alive(k)) {
            continue;
        }
        std::swap(play.party[k - 1], play.party[k]);
        if (uiMgr != nullptr) {
            // Both slots of the swap are bound again, because each bar now belongs to a different
            // character.
            for (std::uint32_t s : {k - 1, k}) {
                uiMgr->bindPartyBar(s, play.party[s]);
            }
        }
        swapped = true;
    }
    // No living member was found behind the front one; processDeaths then skips the takeover
    // effects and the input delay.
    if (!swapped) {
        return false;
    }
    // old was read before the swaps, so the state passes from the former leader to the new one,
    // and only if they differ.
    if (old != nullptr && play.player() != nullptr && old != play.player()) {
        old->copyStateTo(*play.player());
    }
    // Runs after the order is final, so that slot 0 alone is on stage.
    for (std::uint32_t k = 0; k < Mg16::kPartySlots; ++k) {
        if (play.party[k] != nullptr) {
            play.party[k]->setOnStage(k == 0);
        }
    }
    return true;
}

// Finishes the special's script, then ends the user's shots with the given mode. For charaId 10 it
// returns early: those shots and bombUser are left as they are.
void MG16::endBomb(std::int32_t mode) {
    if (specialThread != nullptr && specialThread->isRunning()) {
        specialThread->finish();
    }
    if (bombUser == nullptr || (bombUser->chara != nullptr && bombUser->chara->charaId == 10)) {
        return;
    }
    if (bombUser->charWork != nullptr) {
        endShotsOf(bombUser->charWork, -1, mode);
        bombUser->charWork->stopScriptThread(2);
    }
    // Cleared last, since the calls above still need it; a further endBomb then stops at the null
    // test.
    bombUser = nullptr;
}
