// The character as the scene script's look commands steer its head.
#include "game/field/char_work.h"

using Zizuz::Math::Vector4;

void CharWork::lookAtObjectFor(ScriptCharacter* target, float time, bool immediate) {
    setLookAtObject(dynamic_cast<CharWork*>(target), time, immediate);
}

void CharWork::lookAtCameraFor(float time) { setLookAtCamera(time, false); }
void CharWork::lookForwardFor(float time) { setLookAhead(time, false); }
void CharWork::stepLook(float step) { updateHeadLook(step); }
void CharWork::setLookRatio(float ratio, float time, std::int32_t ease) { setChrEasedScalar(this, ratio, time, ease); }

std::uint16_t CharWork::getLookTargetId() const {
    const auto* target = dynamic_cast<const CharWork*>(m_lookTarget);
    return m_lookMode == kLookObject && target != nullptr ? target->getId() : 0;
}

void CharWork::lookAtDirectionFor(const float direction[4], float time) {
    lookAtDirection(Vector4(direction[0], direction[1], direction[2], direction[3]), time);
}

void CharWork::resetLookJoints() {
    resetSpringJoints();
    resetIkChains(3);
}
