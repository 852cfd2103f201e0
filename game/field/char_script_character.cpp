// The character as the scene script commands see it: the values the
// character-value kinds read and write, its pairings, spawned-character ids
// and animation threads.
#include "game/field/char_work.h"

// Lets script commands read and write a character through small selector numbers, and resolves ids
// that depend on it. Where a selector chooses between two values, 0 picks the first and any other
// number the second; the axis setter ignores numbers above 2. Id lookups answer kNoId when nothing
// matches.
float CharWork::getSize(std::uint32_t which) const { return which == 0 ? m_height : m_radius; }

void CharWork::setSize(std::uint32_t which, float value) {
    if (which == 0) {
        // The base height stays unscaled while the working height takes the Y scale: setting 2 at
        // scale 1.5 makes getSize(0) return 3.
        m_baseHeight = value;
        m_height = value * m_scale.getY();
    } else {
        setCollisionRadius(value);
    }
}

std::uint16_t CharWork::getValue16(std::uint32_t which) const {
    if (which == 0) {
        return m_modelChrId;
    }
    // Zero counts as a set value; only a negative one falls back to the base id.
    return m_scriptValue9 >= 0 ? static_cast<std::uint16_t>(m_scriptValue9) : m_baseChrId;
}

void CharWork::getPosition(float out[3]) const {
    out[0] = m_position.getX();
    out[1] = m_position.getY();
    out[2] = m_position.getZ();
}

void CharWork::getStateVector(std::uint32_t which, float out[4]) const {
    const Zizuz::Math::Vector4 state = which == 0 ? m_lookDir : Zizuz::Math::Vector4(m_moveTarget, 0.0f);
    out[0] = state.getX();
    out[1] = state.getY();
    out[2] = state.getZ();
    out[3] = state.getW();
}

std::uint16_t CharWork::mapRelativeId(std::uint16_t id) const {
    if (!isChrId3020Range(id)) {
        return kNoId;
    }
    return getSpawnedChar(id);
}

std::uint16_t CharWork::getPartnerId() const {
    for (const std::uint32_t pair : m_pairs) {
        // The first id sits in the low half: 0x00050003 joins 3 and 5, so each gets the other. The
        // first matching pair wins.
        const auto first = static_cast<std::uint16_t>(pair & 0xFFFF);
        const auto second = static_cast<std::uint16_t>(pair >> 16);
        if (first == m_chrId) {
            return second;
        }
        if (second == m_chrId) {
            return first;
        }
    }
    return kNoId;
}

ScriptThread* CharWork::getAnimationThread(std::uint32_t n) {
    return n < kThreadCount ? &m_threads[n] : nullptr;
}

void CharWork::setPositionAxis(std::uint32_t axis, float value) {
    if (axis == 0) {
        m_position.setX(value);
    } else if (axis == 1) {
        m_position.setY(value);
    } else if (axis == 2) {
        m_position.setZ(value);
    }
}

void CharWork::setRotation(float x, float y, float z) { setRotation(Zizuz::Math::Vector3(x, y, z)); }
