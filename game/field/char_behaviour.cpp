// Field monsters and followers: the action switch, the notice test (distance,
// cone, height, leash and sight), the chase step with its detour around what
// blocks it, the follower's back-off, and the way home.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/angles.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_constants.h"
#include "game/field/field_shared_helpers.h"
#include "game/script/kx3_script.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;

namespace {

// The kData masks are tested against m_charDataFlags and the kFlags2 masks against m_charFlags2.
// The same bit can stand in both groups, as 0x40000000 does, so a mask must stay with its own
// word.
constexpr std::uint32_t kDataNeverNotices = 0x20000000;
constexpr std::uint32_t kFlags2DoesNotNotice = 0x2000000;
constexpr std::uint32_t kFlags2Watches = 0x40000000;
constexpr std::uint32_t kFlags2Pushable = 0x20;
constexpr std::uint32_t kDataNoticesRiders = 0x40000000;
// These two are numbers handed to CharWorld, a scenario flag and an equip ability, not bit masks.
constexpr std::uint16_t kAllRoundNoticeFlag = 355;
constexpr std::uint16_t kKeenEyeAbility = 356;
constexpr std::uint16_t kFirstNonPartyId = 64;

// A goal is absent only when all three coordinates hold kNoGoal; one matching coordinate still
// leaves a goal.
bool hasGoal(const Vector3& goal) {
    return !(goal.getX() == kNoGoal && goal.getY() == kNoGoal && goal.getZ() == kNoGoal);
}

}  // namespace

bool CharWork::isRecordInImage(const std::uint8_t* record, std::uint32_t size) const {
    if (record == nullptr || m_ownScript == nullptr || m_ownScript->m_image == nullptr) {
        return false;
    }
    const std::uint8_t* begin = m_ownScript->m_image;
    const std::uint8_t* end = begin + m_ownScript->m_imageSize;
    // The order matters: once record <= end holds, end - record cannot be negative, so the cast to
    // size_t cannot turn it into a huge room. A record 20 bytes before the end is refused for a
    // size of 24.
    return record >= begin && record <= end && static_cast<std::size_t>(end - record) >= size;
}

// On false, out keeps what it held, so callers test the result and use their own fallback, such as
// a notice distance of 2 or a turn speed of 0.1.
bool CharWork::readMonsterData(MonsterData& out) const {
    if (!isRecordInImage(m_fieldMonsterData, 24)) {
        return false;
    }
    const std::uint8_t* p = m_fieldMonsterData;
    // The fields are copied bytewise because the image promises no alignment. The last one starts
    // at 20 and takes 4 bytes, which gives the 24 checked above.
    std::memcpy(&out.m_kind, p, 4);
    std::memcpy(&out.m_noticeDistance, p + 4, 2);
    std::memcpy(&out.m_noticeAngle, p + 6, 2);
    std::memcpy(&out.m_walkSpeed, p + 8, 4);
    std::memcpy(&out.m_runSpeed, p + 12, 4);
    std::memcpy(&out.m_turnSpeed, p + 16, 4);
    std::memcpy(&out.m_movingTurnSpeed, p + 20, 4);
    return true;
}

// With the player at level 30, a monster of level 20 is outclassed (gap 10). One of level 25 (gap
// 5) is outclassed only when withAbility is set and the party has the ability. A player id of 64
// or more gives false.
bool CharWork::isOutclassed(const CharWork* player, bool withAbility) const {
    if (player == nullptr || player->getId() >= kFirstNonPartyId) {
        return false;
    }
    const CharWorld& world = getCharWorld();
    const std::int32_t gap = world.getCharacterLevel(player->getId()) - static_cast<std::int32_t>(m_combat.level);
    return gap >= 10 || (withAbility && gap >= 5 && world.partyHasEquipAbility(kKeenEyeAbility));
}

