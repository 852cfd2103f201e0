// What the field control command sets on a character and reads from it:
// the lean, the talk value with its script and the ground probed beside it.
#include <cmath>

#include "game/field/char_world.h"
#include "game/field/char_work.h"

using Zizuz::Math::Vector3;

float CharWork::getLeanValue(std::uint8_t mode) const { return mode == 1 ? std::fabs(m_leanAngle) : m_leanAngle; }

void CharWork::setTalkValue(std::uint16_t value, KX3Script* script) {
    m_talkValue = value;
    if (script == m_talkScript) {
        return;
    }
    releaseTalkScript();
    m_talkScript = script;
    m_talkScriptBorrowed = script != nullptr ? 1 : 0;
}

// One unit step ahead (or behind), from 1.5 above down to 1000 below; no
// hit leaves no ground object.
void CharWork::probeGround(bool behind) {
    const Vector3 step = behind ? Vector3(0.0f, 0.0f, 0.0f) - getForwardVector() : getForwardVector();
    const Vector3 at = m_position + step;
    CharGroundHit hit;
    m_groundObject = getCharWorld().rayTest(at + Vector3(0.0f, 1.5f, 0.0f), at - Vector3(0.0f, 1000.0f, 0.0f),
                                            CharWorld::kGroundMask, hit)
                         ? hit.m_record
                         : nullptr;
}
