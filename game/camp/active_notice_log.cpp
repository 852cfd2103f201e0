// The field HUD's notice ring and lines.
#include "game/camp/active_notice_log.h"

#include <algorithm>

#include "framework/core/text_helpers.h"

std::int32_t UIItem_ActiveNoticeLog::Notice::value(std::uint32_t n) const {
    switch (n) {
        case 1:
            return id;
        case 2:
            return count;
        case 3:
            return extra;
        default:
            // Values 4 to 8 sit in rest from index 0, so n = 5 reads rest[1].
            return n >= 4 && n <= 8 ? rest[n - 4] : 0;
    }
}

bool UIItem_ActiveNoticeLog::addNotice(std::int32_t type, std::int32_t value1, std::int32_t value2,
                                       std::int32_t value3, std::int32_t value4, std::int32_t value5,
                                       std::int32_t value6, std::int32_t value7, std::int32_t value8) {
    if (type < 0 || type >= kTypeCount) {
        frameworkLog(1, "UIItem_ActiveNoticeLog::addNotice: notice type %d is not 0-5; it is not queued\n",
                     static_cast<int>(type));
        return false;
    }
    // Equal indices mean an empty ring, so one record has to stay free: with readIndex 0 and
    // writeIndex 31, next wraps to 0 and the notice is refused, leaving the 31 waiting ones
    // untouched.
    const auto next = static_cast<std::uint16_t>((writeIndex + 1) % kCapacity);
    if (next == readIndex) {
        return false;
    }
    Notice& notice = queue[writeIndex];
    notice.kind = type;
    notice.id = value1;
    notice.count = value2;
    notice.extra = value3;
    const std::int32_t rest[5] = {value4, value5, value6, value7, value8};
    std::copy(rest, rest + 5, notice.rest);
    writeIndex = next;
    return true;
}

void UIItem_ActiveNoticeLog::clearNotices(bool fadeOut) {
    clear();
    cooldown = 0.0f;
    waitTimer = 0.0f;
    for (Line& line : lines) {
        if (line.life > 0.0f) {
            // The minimum never lengthens a line's life: 2.0 s left drops to 0.3, while 0.1 stays
            // 0.1.
            line.life = fadeOut ? std::min(line.life, kFadeLife) : 0.0f;
        }
    }
}

bool UIItem_ActiveNoticeLog::takeNotice(Notice& out) {
    if (readIndex == writeIndex) {
        return false;
    }
    // Copied out before the index moves on, because addNotice may then reuse this record.
    out = queue[readIndex];
    readIndex = static_cast<std::uint16_t>((readIndex + 1) % kCapacity);
    return true;
}

const UIItem_ActiveNoticeLog::Notice* UIItem_ActiveNoticeLog::peek(std::uint32_t n) const {
    // The wrap follows the ring, so with readIndex 30 and at least four waiting, n = 3 gives
    // queue[1]. The pointer refers to the ring itself and its contents change once that record is
    // reused.
    return n < count() ? &queue[(readIndex + n) % kCapacity] : nullptr;
}
