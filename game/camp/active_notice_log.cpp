// The field HUD's notice ring.
#include "game/camp/active_notice_log.h"

bool UIItem_ActiveNoticeLog::addNotice(std::int32_t kind, std::int32_t id, std::int32_t count, std::int32_t extra) {
    if (m_count == kCapacity) {
        return false;
    }
    Notice& notice = m_ring[(m_first + m_count) % kCapacity];
    notice.kind = kind;
    notice.id = id;
    notice.count = count;
    notice.extra = extra;
    ++m_count;
    return true;
}

bool UIItem_ActiveNoticeLog::takeNotice(Notice& out) {
    if (m_count == 0) {
        return false;
    }
    out = m_ring[m_first];
    m_first = (m_first + 1) % kCapacity;
    --m_count;
    return true;
}

const UIItem_ActiveNoticeLog::Notice* UIItem_ActiveNoticeLog::peek(std::uint32_t n) const {
    return n < m_count ? &m_ring[(m_first + n) % kCapacity] : nullptr;
}
