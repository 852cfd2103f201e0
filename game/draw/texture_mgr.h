// Named UI textures: each in the package named after it (or a named
// package), loaded at once or read in the background and finished by the
// per-frame update, which also runs the fade-in the sprites use. Entries
// carry no reference count: whoever asked for one keeps it and releases it.
#pragma once

#include <cstdint>

#include "game/draw/texture_entry.h"

class FAssetLoader;

class TextureMgr {
public:
    explicit TextureMgr(FAssetLoader* assetLoader = nullptr) : m_assetLoader(assetLoader) {}
    ~TextureMgr() { releaseAll(); }
    TextureMgr(const TextureMgr&) = delete;
    TextureMgr& operator=(const TextureMgr&) = delete;

    // Null disables every load.
    void setAssetLoader(FAssetLoader* assetLoader) { m_assetLoader = assetLoader; }
    FAssetLoader* getAssetLoader() const { return m_assetLoader; }

    // A null package name loads the package named after the texture.
    TextureEntry* loadTexture(const char* textureName, const char* packageName, std::uint32_t userValue,
                              std::int16_t dlcIndex);
    // The pending or loaded entry of that name when there is one, else a new
    // pending entry; null (with a log line) when the read cannot be queued.
    TextureEntry* loadTextureAsync(const char* name, const void* ignored, std::uint32_t userValue,
                                   std::int16_t dlcIndex, float fadeDuration);
    // Finishes the reads that are done and advances the fade-ins.
    void updateAsync(float dt);
    TextureEntry* findTexture(const char* name) const;
    // Unloads the entry's texture when it has one and frees the entry,
    // whichever list holds it (a failed one is in neither).
    void releaseTexture(TextureEntry* entry);
    // Releases the loaded entry of that name; pending ones stay.
    void detachNamedEntry(const char* name);
    void releaseAll();

    // The first texture of the asset (named by the texture, or by the
    // package when the texture name is empty) once its package is loaded;
    // null when anything fails.
    Zizuz::PRendering::PTexture2D* loadAsset(const char* textureName, const char* packageName,
                                             std::uint32_t* groupOut, std::uint32_t* assetKeyOut,
                                             std::int16_t dlcIndex);

    TextureEntry* getLoaded() const { return m_loaded; }
    TextureEntry* getPending() const { return m_pending; }

private:
    FAssetLoader* m_assetLoader = nullptr;
    TextureEntry* m_loaded = nullptr;
    TextureEntry* m_pending = nullptr;
};
