// Creation of the Direct3D textures of the five kinds, their views and
// their release; and the reflection of the texture classes.
#include "engine/d3d11/texture_d3d11.h"

#include "engine/core/array.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// What one kind's creation needs to know besides the texture's members.
struct PTextureShape {
    // Size of level 0. The 2D, cube and array kinds pass a depth of 1; the 3D kind passes its real
    // depth with m_images 1, because its slices belong to one image.
    UINT m_width;
    UINT m_height;
    UINT m_depth;
    // Faces and slices, each with the full chain of levels.
    UINT m_images;
    // Entries carry a depth pitch (array kinds and 3D); else 0.
    bool m_slicePitch;
};

bool isRenderTargetTexture(const PTextureCommonBase& texture) {
    return (texture.m_textureFlags & PTextureCommonBase::kFlagRenderTarget) != 0;
}

// The result goes into the texture description and also decides later whether createShaderViews
// and createUnorderedViews do anything. A render-target texture gets exactly one output flag: one
// with a depth format and shaderViews set yields shader resource plus depth stencil, without the
// render-target flag. A missing format counts as colour.
UINT bindFlagsOf(const PTextureCommonBase& texture, bool shaderViews, bool unorderedViews) {
    UINT flags = (shaderViews ? D3D11_BIND_SHADER_RESOURCE : 0) | (unorderedViews ? D3D11_BIND_UNORDERED_ACCESS : 0);
    if (isRenderTargetTexture(texture)) {
        bool depth = texture.m_format != nullptr && (texture.m_format->m_flags & PTextureFormatBase::kFlagDepth) != 0;
        flags |= depth ? D3D11_BIND_DEPTH_STENCIL : D3D11_BIND_RENDER_TARGET;
    }
    return flags;
}

