// Sprite collections' storage, IDs and mapping.
#include "engine/terrain/sprite_collection.h"

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/class_member.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"

namespace Zizuz {
namespace PSprite {

// Stores the references first and sets up the storage only when both a cluster and a quad mesh are
// present; a null material or texture is accepted. Once it has succeeded, a further call returns
// no error and ignores its arguments.
PResult PSpriteCollection::initialize(PCluster* cluster, std::uint32_t maxSprites, PRendering::PMaterial* material,
                                      PRendering::PTexture2D* texture, PGeometry::PMesh* quadMesh, bool sort) {
    if (m_initialized) {
        return ZE_RESULT_NO_ERROR;
    }
    m_textureAtlas = texture;
    m_mesh = quadMesh;
    m_sort = sort;
    m_material = material;
    m_cluster = cluster;
    if (cluster == nullptr || quadMesh == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    m_maxSpriteCount = maxSprites;
    if (const PResult resized = resize(maxSprites, true); resized != ZE_RESULT_NO_ERROR) {
        return resized;
    }
    // Set only after the storage exists, so a call that failed for a missing cluster, a missing
    // mesh or memory can be repeated.
    m_initialized = true;
    return ZE_RESULT_NO_ERROR;
}

// Builds new maps and records at the new capacity, copies what fits, then puts them in place of
// the old ones. With reset the copied map entries are overwritten from ID 0, and the count and the
// free list start over.
PResult PSpriteCollection::resize(std::uint32_t capacity, bool reset) {
    PArray<std::uint32_t> indexMap;
    PArray<std::uint32_t> reverseIndexMap;
    PArray<PSpriteAttributes> storage;
    // Built aside so that a shortage leaves the collection as it was.
    if (indexMap.resize(capacity) != ZE_RESULT_NO_ERROR || reverseIndexMap.resize(capacity) != ZE_RESULT_NO_ERROR ||
        storage.resize(capacity) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    const std::uint32_t kept = capacity < m_indexMap.count() ? capacity : m_indexMap.count();
    for (std::uint32_t index = 0; index < kept; ++index) {
        indexMap[index] = m_indexMap[index];
        reverseIndexMap[index] = m_reverseIndexMap[index];
    }
    const std::uint32_t keptRecords = capacity < m_spriteStorage.count() ? capacity : m_spriteStorage.count();
    for (std::uint32_t index = 0; index < capacity; ++index) {
        // Slots beyond the old storage get default attributes, so no record is left without
        // values.
        storage[index] = index < keptRecords ? m_spriteStorage[index] : PSpriteAttributes();
    }
    // Without reset, the free list already ends in the old capacity, which is the first new ID.
    // Growing from 4 to 8 therefore only needs 4 to link to 5, 5 to 6 and so on, and the old chain
    // runs on into the new IDs.
    const std::uint32_t firstNew = reset ? 0 : (m_maxSpriteCount < capacity ? m_maxSpriteCount : capacity);
    for (std::uint32_t id = firstNew; id < capacity; ++id) {
        indexMap[id] = id + 1;
        reverseIndexMap[id] = kFreeRecord;
    }
    const bool wasMapped = m_sprites != nullptr;
    m_indexMap.assign(indexMap);
    m_reverseIndexMap.assign(reverseIndexMap);
    m_spriteStorage.assign(storage);
    if (reset) {
        m_nextAvailableSpriteID = 0;
        m_currentSpriteCount = 0;
    }
    m_maxSpriteCount = capacity;
    // The records moved: a writer holding the storage sees the new place.
    if (wasMapped) {
        m_sprites = m_spriteStorage.begin();
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PSpriteCollection::map() {
    // Mapping twice changes nothing. The pointer is the storage itself, not a copy, so writes
    // through getSprite land in the records directly.
    if (m_sprites == nullptr) {
        m_sprites = m_spriteStorage.begin();
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PSpriteCollection::unmap() {
    // The upload to the instance data comes with the sprite drawing.
    m_sprites = nullptr;
    return ZE_RESULT_NO_ERROR;
}

// Takes the head of the free list as the ID and the first slot behind the live records as its
// place. On a fresh collection of 3, the first call returns ID 0, moves the head to 1 and maps ID
// 0 to slot 0.
std::int32_t PSpriteCollection::addSprite() {
    // IDs are returned as signed values and negative ones report errors, so an ID above the signed
    // maximum cannot be handed out.
    if (m_nextAvailableSpriteID > 0x7FFFFFFFu) {
        return -2;
    }
    if (m_currentSpriteCount >= m_maxSpriteCount || m_sprites == nullptr) {
        return -1;
    }
    const std::uint32_t id = m_nextAvailableSpriteID;
    if (id >= m_indexMap.count()) {
        return -2;
    }
    // The link to the next free ID must be read before the next line, because the same entry then
    // holds the storage index.
    m_nextAvailableSpriteID = m_indexMap[id];
    m_indexMap[id] = m_currentSpriteCount;
    m_reverseIndexMap[m_currentSpriteCount] = id;
    // A slot may still hold the record of a removed sprite, so it is set back to the defaults.
    m_spriteStorage[m_currentSpriteCount] = PSpriteAttributes();
    m_currentSpriteCount += 1;
    return static_cast<std::int32_t>(id);
}

// Keeps the records dense by moving the last one into the gap. With IDs 0, 1 and 2 in slots 0, 1
// and 2, removing ID 0 copies slot 2 to slot 0, maps ID 2 to slot 0 and makes ID 0 the next to be
// handed out. A pointer obtained earlier from getSprite may then show another sprite's record.
PResult PSpriteCollection::removeSprite(std::uint32_t id) {
    if (m_sprites == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (id >= m_maxSpriteCount || m_indexMap[id] >= m_currentSpriteCount) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const std::uint32_t slot = m_indexMap[id];
    const std::uint32_t last = m_currentSpriteCount - 1;
    m_spriteStorage[slot] = m_spriteStorage[last];
    const std::uint32_t moved = m_reverseIndexMap[last];
    m_indexMap[moved] = slot;
    // This must follow the update of the moved ID: when the removed sprite is itself the last one,
    // both lines write the same entry and the free link has to win. The reverse map below depends
    // on the same order.
    m_indexMap[id] = m_nextAvailableSpriteID;
    m_reverseIndexMap[slot] = moved;
    m_reverseIndexMap[last] = kFreeRecord;
    m_currentSpriteCount -= 1;
    m_nextAvailableSpriteID = id;
    return ZE_RESULT_NO_ERROR;
}

// Works without mapping and keeps the capacity. The attribute records stay as they are, since
// addSprite resets each slot when it is used again.
PResult PSpriteCollection::removeAllSprites() {
    m_nextAvailableSpriteID = 0;
    m_currentSpriteCount = 0;
    for (std::uint32_t id = 0; id < m_maxSpriteCount; ++id) {
        m_indexMap[id] = id + 1;
        m_reverseIndexMap[id] = kFreeRecord;
    }
    return ZE_RESULT_NO_ERROR;
}

bool PSpriteCollection::isInCollection(std::uint32_t id) const {
    return id < m_maxSpriteCount && m_indexMap[id] < m_currentSpriteCount;
}

PSpriteAttributes* PSpriteCollection::getSprite(std::int32_t id) {
    if (m_sprites == nullptr || id < 0 || !isInCollection(static_cast<std::uint32_t>(id))) {
        return nullptr;
    }
    // The index map leads from the stable ID to the current slot, so callers should keep the ID
    // rather than this pointer across a removal or a resize.
    return &m_sprites[m_indexMap[static_cast<std::uint32_t>(id)]];
}

// The members are registered in the order in which the header declares them; a new attribute needs
// a line here and also changes the 64-byte size that the header asserts.
ZIZUZ_DEFINE_CLASS(PSpriteAttributes, PClassDescriptorConcrete, PBase, "PSpriteAttributes")
void PSpriteAttributes::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_posX, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_posY, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_sinPhi, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_cosPhi, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_uOrigin, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_vOrigin, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_textureSizeX, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_textureSizeY, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_spriteSizeX, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_spriteSizeY, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_depth, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_phi, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_red, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_green, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_blue, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAttributes, m_alpha, 0);
}

ZIZUZ_DEFINE_CLASS(PSpriteCollection, PClassDescriptorConcrete, PBase, "PSpriteCollection")
void PSpriteCollection::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kHidden = PClassMember::kFlagHidden;
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_maxSpriteCount, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_currentSpriteCount, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_textureAtlas, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_sprites, kHidden);
    // The material joins the members with the drawing, which binds it.
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_indexMap, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_nextAvailableSpriteID, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_mesh, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_sort, kHidden);
    // Scripts reach the collection by these names; initialize, resize and getSprite are not
    // registered and stay with native code.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaxSpriteCount", &PSpriteCollection::getMaxSpriteCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCurrentSpriteCount", &PSpriteCollection::getCurrentSpriteCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "unmap", &PSpriteCollection::unmap);
    ZIZUZ_SCRIPT_METHOD(descriptor, "map", &PSpriteCollection::map);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeAllSprites", &PSpriteCollection::removeAllSprites);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeSprite", &PSpriteCollection::removeSprite);
    ZIZUZ_SCRIPT_METHOD(descriptor, "isInCollection", &PSpriteCollection::isInCollection);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addSprite", &PSpriteCollection::addSprite);
}

}  // namespace PSprite
}  // namespace Zizuz
