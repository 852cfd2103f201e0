// A key that is a setting rather than a constant of the build: the one a
// tool or a test sets, else an environment variable (read on first use),
// else the project's default. A key of the wrong length is refused (the
// default is used in its place) and reported once a process.
#pragma once

#include <cstdint>
#include <mutex>

class KeySetting {
public:
    static constexpr std::uint32_t kCapacity = 64;

    // owner names the setting in its report; every text outlives the
    // setting. minLength..maxLength must lie within 1..kCapacity and hold
    // the default's length.
    KeySetting(const char* owner, const char* environmentName, const char* defaultKey, std::uint32_t minLength,
               std::uint32_t maxLength);

    const char* defaultKey() const { return m_defaultKey; }
    const std::uint8_t* bytes();
    std::uint32_t length();
    // Sets the key (null: back to the environment or the default). False when
    // it was refused for its length.
    bool set(const char* key);

private:
    void useDefault();
    bool choose(const char* key);
    void chooseOnFirstUse();

    const char* m_owner;
    const char* m_environmentName;
    const char* m_defaultKey;
    std::uint32_t m_minLength;
    std::uint32_t m_maxLength;
    std::mutex m_lock;
    bool m_chosen = false;
    bool m_reported = false;
    std::uint8_t m_key[kCapacity] = {};
    std::uint32_t m_length = 0;
};