// One entry per image and level, the levels of an image one after another.
PResult buildInitialData(const PTextureCommonBase& texture, const PTextureShape& shape, UINT levels, const void* image,
                         PArray<D3D11_SUBRESOURCE_DATA>& entries) {
    // Direct3D reads as many entries as the texture has subresources, so the count must be images
    // times levels. A cube map with 3 levels needs 6 * 3 = 18.
    if (entries.resize(shape.m_images * levels) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The entries only point into the caller's image and copy nothing, so the image must stay
    // alive until createCopies has returned.
    auto* cursor = static_cast<const std::uint8_t*>(image);
    for (UINT index = 0; index < shape.m_images; ++index) {
        for (UINT level = 0; level < levels; ++level) {
            PTextureLevel sizes = getTextureLevel(texture.m_format, shape.m_width, shape.m_height, shape.m_depth, level);
            // Direct3D numbers subresources as level + image * levels, and the index follows that:
            // with 3 levels, level 2 of image 1 is entry 5. The source data has the same order, so
            // the cursor only ever moves forward.
            entries[index * levels + level] = {cursor, sizes.m_rowPitch,
                                                shape.m_slicePitch ? static_cast<UINT>(sizes.m_sliceSize) : 0u};
            // Steps over all depth slices of the level: 4 slices of 64 bytes move the cursor by
            // 256. With a depth of 1 this is a single slice.
            cursor += sizes.m_sliceSize * sizes.m_depth;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Gives the plain case: one sample, default usage, no CPU access. createImageArrayTexture then
// changes usage and sample count where the texture needs it. A missing format becomes 0, which is
// DXGI_FORMAT_UNKNOWN.
D3D11_TEXTURE2D_DESC describe2D(const PTextureCommonBase& texture, const PTextureShape& shape, UINT levels,
                                UINT bindFlags, UINT miscFlags) {
    D3D11_TEXTURE2D_DESC description{};
    description.Width = shape.m_width;
    description.Height = shape.m_height;
    description.MipLevels = levels;
    // Cube faces count as array slices here, so a cube map has 6 and an array of 3 cube maps has
    // 18.
    description.ArraySize = shape.m_images;
    description.Format = static_cast<DXGI_FORMAT>(texture.m_format != nullptr ? texture.m_format->m_resourceFormat : 0);
    description.SampleDesc.Count = 1;
    description.Usage = D3D11_USAGE_DEFAULT;
    description.BindFlags = bindFlags;
    description.MiscFlags = miscFlags;
    return description;
}

// Releases the Direct3D objects and main-memory image of one copy.
template <class Record>
void releaseCopy(Record* record) {
    releaseObject(record->m_shaderResourceView);
    releaseObject(record->m_unorderedAccessView);
    releaseObject(record->m_texture);
    if constexpr (requires { record->m_mainMemoryBuffer; }) {
        PMemoryBase::operator delete(record->m_mainMemoryBuffer);
        // The record outlives its release and is released again by the next create or by the
        // destructor, so a pointer left here would be freed twice.
        record->m_mainMemoryBuffer = nullptr;
    }
    if constexpr (requires { record->m_stagingTexture; }) {
        releaseObject(record->m_multisampleTexture);
        releaseObject(record->m_stagingTexture);
    }
}

// Creates the texture of every copy under the device-context lock, after
// releasing whatever the copy held (a second create leaks nothing); 23
// without a device, 9 when the device refuses one (earlier copies keep
// theirs). A companion description adds each copy's multisampled texture.
template <class Record, class Description, class Create>
PResult createCopies(PBufferedCopies<Record>& copies, Description& cached, const Description& description,
                     const PArray<D3D11_SUBRESOURCE_DATA>& entries, const char* name, const void* owner,
                     Create create, const Description* companion = nullptr) {
    // Held over the whole loop, since getRenderInterfaceLocked and the device are used under this
    // lock.
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    if (device == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    for (std::uint32_t copy = 0; copy < copies.loopCount(); ++copy) {
        Record* record = copies.at(copy);
        releaseCopy(record);
        // Every copy starts with the same image. Without entries the data pointer is null and
        // Direct3D leaves the contents undefined.
        HRESULT created = create(device, &description, entries.count() != 0 ? entries.begin() : nullptr, &record->m_texture);
        if (FAILED(created) || record->m_texture == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // Reads back what the device really made. createImageArrayTexture takes the sample count
        // from this cached description and the 3D create takes the level count, so both must run
        // after this point.
        record->m_texture->GetDesc(&cached);
        setDebugName(record->m_texture, name, owner);
        // Only the 2D record has this member, so for the other kinds the block vanishes and the
        // companion argument has no effect.
        if constexpr (requires { record->m_multisampleTexture; }) {
            if (companion != nullptr) {
                // Direct3D accepts no initial data for a multisampled texture, hence the null; the
                // image goes to the single-sampled texture alone.
                if (FAILED(create(device, companion, nullptr, &record->m_multisampleTexture)) ||
                    record->m_multisampleTexture == nullptr) {
                    return ZE_RESULT_UNKNOWN_ERROR;
                }
                setDebugName(record->m_multisampleTexture, "PTexture2D_MSAA", owner);
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Must follow a successful createCopies: it needs each copy's texture, and it writes the view
// pointer without releasing an earlier one, which releaseCopy has done by then. If views were not
// asked for, it succeeds and leaves the pointers as they are. On failure the textures and the
// views already made stay in the records until the next release.
template <class Record>
PResult createShaderViews(PBufferedCopies<Record>& copies, UINT bindFlags, const D3D11_SHADER_RESOURCE_VIEW_DESC& view,
                          const char* name, const void* owner) {
    if ((bindFlags & D3D11_BIND_SHADER_RESOURCE) == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // createCopies gave up its lock when it returned, so the device is fetched again under a new
    // one and tested again.
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    for (std::uint32_t copy = 0; copy < copies.loopCount(); ++copy) {
        Record* record = copies.at(copy);
        if (device == nullptr || FAILED(device->CreateShaderResourceView(record->m_texture, &view, &record->m_shaderResourceView))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        setDebugName(record->m_shaderResourceView, name, owner);
    }
    return ZE_RESULT_NO_ERROR;
}

// Same contract as createShaderViews, for the unordered-access flag: it runs after createCopies,
// and does nothing when that flag is not among the bind flags.
template <class Record>
PResult createUnorderedViews(PBufferedCopies<Record>& copies, UINT bindFlags,
                             const D3D11_UNORDERED_ACCESS_VIEW_DESC& view, const char* name, const void* owner) {
    if ((bindFlags & D3D11_BIND_UNORDERED_ACCESS) == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    for (std::uint32_t copy = 0; copy < copies.loopCount(); ++copy) {
        Record* record = copies.at(copy);
        if (device == nullptr ||
            FAILED(device->CreateUnorderedAccessView(record->m_texture, &view, &record->m_unorderedAccessView))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        setDebugName(record->m_unorderedAccessView, name, owner);
    }
    return ZE_RESULT_NO_ERROR;
}

// A plain function with the signature createCopies expects, so that one template serves both 2D
// and 3D textures. create3D is its counterpart.
HRESULT create2D(ID3D11Device* device, const D3D11_TEXTURE2D_DESC* description, const D3D11_SUBRESOURCE_DATA* data,
                 ID3D11Texture2D** texture) {
    return device->CreateTexture2D(description, data, texture);
}

HRESULT create3D(ID3D11Device* device, const D3D11_TEXTURE3D_DESC* description, const D3D11_SUBRESOURCE_DATA* data,
                 ID3D11Texture3D** texture) {
    return device->CreateTexture3D(description, data, texture);
}

// A format carries separate values for the resource, the shader view and the unordered view,
// because Direct3D lets a texture be stored in one format and read through another of the same
// family. Using the resource format for a view would lose that distinction.
DXGI_FORMAT shaderViewFormat(const PTextureCommonBase& texture) {
    return static_cast<DXGI_FORMAT>(texture.m_format != nullptr ? texture.m_format->m_shaderViewFormat : 0);
}

DXGI_FORMAT unorderedViewFormat(const PTextureCommonBase& texture) {
    return static_cast<DXGI_FORMAT>(texture.m_format != nullptr ? texture.m_format->m_unorderedViewFormat : 0);
}

// The image-array kinds (2D, 2D array, cube map, cube-map array) differ only
// in their shape, flags and views.
// Multisampling of a 2D render-target texture: the granted sample count,
// and whether a single-sampled texture receives the resolve of a separate
// multisampled companion.
struct PMultisampling {
    // A count of 1 means no multisampling, and m_companion is then ignored.
    UINT m_sampleCount = 1;
    // When false with a count above 1, the texture itself is multisampled and shaders read its
    // samples directly.
    bool m_companion = false;
};

// Runs in a fixed order: description, initial data, textures, shader views, unordered views. The
// views need the textures and the description read back from them. Each step returns its error at
// once and what was already made stays in the records; m_created is not touched, that is left to
// createResourcesOf and releaseResources.
template <class Texture>
PResult createImageArrayTexture(Texture& texture, const PTextureShape& shape, const void* image, bool shaderViews,
                                bool unorderedViews, bool dynamic, UINT miscFlags, const char* name,
                                const D3D11_SHADER_RESOURCE_VIEW_DESC& shaderView,
                                const D3D11_UNORDERED_ACCESS_VIEW_DESC& unorderedView, const char* unorderedName,
                                PMultisampling multisampling = {}) {
    UINT levels = getTextureMipLevels(texture);
    UINT bindFlags = bindFlagsOf(texture, shaderViews, unorderedViews);
    D3D11_TEXTURE2D_DESC description = describe2D(texture, shape, levels, bindFlags, miscFlags);
    // Direct3D allows dynamic usage only for a texture with a single level. A texture with more
    // levels silently keeps default usage even if dynamic was asked for, so it cannot be mapped
    // directly for writing.
    if (dynamic && levels == 1) {
        description.Usage = D3D11_USAGE_DYNAMIC;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    }
    // Copied before the sample count is set, so the companion shares size, format and bind flags
    // with the texture it resolves into.
    D3D11_TEXTURE2D_DESC companion = description;
    if (multisampling.m_sampleCount > 1) {
        if (multisampling.m_companion) {
            companion.SampleDesc.Count = multisampling.m_sampleCount;
            // A multisampled texture has one level only and cannot take part in mipmap generation,
            // so the chain and the misc flags stay with the single-sampled texture.
            companion.MipLevels = 1;
            companion.MiscFlags = 0;
        } else {
            description.SampleDesc.Count = multisampling.m_sampleCount;
        }
    }
    PArray<D3D11_SUBRESOURCE_DATA> entries;
    // With no image the entries stay empty, which createCopies turns into a null data pointer.
    if (image != nullptr && buildInitialData(texture, shape, levels, image, entries) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PResult result = createCopies(texture.m_buffers, texture.m_description, description, entries, name, &texture, &create2D,
                                  multisampling.m_sampleCount > 1 && multisampling.m_companion ? &companion : nullptr);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC view = shaderView;
    // The callers always ask for a plain 2D view; whether the texture is multisampled is known
    // only now. With 4 samples and no companion the count read back is 4 and the view must be the
    // multisampled kind. With a companion the main texture has 1 sample and the plain view is
    // right.
    if (view.ViewDimension == D3D11_SRV_DIMENSION_TEXTURE2D && texture.m_description.SampleDesc.Count > 1) {
        view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DMS;
    }
    view.Format = shaderViewFormat(texture);
    // The debug name is chosen by the dimension the caller passed, not by the adjusted view, so a
    // multisampled 2D texture keeps its 2D name.
    result = createShaderViews(texture.m_buffers, bindFlags, view, shaderView.ViewDimension == D3D11_SRV_DIMENSION_TEXTURE2D
                                                                      ? "PTexture2D_SRV"
                                                                      : shaderView.ViewDimension == D3D11_SRV_DIMENSION_TEXTURECUBE
                                                                            ? "PTextureCubeMap_SRV"
                                                                            : "PTexture3D_SRV",
                               &texture);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    D3D11_UNORDERED_ACCESS_VIEW_DESC uav = unorderedView;
    uav.Format = unorderedViewFormat(texture);
    return createUnorderedViews(texture.m_buffers, bindFlags, uav, unorderedName, &texture);
}

// Everything but the dimension is zero. The caller fills the union member that belongs to the
// dimension, and the format is set just before the views are created.
D3D11_SHADER_RESOURCE_VIEW_DESC shaderView(D3D11_SRV_DIMENSION dimension) {
    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    view.ViewDimension = dimension;
    return view;
}

D3D11_UNORDERED_ACCESS_VIEW_DESC unorderedView(D3D11_UAV_DIMENSION dimension) {
    D3D11_UNORDERED_ACCESS_VIEW_DESC view{};
    view.ViewDimension = dimension;
    return view;
}

// A texture counts as created only when creation succeeded, so that a
// failed one is tried again rather than drawn without its objects.
template <class Texture>
PResult createResourcesOf(Texture& texture, bool unorderedViews) {
    if (texture.m_buffers.at(0)->m_texture != nullptr) {
        texture.m_created = 1;
        return ZE_RESULT_NO_ERROR;
    }
    // With no image and no forced usage, a 2D or 3D texture that is neither a render target nor
    // unordered becomes dynamic if it has one level, ready to be filled by mapping.
    PResult result = texture.create(nullptr, true, unorderedViews, false);
    texture.m_created = result == ZE_RESULT_NO_ERROR ? 1 : 0;
    return result;
}

}  // namespace

// Used for both the texture and its 2D and cube views, so that the two agree. With m_mipmapCount 3
// and m_maxMipLevel 3 the result is 4: the top level and three below it.
std::uint32_t getTextureMipLevels(const PTextureCommonBase& texture) {
    if (texture.m_maxMipLevel == 0 && (texture.m_textureFlags & PTextureCommonBase::kFlagAutomaticMipmaps) == 0) {
        return 1;
    }
    return texture.m_mipmapCount + 1;
}

// May block, because releaseResources waits for pending uses of the copies.
template <class Base, class Record>
PTextureD3D11<Base, Record>::~PTextureD3D11() {
    releaseResources();
}

// Leaves the copy records and the size, format and mip settings in place, so createResources can
// build the texture again afterwards. The wait comes first, since everything after it takes
// objects away that a command might still read.
template <class Base, class Record>
void PTextureD3D11<Base, Record>::releaseResources() {
    // A recorded command may still read a copy.
    waitUntilUnused(m_buffers);
    m_created = 0;
    // The target's views hold the texture: they go first.
    if (this->m_renderTarget != nullptr) {
        static_cast<PRenderTargetD3D11*>(this->m_renderTarget)->releaseResourcesIfCreated();
    }
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        releaseCopy(m_buffers.at(copy));
    }
}

// The member definitions are in this source file only, so each pairing of base and record that is
// used elsewhere needs its line here; a new kind without one fails to link.
template class PTextureD3D11<PTexture2DBase, PTexture2DBufferD3D11>;
template class PTextureD3D11<PTexture3DBase, PTexture3DBufferD3D11>;
template class PTextureD3D11<PTextureCubeMapBase, PTextureCubeMapBufferD3D11>;
template class PTextureD3D11<PTexture2DArrayBase, PTextureArrayBufferD3D11>;
template class PTextureD3D11<PTextureCubeMapArrayBase, PTextureArrayBufferD3D11>;

// Works out usage, mipmap generation and multisampling, then leaves the creation to
// createImageArrayTexture. The render target must be attached and set up before this call, as its
// multisampling settings are read here.
PResult PTexture2DD3D11::create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic) {
    bool renderTarget = isRenderTargetTexture(*this);
    // Direct3D cannot bind a dynamic texture as an output, so the combination is refused before
    // anything is released or created.
    if (forceDynamic && renderTarget) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // A texture with no image, no output and no unordered access can only get its contents from
    // the CPU, so it is made writable by mapping. With an image it gets default usage unless the
    // caller forces otherwise.
    bool dynamic = forceDynamic || (image == nullptr && !renderTarget && !unorderedViews);
    // Direct3D generates mipmaps by rendering into the levels, so the flag is valid only for a
    // texture that is also a render target.
    UINT miscFlags = renderTarget && (m_textureFlags & kFlagAutomaticMipmaps) != 0 ? D3D11_RESOURCE_MISC_GENERATE_MIPS : 0;
    PMultisampling multisampling;
    if (m_renderTarget != nullptr && m_renderTarget->m_msaaType != 0 && m_format != nullptr) {
        // The lock covers only this query; createCopies and the view functions take it themselves.
        PDeviceContextLockGuard lock;
        multisampling.m_sampleCount = getRenderInterfaceLocked().checkMultisampleQuality(
            static_cast<DXGI_FORMAT>(m_format->m_resourceFormat), m_renderTarget->m_msaaType, nullptr);
        // Tests the granted count, not the requested one: if the device grants only 1 sample there
        // is nothing to resolve and no companion is made.
        multisampling.m_companion = multisampling.m_sampleCount > 1 && m_renderTarget->resolves();
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC view = shaderView(D3D11_SRV_DIMENSION_TEXTURE2D);
    // First level, then number of levels.
    view.Texture2D = {0, getTextureMipLevels(*this)};
    return createImageArrayTexture(*this, {m_width, m_height, 1, 1, false}, image, shaderViews, unorderedViews, dynamic,
                                   miscFlags, "PTexture2D", view, unorderedView(D3D11_UAV_DIMENSION_TEXTURE2D),
                                   "PTexture2D_UAV", multisampling);
}

// Unordered views are made only if the texture's flags ask for them, and asking also keeps the
// texture from becoming dynamic.
PResult PTexture2DD3D11::createResources() {
    return createResourcesOf(*this, (m_textureFlags & kFlagUnorderedAccess) != 0);
}

ID3D11Texture2D* PTexture2DD3D11::getTexture(std::uint32_t copy) {
    PTexture2DBufferD3D11* record = m_buffers.at(copy);
    return record != nullptr ? record->m_texture : nullptr;
}

// Follows the same steps as createImageArrayTexture but spells them out, because Direct3D has a
// separate description type for 3D textures. There is no multisampling here.
PResult PTexture3DD3D11::create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic) {
    bool renderTarget = isRenderTargetTexture(*this);
    if (forceDynamic && renderTarget) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    UINT levels = getTextureMipLevels(*this);
    UINT bindFlags = bindFlagsOf(*this, shaderViews, unorderedViews);
    D3D11_TEXTURE3D_DESC description{};
    description.Width = m_width;
    description.Height = m_height;
    description.Depth = m_depth;
    description.MipLevels = levels;
    description.Format = static_cast<DXGI_FORMAT>(m_format != nullptr ? m_format->m_resourceFormat : 0);
    description.Usage = D3D11_USAGE_DEFAULT;
    description.BindFlags = bindFlags;
    // The rule of the 2D kind, including the limit to a single level.
    if ((forceDynamic || (image == nullptr && !renderTarget && !unorderedViews)) && levels == 1) {
        description.Usage = D3D11_USAGE_DYNAMIC;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    }
    PArray<D3D11_SUBRESOURCE_DATA> entries;
    if (image != nullptr &&
        buildInitialData(*this, {m_width, m_height, m_depth, 1, true}, levels, image, entries) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PResult result = createCopies(m_buffers, m_description, description, entries, "PTexture3D", this, &create3D);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC view = shaderView(D3D11_SRV_DIMENSION_TEXTURE3D);
    view.Format = shaderViewFormat(*this);
    // Takes the level count from the description read back in createCopies, so this line must stay
    // after that call.
    view.Texture3D = {0, m_description.MipLevels};
    result = createShaderViews(m_buffers, bindFlags, view, "PTexture3D_SRV", this);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    D3D11_UNORDERED_ACCESS_VIEW_DESC uav = unorderedView(D3D11_UAV_DIMENSION_TEXTURE3D);
    uav.Format = unorderedViewFormat(*this);
    // Level 0, starting at slice 0, across the full depth.
    uav.Texture3D = {0, 0, m_depth};
    return createUnorderedViews(m_buffers, bindFlags, uav, "PTexture3D_UAV", this);
}

PResult PTexture3DD3D11::createResources() {
    return createResourcesOf(*this, (m_textureFlags & kFlagUnorderedAccess) != 0);
}

// Forced dynamic usage is refused outright: Direct3D permits it only for a texture with one array
// slice, and a cube map has six.
PResult PTextureCubeMapD3D11::create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic) {
    if (forceDynamic) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC view = shaderView(D3D11_SRV_DIMENSION_TEXTURECUBE);
    view.TextureCube = {0, getTextureMipLevels(*this)};
    // Direct3D has no cube dimension for unordered views, so the six faces are exposed as slices
    // of a 2D array.
    D3D11_UNORDERED_ACCESS_VIEW_DESC uav = unorderedView(D3D11_UAV_DIMENSION_TEXTURE2DARRAY);
    uav.Texture2DArray = {0, 0, 6};
    // The misc flag is what lets the six slices be read as a cube; without it the cube shader view
    // would be rejected.
    return createImageArrayTexture(*this, {m_size, m_size, 1, 6, false}, image, shaderViews, unorderedViews, false,
                                   D3D11_RESOURCE_MISC_TEXTURECUBE, "PTextureCubeMap", view, uav, "PTextureCubeMap_UAV");
}

// Does not ask for unordered views, whatever the texture's flags say. A cube map gets them only
// through a direct call of create.
PResult PTextureCubeMapD3D11::createResources() {
    return createResourcesOf(*this, false);
}

// A copy out of range gives null, like the view getters.
ID3D11Texture2D* PTextureCubeMapD3D11::getTexture(std::uint32_t copy) {
    PTextureCubeMapBufferD3D11* record = m_buffers.at(copy);
    return record != nullptr ? record->m_texture : nullptr;
}

PResult PTexture2DArrayD3D11::create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic) {
    if (forceDynamic && isRenderTargetTexture(*this)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC view = shaderView(D3D11_SRV_DIMENSION_TEXTURE2DARRAY);
    // First level, number of levels, first slice, number of slices.
    view.Texture2DArray = {0, m_mipmapCount + 1, 0, m_slices};
    D3D11_UNORDERED_ACCESS_VIEW_DESC uav = unorderedView(D3D11_UAV_DIMENSION_TEXTURE2DARRAY);
    // The unordered view covers level 0 of every slice, as a view of this type reaches one level
    // only.
    uav.Texture2DArray = {0, 0, m_slices};
    return createImageArrayTexture(*this, {m_width, m_height, 1, m_slices, true}, image, shaderViews, unorderedViews,
                                   false, 0, "PTexture2D_Array", view, uav, "PTexture2DArray_UAV");
}

PResult PTextureCubeMapArrayD3D11::create(const void* image, bool shaderViews, bool unorderedViews,
                                                bool forceDynamic) {
    if (forceDynamic && isRenderTargetTexture(*this)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    D3D11_SHADER_RESOURCE_VIEW_DESC view = shaderView(D3D11_SRV_DIMENSION_TEXTURECUBEARRAY);
    // The last value counts whole cubes, not faces, while the unordered view and the shape below
    // count faces. With m_slices 3 the shader view gets 3 and the other two get 18.
    view.TextureCubeArray = {0, m_mipmapCount + 1, 0, m_slices};
    D3D11_UNORDERED_ACCESS_VIEW_DESC uav = unorderedView(D3D11_UAV_DIMENSION_TEXTURE2DARRAY);
    uav.Texture2DArray = {0, 0, m_slices * 6};
    return createImageArrayTexture(*this, {m_size, m_size, 1, m_slices * 6, true}, image, shaderViews, unorderedViews,
                                   false, D3D11_RESOURCE_MISC_TEXTURECUBE, "PTextureCubeMapArray", view, uav,
                                   "PTextureCubemap_Array_UAV");
}

// Changes only the stored values. Direct3D textures that already exist keep their old size and
// format until they are released and created again.
PResult PTexture2D::setDimensions(std::uint32_t width, std::uint32_t height, PTextureFormatBase* format,
                                  std::uint32_t mipCount) {
    if (checkMipCount(width > height ? width : height, mipCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // Returns without recomputing m_maxMipLevel, so after a change of the automatic-mipmap flag
    // alone updateMipCount has to be called directly.
    if (width == m_width && height == m_height && format == m_format && mipCount == m_mipmapCount) {
        return ZE_RESULT_NO_ERROR;
    }
    m_width = width;
    m_height = height;
    m_format = format;
    m_mipmapCount = mipCount;
    updateMipCount();
    return ZE_RESULT_NO_ERROR;
}

// With automatic mipmaps the larger side decides: a 256 x 64 texture uses the lowest level for
// 256, whatever its m_mipmapCount. Otherwise the two values are equal.
std::uint32_t PTexture2D::updateMipCount() {
    m_maxMipLevel = (m_textureFlags & kFlagAutomaticMipmaps) != 0 ? getMaxMipLevel(m_width > m_height ? m_width : m_height)
                                                                  : m_mipmapCount;
    return m_maxMipLevel;
}

// As with the 2D version, existing Direct3D textures are not rebuilt, and a rejected mip count
// leaves all values as they were.
PResult PTexture3D::setDimensions(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                  PTextureFormatBase* format, std::uint32_t mipCount) {
    // The depth does not widen the range check, only the automatic chain.
    if (checkMipCount(width > height ? width : height, mipCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    if (width == m_width && height == m_height && depth == m_depth && format == m_format && mipCount == m_mipmapCount) {
        return ZE_RESULT_NO_ERROR;
    }
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_format = format;
    m_mipmapCount = mipCount;
    // For 64 x 32 x 256 the mip count is checked against 64, but the automatic chain is computed
    // from 256.
    std::uint32_t largest = width > height ? width : height;
    largest = largest > depth ? largest : depth;
    m_maxMipLevel = (m_textureFlags & kFlagAutomaticMipmaps) != 0 ? getMaxMipLevel(largest) : mipCount;
    return ZE_RESULT_NO_ERROR;
}

// Reflection: the Direct3D parts add no members; the concrete classes are
// the ones clusters hold.
#define ZIZUZ_TEXTURE_CLASS(Class, Kind, Parent, Name) \
    ZIZUZ_DEFINE_CLASS(Class, Kind, Parent, Name)      \
    void Class::describeClass(PClassDescriptor*) {}

// The parent given for each abstract class is the base of its kind, passing over the PTextureD3D11
// template between them, which has no entry of its own. The concrete classes then name the
// abstract ones as parents.
ZIZUZ_TEXTURE_CLASS(PTexture2DD3D11, PClassDescriptorAbstract, PTexture2DBase, "PTexture2DD3D11")
ZIZUZ_TEXTURE_CLASS(PTexture3DD3D11, PClassDescriptorAbstract, PTexture3DBase, "PTexture3DD3D11")
ZIZUZ_TEXTURE_CLASS(PTextureCubeMapD3D11, PClassDescriptorAbstract, PTextureCubeMapBase, "PTextureCubeMapD3D11")
ZIZUZ_TEXTURE_CLASS(PTexture2DArrayD3D11, PClassDescriptorAbstract, PTexture2DArrayBase, "PTexture2DArrayD3D11")
ZIZUZ_TEXTURE_CLASS(PTextureCubeMapArrayD3D11, PClassDescriptorAbstract, PTextureCubeMapArrayBase,
                    "PTextureCubeMapArrayD3D11")
ZIZUZ_TEXTURE_CLASS(PTexture2D, PClassDescriptorConcrete, PTexture2DD3D11, "PTexture2D")
ZIZUZ_TEXTURE_CLASS(PTexture3D, PClassDescriptorConcrete, PTexture3DD3D11, "PTexture3D")
ZIZUZ_TEXTURE_CLASS(PTextureCubeMap, PClassDescriptorConcrete, PTextureCubeMapD3D11, "PTextureCubeMap")
ZIZUZ_TEXTURE_CLASS(PTexture2DArray, PClassDescriptorConcrete, PTexture2DArrayD3D11, "PTexture2DArray")
ZIZUZ_TEXTURE_CLASS(PTextureCubeMapArray, PClassDescriptorConcrete, PTextureCubeMapArrayD3D11, "PTextureCubeMapArray")

#undef ZIZUZ_TEXTURE_CLASS

}  // namespace PRendering
}  // namespace Zizuz
