// The character as a talk's end gives it back: the look settings evaluated
// again, the body turned back to the facing the talk slot kept, and the head
// back to the character or point it looked at before the talk.
#include "game/field/char_work.h"
#include "game/field/char_world.h"

using Zizuz::Math::Vector3;

void CharWork::restoreAfterTalk(std::uint8_t mode, std::uint32_t slot) {
    const std::uint32_t s = slot < kTalkSlotCount ? slot : 0;
    evaluateLookSettings();
    const float yaw = m_talk.savedYaw[s];
    if (mode == 12 || mode == 13) {
        setRotation(Vector3(0.0f, yaw, 0.0f));
        m_facing = m_facingTarget = Vector3(0.0f, yaw, 0.0f);
    } else {
        m_turnSpeed = 6.0f;
        turnAtConstantRate(Vector3(0.0f, yaw, 0.0f), 6.0f);
        if (!hasFlags(0x2004) && isTurning(1.0f)) {
            (void)playAni("AniTurn");
        }
    }
    if (!hasFlags(0x4000)) {
        const std::uint16_t saved = m_talk.savedLookId[s];
        CharWork* looked = saved != kNoId ? getCharWorld().findChara(saved, 1) : nullptr;
        if (saved == kNoId) {
            setLookAtObject(nullptr, 10.0f, false);
        } else if (looked == nullptr || looked->hasFlags(kFlagInactive)) {
            // The one looked at is gone: the point looked at before, if any.
            if (Zizuz::Math::length(m_talk.lookPoint) > 0.01f) {
                lookAtPosition(m_talk.lookPoint, 10.0f, false);
            }
        } else if (looked->m_characterRole != kRolePlayerSide || hasFlags(kFlagLookHeld)) {
            setLookAtObject(looked, 10.0f, false);
        } else {
            setLookAtObject(nullptr, 10.0f, false);
        }
        (void)computeLookTargetDirection(0.01f);
        lookAtDirection(m_talk.lookDir, 0.3f);
    }
    m_talk.savedLookId[s] = kNoId;
    m_talk.lookPoint = Vector3(0.0f, 0.0f, 0.0f);
    m_talk.lookDir = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
}
