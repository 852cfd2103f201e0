// The field HUD's notice log as the field, the scripts and the battle feed
// it: a ring of waiting notices (a type and eight values each), oldest
// first, and the four lines on screen with their time left and age. The
// HUD's notice widget takes the notices off one at a time and animates the
// lines (game/menu/hud).
#pragma once

#include <cstdint>

class UIItem_ActiveNoticeLog {
public:
    // Records in the ring; one always stays free, so 31 wait at most.
    static constexpr std::uint32_t kCapacity = 32;
    static constexpr std::uint32_t kLineCount = 4;
    // Types 0 note update, 1 item, 2 Shardel, 3 item on the other plate, 4
    // the fixed message, 5 mission progress.
    static constexpr std::int32_t kTypeCount = 6;
    // The life a cleared line keeps to fade out in.
    static constexpr float kFadeLife = 0.3f;

    // The type and the eight values; the first three under the names the
    // item and note notices give them.
    struct Notice {
        std::int32_t kind = 0;
        std::int32_t id = 0;
        std::int32_t count = 0;
        std::int32_t extra = 0;
        std::int32_t rest[5] = {};
        // Value 1 to 8; 0 outside.
        std::int32_t value(std::uint32_t n) const;
    };
    struct Line {
        // Seconds left on screen; 0: free.
        float life = 0.0f;
        // How many newer notices came since it appeared.
        std::uint16_t age = 0;
        Notice notice;
    };

    // False (nothing kept) when the ring is full, and with a line for a
    // type outside 0..5.
    bool addNotice(std::int32_t type, std::int32_t value1 = 0, std::int32_t value2 = 0, std::int32_t value3 = 0,
                   std::int32_t value4 = 0, std::int32_t value5 = 0, std::int32_t value6 = 0, std::int32_t value7 = 0,
                   std::int32_t value8 = 0);
    // The queue emptied and its timers cleared; each line on screen either
    // keeps at most kFadeLife to fade out in (fadeOut) or goes at once.
    void clearNotices(bool fadeOut);
    // The oldest notice into out; false when none waits.
    bool takeNotice(Notice& out);
    std::uint32_t count() const { return (writeIndex + kCapacity - readIndex) % kCapacity; }
    // The n-th waiting notice, oldest first; null past the end.
    const Notice* peek(std::uint32_t n) const;
    // The queue alone emptied.
    void clear() { readIndex = writeIndex = 0; }

    Notice queue[kCapacity];
    Line lines[kLineCount];
    std::uint16_t readIndex = 0;
    std::uint16_t writeIndex = 0;
    // Seconds before the next notice may be taken, and the wait gathered
    // since the cooldown ended.
    float cooldown = 0.0f;
    float waitTimer = 0.0f;
};
