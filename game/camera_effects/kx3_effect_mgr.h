// The effect manager as start-up and the system effects list use it: its
// creation with the default texture and the asset loader, and effect files
// registered by id (an id-registered effect is what the game plays by
// number). Playing, the play works and the loading thread come with the
// camera and effects subsystem.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FAssetLoader;
class KX3EffectData;

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

class KX3EffectMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kEffectDataCapacity = 100;

    struct EffectData {
        std::int32_t id = 0;
        std::uint32_t fileSize = 0;
        char path[260] = {};
    };

    KX3EffectMgr() = default;
    KX3EffectMgr(const KX3EffectMgr&) = delete;
    KX3EffectMgr& operator=(const KX3EffectMgr&) = delete;

    void create(Zizuz::PRendering::PTexture2D* defaultTexture);
    void setAssetLoader(FAssetLoader* loader) { m_assetLoader = loader; }
    // Frees every effect's data; the manager can be created again.
    void release();
    bool isCreated() const { return m_created; }
    // "%seffects/%s" ("effects_tc", "effects_ko" for languages 1 and 2).
    void setLanguage(std::int32_t language) { m_language = language; }
    void setRootFolder(const char* folder);

    // Opens the effect file and registers it under the id. Id 0, an id
    // already registered, a file that cannot be opened and a full table are
    // refused with a log line; true when registered.
    bool loadEffectFileWidtId(std::int32_t id, const char* name, std::int32_t option, std::int32_t flags);
    const EffectData* findEffectById(std::int32_t id) const;
    void releaseEffectById(std::int32_t id);
    std::uint32_t getEffectCount() const { return m_count; }
    const EffectData& getEffect(std::uint32_t n) const { return m_effects[n]; }
    // Stopping the play works of an owner (a node-info record, an object)
    // and one play work; nothing plays until playing comes, so nothing is
    // running to stop.
    void stopEffectsOfOwner(const void* owner);
    void stopEffect(void* playWork);
    Zizuz::PRendering::PTexture2D* getDefaultTexture() const { return m_defaultTexture; }
    FAssetLoader* getAssetLoader() const { return m_assetLoader; }

    // Reads one effect file through a shared temporary buffer; with
    // loadTextures its textures are registered in the texture table.
    bool loadEffectData(KX3EffectData& data, const char* path, bool loadTextures);

    // Effect textures by name with use counts.
    static constexpr std::uint32_t kTextureCapacity = 256;
    struct TextureEntry {
        char name[16] = {};
        Zizuz::PRendering::PTexture2D* texture = nullptr;
        std::uint32_t useCount = 0;
    };
    // The images the game provides at run time, in any case.
    static bool isSpecialTextureName(const char* name);
    // The entry's index, or -1 for a special name or a full table; a texture
    // that cannot be loaded gives the free entry's index, which stays free.
    std::int32_t loadTexture(const char* name, const char* effectPath);
    // Drops one use; the last unloads the texture's asset.
    void releaseTexture(const char* name);
    const TextureEntry& getTextureEntry(std::uint32_t index) const { return m_textures[index]; }
    std::int32_t findTextureIndex(const char* name) const;
    void setLoadStarted(bool started) { m_loadStarted = started; }

private:
    TextureEntry m_textures[kTextureCapacity];
    bool m_loadStarted = false;
    EffectData m_effects[kEffectDataCapacity];
    std::uint32_t m_count = 0;
    bool m_created = false;
    std::int32_t m_language = 0;
    char m_rootFolder[260] = "data/";
    Zizuz::PRendering::PTexture2D* m_defaultTexture = nullptr;
    FAssetLoader* m_assetLoader = nullptr;
};
