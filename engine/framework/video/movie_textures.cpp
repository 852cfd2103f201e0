// Movie texture preparation and mapping.
#include "engine/framework/video/movie_textures.h"

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PVideo {

namespace {

constexpr std::uint32_t kChromaCopies = 2;
constexpr std::int32_t kMovieChromaFlag = 0x200;

// Brings a texture to the wanted size and number of copies, and leaves it untouched in both
// respects when they already match. A copies value of 0 means the texture keeps its own buffer
// count and does not get the chroma flag.
void prepare(PRendering::PTexture2D& texture, std::uint32_t width, std::uint32_t height, const char* formatName,
             std::uint32_t copies) {
    bool remake = false;
    // The copies are changed with the resources gone, so every copy gets its
    // texture when they are made again.
    if (copies != 0 && texture.m_buffers.count() != copies) {
        if (texture.isCreated()) {
            logPrintf(1, "Altering buffer count of PTexture2D whilst bound.  Rebind needed.\n");
            texture.releaseResources();
        }
        texture.m_buffers.setCount(copies);
        // The old index could lie beyond the new number of copies, so it starts again at the
        // first.
        texture.m_currentBuffer = 0;
        remake = true;
    }
    if (texture.m_width != width || texture.m_height != height) {
        if (texture.isCreated()) {
            texture.releaseResources();
        }
        texture.setDimensions(width, height, PRendering::findBuiltInTextureFormat(formatName), 0);
        texture.m_textureFlags &= ~PRendering::PTextureCommonBase::kFlagAutomaticMipmaps;
        texture.updateMipCount();
        remake = true;
    }
    // Made once, after both changes, so a new count together with a new size does not create the
    // resources twice. Without a format nothing is created.
    if (remake && texture.m_format != nullptr) {
        texture.createResources();
    }
    if (copies != 0) {
        texture.m_textureFlags |= kMovieChromaFlag;
    }
}

}  // namespace

void prepareMovieTextures(PRendering::PTexture2D& luma, PRendering::PTexture2D& chroma, std::uint32_t width,
                          std::uint32_t height) {
    // Luma has one channel at full size; chroma has two channels at half the width and height,
    // rounded down. A 1280 by 720 movie gets 640 by 360 chroma.
    prepare(luma, width, height, "L8", 0);
    prepare(chroma, width >> 1, height >> 1, "RG8", kChromaCopies);
}

// On success the caller must hand mapped back to unmapMovieTexture. On failure mapped is reset to
// its default and there is nothing for the caller to unmap.
bool mapMovieTexture(PRendering::PTexture2D& texture, PMappedMovieTexture& mapped) {
    PRendering::PTextureMapping mapping{};
    if (PRendering::PTexture2D::mapNextBuffer(texture, mapping, &mapped.m_copy) != ZE_RESULT_NO_ERROR) {
        mapped = PMappedMovieTexture();
        return false;
    }
    if (mapping.m_levelCount == 0 || mapping.m_levels[0] == nullptr) {
        // The mapping itself succeeded here, so it is undone before the reset wipes the copy
        // number that the unmap needs.
        texture.unmapCopy(mapped.m_copy);
        mapped = PMappedMovieTexture();
        return false;
    }
    mapped.m_data = mapping.m_levels[0];
    mapped.m_rowPitch = mapping.m_rowPitches[0];
    return true;
}

void unmapMovieTexture(PRendering::PTexture2D& texture, const PMappedMovieTexture& mapped) {
    if (mapped.m_data != nullptr) {
        texture.unmapCopy(mapped.m_copy);
    }
}

}  // namespace PVideo
}  // namespace Zizuz
