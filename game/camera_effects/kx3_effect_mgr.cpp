#include "game/camera_effects/kx3_effect_mgr.h"

#include <cstring>

#include "framework/core/file.h"
#include "framework/core/text_helpers.h"

void KX3EffectMgr::create(Zizuz::PRendering::PTexture2D* defaultTexture) {
    m_defaultTexture = defaultTexture;
    m_created = true;
}

void KX3EffectMgr::release() {
    m_count = 0;
    m_created = false;
    m_defaultTexture = nullptr;
}

void KX3EffectMgr::setRootFolder(const char* folder) {
    snprintf_s(m_rootFolder, sizeof m_rootFolder, "%s", folder != nullptr ? folder : "");
}

bool KX3EffectMgr::loadEffectFileWidtId(std::int32_t id, const char* name, std::int32_t, std::int32_t) {
    if (id == 0) {
        frameworkLog(1, "KX3EffectMgr::loadEffectFileWidtId: id 0 cannot be registered (%s)\n", name);
        return false;
    }
    if (findEffectById(id) != nullptr) {
        frameworkLog(1, "KX3EffectMgr::loadEffectFileWidtId: id %d is already registered (%s)\n", static_cast<int>(id),
                     name);
        return false;
    }
    if (m_count >= kEffectDataCapacity) {
        frameworkLog(1, "KX3EffectMgr::loadEffectFileWidtId: no free effect slot for %s\n", name);
        return false;
    }
    const char* folder = m_language == 1 ? "effects_tc" : m_language == 2 ? "effects_ko" : "effects";
    EffectData& data = m_effects[m_count];
    snprintf_s(data.path, sizeof data.path, "%s%s/%s", m_rootFolder, folder, name != nullptr ? name : "");
    FFile file;
    if (name == nullptr || !file.open(data.path, 0)) {
        frameworkLog(1, "KX3EffectMgr::loadEffectFileWidtId: cannot open %s\n", data.path);
        data = EffectData();
        return false;
    }
    data.fileSize = file.m_size;
    file.close();
    data.id = id;
    ++m_count;
    return true;
}

const KX3EffectMgr::EffectData* KX3EffectMgr::findEffectById(std::int32_t id) const {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_effects[n].id == id) {
            return &m_effects[n];
        }
    }
    return nullptr;
}

void KX3EffectMgr::releaseEffectById(std::int32_t id) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_effects[n].id == id) {
            m_effects[n] = m_effects[m_count - 1];
            m_effects[--m_count] = EffectData();
            return;
        }
    }
}

void KX3EffectMgr::stopEffectsOfOwner(const void*) {}

void KX3EffectMgr::stopEffect(void*) {}
