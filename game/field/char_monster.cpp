// The field monster's per-frame routine: deciding between waiting and
// wandering, the wander with its four tries at a free goal, alert, chase,
// keep away, return home, swoon and damage, driven by the action id the
// notice test and the battle and field code set.
#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_constants.h"
#include "game/field/field_shared_helpers.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;

namespace {

constexpr std::uint32_t kPausedByMenu = 0x10;
constexpr std::uint32_t kPausedForceWait = 0x2;
constexpr std::uint32_t kFlags2Suspended = 0x2;
constexpr std::uint16_t kAlertSound = 12051;
constexpr std::uint16_t kChaseSound = 12050;
constexpr std::uint16_t kSwoonSound = 12055;
constexpr std::uint16_t kSwoonEffectSound = 12081;
constexpr std::uint16_t kBalloonFlags = 40;

void playSound(std::uint16_t id, const Vector3& at) { (void)getObjectWorld().playSe(id, &at); }

}  // namespace

// Picks a point around the home position, not around where the monster stands, so repeated walks
// do not drift away. The distance is drawn evenly from 0 to the radius, which makes goals near
// home more frequent per area than distant ones.
Vector3 CharWork::pickWanderGoal() {
    CharWorld& world = getCharWorld();
    const Vector3 up(0.0f, 0.5f, 0.0f);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const float angle = randomFloatRange(0.0f, 6.2831855f);
        const float reach = randomFloatRange(0.0f, m_wanderRadius);
        const Vector3 goal = m_homePosition + Vector3(std::sin(angle) * reach, 0.0f, std::cos(angle) * reach);
        // Each try overwrites m_moveTarget, so after a success it equals the returned goal.
        m_moveTarget = goal;
        Vector3 along = goal - m_position;
        along.setY(0.0f);
        const float length = Zizuz::Math::length(along);
        // The ray goes on past the goal by the character's radius, so that the body and not just
        // its centre fits. For a goal 4 units away and a radius of 0.5 it covers 4.5. A zero
        // distance would divide by zero and uses the goal itself.
        const Vector3 beyond = length > 0.0f ? goal + along * (m_radius / length) : goal;
        CharGroundHit hit;
        if (!world.rayTest(m_position + up, beyond + up, CharWorld::kWallMask, hit)) {
            return goal;
        }
    }
    // Four walls in the way: the walk ends where it stands.
    m_moveTarget = m_position;
    return m_position;
}

// The flags that lead to standing and watching (11) win over kind 3, which keeps away (9);
// everything else, missing monster data included, chases (3).
void CharWork::chooseAfterNotice() {
    MonsterData data;
    const bool haveData = readMonsterData(data);
    std::uint16_t next = 3;
    if ((m_charFlags2 & 0x40000000) != 0 || (m_charDataFlags & 0x20000000) != 0) {
        next = 11;
    } else if (haveData && data.m_kind == 3) {
        next = 9;
    }
    changeAction(next, 1);
}

