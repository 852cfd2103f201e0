// CPU maps of textures: writes straight into copies with CPU write access or
// through a main-memory image uploaded at the unmap, reads of 2D copies
// through a staging copy, and the 2D copy count.
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Levels 0 to L that maps walk: the top level with automatic mipmaps, else
// m_mipmapCount + 1; never more than the record holds or the texture has.
template <class Texture>
std::uint32_t mappedLevels(const Texture& texture) {
    std::uint32_t levels = (texture.m_textureFlags & PTextureCommonBase::kFlagAutomaticMipmaps) != 0
                               ? 1
                               : texture.m_mipmapCount + 1;
    // A texture with m_mipmapCount 4 asks for 5 levels, but if it was created with MipLevels 3 the
    // result is 3. The unmaps work this number out again instead of storing it, so the flags,
    // mipmap count and description must not change while a map is open.
    levels = levels < texture.m_description.MipLevels ? levels : texture.m_description.MipLevels;
    return levels < PTextureMapping::kMaxLevels ? levels : PTextureMapping::kMaxLevels;
}

// The copy a map may use: 3 for an index beyond the copies, 21 without a texture.
template <class Record>
Record* mappableCopy(PBufferedCopies<Record>& copies, std::uint32_t copy, PResult* result) {
    // The index is checked before at is called. The result is written on every path, and a null
    // return goes together with an error code, so callers can pass the code straight on.
    Record* record = copy < copies.loopCount() ? copies.at(copy) : nullptr;
    *result = record == nullptr              ? ZE_RESULT_ARGUMENT_OUT_OF_RANGE
              : record->m_texture == nullptr ? ZE_RESULT_NOT_INITIALIZED
                                             : ZE_RESULT_NO_ERROR;
    return *result == ZE_RESULT_NO_ERROR ? record : nullptr;
}

template <class Description>
bool cpuWritable(const Description& description) {
    return (description.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) != 0;
}

// D3D11 refuses a plain write map on a dynamic resource, so those are mapped with discard. Discard
// leaves the old contents undefined, which means the writer has to fill everything it wants to
// keep in the level.
template <class Description>
D3D11_MAP writeMode(const Description& description) {
    return description.Usage == D3D11_USAGE_DYNAMIC ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_WRITE;
}

// The image is made on the first map and kept until the release, so that
// per-frame writers allocate once.
bool ensureImage(std::uint8_t*& image, std::uint64_t bytes) {
    // The size counts only on the first call. A kept image is not resized, so the texture's
    // format, dimensions and mapped levels must stay within what that call allocated.
    if (image == nullptr) {
        // An empty image still gets one byte, so that null can only mean a failed allocation.
        image = static_cast<std::uint8_t*>(PMemoryBase::operator new(bytes == 0 ? 1 : bytes));
    }
    return image != nullptr;
}

// Maps levels 0 to levels - 1 of a subresource chain for the CPU; 9 at the
// first refusal, with the levels mapped before unmapped again.
PResult mapSubresources(ID3D11DeviceContext* context, ID3D11Resource* resource, std::uint32_t levels, D3D11_MAP mode,
                        PTextureMapping& mapping) {
    for (std::uint32_t level = 0; level < levels; ++level) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (FAILED(context->Map(resource, level, mode, 0, &mapped)) || mapped.pData == nullptr) {
            // A caller that gets an error does not call the matching unmap, so the levels already
            // mapped have to be given back here. A refusal at level 2 unmaps levels 0 and 1.
            for (std::uint32_t done = 0; done < level; ++done) {
                context->Unmap(resource, done);
            }
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        mapping.m_levels[level] = static_cast<std::uint8_t*>(mapped.pData);
        // The driver chooses this pitch and may pad rows, so writers must step by it and not by
        // the width times the texel size.
        mapping.m_rowPitches[level] = mapped.RowPitch;
        mapping.m_depthPitches[level] = mapped.DepthPitch;
    }
    // Set only after the last level succeeded. The callers clear the mapping first, so after a
    // refusal the count is still 0, even though earlier entries may hold pointers that are no
    // longer mapped.
    mapping.m_levelCount = levels;
    return ZE_RESULT_NO_ERROR;
}

void unmapSubresources(ID3D11DeviceContext* context, ID3D11Resource* resource, std::uint32_t levels) {
    for (std::uint32_t level = 0; level < levels; ++level) {
        context->Unmap(resource, level);
    }
}

