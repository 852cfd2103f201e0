// Sprite collections' storage, IDs, material bindings and upload.
#include "engine/sprite/sprite_collection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/class_member.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PSprite {

namespace {

// Keeps sprites packed at the front of a CPU array and uploads them as instance data for one quad
// mesh. Callers hold IDs: m_indexMap leads from an ID to its record and m_reverseIndexMap back, so
// a removal can fill the gap with the last record. Unused IDs form a list linked through
// m_indexMap, headed by m_nextAvailableSpriteID. After initialize has sized the storage, bound the
// material and made the mesh instance, map opens the storage for adding, removing and editing;
// unmap uploads the records, refreshes the bounds and closes it.
constexpr std::uint32_t kInstanceStreams = 4;
constexpr std::uint8_t kFourFloats = 3;
constexpr std::uint8_t kLinearMipLinear = 5;
constexpr std::uint8_t kLinear = 1;
constexpr std::uint8_t kClamp = 2;
constexpr float kLargest = 3.4028235e38f;

bool isTextureParameter(std::uint8_t type) {
    using namespace PRendering;
    return type == kCaptureTexture2D || type == kCaptureTexture3D || type == kCaptureTextureCubeMap ||
           type == kCaptureTexture2DArray || type == kCaptureTextureCubeMapArray;
}

// Writes a whole capture record into the parameter's slot: 3 when the slot
// is outside the buffer or narrower than the record.
template <class Record>
PResult writeRecord(PRendering::PMaterial* material, const PRendering::PShaderParameterDefinition* definition,
                    const Record& record) {
    if (definition->m_bufferLoc.size() < sizeof(Record)) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    const PResult result = PRendering::setMaterialParameter(material->m_parameterBuffer, definition, &record, sizeof(Record));
    // Any failure of the write is folded into the one range code, so callers cannot tell which
    // check refused the record.
    return result == ZE_RESULT_NO_ERROR ? result : ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
}

// Moves a built array into place, freeing the old owned storage.
template <class T>
void takeOver(PArray<T>& into, PArray<T>& from) {
    into.adopt(from.m_els, from.m_count);
    // The source is emptied by hand after the hand-over; otherwise both arrays would refer to the
    // same storage and its destructor would still see it.
    from.m_els = nullptr;
    from.m_count = 0;
}

}  // namespace

PSpriteCollection::~PSpriteCollection() {
    // Both objects were made in the cluster by initialize and go back to it in the reverse of that
    // order. Material, texture and mesh came from the caller and are not deleted here.
    if (m_cluster != nullptr) {
        // Either may be gone already when the whole cluster is released.
        if (m_meshInstanceBounds != nullptr) {
            m_cluster->deleteObject(m_meshInstanceBounds);
        }
        if (m_meshInstance != nullptr) {
            m_cluster->deleteObject(m_meshInstance);
        }
    }
    m_meshInstanceBounds = nullptr;
    m_meshInstance = nullptr;
}

