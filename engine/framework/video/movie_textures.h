// The owner's two movie textures: luma ("L8", the movie's size) and chroma
// ("RG8", half the size, U then V in each texel, two buffered copies), made
// to fit the movie and written through their next buffered copy so that the
// render thread keeps reading the copy it was given.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}

namespace PVideo {

// Sizes both textures for a movie of width x height (the chroma texture's
// sides halved, the remainder dropped) and makes their resources.
void prepareMovieTextures(PRendering::PTexture2D& luma, PRendering::PTexture2D& chroma, std::uint32_t width,
                          std::uint32_t height);

// Where a texture's next copy is mapped; empty when it could not be.
struct PMappedMovieTexture {
    std::uint8_t* m_data = nullptr;
    std::uint32_t m_rowPitch = 0;
    std::uint32_t m_copy = 0;
};
bool mapMovieTexture(PRendering::PTexture2D& texture, PMappedMovieTexture& mapped);
void unmapMovieTexture(PRendering::PTexture2D& texture, const PMappedMovieTexture& mapped);

}  // namespace PVideo
}  // namespace Zizuz
