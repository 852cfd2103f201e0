// The field attacker (role 5): it keeps to its formation slot behind the
// player while it follows, turns to its target while waiting, and ends its
// field attack when the player is out of the attack or too far.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_constants.h"
#include "game/field/field_shared_helpers.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;

namespace {

// Bit of the player's character flags; while it is clear, attackerUpdate sends the attacker to
// action 103.
constexpr std::uint32_t kPlayerAttacking = 0x10;

}  // namespace

// Copies five consecutive floats out of the raw record, by memcpy so that its alignment doesn't
// matter. When the 20-byte check fails, out is left untouched.
bool CharWork::readFollowData(FollowData& out) const {
    if (!isRecordInImage(m_fieldFollowData, 20)) {
        return false;
    }
    std::memcpy(&out.m_keepDistance, m_fieldFollowData, 4);
    std::memcpy(&out.m_angleDegrees, m_fieldFollowData + 4, 4);
    std::memcpy(&out.m_startDistance, m_fieldFollowData + 8, 4);
    std::memcpy(&out.m_slowDistance, m_fieldFollowData + 12, 4);
    std::memcpy(&out.m_snapDistance, m_fieldFollowData + 16, 4);
    return true;
}

// Runs by m_actionStep: step 0 sets the starting speed and ends the call, step 1 chases the slot,
// and a later step hands over to action 1.
void CharWork::formationFollowStep(CharWork& target, float dt) {
    FollowData follow;
    (void)readFollowData(follow);
    MonsterData monster;
    const bool haveMonster = readMonsterData(monster);
    const float walkSpeed = haveMonster ? monster.m_walkSpeed : 0.0f;
    const float movingTurn = haveMonster && monster.m_movingTurnSpeed > 0.0f ? monster.m_movingTurnSpeed : 4.0f;
    if (m_actionStep == 0) {
        m_moveGoal = Vector3(kNoGoal, kNoGoal, kNoGoal);
        m_moveSpeed = walkSpeed;
        m_actionStep = 1;
        return;
    }
    if (m_actionStep == 1) {
        // The angle is relative to the target's facing: at 180 degrees with keep distance 2 and
        // target yaw 0, the slot lies 2 units behind, towards -z.
        const float yaw = follow.m_angleDegrees * kDegreesToRadians + target.getRotation().getY();
        const Vector3 slot = target.getPosition() +
                             Vector3(std::sin(yaw) * follow.m_keepDistance, 0.0f, std::cos(yaw) * follow.m_keepDistance);
        const float distance = flatDistance(m_position, slot);
        // Slows down near the slot: at distance 1 the speed is half the target's, from 2 on it is
        // the full speed. The walk speed is the floor, so with target speed 6 and walk speed 1.5 a
        // distance of 0.2 gives 1.5, not 0.6.
        m_moveSpeed = std::fmax(std::fmin(distance * 0.5f, 1.0f) * target.m_moveSpeed, walkSpeed);
        (void)playAni(m_moveSpeed > getCharWorld().getRunThreshold() ? "AniRun" : "AniWalk");
        const std::int32_t result = chaseStep(slot, movingTurn, 0.5f, dt, false, false);
        // Being within the keep distance of the target itself also ends the chase, even if the
        // slot was not reached.
        if (flatDistance(m_position, target.getPosition()) < follow.m_keepDistance || result == 1) {
            m_actionStep = 2;
        }
        return;
    }
    changeAction(1, 0);
}

void CharWork::attackerUpdate(CharWork* player, float dt) {
    if ((m_stateBits & kFlagInactive) != 0) {
        return;
    }
    CharWork* noticed = noticeCheck(player, false);
    // The test against 103 keeps the ending action from being started again on each update.
    if (player != nullptr && (player->getCharFlags() & kPlayerAttacking) == 0 && m_actionId != 103) {
        changeAction(103, 0);
    }
    CharWorld& world = getCharWorld();
    // May be null, so each action that uses the target checks it first.
    CharWork* target = m_followTargetId != kNoId ? world.findChara(m_followTargetId, 1) : nullptr;
    MonsterData monster;
    const float spotTurn = readMonsterData(monster) && monster.m_turnSpeed > 0.0f ? monster.m_turnSpeed : 0.1f;
    switch (m_actionId) {
    case 103:
        (void)play_ani(0, "AniFieldAttackEnd", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        break;
    // Action 102 lasts as long as either attack animation function is running.
    case 102:
        if (!isAniFunctionRunning(0, "AniFieldAttack") && !isAniFunctionRunning(0, "AniAssaultAttack")) {
            changeAction(103, 0);
        }
        break;
    case 1:
        (void)playAni("AniWait");
        if (target != nullptr) {
            // Step 0 waits until the target is more than 30 degrees off the facing, half of the 60
            // degree cone; step 1 then turns until stepTurnToward reports true. The wide cone
            // keeps small target movements from starting a turn.
            if (m_actionStep == 0) {
                if (isOutsideCone(target->getPosition(), 60.0f)) {
                    m_actionStep = 1;
                }
            } else if (stepTurnToward(target->getPosition(), 0.1f * kDegreesToRadians, spotTurn, dt, true, false)) {
                m_actionStep = 0;
            }
        }
        // The wait runs out after 3.0 of summed dt, with or without a target.
        if ((m_actionTimer += dt) > 3.0f) {
            changeAction(103, 0);
        }
        break;
    case 5:
        changeAction(3, 0);
        break;
    case 3:
        if (target != nullptr) {
            formationFollowStep(*target, dt);
        }
        // Compares squared lengths, so 36 means 6 units, with height included. The distance is to
        // the noticed character, not to the follow target.
        if (noticed != nullptr && Zizuz::Math::lengthSqr(noticed->getPosition() - m_position) > 36.0f) {
            changeAction(103, 0);
        }
        break;
    default:
        break;
    }
}

bool CharWork::isOutsideCone(const Vector3& point, float coneDegrees) const {
    const float dx = point.getX() - m_position.getX();
    const float dz = point.getZ() - m_position.getZ();
    const float length = std::sqrt(dx * dx + dz * dz);
    // A point straight above, below or at the position has no flat direction; it counts as inside
    // the cone and avoids a division by zero.
    if (!(length > 0.0f)) {
        return false;
    }
    const float yaw = m_rotation.getY();
    const float dot = (std::sin(yaw) * dx + std::cos(yaw) * dz) / length;
    // The cone is a full angle, so 60 compares with cos 30, about 0.866: a point 45 degrees off
    // the facing gives 0.707 and is outside.
    return dot < std::cos(coneDegrees * 0.5f * kDegreesToRadians);
}
