// What the map gives its objects: reach, shadow limit, sway, packages, the
// camera's view and the object world installed while the scene runs.
#include <cmath>

#include "framework/core/asset_loader.h"
#include "framework/core/name_hash.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_object_world.h"
#include "game/objects/object_base.h"

float FieldMap::getDrawRange() const { return m_environment.workingFarClip; }

float FieldMap::getShadowHeightLimit() const {
    return m_environment.shadowVertical.current + m_environment.shadowUpstair.current;
}

Zizuz::Math::Vector3 FieldMap::getSwayVector() const {
    // The wind vector carries the renderer's length; the sway takes its direction.
    const Zizuz::Math::Vector3 wind(m_windVector[0], m_windVector[1], m_windVector[2]);
    const float length = Zizuz::Math::length(wind);
    return length > 0.0f ? wind * (m_windVector[3] / length) : Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
}

std::uint32_t FieldMap::loadAsset(const char* name, std::int16_t dlcSelector) {
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (loader == nullptr || name == nullptr || name[0] == '\0') {
        return 0;
    }
    std::uint32_t hash = 0;
    if (loader->load(name, &hash, nullptr, ObjectBase::dlcPackagePathFormat(dlcSelector)) != 0 || hash == 0) {
        return 0;
    }
    if (m_loadedAssets.pushBack(hash) != Zizuz::ZE_RESULT_NO_ERROR) {
        // Without a record the map could not give the package back.
        loader->unload(hash, 0);
        return 0;
    }
    return hash;
}

std::uint32_t FieldMap::unloadAsset(const char* name, std::uint32_t hash) {
    const std::uint32_t h = hash != 0 ? hash : (name != nullptr ? nameHashText(name) : 0);
    for (std::uint32_t n = 0; n < m_loadedAssets.count(); ++n) {
        if (m_loadedAssets[n] != h) {
            continue;
        }
        // The last handle takes its place and the buffer is kept: a fresh
        // smaller one would drop every other handle of the map.
        const std::uint32_t last = m_loadedAssets.count() - 1;
        m_loadedAssets[n] = m_loadedAssets[last];
        if (last == 0) {
            m_loadedAssets.reset();
        } else {
            m_loadedAssets.m_count = (m_loadedAssets.m_count & ~Zizuz::PArray<std::uint32_t>::kCountMask) | last;
        }
        if (FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr) {
            loader->unload(h, 0);
        }
        break;
    }
    return h;
}


void FieldMap::installObjectWorld() {
    if (!m_charWorldInstalled) {
        m_previousCharWorld = setCharWorld(&m_charWorld);
        m_charWorldInstalled = true;
    }
    if (m_objectWorld == nullptr || m_objectWorldInstalled) {
        return;
    }
    m_previousObjectWorld = setObjectWorld(m_objectWorld);
    m_objectWorldInstalled = true;
}

void FieldMap::removeObjectWorld() {
    if (m_charWorldInstalled) {
        // As with the object world: one installed after the field's stays.
        if (&::getCharWorld() == &m_charWorld) {
            setCharWorld(m_previousCharWorld);
        }
        m_charWorldInstalled = false;
    }
    if (!m_objectWorldInstalled) {
        return;
    }
    // Only the field's own world goes; one installed after it stays.
    if (&::getObjectWorld() == m_objectWorld) {
        setObjectWorld(m_previousObjectWorld);
    }
    m_objectWorldInstalled = false;
}
