#include "framework/core/key_setting.h"

#include <cstdlib>
#include <cstring>

#include "framework/core/text_helpers.h"

KeySetting::KeySetting(const char* owner, const char* environmentName, const char* defaultKey,
                       std::uint32_t minLength, std::uint32_t maxLength)
    : m_owner(owner),
      m_environmentName(environmentName),
      m_defaultKey(defaultKey),
      m_minLength(minLength),
      m_maxLength(maxLength < kCapacity ? maxLength : kCapacity) {}

void KeySetting::useDefault() {
    const std::size_t n = std::strlen(m_defaultKey);
    m_length = static_cast<std::uint32_t>(n < kCapacity ? n : kCapacity);
    std::memcpy(m_key, m_defaultKey, m_length);
}

// Caller holds the lock.
bool KeySetting::choose(const char* key) {
    m_chosen = true;
    if (key == nullptr) {
        useDefault();
        return true;
    }
    const std::size_t n = std::strlen(key);
    if (n < m_minLength || n > m_maxLength) {
        if (!m_reported) {
            m_reported = true;
            if (m_minLength == m_maxLength) {
                frameworkLog(1, "%s: a key of %u bytes is not %u bytes long; the default key is used.\n", m_owner,
                             static_cast<unsigned>(n), m_minLength);
            } else {
                frameworkLog(1, "%s: a key of %u bytes is outside %u-%u; the default key is used.\n", m_owner,
                             static_cast<unsigned>(n), m_minLength, m_maxLength);
            }
        }
        useDefault();
        return false;
    }
    std::memcpy(m_key, key, n);
    m_length = static_cast<std::uint32_t>(n);
    return true;
}

void KeySetting::chooseOnFirstUse() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_chosen) {
        choose(std::getenv(m_environmentName));
    }
}

const std::uint8_t* KeySetting::bytes() {
    chooseOnFirstUse();
    return m_key;
}

std::uint32_t KeySetting::length() {
    chooseOnFirstUse();
    return m_length;
}

bool KeySetting::set(const char* key) {
    std::lock_guard<std::mutex> guard(m_lock);
    return choose(key != nullptr ? key : std::getenv(m_environmentName));
}