// Starting an action clears its timer, step, block count and detour goal, so nothing of the
// previous action leaks into the next. Force restarts an action that is already running.
void CharWork::changeAction(std::int32_t action, std::int32_t force) {
    // A pending action outranks the requested one, even when the request is forced, and is used up
    // by the change.
    const std::uint16_t next = m_pendingActionId != 0 ? m_pendingActionId : static_cast<std::uint16_t>(action);
    if (next == m_actionId && force == 0) {
        return;
    }
    m_actionId = next;
    m_actionTimer = 0.0f;
    m_actionStep = 0;
    m_blockCount = 0;
    m_pendingActionId = 0;
    m_actionState = kActionIdle;
    m_moveGoal = Vector3(kNoGoal, kNoGoal, kNoGoal);
    closePopup(kAnyPopup, force != 0);
    // The last action's effect ends with it.
    if (m_actionFx != nullptr) {
        getCharWorld().stopEffect(*m_actionFx, true);
        m_actionFx = nullptr;
    }
}

// Runs the refusals from cheap to costly, with the sight test last, then picks the next action and
// stores the player as target. Returns the player when noticed and null otherwise.
CharWork* CharWork::noticeCheck(CharWork* player, bool lineOfSight) {
    MonsterData data;
    const bool haveData = readMonsterData(data);
    CharWork* noticed = nullptr;
    CharWorld& world = getCharWorld();
    // Each return below goes through here, so m_actionDone counts for one check only, whatever its
    // outcome.
    const auto finish = [this, &noticed] {
        m_actionDone = 0;
        return noticed;
    };
    if (player == nullptr || (haveData && data.m_kind == 1) || (m_charDataFlags & kDataNeverNotices) != 0 ||
        (m_actionId >= 6 && m_actionId <= 8) || (m_charFlags2 & kFlags2DoesNotNotice) != 0 ||
        world.blocksEncounters()) {
        return finish();
    }
    // A rider passes unnoticed, except by the kinds that watch or hunt riders.
    const bool riding = world.isRiding();
    if (riding && (m_charFlags2 & kFlags2Watches) == 0 && (m_charDataFlags & (kDataStrong | kDataNoticesRiders)) == 0) {
        return finish();
    }
    // A character that already has another target is turned to the player here, before the range
    // tests, so the switch stays even if the check then refuses.
    if (m_followTargetId != kNoId && m_followTargetId != player->getId() &&
        (!lineOfSight || world.lineOfSight(*this, *player))) {
        m_followTargetId = player->getId();
    }
    float distance = haveData ? data.m_noticeDistance : 2.0f;
    float cone = haveData ? data.m_noticeAngle : 0.0f;
    if (m_characterRole == 3 || m_characterRole == 5) {
        distance = 100.0f;
    }
    if (m_characterRole == kRoleMonster) {
        // While the scenario asks for it, ordinary monsters look all round.
        if ((m_charFlags2 & kFlags2Watches) == 0 && (m_charDataFlags & kDataNeverNotices) == 0 &&
            world.checkScenarioFlag(kAllRoundNoticeFlag)) {
            distance = std::max(distance, 10.0f);
            cone = 360.0f;
        }
        // This comes after the all-round case and narrows its 360 degrees to 270 for action 10.
        if (m_actionId == 10) {
            cone = 270.0f;
        }
    }
    // Placed last so that it overrides the distance and cone chosen above for any role.
    if ((m_charFlags2 & kFlags2Aggressive) != 0) {
        distance = 40.0f;
        cone = 200.0f;
    }
    // Actions 0, 1, 2 and 10 may notice at any time. Actions 3, 5 and 9 may do so only once
    // m_actionDone is set or with the aggressive flag; the remaining actions end here.
    const bool always = m_actionId == 0 || m_actionId == 1 || m_actionId == 2 || m_actionId == 10;
    const bool late = (m_actionId == 3 || m_actionId == 5 || m_actionId == 9) &&
                      (m_actionDone != 0 || (m_charFlags2 & kFlags2Aggressive) != 0);
    if (!always && !late) {
        return finish();
    }
    const Vector3& p = player->getPosition();
    const float rise = std::fabs(p.getY() - m_position.getY());
    const float flat = flatDistance(m_position, p);
    // Roles 3 and 5 accept a height difference of up to 10 but stay put inside their keep
    // distance. The others give up above 1.5.
    if (m_characterRole == 3 || m_characterRole == 5) {
        FollowData follow;
        (void)readFollowData(follow);
        if (rise > 10.0f || flat < follow.m_keepDistance) {
            return finish();
        }
    } else if (rise > 1.5f) {
        return finish();
    }
    // A finished action skips the distance, cone and sight tests, so a monster already on the hunt
    // keeps its target without seeing it anew. Height and leash still apply.
    if (m_actionDone == 0 && !(flat < distance)) {
        return finish();
    }
    // The leash is measured from home to the player, height included: with a radius of 10, a
    // player more than 9.5 from home is left alone. A radius of 0 or less means no leash.
    if (m_characterRole != 3 && m_characterRole != 5 && m_leashRadius > 0.0f &&
        Zizuz::Math::length(p - m_homePosition) > m_leashRadius - 0.5f) {
        return finish();
    }
    if (m_actionDone == 0) {
        const float yaw = m_rotation.getY();
        const float dx = p.getX() - m_position.getX();
        const float dz = p.getZ() - m_position.getZ();
        const float l = std::sqrt(dx * dx + dz * dz);
        // The cosine of the angle between facing and player. Standing on the same spot counts as
        // straight ahead, which also avoids a division by zero.
        const float dot = l > 0.0f ? (std::sin(yaw) * dx + std::cos(yaw) * dz) / l : 1.0f;
        // The cone is the full width, hence the half: 90 degrees needs a dot above cos 45, about
        // 0.707.
        if (!(dot > std::cos(cone * 0.5f * kDegreesToRadians))) {
            return finish();
        }
        if (lineOfSight && !world.lineOfSight(*this, *player)) {
            return finish();
        }
    }
    // The first notice, with no target held, leads to action 5. Only a later one, with the target
    // already stored, chooses between 3, 9 and 11.
    std::uint16_t next = 5;
    bool forced = false;
    if (m_followTargetId != kNoId) {
        if ((m_charFlags2 & kFlags2Watches) != 0 || (m_charDataFlags & kDataNeverNotices) != 0 ||
            (riding && (m_charDataFlags & kDataStrong) != 0)) {
            next = 11;
        } else {
            // A monster far below the player keeps away rather than chase,
            // unless it is a strong one or of kind 2.
            const std::int32_t kind = haveData ? data.m_kind : 0;
            const bool chases = !isOutclassed(player, true) || (m_charDataFlags & kDataStrong) != 0 || kind == 2;
            // Kind 3 takes action 9 even when it is strong or a match for the player.
            next = chases && kind != 3 ? 3 : 9;
            forced = true;
        }
    }
    // Forced, because the action chosen may be the one that has just finished and it has to start
    // over.
    changeAction(next, forced ? 1 : 0);
    m_followTargetId = player->getId();
    noticed = player;
    return finish();
}

