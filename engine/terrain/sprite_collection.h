// Sprite collections: up to a fixed number of sprites with stable IDs whose
// attribute records stay dense in storage, written between map and unmap.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMaterial;
class PTexture2D;
}  // namespace PRendering

namespace PSprite {

// Sixteen floats, uploaded byte for byte as the sprites' instance data.
class PSpriteAttributes : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_posX = 0.0f;
    float m_posY = 0.0f;
    float m_sinPhi = 0.0f;
    float m_cosPhi = 1.0f;
    float m_uOrigin = 0.0f;
    float m_vOrigin = 0.0f;
    float m_textureSizeX = 1.0f;
    float m_textureSizeY = 1.0f;
    float m_spriteSizeX = 100.0f;
    float m_spriteSizeY = 100.0f;
    float m_depth = -10.0f;
    float m_phi = 0.0f;
    float m_red = 1.0f;
    float m_green = 1.0f;
    float m_blue = 1.0f;
    float m_alpha = 1.0f;
};
static_assert(sizeof(PSpriteAttributes) == 64, "64 bytes a sprite");

class PSpriteCollection : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kFreeRecord = 0xFFFFFFFFu;

    PSpriteCollection() = default;
    PSpriteCollection(const PSpriteCollection&) = delete;
    PSpriteCollection& operator=(const PSpriteCollection&) = delete;

    // Once: 7 without a cluster or quad mesh, 13 when the storage cannot be had.
    PResult initialize(PCluster* cluster, std::uint32_t maxSprites, PRendering::PMaterial* material,
                       PRendering::PTexture2D* texture, PGeometry::PMesh* quadMesh, bool sort);
    // The capacity becomes n; with reset every ID is free again, without it
    // the new IDs extend the free list. 13 without memory, nothing changed.
    PResult resize(std::uint32_t capacity, bool reset);
    bool isInitialized() const { return m_initialized; }
    bool isMapped() const { return m_sprites != nullptr; }

    // Script methods.
    PResult map();
    PResult unmap();
    // A new ID: -1 when full or not mapped, -2 when the free list is damaged.
    std::int32_t addSprite();
    // 9 when not mapped, 5 for an ID that is not live.
    PResult removeSprite(std::uint32_t id);
    PResult removeAllSprites();
    bool isInCollection(std::uint32_t id) const;
    std::uint32_t getMaxSpriteCount() const { return m_maxSpriteCount; }
    std::uint32_t getCurrentSpriteCount() const { return m_currentSpriteCount; }
    // The live record of an ID while mapped; null otherwise.
    PSpriteAttributes* getSprite(std::int32_t id);

    bool m_sort = false;
    bool m_initialized = false;
    PCluster* m_cluster = nullptr;
    PGeometry::PMesh* m_mesh = nullptr;
    std::uint32_t m_maxSpriteCount = 0;
    std::uint32_t m_currentSpriteCount = 0;
    PRendering::PTexture2D* m_textureAtlas = nullptr;
    PSpriteAttributes* m_sprites = nullptr;
    PRendering::PMaterial* m_material = nullptr;
    std::uint32_t m_nextAvailableSpriteID = 0;
    // Per ID: the storage index of a live sprite, the next free ID of a free one.
    PArray<std::uint32_t> m_indexMap;
    // Per storage index: the ID stored there, kFreeRecord when free.
    PArray<std::uint32_t> m_reverseIndexMap;
    PArray<PSpriteAttributes> m_spriteStorage;
};

}  // namespace PSprite
}  // namespace Zizuz
