// The default textures and sampler state.
#include "engine/rendering/renderer/default_resources.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Keeps one 2D texture, one 3D texture, one cube map and one sampler state for the whole program.
// The getters return addresses that never change, whether or not device resources exist behind
// them at that moment. createDefaultResources describes the textures, fills them with a
// checkerboard and creates what is not there yet. releaseDefaultResources gives up the device side
// but leaves the objects, so creation can follow again.
constexpr std::uint32_t k2DSize = 4;
constexpr std::uint32_t k3DSize = 4;
constexpr std::uint32_t kCubeSize = 8;
constexpr std::uint32_t kTexelBytes = 4;
constexpr std::uint32_t kCubeFaces = 6;
// The largest image: six faces of the cube map with its levels.
constexpr std::uint32_t kImageBytes = (kCubeSize * kCubeSize + 16 + 4 + 1) * kTexelBytes * kCubeFaces;

struct PDefaultResources {
    PTexture2D m_texture2D;
    PTexture3D m_texture3D;
    PTextureCubeMap m_cubeMap;
    PSamplerState m_samplerState;
};

// Built on first use and never destroyed: the textures' storage belongs to
// whichever heap is live, which is gone by the time statics are destroyed.
PDefaultResources& resources() {
    alignas(PDefaultResources) static unsigned char storage[sizeof(PDefaultResources)];
    // The language runs this initializer once, even when several threads arrive together. As the
    // object is built in plain bytes, no destructor is registered for it.
    static PDefaultResources* instance = new (storage) PDefaultResources();
    return *instance;
}

// The checkerboard in every level, slice and image of a texture, laid out
// image after image, level after level, as texture creation reads it.
void fillImage(std::uint8_t* image, const PTextureCommonBase& texture, std::uint32_t size, std::uint32_t depth,
               std::uint32_t images) {
    // The level count is read from the texture, so its size, format and mipmap fields must be set
    // before this call.
    const std::uint32_t levels = getTextureMipLevels(texture);
    for (std::uint32_t index = 0; index < images; ++index) {
        for (std::uint32_t level = 0; level < levels; ++level) {
            // Edge and depth halve per level and stop at 1: the 3D texture's 4 by 4 by 4 goes to 2
            // by 2 by 2, then to a single texel. With a depth of 1, as for the 2D texture and the
            // cube map, each level has one slice.
            const std::uint32_t edge = size >> level != 0 ? size >> level : 1;
            const std::uint32_t slices = depth >> level != 0 ? depth >> level : 1;
            for (std::uint32_t slice = 0; slice < slices; ++slice) {
                fillCheckerPattern(image, edge, edge, edge * kTexelBytes);
                // Rows and slices are packed without padding, so the next slice begins right
                // behind this one.
                image += edge * edge * kTexelBytes;
            }
        }
    }
}

// As an exact match that is no template, this overload is chosen for 2D textures; the 3D texture
// and the cube map take the template below.
bool hasTexture(PTexture2D& texture) {
    return texture.getTexture(0) != nullptr;
}
template <class Texture>
bool hasTexture(Texture& texture) {
    return texture.getBuffer(0) != nullptr && texture.getBuffer(0)->m_texture != nullptr;
}

// A texture made with its image holds the pattern in every copy; one that
// has its device texture already holds it and is left alone.
template <class Texture>
void createWithPattern(Texture& texture, std::uint32_t size, std::uint32_t depth, std::uint32_t images) {
    if (hasTexture(texture)) {
        return;
    }
    // The cube map needs the most: edges of 8, 4, 2 and 1 make 64 + 16 + 4 + 1 = 85 texels, times
    // 4 bytes and 6 faces 2040 bytes. fillImage does not check the end, so larger default sizes
    // need a new sum in kImageBytes.
    std::uint8_t image[kImageBytes];
    fillImage(image, texture, size, depth, images);
    (void)texture.create(image, true, false, false);
    // A later call goes by hasTexture and not by this mark, so a texture still without its device
    // texture is tried again.
    texture.m_created = 1;
}

}  // namespace

PTexture2D* getDefaultTexture2D() {
    return &resources().m_texture2D;
}