// Returns 1 when the goal is reached, 2 when the slide was blocked as well, and 0 otherwise, also
// when only the detour point was reached. The caller sets m_moveSpeed beforehand.
std::int32_t CharWork::chaseStep(const Vector3& goal, float turnSpeed, float radius, float dt, bool slowWhenFar,
                                 bool backwards) {
    const bool detour = hasGoal(m_moveGoal);
    const Vector3 aim = detour ? m_moveGoal : goal;
    (void)stepTurnToward(aim, kDegreesToRadians, turnSpeed, dt, true, slowWhenFar);
    float yaw = m_rotation.getY();
    // The body still turns to face the aim; only the movement is reversed.
    if (backwards) {
        yaw += 3.14159265f;
    }
    const Vector3 old = m_position;
    const Vector3 step = Vector3(std::sin(yaw), 0.0f, std::cos(yaw)) * (m_moveSpeed * dt);
    Vector3 next = old + step;
    bool blockedTwice = false;
    const Vector3 up(0.0f, 0.1f, 0.0f);
    CharSweepHit hit;
    // Both ends of the sweep are raised by 0.1, so hit positions have to be lowered by the same
    // amount before use.
    if (!hasFlags(kFlagIntangible) && CharPhysics::sweepCylinder(*this, old + up, next + up, CharWorld::kContactMask,
                                                                  &hit)) {
        Vector3 w = hit.m_position - old;
        w.setY(0.0f);
        const float wl = Zizuz::Math::length(w);
        w = wl > 0.0f ? w / wl : Vector3(0.0f, 0.0f, 0.0f);
        const float l = Zizuz::Math::length(step);
        const Vector3 m = l > 0.0f ? step / l : Vector3(0.0f, 0.0f, 0.0f);
        // The sideways direction at right angles to the way to the contact, flipped if needed so
        // that the slide goes with the motion and not against it.
        Vector3 t(-w.getZ(), 0.0f, w.getX());
        if (Zizuz::Math::dot(t, m) < 0.0f) {
            t = t * -1.0f;
        }
        // The push is 0.8 of the walking speed, scaled by how squarely the other is met: at speed
        // 2, head on, 1.6. A dt of zero would divide by zero.
        if (hit.m_other != nullptr && (hit.m_other->m_charFlags2 & kFlags2Pushable) != 0 && dt > 0.0f) {
            hit.m_other->setVectorA(w, std::fabs(Zizuz::Math::dot(m, w)) * 0.8f * l / dt);
        }
        // From the contact the character slides half a step sideways and draws back 0.01, so the
        // next sweep does not start in touch with the obstacle.
        next = hit.m_position - up + t * (l * 0.5f) - w * 0.01f;
        CharSweepHit second;
        if (CharPhysics::sweepCylinder(*this, old + up, next + up, CharWorld::kContactMask, &second)) {
            next = second.m_position - up;
            blockedTwice = true;
        }
        // The fifth blocked step picks a detour. Free steps do not reset the count; changeAction
        // does.
        if (++m_blockCount > 4) {
            m_blockCount = 0;
            // One unit aside and halfway to the goal. With the goal 10 ahead the point is about
            // 5.1 away and is kept; with the goal 2 ahead it is about 1.41 away, under 1.5, and is
            // dropped. m_position is still the old place here.
            Vector3 around = m_position + t + (goal - m_position) * 0.5f;
            around.setY(goal.getY());
            m_moveGoal = flatDistance(around, m_position) < 1.5f ? Vector3(kNoGoal, kNoGoal, kNoGoal) : around;
        }
    }
    setPosition(next);
    updateGravity(dt, false);
    // Arrival is measured from the position before the step, so it is reported one call after the
    // character came within the radius.
    const float dx = aim.getX() - old.getX();
    const float dz = aim.getZ() - old.getZ();
    if (dx * dx + dz * dz < radius * radius) {
        m_moveGoal = Vector3(kNoGoal, kNoGoal, kNoGoal);
        return detour ? 0 : 1;
    }
    return blockedTwice ? 2 : 0;
}

