// The Direct3D 11 part of the five texture kinds and the concrete texture
// classes: one Direct3D texture per buffered copy, created with the image
// data laid out level after level, with its shader-resource and
// unordered-access views.
#pragma once

#include <cstdint>

#include "engine/d3d11/buffered_copies.h"
#include "engine/rendering/texture_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

struct PTexture2DBufferD3D11 {
    ID3D11Texture2D* m_texture;
    ID3D11Texture2D* m_multisampleTexture;
    ID3D11ShaderResourceView* m_shaderResourceView;
    ID3D11UnorderedAccessView* m_unorderedAccessView;
    std::uint8_t* m_mainMemoryBuffer;
    ID3D11Texture2D* m_stagingTexture;
    std::int32_t m_useCount;
};

struct PTexture3DBufferD3D11 {
    ID3D11Texture3D* m_texture;
    ID3D11ShaderResourceView* m_shaderResourceView;
    ID3D11UnorderedAccessView* m_unorderedAccessView;
    std::uint8_t* m_mainMemoryBuffer;
    std::int32_t m_useCount;
};

struct PTextureCubeMapBufferD3D11 {
    ID3D11Texture2D* m_texture;
    ID3D11ShaderResourceView* m_shaderResourceView;
    ID3D11UnorderedAccessView* m_unorderedAccessView;
    std::uint8_t* m_mainMemoryBuffer;
    std::int32_t m_useCount;
};

struct PTextureArrayBufferD3D11 {
    ID3D11Texture2D* m_texture;
    ID3D11ShaderResourceView* m_shaderResourceView;
    ID3D11UnorderedAccessView* m_unorderedAccessView;
    std::int32_t m_useCount;
};

// The levels of one mapped copy: a pointer, a row pitch and a depth pitch
// per level (block formats count rows of 4 x 4 blocks); entries past the
// mapped levels are zero.
struct PTextureMapping {
    static constexpr std::uint32_t kMaxLevels = 15;
    std::uint8_t* m_levels[kMaxLevels];
    std::uint32_t m_rowPitches[kMaxLevels];
    std::uint32_t m_depthPitches[kMaxLevels];
    std::uint32_t m_levelCount;
};

// A mapped cube map: the six faces of each level.
struct PCubeMapMapping {
    static constexpr std::uint32_t kMaxLevels = PTextureMapping::kMaxLevels;
    std::uint8_t* m_faces[kMaxLevels][6];
    std::uint32_t m_rowPitches[kMaxLevels];
    std::uint32_t m_levelCount;
};

// The operations every kind offers. create creates the texture of
// every copy, with the image (or nothing) as initial data, then the views
// asked for: 23 without a device, 5 for forceDynamic on a kind or texture
// that refuses it, 9 when Direct3D refuses a texture or view. createResources
// creates without an image unless copy 0 has its texture, and marks the
// texture created whatever the result.
template <class Base, class Record>
class PTextureD3D11 : public Base {
public:
    PTextureD3D11() = default;
    // Releases every copy's Direct3D objects.
    ~PTextureD3D11();

    bool isCreated() const { return m_created != 0; }
    void releaseResources();
    Record* getBuffer(std::uint32_t copy) { return m_buffers.at(copy); }
    // The copy's views; null for a copy out of range.
    ID3D11ShaderResourceView* getShaderResourceView(std::uint32_t copy) {
        Record* record = m_buffers.at(copy);
        return record != nullptr ? record->m_shaderResourceView : nullptr;
    }
    ID3D11UnorderedAccessView* getUnorderedAccessView(std::uint32_t copy) {
        Record* record = m_buffers.at(copy);
        return record != nullptr ? record->m_unorderedAccessView : nullptr;
    }

    PBufferedCopies<Record> m_buffers;
    std::uint32_t m_created = 0;
};

class PTexture2DD3D11 : public PTextureD3D11<PTexture2DBase, PTexture2DBufferD3D11> {
    ZIZUZ_REFLECTED_CLASS();

