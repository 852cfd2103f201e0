// The manager's texture table: every texture an effect names, loaded once
// and counted by the effects that use it.
#include <cstring>
#include <initializer_list>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/kx3_effect_mgr.h"

// Names are compared without regard to case, and null counts as an ordinary name. loadTexture and
// releaseTexture both turn away the names listed here, so these take no slot and no use count.
bool KX3EffectMgr::isSpecialTextureName(const char* name) {
    if (name == nullptr) {
        return false;
    }
    for (const char* special : {"SCREEN", "CAPTURE", "STEALTH", "RENDERDAE"}) {
        if (_stricmp(name, special) == 0) {
            return true;
        }
    }
    return false;
}

// Returns the slot of the name or -1. An empty name has to be refused first, because free slots
// hold an empty name and the scan would report one of them as a match.
std::int32_t KX3EffectMgr::findTextureIndex(const char* name) const {
    if (name == nullptr || name[0] == '\0') {
        return -1;
    }
    for (std::uint32_t n = 0; n < kTextureCapacity; ++n) {
        if (std::strncmp(m_textures[n].name, name, sizeof m_textures[n].name) == 0) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

Zizuz::PRendering::PTexture2D* KX3EffectMgr::findTexture(const char* name) const {
    const std::int32_t index = findTextureIndex(name);
    return index >= 0 ? m_textures[index].texture : nullptr;
}

std::int32_t KX3EffectMgr::loadTexture(const char* name, const char* effectPath) {
    if (name == nullptr || isSpecialTextureName(name)) {
        return -1;
    }
    // A name already in the table costs one more use and no loader call. Two loads of one name
    // leave useCount at 2: the first releaseTexture brings it to 1, the second unloads the asset.
    const std::int32_t existing = findTextureIndex(name);
    if (existing >= 0) {
        ++m_textures[existing].useCount;
        return existing;
    }
    std::int32_t free = -1;
    // A slot counts as free while its name is empty; the scan stops at the first one.
    for (std::uint32_t n = 0; n < kTextureCapacity && free < 0; ++n) {
        if (m_textures[n].name[0] == '\0') {
            free = static_cast<std::int32_t>(n);
        }
    }
    if (free < 0) {
        frameworkLog(1, "KX3EffectMgr::loadTexture( %s ) エフェクト用テクスチャ管理数不足.\n", name);
        return -1;
    }
    std::uint32_t group = 0;
    if (m_assetLoader == nullptr || m_assetLoader->load(name, &group, nullptr, nullptr) != 0) {
        frameworkLog(1, "KX3EffectMgr::loadTexture( %s ) is faild.(%s)\n", name, effectPath != nullptr ? effectPath : "");
        return free;
    }
    TextureEntry& entry = m_textures[free];
    snprintf_s(entry.name, sizeof entry.name, "%.15s", name);
    entry.texture = findAssetObject<Zizuz::PRendering::PTexture2D>(m_assetLoader, name);
    entry.useCount = 1;
    if (m_loadStarted && std::strstr(name, "I_EFTEX") != nullptr) {
        frameworkLog(1, "%s (%s.eff) は古いテクスチャです。\n", name, effectPath != nullptr ? effectPath : "");
    }
    return free;
}

void KX3EffectMgr::releaseTexture(const char* name) {
    if (isSpecialTextureName(name)) {
        return;
    }
    const std::int32_t index = findTextureIndex(name);
    if (index < 0) {
        frameworkLog(2, "KX3EffectMgr::releaseTexture( %s ) : 破棄するテクスチャが見つかりません\n", name);
        return;
    }
    TextureEntry& entry = m_textures[index];
    // The test keeps a count of 0 from being lowered any further.
    if (entry.useCount > 0) {
        --entry.useCount;
    }
    if (entry.useCount != 0) {
        return;
    }
    // The asset is looked up by the entry's name, so unloading has to come before the entry is
    // cleared. The whole asset group that holds the texture is unloaded.
    if (m_assetLoader != nullptr) {
        const FAsset* asset = m_assetLoader->findAsset(entry.name);
        if (asset != nullptr) {
            (void)m_assetLoader->unload(asset->getGroupHash(), 0);
        }
    }
    entry = TextureEntry();
}