PResult PSpriteCollection::initialize(PCluster* cluster, std::uint32_t maxSprites, PRendering::PMaterial* material,
                                      PRendering::PTexture2D* texture, PGeometry::PMesh* quadMesh, bool sort) {
    // Once initialization has succeeded, further calls return at once and ignore their arguments.
    // After a failure the flag is still false, so the call can be repeated with better ones.
    if (m_initialized) {
        return ZE_RESULT_NO_ERROR;
    }
    m_textureAtlas = texture;
    m_mesh = quadMesh;
    m_sort = sort;
    m_maxSpriteCount = maxSprites;
    m_material = material;
    m_cluster = cluster;
    if (cluster == nullptr || quadMesh == nullptr || texture == nullptr || material == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // The reset is needed because m_maxSpriteCount already holds the new capacity: without it
    // resize would take every ID as an old one and leave the new index map without its free list.
    if (const PResult resized = resize(maxSprites, true); resized != ZE_RESULT_NO_ERROR) {
        return resized;
    }
    m_quadMaterialSet.m_materials.reset();
    // With a count of 1 the pointer is stored in m_single itself, so no list has to be allocated
    // for the material.
    m_quadMaterialSet.m_materials.m_count = 1;
    m_quadMaterialSet.m_materials.m_u.m_single = material;
    // A repeated initialize keeps the sampler that an earlier, later failing attempt has created.
    if (!m_samplerState.isCreated()) {
        m_samplerState.m_minFilter = kLinearMipLinear;
        m_samplerState.m_magFilter = kLinear;
        m_samplerState.m_wrapS = kClamp;
        m_samplerState.m_wrapT = kClamp;
        m_samplerState.m_wrapR = kClamp;
        if (m_samplerState.createResource() != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_RESOURCE_UNAVAILABLE;
        }
    }
    if (const PResult bound = bindMaterial(); bound != ZE_RESULT_NO_ERROR) {
        return bound;
    }
    PClassDescriptor* instanceClass = PRendering::PMeshInstance::getStaticClassDescriptor();
    PInstanceList* list = cluster->allocateInstances(1, instanceClass, 0);
    if (list == nullptr) {
        m_meshInstance = nullptr;
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // objectStart gives the address inside the allocated instance at which the object begins; it
    // is constructed there by hand because its constructor takes the mesh.
    m_meshInstance = ::new (instanceClass->objectStart(list->m_firstInstance)) PRendering::PMeshInstance(quadMesh);
    // The instance keeps the addresses of two members of this collection, and the material's
    // records point to m_samplerState. The collection must therefore stay where it is in memory
    // for as long as they are in use.
    m_meshInstance->m_materialSet = &m_quadMaterialSet;
    m_meshInstance->m_instanceSegment = &m_instanceSegment;
    PClassDescriptor* boundsClass = PRendering::PMeshInstanceBounds::getStaticClassDescriptor();
    // Missing bounds do not fail the initialization: the instance then goes without them, and
    // unmap tests for that before it writes any.
    if (void* bounds = cluster->create(1, boundsClass, 0)) {
        m_meshInstanceBounds = static_cast<PRendering::PMeshInstanceBounds*>(boundsClass->objectStart(bounds));
        m_meshInstanceBounds->attachTo(*m_meshInstance);
    }
    m_initialized = true;
    return ZE_RESULT_NO_ERROR;
}

// Points the material's parameters at this collection's sampler and atlas. An effect without
// LinearClampSampler is accepted, one without TextureSampler is not. The sampler is written first,
// so it may already be in place when the texture part fails.
PResult PSpriteCollection::bindMaterial() {
    const PRendering::PEffectVariant* variant = m_material->m_effectVariant;
    if (const PRendering::PShaderParameterDefinition* sampler = PRendering::findMaterialParameter(variant, "LinearClampSampler")) {
        PRendering::PShaderParameterCaptureBufferSampler record;
        record.m_samplerState = &m_samplerState;
        if (const PResult written = writeRecord(m_material, sampler, record); written != ZE_RESULT_NO_ERROR) {
            return written;
        }
    }
    const PRendering::PShaderParameterDefinition* texture = PRendering::findMaterialParameter(variant, "TextureSampler");
    if (texture == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (!isTextureParameter(texture->m_parameterType)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PRendering::PShaderParameterCaptureBufferTexture2D record;
    // The texture record carries the sampler as well, so filtering and clamping are set even for
    // an effect that has no separate sampler parameter.
    record.m_samplerState = &m_samplerState;
    record.m_texture = m_textureAtlas;
    return writeRecord(m_material, texture, record);
}

// Changes the capacity and, with reset, also drops all sprites and rebuilds the ID list. Index
// maps and storage are replaced only when their length differs, so a call with the present
// capacity reuses the arrays and still refreshes the instance block.
PResult PSpriteCollection::resize(std::uint32_t capacity, bool reset) {
    const std::uint32_t oldCapacity = m_maxSpriteCount;
    // Built aside so that a shortage leaves the collection as it was.
    PArray<std::uint32_t> indexMap;
    PArray<std::uint32_t> reverseIndexMap;
    PArray<PSpriteAttributes> storage;
    // A loaded collection brings its index map but not the reverse one.
    const bool newIndexMap = m_indexMap.count() != capacity || m_reverseIndexMap.count() != capacity;
    const bool newStorage = m_spriteStorage.count() != capacity;
    if ((newIndexMap && (indexMap.resize(capacity) != ZE_RESULT_NO_ERROR ||
                         reverseIndexMap.resize(capacity) != ZE_RESULT_NO_ERROR)) ||
        (newStorage && storage.resize(capacity) != ZE_RESULT_NO_ERROR)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (newIndexMap) {
        const std::uint32_t kept = std::min(capacity, m_indexMap.count());
        for (std::uint32_t index = 0; index < kept; ++index) {
            indexMap[index] = m_indexMap[index];
            reverseIndexMap[index] = index < m_reverseIndexMap.count() ? m_reverseIndexMap[index] : kFreeRecord;
        }
        takeOver(m_indexMap, indexMap);
        takeOver(m_reverseIndexMap, reverseIndexMap);
    }
    // Each new ID links to the one after it. Growing from 4 to 6, old ID 3 was linked to 4, which
    // was the end of the list and is now the first new ID; ID 4 gets 5 and ID 5 gets 6, the new
    // end. The two lists thus join without a search.
    const std::uint32_t firstNew = reset ? 0 : std::min(oldCapacity, capacity);
    for (std::uint32_t id = firstNew; id < capacity; ++id) {
        m_indexMap[id] = id + 1;
        m_reverseIndexMap[id] = kFreeRecord;
    }
    if (newStorage) {
        // New records come with the defaults from the array.
        const std::uint32_t kept = std::min(capacity, m_spriteStorage.count());
        std::copy(m_spriteStorage.begin(), m_spriteStorage.begin() + kept, storage.begin());
        const bool wasMapped = m_sprites != nullptr;
        takeOver(m_spriteStorage, storage);
        // The records moved: a writer holding the storage sees the new place.
        if (wasMapped) {
            m_sprites = m_spriteStorage.begin();
        }
    }
    if (reset) {
        m_nextAvailableSpriteID = 0;
        m_currentSpriteCount = 0;
    } else if (m_currentSpriteCount > capacity) {
        // Shrinking below the live sprites is never asked for; what is past
        // the end is dropped.
        m_currentSpriteCount = capacity;
    }
    // prepareInstanceData reads the capacity from this field, so it must be stored first. If that
    // step fails, its result is returned with the resized arrays already in place.
    m_maxSpriteCount = capacity;
    return prepareInstanceData();
}

// Makes sure that there is exactly one instance block, sized for m_maxSpriteCount records, and
// describes its layout. It is safe to repeat: an existing block of the right size that is bound
// stays bound.
PResult PSpriteCollection::prepareInstanceData() {
    PArray<PGeometry::PDataBlockD3D11>& blocks = m_instanceSegment.m_vertexData;
    if (blocks.count() != 1) {
        PArray<PGeometry::PDataBlockD3D11> fresh;
        if (fresh.resize(1) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        takeOver(blocks, fresh);
    }
    PGeometry::PDataBlockD3D11& block = blocks[0];
    const PResult initialized = block.initialize(kInstanceStride, m_maxSpriteCount, kInstanceStreams, nullptr);
    const std::uint32_t bytes = kInstanceStride * m_maxSpriteCount;
    if (block.m_dataSize != bytes) {
        // A block bound at another size is released before the size changes, so that the bind at
        // the end of the method can run for the new size.
        if (block.isBound()) {
            block.unbind();
        }
        block.m_dataSize = bytes;
    }
    if (initialized != ZE_RESULT_NO_ERROR) {
        return initialized;
    }
    PGeometry::PRenderDataType* const meanings[kInstanceStreams] = {
        &PGeometry::g_renderDataTypeInstanceTransform0, &PGeometry::g_renderDataTypeInstanceTransform1,
        &PGeometry::g_renderDataTypeInstanceTransform2, &PGeometry::g_renderDataTypeInstanceColor};
    for (std::uint32_t index = 0; index < kInstanceStreams; ++index) {
        PGeometry::PVertexStream& stream = block.m_streams[index];
        // The four streams start at bytes 0, 16, 32 and 48 of a record. unmap copies records as
        // raw bytes, so the fields of PSpriteAttributes have to keep matching these streams and
        // the order of the meanings above.
        stream.m_offset = 16 * index;
        stream.m_type = kFourFloats;
        stream.m_renderDataType = meanings[index];
    }
    return block.isBound() ? ZE_RESULT_NO_ERROR : block.bind();
}

// The block first appears when resize runs, so callers have to expect null before that.
PGeometry::PDataBlockD3D11* PSpriteCollection::getInstanceDataBlock() {
    return m_instanceSegment.m_vertexData.count() != 0 ? &m_instanceSegment.m_vertexData[0] : nullptr;
}

// Opens the CPU storage for writing; the GPU buffer is not touched until unmap. A non-null
// m_sprites is the mark that addSprite, removeSprite and the setters test. Calls do not nest:
// however often map was called, one successful unmap closes the storage.
PResult PSpriteCollection::map() {
    if (m_sprites == nullptr) {
        m_sprites = m_spriteStorage.begin();
    }
    return ZE_RESULT_NO_ERROR;
}

// Uploads the live records into the next buffer copy and updates the mesh instance's bounds on the
// way. When mapping or committing the buffer fails, m_sprites stays set, so the edits are kept and
// unmap can be called again.
PResult PSpriteCollection::unmap() {
    if (m_sprites == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PGeometry::PDataBlockD3D11* block = getInstanceDataBlock();
    if (block == nullptr) {
        // Never sized: there is nothing to upload into.
        m_sprites = nullptr;
        return ZE_RESULT_NO_ERROR;
    }
    PGeometry::PMappedRegion region;
    if (const PResult mapped = block->mapNextBuffer(region); mapped != ZE_RESULT_NO_ERROR) {
        return mapped;
    }
    const std::uint32_t count = m_currentSpriteCount;
    // The limits start inside out, so the first sprite replaces all of them.
    float low[3] = {kLargest, kLargest, kLargest};
    float high[3] = {-kLargest, -kLargest, -kLargest};
    // The bounds are taken while each record is copied: one pass over the
    // storage rather than two.
    const auto extend = [&](const PSpriteAttributes& sprite) {
        // The position is the sprite's centre: x 10 with width 4 extends the box from 8 to 12.
        const float halfX = 0.5f * sprite.m_spriteSizeX;
        const float halfY = 0.5f * sprite.m_spriteSizeY;
        low[0] = std::min(low[0], sprite.m_posX - halfX);
        high[0] = std::max(high[0], sprite.m_posX + halfX);
        low[1] = std::min(low[1], sprite.m_posY - halfY);
        high[1] = std::max(high[1], sprite.m_posY + halfY);
        low[2] = std::min(low[2], sprite.m_depth);
        high[2] = std::max(high[2], sprite.m_depth);
    };
    std::uint32_t extended = 0;
    if (region.m_data != nullptr && count != 0) {
        // The mapped region may be smaller than the live records need, so the copy stops at what
        // it can hold.
        const std::uint32_t fits = std::min<std::uint32_t>(count, region.m_size / kInstanceStride);
        auto* uploaded = static_cast<PSpriteAttributes*>(region.m_data);
        for (; extended < fits; ++extended) {
            const PSpriteAttributes& sprite = m_spriteStorage[extended];
            std::memcpy(static_cast<void*>(uploaded + extended), &sprite, kInstanceStride);
            extend(sprite);
        }
        if (m_sort) {
            // Only the uploaded copy is sorted, by rising depth: 0.9, 0.2, 0.5 becomes 0.2, 0.5,
            // 0.9. Sorting m_spriteStorage instead would move records away from the places that
            // the index maps name. Sprites of equal depth may come out in any order, since
            // std::sort is not stable.
            std::sort(uploaded, uploaded + fits,
                      [](const PSpriteAttributes& a, const PSpriteAttributes& b) { return a.m_depth < b.m_depth; });
        }
    }
    const std::uint32_t copies = block->m_buffers.count();
    // The copies are used in turn: with 3 copies and copy 2 current, (2 + 1) % 3 selects copy 0.
    const std::uint32_t copy = copies != 0 ? (block->m_currentBuffer + 1) % copies : 0;
    const PResult committed = block->unmap(copy);
    // The state is cleared before the result is tested, so a failed commit does not leave the
    // block marked as mapped.
    block->m_mapState = PGeometry::PDataBlockBase::kMapNone;
    if (committed != ZE_RESULT_NO_ERROR) {
        return committed;
    }
    // The index moves on only after a successful commit; until then the previous copy remains the
    // current one.
    block->m_currentBuffer = copy;
    // Without sprites the limits still hold their start values, which describe no box, so the
    // earlier bounds are left alone.
    if (count != 0) {
        // Records that were not copied, because the region was null or too small, still count
        // towards the bounds.
        for (; extended < count; ++extended) {
            extend(m_spriteStorage[extended]);
        }
        if (m_meshInstance != nullptr && m_meshInstance->m_bounds != nullptr) {
            PRendering::PMeshInstanceBounds& bounds = *m_meshInstance->m_bounds;
            for (int axis = 0; axis < 3; ++axis) {
                bounds.m_min[axis] = low[axis];
                // The box is stored as its lowest corner and its extent: limits of 8 and 12 give a
                // minimum of 8 and a size of 4.
                bounds.m_size[axis] = high[axis] - low[axis];
            }
        }
    }
    m_sprites = nullptr;
    block->m_elementCount = count;
    return ZE_RESULT_NO_ERROR;
}

// Sets how many copies of the instance buffer unmap cycles through. The block is unbound before
// the number changes and bound again afterwards; a count of 0 is taken as 1.
PResult PSpriteCollection::setBufferCount(std::uint32_t count) {
    PGeometry::PDataBlockD3D11* block = getInstanceDataBlock();
    if (block == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    if (block->isBound()) {
        if (const PResult unbound = block->unbind(); unbound != ZE_RESULT_NO_ERROR) {
            return unbound;
        }
    }
    const std::uint32_t copies = count < 1 ? 1 : count;
    if (copies != block->m_buffers.count()) {
        if (const PResult set = block->setBufferCount(copies); set != ZE_RESULT_NO_ERROR) {
            return set;
        }
        // The old index could lie past the new end, as with copy 2 when 3 copies are cut to 2, so
        // the cycle restarts.
        block->m_currentBuffer = 0;
    }
    return block->isBound() ? ZE_RESULT_NO_ERROR : block->bind();
}

// Takes the first ID from the free list and gives it the record after the last live one. Returns
// -1 when the collection is full or not mapped, and -2 when the head of the list cannot serve as
// an ID.
std::int32_t PSpriteCollection::addSprite() {
    // IDs are returned as signed values and negative ones mean failure, so an ID above 0x7FFFFFFF
    // could not be told from an error.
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
    // The entry holds the link to the next free ID until it is overwritten with the record number,
    // so the link must be read first. In an empty collection ID 0 is handed out, its link 1
    // becomes the new head, and entry 0 then names record 0.
    m_nextAvailableSpriteID = m_indexMap[id];
    m_indexMap[id] = m_currentSpriteCount;
    m_reverseIndexMap[m_currentSpriteCount] = id;
    // The record may still hold the values of a removed sprite, so it is set back to the defaults.
    m_spriteStorage[m_currentSpriteCount] = PSpriteAttributes();
    m_currentSpriteCount += 1;
    return static_cast<std::int32_t>(id);
}

// Closes the gap by moving the last record into it, so the cost does not grow with the number of
// sprites. With IDs 0, 1, 2 in records 0, 1, 2, removing ID 0 copies record 2 to record 0, points
// ID 2 at it and leaves a count of 2. ID 0 heads the free list and is the next one handed out, so
// callers must forget an ID once they have removed it.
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
    // When the sprite itself is the last one, moved equals id and slot equals last. The free link
    // and the free mark are therefore written after the entries of the moved sprite; the other
    // order would overwrite them.
    m_indexMap[moved] = slot;
    m_indexMap[id] = m_nextAvailableSpriteID;
    m_reverseIndexMap[slot] = moved;
    m_reverseIndexMap[last] = kFreeRecord;
    m_currentSpriteCount -= 1;
    m_nextAvailableSpriteID = id;
    return ZE_RESULT_NO_ERROR;
}

// Needs no map, unlike removeSprite, and rebuilds the free list in rising order, so the next ID is
// 0 again. The records are left as they are because addSprite resets each one it takes. The
// uploaded data does not change before the next map and unmap.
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
    // The range test comes first because m_indexMap has entries only for IDs below the capacity.
    return id < m_maxSpriteCount && m_indexMap[id] < m_currentSpriteCount;
}

// Returns null while the collection is not mapped. The pointer names a record and not a sprite: a
// removal may move another sprite into that record, and resize may replace the whole storage, so
// it should be fetched again after either.
PSpriteAttributes* PSpriteCollection::getSprite(std::int32_t id) {
    if (m_sprites == nullptr || id < 0 || !isInCollection(static_cast<std::uint32_t>(id))) {
        return nullptr;
    }
    return &m_sprites[m_indexMap[static_cast<std::uint32_t>(id)]];
}

// Shared check of the setters: an unmapped collection and a bad ID give different codes, and the
// caller's pointer is set only on success. What the setters write reaches the GPU with the next
// unmap.
PResult PSpriteCollection::findForWrite(std::uint32_t id, PSpriteAttributes** sprite) {
    if (m_sprites == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (id >= m_maxSpriteCount || m_indexMap[id] >= m_currentSpriteCount) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    *sprite = &m_sprites[m_indexMap[id]];
    return ZE_RESULT_NO_ERROR;
}

PResult PSpriteCollection::setPosition(std::uint32_t id, float x, float y) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        sprite->m_posX = x;
        sprite->m_posY = y;
    }
    return found;
}

PResult PSpriteCollection::setRotation(std::uint32_t id, float phi) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // The angle is in radians. Sine and cosine are stored beside it, so all three have to be
        // written together to agree.
        sprite->m_sinPhi = std::sin(phi);
        sprite->m_cosPhi = std::cos(phi);
        sprite->m_phi = phi;
    }
    return found;
}

PResult PSpriteCollection::setSpriteSize(std::uint32_t id, float width, float height) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // The size spreads evenly around the position, half to each side, when unmap computes the
        // bounds.
        sprite->m_spriteSizeX = width;
        sprite->m_spriteSizeY = height;
    }
    return found;
}

PResult PSpriteCollection::setRGBA(std::uint32_t id, float red, float green, float blue, float alpha) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        sprite->m_red = red;
        sprite->m_green = green;
        sprite->m_blue = blue;
        sprite->m_alpha = alpha;
    }
    return found;
}

