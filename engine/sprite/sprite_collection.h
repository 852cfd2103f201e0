// Sprite collections: up to a fixed number of textured, rotated, tinted
// rectangles with stable IDs, kept dense in storage, written between map and
// unmap and drawn as one instanced draw of the sprite module's unit quad.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PMaterial;
class PMeshInstance;
class PMeshInstanceBounds;
class PTexture2D;
}  // namespace PRendering

namespace PSprite {

// Sixteen floats, uploaded byte for byte as the sprites' instance data: the
// order is the layout of the four instance streams.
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
    static constexpr std::uint32_t kInstanceStride = sizeof(PSpriteAttributes);

    PSpriteCollection() = default;
    // Deletes the mesh instance and its bounds from the cluster; the mesh,
    // material and texture are not the collection's.
    ~PSpriteCollection();
    PSpriteCollection(const PSpriteCollection&) = delete;
    PSpriteCollection& operator=(const PSpriteCollection&) = delete;

    // Once; a second call changes nothing. 7 without a cluster, quad mesh,
    // texture or material, 13 without memory for the storage, 14 when the
    // sampler cannot be made, 9 for a material without "TextureSampler" or
    // when the mesh instance cannot be made, 5 when that parameter is no
    // texture, 3 when a value does not fit its slot.
    PResult initialize(PCluster* cluster, std::uint32_t maxSprites, PRendering::PMaterial* material,
                       PRendering::PTexture2D* texture, PGeometry::PMesh* quadMesh, bool sort);
    // The capacity becomes n; with reset every ID is free again, without it
    // the new IDs extend the free list. 13 without memory, nothing changed.
    PResult resize(std::uint32_t capacity, bool reset);
    bool isInitialized() const { return m_initialized; }
    bool isMapped() const { return m_sprites != nullptr; }
    // The live record of an ID while mapped; null otherwise.
    PSpriteAttributes* getSprite(std::int32_t id);
    // The instance data block the mesh instance draws from; null before the
    // first resize.
    PGeometry::PDataBlockD3D11* getInstanceDataBlock();

    // Script methods. The setters: 9 when not mapped, 5 for an ID that is
    // not live, else 0 with the named fields written.
    PResult setPosition(std::uint32_t id, float x, float y);
    PResult setRotation(std::uint32_t id, float phi);
    PResult setSpriteSize(std::uint32_t id, float width, float height);
    PResult setRGBA(std::uint32_t id, float red, float green, float blue, float alpha);
    PResult setAlpha(std::uint32_t id, float alpha);
    PResult setDepth(std::uint32_t id, float depth);
    // Texels, divided by the texture's size.
    PResult setSpriteTextureSize(std::uint32_t id, std::uint32_t width, std::uint32_t height);
    PResult setSpriteTextureOrigin(std::uint32_t id, std::uint32_t u, std::uint32_t v);
    PResult setSpriteTextureSizeNormalized(std::uint32_t id, float width, float height);
    PResult setSpriteTextureOriginNormalized(std::uint32_t id, float u, float v);
    PResult setSpriteAttributes(std::uint32_t id, const PSpriteAttributes& attributes);
    std::uint32_t getMaxSpriteCount() const { return m_maxSpriteCount; }
    std::uint32_t getCurrentSpriteCount() const { return m_currentSpriteCount; }
    // Copies of the instance data (at least one); 21 before the first resize.
    PResult setBufferCount(std::uint32_t count);
    // Uploads the live sprites (sorted by depth when asked) into the next
    // copy of the instance data and updates the bounds. A failure leaves
    // the collection mapped for another try.
    PResult unmap();
    PResult map();
    PResult removeAllSprites();
    // 9 when not mapped, 5 for an ID that is not live.
    PResult removeSprite(std::uint32_t id);
    bool isInCollection(std::uint32_t id) const;
    // A new ID: -1 when full or not mapped, -2 when the free list is damaged.
    std::int32_t addSprite();

    PRendering::PMeshInstance* m_meshInstance = nullptr;
    PRendering::PMeshInstanceBounds* m_meshInstanceBounds = nullptr;
    bool m_sort = false;
    bool m_initialized = false;
    PCluster* m_cluster = nullptr;
    PGeometry::PMesh* m_mesh = nullptr;
    PGeometry::PMaterialSet m_quadMaterialSet;
    std::uint32_t m_maxSpriteCount = 0;
    std::uint32_t m_currentSpriteCount = 0;
    PGeometry::PMeshSegment m_instanceSegment;
    PRendering::PTexture2D* m_textureAtlas = nullptr;
    PRendering::PSamplerState m_samplerState;
    PSpriteAttributes* m_sprites = nullptr;
    PRendering::PMaterial* m_material = nullptr;
    std::uint32_t m_nextAvailableSpriteID = 0;
    // Per ID: the storage index of a live sprite, the next free ID of a free one.
    PArray<std::uint32_t> m_indexMap;
    // Per storage index: the ID stored there, kFreeRecord when free.
    PArray<std::uint32_t> m_reverseIndexMap;
    PArray<PSpriteAttributes> m_spriteStorage;

private:
    // The one instance data block: stride 64, one element a sprite of
    // capacity, the four streams, bound.
    PResult prepareInstanceData();
    // The live record of an ID for a setter, or the setter's result.
    PResult findForWrite(std::uint32_t id, PSpriteAttributes** sprite);
    PResult bindMaterial();
};

}  // namespace PSprite
}  // namespace Zizuz
