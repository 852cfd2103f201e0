// Creation and release of the views of render targets.
#include "engine/d3d11/render_target_d3d11.h"

#include <cstring>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_kinds.h"

#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// A table of n null entries in place of the old one (whose views are gone).
template <class View>
PResult resizeViewTable(PSharray<View*>& table, std::uint32_t count) {
    // Drops the storage without releasing any view, so callers holding views must run
    // releaseViewTable first.
    table.reset();
    // A single entry lives inside the table itself, and only two or more need an allocated block.
    // A target with one level therefore allocates nothing, while one with 10 levels takes 10
    // pointers, 80 bytes in a 64-bit build.
    if (count == 1) {
        table.m_u.m_single = nullptr;
    } else if (count > 1) {
        auto** entries = static_cast<View**>(PArrayBlock::allocate(std::uint64_t{count} * sizeof(View*), 8));
        if (entries == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Entries must start as null: if creating a view fails halfway, the remaining entries are
        // still visited by releaseViewTable.
        std::memset(static_cast<void*>(entries), 0, std::uint64_t{count} * sizeof(View*));
        table.m_u.m_els = entries;
    }
    // Set only once the storage exists, so a failed allocation never leaves a count without
    // entries behind it.
    table.m_count = count;
    return ZE_RESULT_NO_ERROR;
}

// Releases the views one by one and then empties the table. The count matters beyond this
// function, since isCreated and the checks in the createViews functions read it.
template <class View>
void releaseViewTable(PSharray<View*>& table) {
    for (std::uint32_t index = 0; index < table.count(); ++index) {
        releaseObject(table[index]);
    }
    table.reset();
}

// The counterpart of releaseViewTable for cube maps, with six views to release for each mip level.
template <class View>
void releaseFaceTable(PArray<PCubeFaceViews<View>>& table) {
    for (PCubeFaceViews<View>& level : table) {
        for (View*& face : level.m_faces) {
            releaseObject(face);
        }
    }
    table.reset();
}

template <class View>
PResult resizeFaceTable(PArray<PCubeFaceViews<View>>& table, std::uint32_t count) {
    table.reset();
    if (table.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // As in resizeViewTable, the faces must read as null until their views are made.
    std::memset(static_cast<void*>(table.begin()), 0, sizeof(PCubeFaceViews<View>) * count);
    return ZE_RESULT_NO_ERROR;
}

// Decides whether a target gets depth-stencil views or render-target views; a target's texture has
// one format, so only one of the two sets is filled.
bool isDepthFormat(const PTextureFormatBase* format) {
    return (format->m_flags & PTextureFormatBase::kFlagDepth) != 0;
}

// The texture's Direct3D objects, made when it has not been created.
PResult ensureTexture(PTextureCommonBase* texture, std::uint8_t kind) {
    // The kind alone selects the static_cast, so it must match the real class of the texture;
    // nothing checks this at run time.
    switch (kind) {
        case PRenderTargetBase::kKind2D: {
            auto* texture2D = static_cast<PTexture2DD3D11*>(texture);
            return texture2D->isCreated() ? ZE_RESULT_NO_ERROR : texture2D->createResources();
        }
        case PRenderTargetBase::kKind3D: {
            auto* texture3D = static_cast<PTexture3DD3D11*>(texture);
            if (texture3D->isCreated()) {
                return ZE_RESULT_NO_ERROR;
            }
            PResult result = ZE_RESULT_NO_ERROR;
            // When the first buffer already has its Direct3D texture, nothing is created and the
            // texture is only marked as created.
            if (texture3D->m_buffers.at(0)->m_texture == nullptr) {
                bool unordered = (texture3D->m_textureFlags & PTextureCommonBase::kFlagUnorderedAccess) != 0;
                result = texture3D->create(nullptr, true, unordered, false);
            }
            // Written on failure too, as 0, so the mark never claims a texture that could not be
            // made.
            texture3D->m_created = result == ZE_RESULT_NO_ERROR ? 1 : 0;
            return result;
        }
        case PRenderTargetBase::kKindCubeMap: {
            auto* cube = static_cast<PTextureCubeMapD3D11*>(texture);
            if (cube->isCreated()) {
                return ZE_RESULT_NO_ERROR;
            }
            PResult result = ZE_RESULT_NO_ERROR;
            // Same scheme as for 3D textures: create only if the first buffer has no Direct3D
            // texture, then record the outcome.
            if (cube->m_buffers.at(0)->m_texture == nullptr) {
                result = cube->create(nullptr, true, false, false);
            }
            cube->m_created = result == ZE_RESULT_NO_ERROR ? 1 : 0;
            return result;
        }
        // An unlisted kind has nothing to prepare; the switch in createViews likewise makes no
        // views for it and reports success.
        default:
            return ZE_RESULT_NO_ERROR;
    }
}

PResult createViews2D(PRenderTargetD3D11& target, ID3D11Device* device) {
    auto* texture = static_cast<PTexture2DD3D11*>(target.m_texture);
    PTexture2DBufferD3D11* copy = texture->m_buffers.at(0);
    ID3D11Texture2D* source = copy->m_texture;
    // A target that resolves is drawn into the multisampled texture, so the views must refer to
    // that one. Without such a texture they fall back to the ordinary one.
    if (target.resolves() && copy->m_multisampleTexture != nullptr) {
        source = copy->m_multisampleTexture;
    }
    // With no texture there is nothing to view. This counts as success and leaves the tables
    // untouched.
    if (source == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // The views follow what the device really made: the sample count it
    // granted and one view per level, so that any mip can be bound.
    D3D11_TEXTURE2D_DESC description{};
    source->GetDesc(&description);
    const bool multisampled = description.SampleDesc.Count > 1;
    // Direct3D 11 allows only one mip level in a multisampled texture. A 1024x1024 texture with a
    // full mip chain has 11 levels and gets 11 views; with 4 samples it gets one.
    const std::uint32_t levels = multisampled ? 1 : description.MipLevels;
    const auto format = static_cast<DXGI_FORMAT>(texture->m_format->m_targetViewFormat);
    if (isDepthFormat(texture->m_format)) {
        // The table's size tells whether it fits the texture: a table of the wanted size is kept,
        // and any other size leads to a rebuild.
        if (target.m_depthViews.count() == levels) {
            return ZE_RESULT_NO_ERROR;
        }
        // Has to precede the resize, which would otherwise discard the pointers and leak the
        // views.
        releaseViewTable(target.m_depthViews);
        if (resizeViewTable(target.m_depthViews, levels) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (std::uint32_t level = 0; level < levels; ++level) {
            D3D11_DEPTH_STENCIL_VIEW_DESC view{};
            view.Format = format;
            view.ViewDimension = multisampled ? D3D11_DSV_DIMENSION_TEXTURE2DMS : D3D11_DSV_DIMENSION_TEXTURE2D;
            // In the multisampled case the loop runs once with level 0, and Direct3D reads no mip
            // slice for that dimension.
            view.Texture2D.MipSlice = level;
            if (FAILED(device->CreateDepthStencilView(source, &view, &target.m_depthViews[level]))) {
                // Views made before the failure stay in the table, from which releaseResources
                // releases them.
                return ZE_RESULT_UNKNOWN_ERROR;
            }
            setDebugName(target.m_depthViews[level], "PRenderTarget_DSV", &target);
        }
        return ZE_RESULT_NO_ERROR;
    }
    if (target.m_colourViews.count() == levels) {
        return ZE_RESULT_NO_ERROR;
    }
    // The colour branch follows the same order as the depth branch: release, resize, then one view
    // per level.
    releaseViewTable(target.m_colourViews);
    if (resizeViewTable(target.m_colourViews, levels) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t level = 0; level < levels; ++level) {
        D3D11_RENDER_TARGET_VIEW_DESC view{};
        view.Format = format;
        view.ViewDimension = multisampled ? D3D11_RTV_DIMENSION_TEXTURE2DMS : D3D11_RTV_DIMENSION_TEXTURE2D;
        view.Texture2D.MipSlice = level;
        if (FAILED(device->CreateRenderTargetView(source, &view, &target.m_colourViews[level]))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        setDebugName(target.m_colourViews[level], "PRenderTarget_RTV", &target);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult createViews3D(PRenderTargetD3D11& target, ID3D11Device* device) {
    auto* texture = static_cast<PTexture3DD3D11*>(target.m_texture);
    // Direct3D 11 has no depth-stencil view dimension for 3D textures, so a depth format is
    // refused before anything is made.
    if (isDepthFormat(texture->m_format)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (target.m_colourViews.count() == 1) {
        return ZE_RESULT_NO_ERROR;
    }
    // No release is needed first, as this function only ever gives the table one entry and has
    // already returned if it is there.
    if (resizeViewTable(target.m_colourViews, 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    D3D11_RENDER_TARGET_VIEW_DESC view{};
    view.Format = static_cast<DXGI_FORMAT>(texture->m_format->m_targetViewFormat);
    view.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
    // Mip level 0, first depth slice 0, and all slices. With a depth of 32, the one view covers
    // slices 0 to 31, and a geometry shader can choose among them.
    view.Texture3D = {0, 0, texture->m_description.Depth};
    if (FAILED(device->CreateRenderTargetView(texture->m_buffers.at(0)->m_texture, &view, &target.m_colourViews[0]))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    setDebugName(target.m_colourViews[0], "PRenderTarget_RTV", &target);
    return ZE_RESULT_NO_ERROR;
}

// Shared by colour and depth cubes. The caller fills in the format and dimension and passes a
// function that makes one view. The description is a copy, so the loop can rewrite its array part
// for each view. Three levels give 3 views of whole levels and 18 of single faces, 21 in all.
template <class View, class Description, class Create>
PResult createCubeViews(PSharray<View*>& table, PArray<PCubeFaceViews<View>>& faces, std::uint32_t levels,
                        Description view, Create create, const void* owner) {
    if (table.count() == levels) {
        return ZE_RESULT_NO_ERROR;
    }
    // Both tables are released together because they describe the same levels and must keep the
    // same length.
    releaseViewTable(table);
    releaseFaceTable(faces);
    if (resizeViewTable(table, levels) != ZE_RESULT_NO_ERROR || resizeFaceTable(faces, levels) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t level = 0; level < levels; ++level) {
        // The numbers are the mip level, the first array slice and the slice count: here all six
        // faces of the level at once.
        view.Texture2DArray = {level, 0, 6};
        if (FAILED(create(&view, &table[level]))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        setDebugName(table[level], "PRenderTarget_Cube", owner);
        for (std::uint32_t face = 0; face < 6; ++face) {
            // One slice only, for drawing to a single face. Direct3D orders the slices of a cube
            // +X, -X, +Y, -Y, +Z, -Z, so face 2 is +Y.
            view.Texture2DArray = {level, face, 1};
            if (FAILED(create(&view, &faces[level].m_faces[face]))) {
                return ZE_RESULT_UNKNOWN_ERROR;
            }
            setDebugName(faces[level].m_faces[face], "PRenderTarget_CubeFace", owner);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult createViewsCube(PRenderTargetD3D11& target, ID3D11Device* device) {
    auto* texture = static_cast<PTextureCubeMapD3D11*>(target.m_texture);
    ID3D11Texture2D* source = texture->m_buffers.at(0)->m_texture;
    // The stored count leaves out the top level: 9 mipmaps mean 10 levels, and so 10 entries in
    // each table.
    const std::uint32_t levels = texture->m_mipmapCount + 1;
    const bool multisampled = texture->m_description.SampleDesc.Count > 1;
    const auto format = static_cast<DXGI_FORMAT>(texture->m_format->m_targetViewFormat);
    if (isDepthFormat(texture->m_format)) {
        D3D11_DEPTH_STENCIL_VIEW_DESC view{};
        view.Format = format;
        view.ViewDimension = multisampled ? D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY : D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
        // The lambda captures by reference, which is enough because createCubeViews calls it only
        // before returning.
        return createCubeViews(
            target.m_depthViews, target.m_depthFaceViews, levels, view,
            [&](const D3D11_DEPTH_STENCIL_VIEW_DESC* d, ID3D11DepthStencilView** out) {
                return device->CreateDepthStencilView(source, d, out);
            },
            &target);
    }
    D3D11_RENDER_TARGET_VIEW_DESC view{};
    view.Format = format;
    view.ViewDimension = multisampled ? D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY : D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    return createCubeViews(
        target.m_colourViews, target.m_colourFaceViews, levels, view,
        [&](const D3D11_RENDER_TARGET_VIEW_DESC* d, ID3D11RenderTargetView** out) {
            return device->CreateRenderTargetView(source, d, out);
        },
        &target);
}

// A target made by reflection needs the class's default texture to exist,
// but is not built on it: that shared image would be marked a render-target
// texture, and so would every texture made from it afterwards. The target's
// texture is not stored, so its owner gives it one.
bool constructWithoutTexture(void* objectStart) {
    if (PClassDescriptor::getDefaultInstance(PTexture2D::getStaticClassDescriptor()) == nullptr) {
        return false;
    }
    ::new (objectStart) PRenderTarget(nullptr);
    return true;
}

}  // namespace

// The class has no default constructor, so reflection is given constructWithoutTexture to build
// instances in memory it provides.
ZIZUZ_DEFINE_CLASS(PRenderTarget, PClassDescriptorWithoutDefaultConstructor, PRenderTargetBase, "PRenderTarget",
                   &constructWithoutTexture)
void PRenderTarget::describeClass(PClassDescriptor*) {}

PRenderTargetD3D11::~PRenderTargetD3D11() {
    // The lock's outermost hold builds the render interface: a target that
    // goes before there is one (or after it at exit) is in no slot of it.
    if (renderInterfaceExists()) {
        PDeviceContextLockGuard lock;
        // Done before the views are released, so that the render interface no longer refers to
        // this target while it is being taken apart.
        getRenderInterfaceLocked().forgetRenderTarget(this);
    }
    // For a 2D target this also releases the Direct3D objects of its texture, which is why it must
    // run while m_texture is still attached.
    if (isCreated()) {
        releaseResources();
    }
    // isCreated looks only at the tables of whole levels, so the face tables are released here
    // regardless. After releaseResources they are already empty and the loops do nothing.
    releaseFaceTable(m_colourFaceViews);
    releaseFaceTable(m_depthFaceViews);
}

PResult PRenderTargetD3D11::createViews() {
    if (m_texture == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // The format supplies the view format and the depth flag, so neither views nor texture are
    // attempted without a known one.
    if (m_texture->m_format == nullptr || m_texture->m_format == getUnknownTextureFormat()) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // The views are made on the texture's Direct3D objects, so these must exist first. An error
    // here is passed on unchanged and leaves the tables alone.
    PResult result = ensureTexture(m_texture, m_kind);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Held until return, covering both the access to the render interface and the creation of the
    // views.
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    if (device == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    switch (m_kind) {
        case kKind2D:
            return createViews2D(*this, device);
        case kKind3D:
            return createViews3D(*this, device);
        case kKindCubeMap:
            return createViewsCube(*this, device);
        default:
            return ZE_RESULT_NO_ERROR;
    }
}

PResult PRenderTargetD3D11::releaseResources() {
    releaseFaceTable(m_colourFaceViews);
    releaseFaceTable(m_depthFaceViews);
    releaseViewTable(m_colourViews);
    releaseViewTable(m_depthViews);
    // Only a 2D target goes on to its texture; for 3D and cube targets just the views are
    // released.
    if (m_kind != kKind2D || m_texture == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    auto* texture = static_cast<PTexture2DD3D11*>(m_texture);
    if (texture->isCreated()) {
        texture->releaseResources();
    }
    return ZE_RESULT_NO_ERROR;
}

// Returns null for a level beyond the table, hence for every level before createViews has run. The
// caller gets the table's own pointer, with no reference added. The const_cast is only for reading
// the entry.
ID3D11RenderTargetView* PRenderTargetD3D11::getColourView(std::uint32_t level) const {
    auto& table = const_cast<PSharray<ID3D11RenderTargetView*>&>(m_colourViews);
    return level < table.count() ? table[level] : nullptr;
}

ID3D11DepthStencilView* PRenderTargetD3D11::getDepthView(std::uint32_t level) const {
    auto& table = const_cast<PSharray<ID3D11DepthStencilView*>&>(m_depthViews);
    return level < table.count() ? table[level] : nullptr;
}

// Level and face are both checked, so a face of 6 or more gives null, as does any level of a 2D or
// 3D target, whose face tables stay empty.
ID3D11RenderTargetView* PRenderTargetD3D11::getColourFaceView(std::uint32_t level, std::uint32_t face) const {
    return level < m_colourFaceViews.count() && face < 6 ? m_colourFaceViews[level].m_faces[face] : nullptr;
}

ID3D11DepthStencilView* PRenderTargetD3D11::getDepthFaceView(std::uint32_t level, std::uint32_t face) const {
    return level < m_depthFaceViews.count() && face < 6 ? m_depthFaceViews[level].m_faces[face] : nullptr;
}

}  // namespace PRendering
}  // namespace Zizuz