// Handles actions 1, 3 and 5 only. Inactive or attached followers are left alone.
void CharWork::followerUpdate(CharWork* player, float dt) {
    if (hasFlags(kFlagInactive) || (m_charFlags2 & 0x2) != 0 || m_parent != nullptr) {
        return;
    }
    // The action that a first notice sets is turned into the following action at once; followers
    // spend no time in it.
    if (m_actionId == 5) {
        changeAction(3, 0);
    }
    if (m_actionId == 3) {
        (void)noticeCheck(player, false);
        if (CharWork* target = m_followTargetId != kNoId ? getCharWorld().findChara(m_followTargetId, 1) : nullptr) {
            escortFollowStep(*target, dt);
        }
        return;
    }
    if (m_actionId != 1) {
        return;
    }
    (void)noticeCheck(player, false);
    // The check above may have changed the action, yet the rest of this call still runs the
    // standing behaviour. The new action is taken up on the next call.
    CharWork* target = m_followTargetId != kNoId ? getCharWorld().findChara(m_followTargetId, 1) : nullptr;
    if (target == nullptr) {
        (void)playAni("AniWait");
        return;
    }
    // The idle animation lets go of the look target below, so it must not be taken back while that
    // animation runs.
    if (!isAniFunctionRunning(0, "AniIdle") && m_lookTarget != target) {
        setLookAtObject(target, 1.0f, false);
    }
    const Vector3& at = target->getPosition();
    const float distance = flatDistance(m_position, at);
    const float dx = at.getX() - m_position.getX();
    const float dz = at.getZ() - m_position.getZ();
    const float forwardDot = distance > 0.0f ? (std::sin(m_facing.getY()) * dx + std::cos(m_facing.getY()) * dz) / distance
                                             : 1.0f;
    switch (m_actionStep) {
        case 0:
            if (forwardDot < 0.0f) {
                (void)playAni("AniTurn");
                m_actionStep = 1;
            } else if (distance < 0.9f) {
                (void)playAni("AniBack");
                m_actionStep = 2;
            } else {
                if (m_idleTimer >= 0.0f) {
                    m_idleTimer -= dt;
                }
                if (m_idleTimer < 0.0f) {
                    // A timer of exactly -1 means it was not yet started: the first pass only
                    // draws a time, and the idle animation waits for the next expiry.
                    const bool started = m_idleTimer != -1.0f;
                    // Between 15 and just under 30; a remainder of 500 gives 22.5.
                    m_idleTimer = 15.0f + 15.0f * static_cast<float>(std::rand() % 1000) / 1000.0f;
                    if (started && hasAniFunction("AniIdle")) {
                        setLookAtObject(nullptr, 1.0f, false);
                        (void)playAni("AniIdle");
                        return;
                    }
                }
                if (!isAniFunctionRunning(0, "AniIdle")) {
                    (void)playAni("AniWait");
                }
            }
            break;
        case 1: {
            MonsterData data;
            const float speed = readMonsterData(data) ? data.m_turnSpeed : 0.1f;
            // Turning ends within 0.1 degree of the target, or early when the target comes so near
            // that backing off matters more.
            if (stepTurnToward(at, 0.0017453292f, speed, dt, true, false) || distance < 0.9f) {
                m_actionStep = 0;
            }
            break;
        }
        case 2: {
            // Facing the target, backwards until 0.94 away: the aim lies
            // 0.9 beyond the target.
            const Vector3 toward = distance > 0.0f ? (at - m_position) / distance : Vector3(0.0f, 0.0f, 1.0f);
            MonsterData data;
            m_moveSpeed = readMonsterData(data) && data.m_walkSpeed > 0.0f ? data.m_walkSpeed : 1.0f;
            const std::int32_t result = chaseStep(at + toward * 0.9f, 8.0f, 0.125f, dt, false, true);
            // Backing off starts below 0.9 and ends at 0.94; the gap keeps the follower from
            // switching back and forth at one distance.
            if (flatDistance(m_position, at) >= 0.94f || result == 1) {
                m_moveSpeed = 0.0f;
                m_actionStep = 0;
            }
            break;
        }
        default:
            m_actionStep = 0;
            break;
    }
}

// With the target cleared, the next notice begins again at action 5.
void CharWork::resetToHome() {
    setPosition(m_spawnPosition);
    setRotation(m_spawnRotation);
    resetLook(1.0f);
    m_followTargetId = kNoId;
    // The monster's flag says it was beaten; back home it is not.
    if (m_creation.resetFlag != 0) {
        getCharWorld().resetScenarioFlag(m_creation.resetFlag);
    }
    // Forced, so a monster already in action 0 also loses its timer, step and detour goal.
    changeAction(0, 1);
}

// The angle is in radians from the facing direction and the height stays the character's own.
// Facing yaw 0, angle 0 and distance 2 give the point 2 further along z.
Vector3 CharWork::pointAround(float distance, float angle) const {
    const float y = m_facing.getY() + angle;
    return m_position + Vector3(std::sin(y), 0.0f, std::cos(y)) * distance;
}