// The main-memory image of a 2D or 3D texture: each level's depth slices one
// after another. Depth pitches are 0 for 2D.
template <class Texture, class Record>
PResult mapThroughImage(Texture& texture, Record& record, std::uint32_t depth, std::uint32_t levels,
                        PTextureMapping& mapping) {
    // The size function is given the number of levels below the top one, hence levels - 1: a
    // single mapped level passes 0.
    const std::uint64_t bytes =
        getTextureImageSize(texture.m_format, texture.m_width, texture.m_height, depth, levels - 1);
    if (!ensureImage(record.m_mainMemoryBuffer, bytes)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint8_t* cursor = record.m_mainMemoryBuffer;
    for (std::uint32_t level = 0; level < levels; ++level) {
        const PTextureLevel sizes = getTextureLevel(texture.m_format, texture.m_width, texture.m_height, depth, level);
        mapping.m_levels[level] = cursor;
        mapping.m_rowPitches[level] = sizes.m_rowPitch;
        // The base depth decides, not the level's own, so a lower level of a 3D texture keeps its
        // slice size even if only one slice is left there.
        mapping.m_depthPitches[level] = depth > 1 ? static_cast<std::uint32_t>(sizes.m_sliceSize) : 0;
        // Levels are packed without gaps: a level of 8 slices with 4096 bytes each puts the next
        // one 32768 bytes further on. uploadImage repeats this walk, so both must advance in the
        // same way.
        cursor += sizes.m_sliceSize * sizes.m_depth;
    }
    mapping.m_levelCount = levels;
    return ZE_RESULT_NO_ERROR;
}

template <class Texture, class Record>
void uploadImage(ID3D11DeviceContext* context, Texture& texture, Record& record, std::uint32_t depth,
                 std::uint32_t levels) {
    const std::uint8_t* cursor = record.m_mainMemoryBuffer;
    for (std::uint32_t level = 0; level < levels; ++level) {
        const PTextureLevel sizes = getTextureLevel(texture.m_format, texture.m_width, texture.m_height, depth, level);
        // UpdateSubresource has taken its copy of the data when it returns, so the image can be
        // rewritten at once. The level serves as the subresource index, which is right for the
        // first array slice.
        context->UpdateSubresource(record.m_texture, level, nullptr, cursor, sizes.m_rowPitch,
                                   depth > 1 ? static_cast<UINT>(sizes.m_sliceSize) : 0);
        cursor += sizes.m_sliceSize * sizes.m_depth;
    }
}

// map of the 2D and 3D kinds; the warning names the kind.
template <class Texture>
PResult mapForWrite(Texture& texture, std::uint32_t copy, std::uint32_t depth, PTextureMapping& mapping,
                    const char* warning) {
    PResult result = ZE_RESULT_NO_ERROR;
    auto* record = mappableCopy(texture.m_buffers, copy, &result);
    if (record == nullptr) {
        return result;
    }
    // A device context must not be used by two threads at once. The lock covers this call only;
    // the mapping stays open after it is released, until the unmap takes the lock again.
    PDeviceContextLockGuard lock;
    std::memset(&mapping, 0, sizeof mapping);
    const std::uint32_t levels = mappedLevels(texture);
    // unmapWritten makes the same test on the same description, so a texture mapped directly is
    // unmapped directly and one mapped through the image is uploaded.
    if (cpuWritable(texture.m_description)) {
        return mapSubresources(getRenderInterfaceLocked().m_context, record->m_texture, levels,
                               writeMode(texture.m_description), mapping);
    }
    logPrintf(1, "%s", warning);
    return mapThroughImage(texture, *record, depth, levels, mapping);
}

template <class Texture>
PResult unmapWritten(Texture& texture, std::uint32_t copy, std::uint32_t depth) {
    PResult result = ZE_RESULT_NO_ERROR;
    auto* record = mappableCopy(texture.m_buffers, copy, &result);
    if (record == nullptr) {
        return result;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    if (cpuWritable(texture.m_description)) {
        unmapSubresources(context, record->m_texture, mappedLevels(texture));
    } else if (record->m_mainMemoryBuffer != nullptr) {
        uploadImage(context, texture, *record, depth, mappedLevels(texture));
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PResult PTexture2DD3D11::map(std::uint32_t copy, PTextureMapping& mapping) {
    return mapForWrite(*this, copy, 1, mapping,
                       "Performance warning: mapping 2D texture that was not created with D3D11_CPU_ACCESS_WRITE flag "
                       "specified - main memory buffer will be allocated.\n");
}

PResult PTexture2DD3D11::unmap(std::uint32_t copy) {
    return unmapWritten(*this, copy, 1);
}

PResult PTexture2DD3D11::mapForRead(std::uint32_t copy, PTextureMapping& mapping) {
    PResult result = ZE_RESULT_NO_ERROR;
    PTexture2DBufferD3D11* record = mappableCopy(m_buffers, copy, &result);
    if (record == nullptr) {
        return result;
    }
    PDeviceContextLockGuard lock;
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    std::memset(&mapping, 0, sizeof mapping);
    const std::uint32_t levels = mappedLevels(*this);
    // A texture the CPU can read is mapped itself; for others the GPU contents are first copied to
    // a staging texture. unmapAfterRead repeats this test to find out which of the two to unmap.
    if ((m_description.CPUAccessFlags & D3D11_CPU_ACCESS_READ) != 0) {
        return mapSubresources(renderInterface.m_context, record->m_texture, levels, D3D11_MAP_READ, mapping);
    }
    if (record->m_stagingTexture == nullptr) {
        // A staging copy cannot be multisampled or make mipmaps.
        D3D11_TEXTURE2D_DESC staging = m_description;
        staging.Usage = D3D11_USAGE_STAGING;
        staging.BindFlags = 0;
        staging.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
        staging.MiscFlags &= ~static_cast<UINT>(D3D11_RESOURCE_MISC_GENERATE_MIPS);
        staging.SampleDesc = {1, 0};
        if (renderInterface.m_device == nullptr ||
            FAILED(renderInterface.m_device->CreateTexture2D(&staging, nullptr, &record->m_stagingTexture)) ||
            record->m_stagingTexture == nullptr) {
            // Cleared so that the next read tries the creation again instead of taking the pointer
            // for a finished copy.
            record->m_stagingTexture = nullptr;
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        setDebugName(record->m_stagingTexture, "PTexture2D_Staging", this);
    }
    // Copied on every read, so the caller sees the texture as of this call even when the staging
    // texture already existed. The copy is only queued; the read map that follows waits for the
    // GPU to finish it, which can stall the calling thread.
    renderInterface.m_context->CopyResource(record->m_stagingTexture, record->m_texture);
    return mapSubresources(renderInterface.m_context, record->m_stagingTexture, levels, D3D11_MAP_READ, mapping);
}

PResult PTexture2DD3D11::unmapAfterRead(std::uint32_t copy) {
    PResult result = ZE_RESULT_NO_ERROR;
    PTexture2DBufferD3D11* record = mappableCopy(m_buffers, copy, &result);
    if (record == nullptr) {
        return result;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    if ((m_description.CPUAccessFlags & D3D11_CPU_ACCESS_READ) != 0) {
        unmapSubresources(context, record->m_texture, mappedLevels(*this));
        return ZE_RESULT_NO_ERROR;
    }
    // No staging texture means that no read of this copy got as far as a map, so there is nothing
    // to unmap.
    if (record->m_stagingTexture == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    unmapSubresources(context, record->m_stagingTexture, mappedLevels(*this));
    return ZE_RESULT_NO_ERROR;
}

PResult PTexture2DD3D11::setBufferCount(std::uint32_t count) {
    // Runs before the count is touched, because copies that are still in use must not change under
    // their users.
    waitUntilUnused(m_buffers);
    // Every operation expects a copy 0.
    if (count == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    return m_buffers.setCount(count) == ZE_RESULT_NO_ERROR ? ZE_RESULT_NO_ERROR : ZE_RESULT_OUT_OF_MEMORY;
}

PResult PTexture2DD3D11::mapNextCopy(PTextureMapping& mapping, std::uint32_t* copy) {
    // Copies are taken in a ring: with 3 copies and copy 2 current, the next is (2 + 1) % 3 = 0.
    // With a single copy the next is the current one, and the wait below is what separates the new
    // writes from earlier uses.
    std::uint32_t next = (m_currentBuffer + 1) % m_buffers.loopCount();
    if (PTexture2DBufferD3D11* record = m_buffers.at(next)) {
        waitForPendingUses(record->m_useCount);
    }
    PResult result = map(next, mapping);
    // m_currentBuffer is left alone here and moves only in unmapCopy, so it keeps naming the last
    // finished copy while the new one is written. On failure neither the map state nor the
    // caller's index changes.
    if (result == ZE_RESULT_NO_ERROR) {
        m_mapState = kMapStateWriting;
        *copy = next;
    }
    return result;
}

PResult PTexture2D::mapNextBuffer(PTexture2D& texture, PTextureMapping& mapping, std::uint32_t* copy) {
    if (texture.m_format == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // Resources are created on the first map. If the map then fails they remain, and the next call
    // skips this step.
    if (!texture.isCreated()) {
        const PResult created = texture.createResources();
        if (created != ZE_RESULT_NO_ERROR) {
            return created;
        }
    }
    return texture.mapNextCopy(mapping, copy);
}

// Expects the index that mapNextCopy handed out. Only a successful unmap makes that copy current
// and ends the writing state.
PResult PTexture2DD3D11::unmapCopy(std::uint32_t copy) {
    PResult result = unmap(copy);
    if (result == ZE_RESULT_NO_ERROR) {
        m_currentBuffer = copy;
        m_mapState = 0;
    }
    return result;
}

PResult PTexture3DD3D11::map(std::uint32_t copy, PTextureMapping& mapping) {
    return mapForWrite(*this, copy, m_depth, mapping,
                       "Performance warning: mapping 3D texture that was not created with D3D11_CPU_ACCESS_WRITE flag "
                       "specified - main memory buffer will be allocated.\n");
}

PResult PTexture3DD3D11::unmap(std::uint32_t copy) {
    return unmapWritten(*this, copy, m_depth);
}

// Cube maps take the main-memory path whatever their CPU access flags are. Nothing here touches
// the device, so no context lock is taken; the upload happens in unmap.
PResult PTextureCubeMapD3D11::map(std::uint32_t copy, PCubeMapMapping& mapping) {
    PResult result = ZE_RESULT_NO_ERROR;
    PTextureCubeMapBufferD3D11* record = mappableCopy(m_buffers, copy, &result);
    if (record == nullptr) {
        return result;
    }
    std::memset(&mapping, 0, sizeof mapping);
    const std::uint32_t levels = mappedLevels(*this);
    const std::uint64_t faceBytes = getTextureImageSize(m_format, m_size, m_size, 1, levels - 1);
    if (!ensureImage(record->m_mainMemoryBuffer, 6 * faceBytes)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t face = 0; face < 6; ++face) {
        // The image is face-major: all levels of face 0, then all of face 1. With faceBytes 5000,
        // face 2 starts at byte 10000. The mapping is indexed the other way round, by level first.
        std::uint8_t* cursor = record->m_mainMemoryBuffer + face * faceBytes;
        for (std::uint32_t level = 0; level < levels; ++level) {
            const PTextureLevel sizes = getTextureLevel(m_format, m_size, m_size, 1, level);
            mapping.m_faces[level][face] = cursor;
            mapping.m_rowPitches[level] = sizes.m_rowPitch;
            cursor += sizes.m_sliceSize;
        }
    }
    mapping.m_levelCount = levels;
    return ZE_RESULT_NO_ERROR;
}

PResult PTextureCubeMapD3D11::unmap(std::uint32_t copy) {
    PResult result = ZE_RESULT_NO_ERROR;
    PTextureCubeMapBufferD3D11* record = mappableCopy(m_buffers, copy, &result);
    if (record == nullptr) {
        return result;
    }
    if (record->m_mainMemoryBuffer == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    const std::uint32_t levels = mappedLevels(*this);
    // Subresources are face-major over the texture's own level count.
    const std::uint32_t created = m_description.MipLevels;
    // Runs on through all six faces without a restart, so the levels of one face must add up to
    // the faceBytes that map used as its step.
    const std::uint8_t* cursor = record->m_mainMemoryBuffer;
    for (std::uint32_t face = 0; face < 6; ++face) {
        for (std::uint32_t level = 0; level < levels; ++level) {
            const PTextureLevel sizes = getTextureLevel(m_format, m_size, m_size, 1, level);
            // The step between faces is the created level count, not the mapped one. With 10
            // created levels, face 2 level 1 is subresource 21; stepping by a single mapped level
            // would land in face 0.
            context->UpdateSubresource(record->m_texture, face * created + level, nullptr, cursor, sizes.m_rowPitch, 0);
            cursor += sizes.m_sliceSize;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
