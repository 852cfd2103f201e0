// The calls that reached a game whose own rules have not come yet: each
// operation's name with its integer, float and text arguments, the latest
// kCapacity of them, so that what the scripts asked can be read back.
#pragma once

#include <cstdint>
#include <initializer_list>

struct ScriptCallRecord {
    static constexpr std::uint32_t kCapacity = 64;
    struct Call {
        const char* op = "";
        std::int32_t values[4] = {};
        float floats[2] = {};
        char text[48] = {};
    };

    void add(const char* op, std::initializer_list<std::int32_t> values = {}, std::initializer_list<float> floats = {},
             const char* text = nullptr);
    // The calls kept, oldest first.
    std::uint32_t count() const { return m_total < kCapacity ? m_total : kCapacity; }
    const Call& at(std::uint32_t n) const;
    // The newest call, or null.
    const Call* last() const { return m_total != 0 ? &at(count() - 1) : nullptr; }
    std::uint32_t total() const { return m_total; }
    void clear() { m_total = 0; }

private:
    Call m_calls[kCapacity];
    std::uint32_t m_total = 0;
};
