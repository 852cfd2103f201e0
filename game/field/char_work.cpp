#include "game/field/char_work.h"

#include <cstring>

#include "game/script/kx3_script.h"

CharWork::CharWork(std::uint16_t id) : m_id(id) {
    for (ScriptScnThread& thread : m_threads) {
        thread.m_chrId = id;
    }
}

CharWork::~CharWork() { delete m_ownScript; }

void CharWork::setPosition(const float value[4]) { std::memcpy(m_position, value, sizeof m_position); }

void CharWork::setRotation(const float value[4]) {
    std::memcpy(m_rotation, value, sizeof m_rotation);
    std::memcpy(m_rotationA, value, sizeof m_rotationA);
    std::memcpy(m_rotationC, value, sizeof m_rotationC);
}

void CharWork::setScale(const float value[4]) { std::memcpy(m_scale, value, sizeof m_scale); }

void CharWork::changeAction(std::int32_t action, std::int32_t) { m_actionState = action; }

void CharWork::setOwnScript(KX3Script* script) {
    if (script != m_ownScript) {
        delete m_ownScript;
        m_ownScript = script;
    }
}

void resetChrFlags(CharWork* character, std::uint32_t bits) {
    if (character != nullptr) {
        character->m_flags &= ~bits;
    }
}

void setChrFlags(CharWork* character, std::uint32_t bits) {
    if (character != nullptr) {
        character->m_flags |= bits;
    }
}
