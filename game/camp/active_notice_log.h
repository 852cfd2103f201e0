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
        // The third value of the scripts' notices.
        std::int32_t extra = 0;
    };

    // False (nothing kept) when the ring is full.
    bool addNotice(std::int32_t kind, std::int32_t id, std::int32_t count, std::int32_t extra = 0);
    // With the flag the shown notices are cut short (none shows before the
    // HUD takes it); without it every notice goes at once.
    void trim(bool shortenShown) {
        if (!shortenShown) {
            clear();
        }
    }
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