// One step of the state machine: m_actionId selects the action and m_actionStep its phase, with
// step 0 doing the setup. Code that picks a follow-up calls changeAction first and then writes
// m_pendingActionId and m_actionTimer, and this order should be kept.
void CharWork::monsterUpdate(CharWork* player, float dt) {
    CharWorld& world = getCharWorld();
    const std::uint32_t paused = world.getFieldPauseFlags();
    if ((paused & kPausedByMenu) != 0 || world.hasPendingRequest() || (m_stateBits & (kFlagInactive | kFlagHidden)) != 0 ||
        (m_charFlags2 & kFlags2Suspended) != 0) {
        return;
    }
    // The jump home needs the player more than 20 units from the monster and more than 100 from
    // its spawn point, so it is neither taken from nor put down beside the player. A monster
    // within 1 unit of its spawn point stays as it is.
    if (getFadeState() == 2 && player != nullptr && flatDistance(player->getPosition(), m_position) > 20.0f &&
        flatDistance(m_position, m_spawnPosition) > 1.0f &&
        flatDistance(player->getPosition(), m_spawnPosition) > 100.0f) {
        resetToHome();
        return;
    }
    // This does not return: the rest of the update still runs on whatever action changeAction
    // leaves.
    if ((paused & kPausedForceWait) != 0) {
        changeAction(1, 1);
    }
    // The notice test is skipped while a follow-up is pending; action 0 clears the pending id and
    // so opens it again.
    if (m_pendingActionId == 0) {
        (void)noticeCheck(player, true);
    }
    MonsterData data;
    const bool haveData = readMonsterData(data);
    // Without monster data the speeds are 0 but the turn rates are not, so such a character can
    // still turn on the spot. A moving turn speed of 0 or less in the data also falls back to 4.
    const float walkSpeed = haveData ? data.m_walkSpeed : 0.0f;
    const float runSpeed = haveData ? data.m_runSpeed : 0.0f;
    const float spotTurn = haveData ? data.m_turnSpeed : 10.0f;
    const float movingTurn = haveData && data.m_movingTurnSpeed > 0.0f ? data.m_movingTurnSpeed : 4.0f;
    // Looked up anew each frame by id, so it can be null. Only actions 5 and 11 use it; chasing
    // and fleeing work with the player passed in.
    CharWork* target = m_followTargetId != kNoId ? world.findChara(m_followTargetId, 1) : nullptr;
    switch (m_actionId) {
    case 0:
        // A monster that cannot wander just waits. Otherwise about half of the draws wait for 1 to
        // 3 seconds and the rest walk, except for role 3, which stays in action 0 and draws again
        // next frame.
        if (m_wanderRadius == 0.0f || !haveData || data.m_kind == 1 || data.m_walkSpeed == 0.0f) {
            changeAction(1, 0);
        } else if (randomIntRange(0, 100) < 50) {
            changeAction(1, 0);
            m_actionTimer = randomFloatRange(1.0f, 3.0f);
        } else if (m_characterRole != 3) {
            changeAction(2, 0);
        }
        m_followTargetId = kNoId;
        m_pendingActionId = 0;
        break;
    case 1:
        if (m_actionStep == 0) {
            (void)playAni("AniWait");
            m_actionStep = 1;
            m_moveSpeed = 0.0f;
        }
        // The setup above sets no timer: the wait lasts as long as the code that chose this action
        // asked for.
        if ((m_actionTimer -= dt) <= 0.0f) {
            changeAction(0, 0);
        }
        break;
    case 2:
        if (m_actionStep == 0) {
            resetFootsteps();
            (void)playAni("AniWalk");
            m_turnSpeed = movingTurn;
            m_moveSpeed = walkSpeed;
            m_blockCount = 0;
            m_actionTimer = 5.0f;
            m_wanderGoal = pickWanderGoal();
            m_actionStep = 1;
        } else {
            if (m_blockCount > 0) {
                --m_blockCount;
            }
            const std::int32_t result = chaseStep(m_wanderGoal, m_turnSpeed, 1.0f, dt, false, false);
            // The timer runs at double rate, so the 5 set at the start allows a walk of at most
            // 2.5 seconds.
            m_actionTimer -= 2.0f * dt;
            // A blocked frame adds 3 and every frame takes off 1, so scattered bumps fade away.
            // Blocked without a break, the count goes 3, 5, 7 and reaches 21 in the tenth frame,
            // which triggers the turn.
            if (result == 2 && (m_blockCount += 3) > 20) {
                // Turned a quarter about the character, turning twice as fast.
                const Vector3 away = m_wanderGoal - m_position;
                m_wanderGoal = m_position + Vector3(away.getZ(), 0.0f, -away.getX());
                m_turnSpeed *= 2.0f;
                m_blockCount = 0;
            }
            if (m_actionTimer <= 0.0f || result == 1 || flatDistance(m_position, m_wanderGoal) < 1.0f) {
                changeAction(0, 0);
                m_pendingActionId = 1;
                m_actionTimer = randomFloatRange(1.0f, 3.0f);
            }
        }
        break;
    case 3:
    case 4: {
        if (player == nullptr) {
            changeAction(1, 0);
            break;
        }
        // A wall that loses the target makes the chase run out five times as fast.
        float timeRate = 1.0f;
        CharGroundHit sight;
        const Vector3 up(0.0f, 1.0f, 0.0f);
        // Only walls whose record carries the lost-target flag count; others leave the rate at 1.
        // Behind such a wall a full 5 seconds are gone after one. The test is repeated every
        // frame, so the normal rate returns once the view is free.
        if (world.rayTest(m_position + up, player->getPosition() + up, CharWorld::kWallMask, sight) &&
            sight.m_record != nullptr && (sight.m_record->m_flags & CollisionOwner::kFlagMonsterLostTarget) != 0) {
            timeRate = 5.0f;
        }
        // Actions 3 and 4 share this chase; 4 adds the balloon, the sound and more speed. Steps 0
        // and 1 take one frame each and do not call chaseStep.
        if (m_actionStep == 0) {
            if (m_actionId == 4) {
                openPopup(5, Vector3(0.0f, 0.0f, 0.0f), 0.2f, 1.5f, kBalloonFlags);
                playSound(kChaseSound, m_position);
            }
            m_actionTimer = (m_charFlags2 & kFlags2Aggressive) != 0 ? randomFloatRange(5.0f, 7.0f) : 5.0f;
            m_moveSpeed = walkSpeed;
            (void)playAni("AniWalk");
            m_actionStep = 1;
        } else if (m_actionStep == 1) {
            m_turnSpeed = spotTurn;
            (void)playAni("AniRun");
            resetFootsteps();
            m_actionStep = 2;
        } else {
            // Too far from home the chase breaks off into a wait of 2 seconds, with the return
            // home as the follow-up. A leash radius of 0 means no limit.
            if (m_leashRadius > 0.0f && Zizuz::Math::length(m_position - m_homePosition) > m_leashRadius) {
                changeAction(1, 0);
                m_actionTimer = 2.0f;
                m_pendingActionId = 10;
                break;
            }
            float speed = runSpeed * (m_actionId == 4 ? 1.5f : 1.0f);
            // The aggressive factor replaces the 1.5 of action 4 and is not multiplied with it: a
            // run speed of 4 gives 6 for action 4, but 8.4 for an aggressive monster in either
            // action.
            if ((m_charFlags2 & kFlags2Aggressive) != 0) {
                speed = runSpeed * 2.1f;
            }
            m_moveSpeed = speed;
            const std::int32_t result = chaseStep(player->getPosition(), movingTurn, 0.5f, dt, false, false);
            m_actionTimer -= dt * timeRate;
            if (m_actionTimer < 0.0f || result == 1) {
                if ((m_charFlags2 & kFlags2Aggressive) != 0) {
                    // The aggressive kind chases again, waits or goes home by chance.
                    m_actionDone = 1;
                    changeAction(1, 0);
                    // Draws of 0 and 1 chase again, 2 waits, higher ones go home.
                    const std::uint32_t draw = randomIntRange(0, 4);
                    m_pendingActionId = draw < 2 ? 3 : draw == 2 ? 1 : 10;
                } else {
                    changeAction(1, 0);
                    m_pendingActionId = 10;
                }
                m_actionTimer = 2.0f;
            }
        }
        break;
    }
    case 5:
        if (m_actionStep == 0) {
            // Roles other than kRoleMonster keep 0 here and decide in the next frame, without the
            // half second of alert and its balloon.
            m_actionTimer = 0.0f;
            if (m_characterRole == kRoleMonster) {
                m_actionTimer = 0.5f;
                openPopup(14, Vector3(0.0f, 0.0f, 0.0f), 0.2f, 1.5f, kBalloonFlags);
                // The sound belongs to the balloon and is played only if there is one.
                if (getPopup() != nullptr) {
                    playSound(kAlertSound, m_position);
                }
            }
            (void)playAni("AniWalk");
            m_actionStep = 1;
        } else {
            m_actionTimer -= dt;
            if (target != nullptr) {
                m_turnSpeed = spotTurn;
                if (stepTurnToward(target->getPosition(), kDegreesToRadians, spotTurn, dt, true, false)) {
                    (void)playAni("AniWait");
                }
            }
            // A target that has disappeared ends the alert at once instead of running out the
            // timer.
            if (m_actionTimer <= 0.0f || target == nullptr) {
                chooseAfterNotice();
            }
        }
        break;
    case 6:
    case 8:
        if (m_actionStep == 0) {
            // Actions 6 and 8 share the swoon: 6 shows the balloon, after closing any other, while
            // 8 has its own sound and reports completion through m_actionDone.
            if (m_actionId == 6) {
                closePopup(kAnyPopup, true);
                openPopup(kSwoonPopup, Vector3(0.0f, 0.0f, 0.0f), 0.2f, getSwoonBalloonScale(), kBalloonFlags);
            }
            playSound(m_actionId == 6 ? kSwoonSound : kSwoonEffectSound, m_position);
            m_actionTimer = m_swoonTime;
            (void)playAni("AniSwoon");
            m_actionStep = 1;
        } else if ((m_actionTimer -= dt) < 0.0f) {
            // Read before changeAction, which may replace m_actionId.
            const bool withEffect = m_actionId == 8;
            closePopup(kAnyPopup, false);
            changeAction(0, 0);
            if (withEffect) {
                m_actionDone = 1;
            }
        }
        break;
    case 7:
        if (m_actionStep == 0) {
            (void)playAni("AniDamage");
            m_actionStep = 1;
            m_actionTimer = m_swoonTime;
        } else if ((m_actionTimer -= dt) < 0.0f) {
            m_actionTimer = 0.0f;
            // The damage action outlasts its timer while the character is still being pushed: it
            // ends only when the squared speed is 0.05 or less, a speed of about 0.22. Until then
            // the timer is held at 0.
            if (Zizuz::Math::lengthSqr(m_pushVelocity) <= 0.05f) {
                m_actionDone = 1;
                changeAction(0, 0);
            }
        }
        break;
    case 9: {
        // The flight ends when the player is more than 15 units away (225 is 15 squared), is
        // missing, or the leash is reached.
        if (player == nullptr || Zizuz::Math::lengthSqr(player->getPosition() - m_position) > 225.0f ||
            (m_leashRadius > 0.0f && Zizuz::Math::length(m_position - m_homePosition) >= m_leashRadius)) {
            changeAction(1, 0);
            m_pendingActionId = 10;
            break;
        }
        Vector3 away = m_position - player->getPosition();
        away.setY(0.0f);
        const float length = Zizuz::Math::length(away);
        // A point 5 units away on the line from the player. If both stand on the same spot there
        // is no direction, and the monster's own position is used.
        const Vector3 flee = length > 0.0f ? m_position + away * (5.0f / length) : m_position;
        if (m_actionStep == 0) {
            // The goal is fixed here; later frames compute flee again but keep running to this
            // point even if the player moves.
            m_moveTarget = flee;
            (void)playAni("AniRun");
            if (!haveData || data.m_kind != 3) {
                openPopup(16, Vector3(0.0f, 0.0f, 0.0f), 0.2f, 1.5f, kBalloonFlags);
            }
            m_actionStep = 1;
        } else if (m_actionStep == 1) {
            if (stepTurnToward(m_moveTarget, 6.0f * kDegreesToRadians, spotTurn, dt, true, false)) {
                m_actionTimer = 7.0f;
                m_blockCount = 0;
                m_actionStep = 2;
            }
        } else {
            m_moveSpeed = runSpeed;
            const std::int32_t result = chaseStep(m_moveTarget, movingTurn, 0.5f, dt, false, false);
            if ((m_actionTimer -= dt) < 0.0f || result == 1) {
                // Kind 3 rests only 0.5 to 1 second before it may react again, others 2 to 3.
                const bool shy = haveData && data.m_kind == 3;
                changeAction(1, 0);
                m_pendingActionId = 1;
                m_actionTimer = shy ? randomFloatRange(0.5f, 1.0f) : randomFloatRange(2.0f, 3.0f);
            }
        }
        break;
    }
    case 10:
        if (m_actionStep == 0) {
            // Set here but counted down only once the run begins, so turning toward home does not
            // use up the 5 seconds. When they run out the monster waits where it is, even short of
            // home.
            m_actionTimer = 5.0f;
            m_moveSpeed = walkSpeed;
            (void)playAni("AniWalk");
            m_actionStep = 1;
        } else if (m_actionStep == 1) {
            if (stepTurnToward(m_homePosition, 6.0f * kDegreesToRadians, spotTurn, dt, true, false)) {
                (void)playAni("AniRun");
                m_actionStep = 2;
            }
        } else {
            m_moveSpeed = runSpeed;
            const std::int32_t result = chaseStep(m_homePosition, movingTurn, 1.0f, dt, false, false);
            if ((m_actionTimer -= dt) < 0.0f || result == 1) {
                changeAction(1, 0);
                m_actionTimer = 2.0f;
            }
        }
        break;
    case 11:
        if (m_actionStep == 0) {
            m_actionTimer = 5.0f;
            (void)playAni("AniWait");
            if (target != nullptr) {
                setLookAtObject(target, 1.0f, false);
            }
            m_actionStep = 1;
        } else {
            const bool near = target != nullptr && haveData &&
                              flatDistance(target->getPosition(), m_position) < static_cast<float>(data.m_noticeDistance);
            // While the target is within the notice distance the timer is refilled, so watching
            // ends 5 seconds after it leaves. A missing target or missing data counts as out of
            // range.
            if (near) {
                m_actionTimer = 5.0f;
            } else if ((m_actionTimer -= dt) <= 0.0f) {
                // Releases the look taken in step 0, so the head does not go on following the
                // target afterwards.
                resetLook(1.0f);
                (void)playAni("AniWait");
                changeAction(0, 0);
            }
        }
        break;
    default:
        break;
    }
    (void)kNoGoal;
}
