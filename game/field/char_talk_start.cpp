// The character as a talk's start turns and points it: the talk slots'
// flag copies, the eye and look points, the stop for the talk, the turn
// toward the one who speaks with the facing and look kept per slot.
#include <cmath>

#include "engine/core/angles.h"
#include "game/field/char_work.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kTwoPi;

namespace {

// The body turns this far past the speaker's direction, toward its side.
constexpr float kTalkTurnOffset = 2.443461f;

}  // namespace

// A slot out of range is ignored here, whereas faceTalkPartner and restoreAfterTalk fall back to
// slot 0.
void CharWork::storeTalkSlotFlags(std::uint32_t slot) {
    if (slot < kTalkSlotCount) {
        m_talk.slotFlags[slot] = m_talkRestoreFlags;
    }
}

// The eyes are taken as 0.2 below the head position: a head at height 1.6 gives 1.4.
void CharWork::getEyePoint(float out[3]) const {
    const Vector3 at = getHeadPosition();
    out[0] = at.getX();
    out[1] = at.getY() - 0.2f;
    out[2] = at.getZ();
}

// The lift may be negative; -0.2 gives the same point as getEyePoint.
void CharWork::getLookPoint(float lift, float out[3]) const {
    const Vector3 head = getHeadPosition();
    out[0] = head.getX();
    out[1] = head.getY() + lift;
    out[2] = head.getZ();
}

void CharWork::prepareForTalk() {
    m_clipPhaseSync = 0;
    m_moveSpeed = 0.0f;
    setControllerParams(0.0f, 1.0f, 0.0f);
    // Any running turn ends where the character faces now.
    const Vector3 rotation = m_rotation;
    // The rotation was copied before this stop, so turnTo receives the facing from before either
    // call.
    stopTurn();
    turnTo(rotation, 0.0f, 0.0f);
}

void CharWork::turnAtRate(float yaw, float rate) { turnAtConstantRate(Vector3(0.0f, yaw, 0.0f), rate); }

// Unlike playAni, it does not restart a function already running and stays silent about a missing
// one. A missing name still ends the old function's hook and sounds, as play_ani does that before
// the lookup.
bool CharWork::playAniFunction(std::int32_t thread, const char* name) {
    return play_ani(thread, name, true, false, false, -1.0f, 1.0f, 0.0f, 0);
}

void CharWork::lookAtPointOver(const float point[3], float time) {
    lookAtPosition(Vector3(point[0], point[1], point[2]), time, false);
}

// A null target, or one that is not a CharWork, is passed on as a null look target.
void CharWork::lookAtCharaOver(ScriptCharacter* target, float time) {
    setLookAtObject(dynamic_cast<CharWork*>(target), time, false);
}

// Saves facing and look in the slot for restoreAfterTalk, halts movement and threads 2 and 3, then
// turns the body and the head. The direction runs from the speaker to this character.
void CharWork::faceTalkPartner(ScriptCharacter* speaker, const float direction[3], std::int32_t mode, float n,
                               std::uint32_t slot) {
    auto* partner = dynamic_cast<CharWork*>(speaker);
    const std::uint32_t s = slot < kTalkSlotCount ? slot : 0;
    // Saved before the early return and before any turn, so the slot holds the facing from before
    // the talk in each case.
    m_talk.savedYaw[s] = m_facing.getY();
    pauseScriptThread(2);
    pauseScriptThread(3);
    const bool wasMoving = isMoving();
    if (wasMoving) {
        pauseMove();
    }
    // Modes 12 and 13 set the pose at once instead of turning over time. restoreAfterTalk makes
    // the same test, so the two must stay in step.
    const bool atOnce = mode == 12 || mode == 13;
    const bool partnerFading = partner != nullptr && partner->getFadeState() != 0;
    // By now the move and the threads are already paused and the yaw is saved; only the turn and
    // the look are left out.
    if (partner != nullptr && (hasFlags(0x2000) || partnerFading)) {
        return;
    }
    if (!hasFlags(0x4) || atOnce) {
        const Vector3 forward = getForwardVector();
        const float dx = direction[0];
        const float dz = direction[2];
        // A direction without horizontal length gives 0, which skips the turn and keeps the
        // division below from dividing by zero.
        const float flat = std::hypot(dx, dz);
        // The reversed direction points from this character to the speaker.
        if (flat > 0.0f && (-forward.getX() * dx - forward.getZ() * dz) / flat <= 0.0f) {
            // Reached only when the speaker stands 90 degrees or more off the forward direction. A
            // direction of (1, 0, 0) gives -1.571, raised to 4.712.
            float yaw = std::atan2(-dx, -dz);
            if (yaw < 0.0f) {
                yaw += kTwoPi;
            }
            if (partner != nullptr) {
                const Vector3 from = getHeadPosition();
                const Vector3 to = n >= 0.0f ? partner->getPosition() : partner->getHeadPosition();
                const Vector3 toward = to - from;
                // The sign tells the side: facing +z with the speaker toward +x gives a positive
                // value, so the offset is added.
                const float crossY = forward.getZ() * toward.getX() - forward.getX() * toward.getZ();
                yaw += crossY > 0.0f ? kTalkTurnOffset : -kTalkTurnOffset;
                // Adding a full turn first keeps fmod from returning a negative yaw: 0.5 - 2.443 =
                // -1.943 becomes 4.340.
                yaw = std::fmod(yaw + kTwoPi, kTwoPi);
            }
            if (atOnce) {
                setRotation(Vector3(0.0f, yaw, 0.0f));
                m_facing = m_facingTarget = Vector3(0.0f, yaw, 0.0f);
                if (wasMoving) {
                    (void)playAni("AniWait");
                }
            } else {
                m_turnSpeed = 6.0f;
                turnAtConstantRate(Vector3(0.0f, yaw, 0.0f), 6.0f);
                if (isTurning(1.0f)) {
                    (void)playAni("AniTurn");
                }
            }
        } else if (wasMoving) {
            (void)playAni("AniWait");
        }
    }
    if (partner != nullptr && !hasFlags(0x4000)) {
        // Direction, target and point are each stored before the call that replaces them;
        // restoreAfterTalk reads them back.
        m_talk.lookDir = m_lookDir;
        lookAtDirection(Vector4(0.0f, 0.0f, 1.0f, 0.0f), 0.3f);
        // No target, or one that is not a CharWork, is stored as kNoId, and restoreAfterTalk then
        // clears the look target.
        const auto* current = dynamic_cast<const CharWork*>(m_lookTarget);
        m_talk.savedLookId[s] = current != nullptr ? current->getId() : kNoId;
        m_talk.lookPoint = m_lookPoint;
        setLookAtObject(partner, 10.0f, false);
    }
}
