#include "game/draw/font_mgr.h"

#include "engine/core/memory.h"
#include "framework/core/text_helpers.h"

bool FontMgr::init(const char* utf8ToSjis, const char* sjisToUtf8, std::uint32_t slotCount) {
    if (m_slots != nullptr || slotCount == 0) {
        return false;
    }
    m_slots = static_cast<std::uint32_t*>(Zizuz::PMemoryBase::operator new(sizeof(std::uint32_t) * slotCount));
    if (m_slots == nullptr) {
        return false;
    }
    for (std::uint32_t n = 0; n < slotCount; ++n) {
        m_slots[n] = 0;
    }
    m_slotCount = slotCount;
    snprintf_s(m_codeTables[0], kPathCapacity, "%s", utf8ToSjis != nullptr ? utf8ToSjis : "");
    snprintf_s(m_codeTables[1], kPathCapacity, "%s", sjisToUtf8 != nullptr ? sjisToUtf8 : "");
    m_clusterChainReleased = false;
    return true;
}

std::int32_t FontMgr::loadFont(const char* path) {
    if (m_slots == nullptr || path == nullptr || m_fontCount >= kFontCapacity) {
        frameworkLog(1, "FontMgr::loadFont: cannot take \"%s\"\n", path != nullptr ? path : "");
        return -1;
    }
    snprintf_s(m_fontPaths[m_fontCount], kPathCapacity, "%s", path);
    return static_cast<std::int32_t>(m_fontCount++);
}

bool FontMgr::selectFont(std::int32_t id) {
    if (id < 0 || static_cast<std::uint32_t>(id) >= m_fontCount) {
        return false;
    }
    m_currentFont = id;
    return true;
}

void FontMgr::setFixedPitch(std::int32_t fullWidth, std::int32_t halfWidth) {
    m_fullPitch = fullWidth;
    m_halfPitch = halfWidth < 0 ? fullWidth / 2 : halfWidth;
}

const char* FontMgr::getFontPath(std::int32_t id) const {
    return id >= 0 && static_cast<std::uint32_t>(id) < m_fontCount ? m_fontPaths[id] : nullptr;
}

void FontMgr::release() {
    if (m_slots != nullptr) {
        Zizuz::PMemoryBase::operator delete(m_slots);
        m_slots = nullptr;
    }
    m_slotCount = 0;
    m_fontCount = 0;
    m_currentFont = -1;
    m_shader = nullptr;
    m_texture = nullptr;
}