PResult PSpriteCollection::setAlpha(std::uint32_t id, float alpha) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // The colour channels keep their values, so a fade need not know them.
        sprite->m_alpha = alpha;
    }
    return found;
}

PResult PSpriteCollection::setDepth(std::uint32_t id, float depth) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // Depth is the sort key of unmap when m_sort is set, and it also gives the third axis of
        // the bounds.
        sprite->m_depth = depth;
    }
    return found;
}

PResult PSpriteCollection::setSpriteTextureSize(std::uint32_t id, std::uint32_t width, std::uint32_t height) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // Texels become fractions of the atlas: 128 in a width of 512 is stored as 0.25. Both
        // sides are converted before the division, since whole-number division would give 0 for
        // anything smaller than the atlas.
        sprite->m_textureSizeX = static_cast<float>(width) / static_cast<float>(m_textureAtlas->m_width);
        sprite->m_textureSizeY = static_cast<float>(height) / static_cast<float>(m_textureAtlas->m_height);
    }
    return found;
}

PResult PSpriteCollection::setSpriteTextureOrigin(std::uint32_t id, std::uint32_t u, std::uint32_t v) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // Uses the same scale as the size: u 64 in an atlas 256 wide is stored as 0.25.
        sprite->m_uOrigin = static_cast<float>(u) / static_cast<float>(m_textureAtlas->m_width);
        sprite->m_vOrigin = static_cast<float>(v) / static_cast<float>(m_textureAtlas->m_height);
    }
    return found;
}