PTexture3D* getDefaultTexture3D() {
    return &resources().m_texture3D;
}

PTextureCubeMap* getDefaultCubeMap() {
    return &resources().m_cubeMap;
}

PSamplerState* getDefaultSamplerState() {
    return &resources().m_samplerState;
}

// Can be called repeatedly, as each resource is created only while it is missing. Without a device
// it touches nothing and still reports success.
PResult createDefaultResources(PRenderInterface& renderInterface) {
    if (!renderInterface.hasDevice()) {
        return ZE_RESULT_NO_ERROR;
    }
    PDefaultResources& defaults = resources();
    PTextureFormatBase* format = findTextureFormat("RGBA8");
    // Each kind has its own test, so a format that cannot be used for one kind leaves out that
    // texture only.
    if (format != nullptr && (format->m_flags & PTextureFormatBase::kFlagUsable2D) != 0) {
        PTexture2D& texture = defaults.m_texture2D;
        // A texture that already has this shape is not given its dimensions again, since it may be
        // in use with its image.
        if (texture.m_width != k2DSize || texture.m_height != k2DSize || texture.m_format != format) {
            (void)texture.setDimensions(k2DSize, k2DSize, format, 0);
        }
        texture.m_textureFlags |= PTextureCommonBase::kFlagPlaceholder;
        createWithPattern(texture, k2DSize, 1, 1);
    }
    if (format != nullptr && (format->m_flags & PTextureFormatBase::kFlagUsable3D) != 0) {
        PTexture3D& texture = defaults.m_texture3D;
        if (texture.m_width != k3DSize || texture.m_height != k3DSize || texture.m_depth != k3DSize ||
            texture.m_format != format) {
            (void)texture.setDimensions(k3DSize, k3DSize, k3DSize, format, 0);
        }
        texture.m_textureFlags |= PTextureCommonBase::kFlagPlaceholder;
        createWithPattern(texture, k3DSize, k3DSize, 1);
    }
    if (format != nullptr && (format->m_flags & PTextureFormatBase::kFlagUsableCubeMap) != 0) {
        PTextureCubeMap& texture = defaults.m_cubeMap;
        // Written on each call, and before createWithPattern, because the number of levels filled
        // depends on them.
        texture.m_size = kCubeSize;
        texture.m_format = format;
        texture.m_mipmapCount = 0;
        texture.m_maxMipLevel = 0;
        texture.m_textureFlags = (texture.m_textureFlags & ~PTextureCommonBase::kFlagAutomaticMipmaps) |
                                 PTextureCommonBase::kFlagPlaceholder;
        createWithPattern(texture, kCubeSize, 1, kCubeFaces);
    }
    PSamplerState& sampler = defaults.m_samplerState;
    // The settings are written only while no sampler exists, so they always precede its creation
    // and never change under a live one.
    if (!sampler.isCreated()) {
        sampler.m_minFilter = 0;
        sampler.m_magFilter = 0;
        sampler.m_wrapS = 1;
        sampler.m_wrapT = 1;
        sampler.m_wrapR = 1;
        sampler.m_lodBias = 0.0f;
        sampler.m_maxAnisotropy = 0.0f;
        sampler.m_borderColor = 0;
        sampler.m_baseLevel = 0;
        sampler.m_maxLevel = 1;
        sampler.m_flags &= ~PSamplerStateBase::kFlagCompare;
        (void)sampler.createResource();
    }
    return ZE_RESULT_NO_ERROR;
}

// Pointers from the getters stay valid afterwards, because only the device resources go. If
// nothing has used the set before, this call builds it first.
PResult releaseDefaultResources() {
    PDefaultResources& defaults = resources();
    if (defaults.m_samplerState.isCreated()) {
        (void)defaults.m_samplerState.releaseResource();
    }
    defaults.m_cubeMap.releaseResources();
    defaults.m_cubeMap.m_created = 0;
    defaults.m_texture3D.releaseResources();
    defaults.m_texture3D.m_created = 0;
    defaults.m_texture2D.releaseResources();
    defaults.m_texture2D.m_created = 0;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