    PResult create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic);
    PResult createResources();
    ID3D11Texture2D* getTexture(std::uint32_t copy);
    // Maps copy n for writing: the top level and, without automatic mipmaps,
    // the m_mipmapCount levels below it. 3 when n is no copy, 21 when the
    // copy has no texture, 9 when a level cannot be mapped. A texture made
    // without CPU write access is written through a main-memory image, kept
    // until the release, with a performance warning.
    PResult map(std::uint32_t copy, PTextureMapping& mapping);
    // Unmaps or uploads what map handed out and makes copy n current; 3 and
    // 21 as map.
    PResult unmap(std::uint32_t copy);
    // Maps copy n for reading, through a staging copy made once when the
    // texture lacks CPU read access; 3, 21 and 9 as map.
    PResult mapForRead(std::uint32_t copy, PTextureMapping& mapping);
    // 21 without CPU read access when the copy was never read-mapped.
    PResult unmapAfterRead(std::uint32_t copy);
    // Resizes the copy array after the copies fall idle; 5 for 0, 13
    // without memory. Callers shrink only textures that are not created.
    PResult setBufferCount(std::uint32_t count);
    // The caller protocol: maps copy m_currentBuffer + 1 (wrapping), after
    // waiting for that copy's pending uses unless on the render thread, and
    // marks the texture mapped; the copy goes to *copy.
    PResult mapNextCopy(PTextureMapping& mapping, std::uint32_t* copy);
    // Unmaps that copy; on success it is current and the texture unmapped.
    PResult unmapCopy(std::uint32_t copy);

    D3D11_TEXTURE2D_DESC m_description{};
};

class PTexture3DD3D11 : public PTextureD3D11<PTexture3DBase, PTexture3DBufferD3D11> {
    ZIZUZ_REFLECTED_CLASS();

    PResult create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic);
    PResult createResources();
    // As for 2D textures; a level's depth slices lie one after another.
    PResult map(std::uint32_t copy, PTextureMapping& mapping);
    PResult unmap(std::uint32_t copy);

    D3D11_TEXTURE3D_DESC m_description{};
};

class PTextureCubeMapD3D11 : public PTextureD3D11<PTextureCubeMapBase, PTextureCubeMapBufferD3D11> {
    ZIZUZ_REFLECTED_CLASS();

    PResult create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic);
    PResult createResources();
    ID3D11Texture2D* getTexture(std::uint32_t copy);
    // Always through a main-memory image of the six faces, each with its
    // levels; the unmap uploads them face by face. 3 and 21 as for 2D.
    PResult map(std::uint32_t copy, PCubeMapMapping& mapping);
    PResult unmap(std::uint32_t copy);

    D3D11_TEXTURE2D_DESC m_description{};
};

class PTexture2DArrayD3D11 : public PTextureD3D11<PTexture2DArrayBase, PTextureArrayBufferD3D11> {
    ZIZUZ_REFLECTED_CLASS();

    PResult create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic);

    D3D11_TEXTURE2D_DESC m_description{};
};

class PTextureCubeMapArrayD3D11 : public PTextureD3D11<PTextureCubeMapArrayBase, PTextureArrayBufferD3D11> {
    ZIZUZ_REFLECTED_CLASS();

    PResult create(const void* image, bool shaderViews, bool unorderedViews, bool forceDynamic);

    D3D11_TEXTURE2D_DESC m_description{};
};

class PTexture2D : public PTexture2DD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    // Size, format and mip count: 3 (nothing changed) for a mip count the
    // larger side cannot hold, 0 at once for unchanged values; then the
    // lowest level in use follows from the larger side with automatic
    // mipmaps, else from the mip count.
    PResult setDimensions(std::uint32_t width, std::uint32_t height, PTextureFormatBase* format, std::uint32_t mipCount);
    // Recomputes m_maxMipLevel from the stored values and returns it.
    std::uint32_t updateMipCount();
    // Maps the copy after the current one (wrapping) for writing: 7 when the
    // texture has no format; makes its resources when they do not exist;
    // off the render thread it first waits until the render thread no
    // longer uses that copy. unmapCopy then makes the copy current.
    static PResult mapNextBuffer(PTexture2D& texture, PTextureMapping& mapping, std::uint32_t* copy);
};

class PTexture3D : public PTexture3DD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    // As for 2D textures; the depth joins only the automatic chain.
    PResult setDimensions(std::uint32_t width, std::uint32_t height, std::uint32_t depth, PTextureFormatBase* format,
                          std::uint32_t mipCount);
};

class PTextureCubeMap : public PTextureCubeMapD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

class PTexture2DArray : public PTexture2DArrayD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

class PTextureCubeMapArray : public PTextureCubeMapArrayD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

// Levels of the texture's images: m_mipmapCount + 1, or 1 with automatic
// mipmaps off and no mip level in use.
std::uint32_t getTextureMipLevels(const PTextureCommonBase& texture);

}  // namespace PRendering
}  // namespace Zizuz
