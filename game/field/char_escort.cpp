// The escort's follow step (role 3): to its slot around the target at the
// follow record's keep distance and angle, catching up by blending its
// speed, and jumping there (faded in) when it has fallen too far behind.
#include <cmath>

#include "engine/core/angles.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_constants.h"
#include "game/field/field_shared_helpers.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;

void CharWork::escortFollowStep(CharWork& target, float dt) {
    FollowData follow;
    (void)readFollowData(follow);
    MonsterData monster;
    const bool haveMonster = readMonsterData(monster);
    const float walkSpeed = haveMonster && monster.m_walkSpeed > 0.0f ? monster.m_walkSpeed : 2.0f;
    const float movingTurn = haveMonster && monster.m_movingTurnSpeed > 0.0f ? monster.m_movingTurnSpeed : 8.0f;
    if (m_actionStep == 0) {
        m_moveGoal = Vector3(kNoGoal, kNoGoal, kNoGoal);
        m_moveSpeed = walkSpeed;
        if (flatDistance(m_position, target.getPosition()) <= follow.m_startDistance) {
            m_actionStep = 2;
        } else {
            setLookAtObject(nullptr, 1.0f, false);
            m_actionStep = 1;
        }
        return;
    }
    if (m_actionStep == 1) {
        std::int32_t result = 0;
        const Vector3 slot = target.pointAround(follow.m_keepDistance, follow.m_angleDegrees * kDegreesToRadians);
        const float distance = flatDistance(m_position, slot);
        if (distance > follow.m_snapDistance) {
            // Too far behind: there at once, faded in over half a second.
            setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
            setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.5f, 0);
            const float yaw = std::atan2(slot.getX() - m_position.getX(), slot.getZ() - m_position.getZ());
            setPosition(slot);
            setRotation(Vector3(m_rotation.getX(), yaw, m_rotation.getZ()));
            m_moveSpeed = 0.0f;
            m_moveGoal = Vector3(kNoGoal, kNoGoal, kNoGoal);
        } else {
            if (distance > follow.m_slowDistance) {
                m_moveSpeed = 0.1f * std::fmax(target.m_moveSpeed, walkSpeed) + 0.9f * m_moveSpeed;
            } else {
                m_moveSpeed = std::fmax(std::fmin(distance * 0.25f, 1.0f) * target.m_moveSpeed, walkSpeed);
            }
            if (m_moveSpeed > getCharWorld().getRunThreshold()) {
                (void)playAni("AniRun");
            } else if (m_moveSpeed > 0.0f) {
                (void)playAni("AniWalk");
            }
            result = chaseStep(slot, movingTurn, 0.5f, dt, false, false);
            ObjectBase::setRotation(m_facing);
        }
        // On its slot, or nearer the target than the keep distance.
        if (result == 1 || flatDistance(m_position, target.getPosition()) < follow.m_keepDistance) {
            m_actionStep = 2;
        }
        return;
    }
    changeAction(1, 0);
}