PResult PSpriteCollection::setSpriteTextureSizeNormalized(std::uint32_t id, float width, float height) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // The fractions are stored as given, without reading the atlas or checking a range. A
        // negative size is possible and mirrors the image, as the flips of sprite animations do.
        sprite->m_textureSizeX = width;
        sprite->m_textureSizeY = height;
    }
    return found;
}

PResult PSpriteCollection::setSpriteTextureOriginNormalized(std::uint32_t id, float u, float v) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // For a mirrored sprite the origin has to be the far edge of the rectangle, because the
        // negative size runs back from it.
        sprite->m_uOrigin = u;
        sprite->m_vOrigin = v;
    }
    return found;
}

PResult PSpriteCollection::setSpriteAttributes(std::uint32_t id, const PSpriteAttributes& attributes) {
    PSpriteAttributes* sprite = nullptr;
    const PResult found = findForWrite(id, &sprite);
    if (found == ZE_RESULT_NO_ERROR) {
        // Replaces the whole record, including angle, sine and cosine. Nothing is recomputed, so
        // the caller has to supply values that agree.
        std::memcpy(static_cast<void*>(sprite), &attributes, sizeof(PSpriteAttributes));
    }
    return found;
}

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
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_quadMaterialSet, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_maxSpriteCount, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_currentSpriteCount, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_instanceSegment, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_textureAtlas, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_sprites, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_material, kHidden);
    // m_reverseIndexMap is not registered beside this map, which is why resize tests the lengths
    // of the two separately.
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_indexMap, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_nextAvailableSpriteID, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_mesh, kHidden);
    ZIZUZ_DATA_MEMBER(PSpriteCollection, m_sort, kHidden);
    // Scripts get neither initialize nor resize, so they work on a collection that native code has
    // set up. They have to call map before the setters, addSprite or removeSprite, and unmap
    // afterwards to make the changes visible.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setPosition", &PSpriteCollection::setPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRotation", &PSpriteCollection::setRotation);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpriteSize", &PSpriteCollection::setSpriteSize);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRGBA", &PSpriteCollection::setRGBA);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setAlpha", &PSpriteCollection::setAlpha);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setDepth", &PSpriteCollection::setDepth);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpriteTextureSize", &PSpriteCollection::setSpriteTextureSize);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpriteTextureOrigin", &PSpriteCollection::setSpriteTextureOrigin);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpriteTextureSizeNormalized", &PSpriteCollection::setSpriteTextureSizeNormalized);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpriteTextureOriginNormalized",
                        &PSpriteCollection::setSpriteTextureOriginNormalized);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpriteAttributes", &PSpriteCollection::setSpriteAttributes);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaxSpriteCount", &PSpriteCollection::getMaxSpriteCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCurrentSpriteCount", &PSpriteCollection::getCurrentSpriteCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setBufferCount", &PSpriteCollection::setBufferCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "unmap", &PSpriteCollection::unmap);
    ZIZUZ_SCRIPT_METHOD(descriptor, "map", &PSpriteCollection::map);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeAllSprites", &PSpriteCollection::removeAllSprites);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeSprite", &PSpriteCollection::removeSprite);
    ZIZUZ_SCRIPT_METHOD(descriptor, "isInCollection", &PSpriteCollection::isInCollection);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addSprite", &PSpriteCollection::addSprite);
}

}  // namespace PSprite
}  // namespace Zizuz
