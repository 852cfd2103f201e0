// The field HUD's notice log of what the party just received (items, points),
// as far as the field's services feed it: a ring of 32 notices waiting to be
// shown, oldest first. The HUD takes them off as it shows them.
#pragma once

#include <cstdint>

class UIItem_ActiveNoticeLog {
public:
    static constexpr std::uint32_t kCapacity = 32;

    struct Notice {
        std::int32_t kind = 0;
        std::int32_t id = 0;
        std::int32_t count = 0;
    };

    // False (nothing kept) when the ring is full.
    bool addNotice(std::int32_t kind, std::int32_t id, std::int32_t count);
    // The oldest notice into out; false when none waits.
    bool takeNotice(Notice& out);
    std::uint32_t count() const { return m_count; }
    // The n-th waiting notice, oldest first; null past the end.
    const Notice* peek(std::uint32_t n) const;
    void clear() {
        m_first = 0;
        m_count = 0;
    }

private:
    Notice m_ring[kCapacity];
    std::uint32_t m_first = 0;
    std::uint32_t m_count = 0;
};
