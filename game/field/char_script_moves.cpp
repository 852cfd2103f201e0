// The character as the scene script's movement commands drive it: the
// scripted move, its path and curve, the home point, and the area and
// node binding the scripts hand over.
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/script/script_text.h"

using Zizuz::Math::Vector3;

namespace {

Vector3 vec(const float v[3]) { return Vector3(v[0], v[1], v[2]); }

void put(float out[3], const Vector3& v) {
    out[0] = v.getX();
    out[1] = v.getY();
    out[2] = v.getZ();
}

}  // namespace

void CharWork::startMove(const float target[3], float speed, std::uint8_t kind, std::uint32_t flags, float jump,
                         float endYaw, std::uint8_t option, float rate) {
    moveTo(vec(target), speed, kind, flags, jump, endYaw, option, rate);
}

void CharWork::getCenterPoint(float out[3]) const { put(out, getCenterPosition()); }
void CharWork::getHomePosition(float out[3]) const { put(out, m_homePosition); }
void CharWork::setHomePosition(const float at[3]) { m_homePosition = vec(at); }

void CharWork::resetPath() {
    m_movePath.reset(this, 8);
    m_movePath.addPoint(m_position, m_rotation, -1);
}

void CharWork::addPathPoint(const float position[3], const float rotation[3], std::int32_t value) {
    m_movePath.addPoint(vec(position), vec(rotation), value);
}

void CharWork::buildCurve(const float target[3], float angleDegrees, float speed) {
    m_movePath.setupArc(this, vec(target), angleDegrees, speed);
}

// Nothing says yet how an area chooses its points: the values are kept and
// every point is where the character stands.
void CharWork::setArea(std::int32_t count, const float values[6]) {
    m_scriptArea.count = count;
    for (std::uint32_t n = 0; n < 6; ++n) {
        m_scriptArea.values[n] = values[n];
    }
    if (m_scriptArea.logged == 0) {
        m_scriptArea.logged = 1;
        frameworkLog(1, "setArea: %s(%d): area points stand at the character\n", getName(), static_cast<int>(m_chrId));
    }
}

void CharWork::areaPoint(float, float out[3]) const { put(out, m_position); }

