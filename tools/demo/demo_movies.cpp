/*
 * Paints every frame of a movie as an RGB picture, converts it to YUV planes and has WebmWrite
 * encode the whole run as VP8. Data goes one way: a DemoMovie description and a frame number give
 * a Picture, toYuv halves its chroma, and writeDemoMovie gathers the frames before encoding.
 * buildDemoMovies does this for the listed movies and appends the results to the caller's files.
 * No state is kept between calls, and empty bytes are the sign of failure throughout.
 */
#include "tools/demo/demo_movies.h"

#include <algorithm>

#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_paint.h"

namespace DemoTool {
namespace {

// Alpha is fixed at 255, so {16, 24, 64} packs to 0xFF101840. Red and green are widened to 32 bits
// before they are shifted.
std::uint32_t moviePacked(WebmWrite::Colour colour) {
    return 0xFF000000u | std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
}

// The movie's picture of one frame in RGB: its background, its mark where
// the frame has moved it and its caption.
Picture movieFramePicture(const DemoMovie& movie, std::uint32_t frame) {
    Picture picture(kDemoMovieWidth, kDemoMovieHeight);
    picture.fill(moviePacked(movie.background));
    // Computed from the frame number alone, so frames can be drawn in any order. The opening's
    // last frame, 29, has its mark from 0 + 9 * 29 = 261 to 301, still inside the width of 320.
    const std::int32_t x = movie.markX + movie.markStep * static_cast<std::int32_t>(frame);
    fillRect(picture, {x, movie.markY, x + movie.markWidth, movie.markY + movie.markHeight}, moviePacked(movie.mark));
    if (movie.caption != nullptr) {
        LetterStyle letters;
        letters.size = 30;
        letters.colour = moviePacked(movie.captionColour);
        letters.outline = 0x00000000u;
        drawLetters(picture, {0, movie.captionTop, static_cast<std::int32_t>(kDemoMovieWidth), movie.captionBottom},
                    movie.caption, letters);
    }
    return picture;
}

// The picture in the movie's studio-range YUV: luma per pixel, chroma the
// mean of each 2 x 2 cell.
WebmWrite::Picture toYuv(const Picture& picture) {
    WebmWrite::Picture out = WebmWrite::flatPicture(picture.width, picture.height, {0, 0, 0});
    // Rounded up so that an odd last column keeps a chroma sample: a width of 5 gives 3, the
    // movies' 320 gives 160.
    const std::uint32_t chromaWidth = (picture.width + 1) / 2;
    for (std::uint32_t cy = 0; cy < (picture.height + 1) / 2; ++cy) {
        for (std::uint32_t cx = 0; cx < chromaWidth; ++cx) {
            std::uint32_t u = 0;
            std::uint32_t v = 0;
            std::uint32_t count = 0;
            // The limits cut the cell at an odd edge, where it holds one or two pixels. A cell
            // starts inside the picture, so count is at least 1 when it divides below.
            for (std::uint32_t y = 2 * cy; y < std::min(2 * cy + 2, picture.height); ++y) {
                for (std::uint32_t x = 2 * cx; x < std::min(2 * cx + 2, picture.width); ++x) {
                    const std::uint8_t* rgb = picture.at(x, y);
                    std::uint8_t py = 0, pu = 0, pv = 0;
                    WebmWrite::colourToYuv({rgb[0], rgb[1], rgb[2]}, py, pu, pv);
                    out.y[std::size_t{y} * picture.width + x] = py;
                    u += pu;
                    v += pv;
                    ++count;
                }
            }
            // Adding half the count rounds to nearest: a sum of 510 over 4 pixels gives 512 / 4 =
            // 128, where plain division would give 127.
            out.u[std::size_t{cy} * chromaWidth + cx] = static_cast<std::uint8_t>((u + count / 2) / count);
            out.v[std::size_t{cy} * chromaWidth + cx] = static_cast<std::uint8_t>((v + count / 2) / count);
        }
    }
    return out;
}

}  // namespace

std::string demoMoviePath(const DemoMovie& movie) { return std::string(kDemoMovieFolder) + movie.name + ".webm"; }

Bytes writeDemoMovie(const DemoMovie& movie, std::string* problem) {
    std::vector<WebmWrite::Picture> pictures;
    for (std::uint32_t n = 0; n < movie.frames; ++n) {
        pictures.push_back(toYuv(movieFramePicture(movie, n)));
    }
    // The size must be that of the pictures, which movieFramePicture makes from the same two
    // constants. The logo's 15 frames at rate 10 last 1.5 seconds.
    const WebmWrite::VideoTrack track{WebmWrite::Codec::kVp8, kDemoMovieWidth, kDemoMovieHeight, movie.frameRate};
    std::string error;
    Bytes bytes = WebmWrite::writeMovie(track, pictures, &error);
    if (bytes.empty() && problem != nullptr) {
        *problem = std::string("the movie ") + movie.name + ": " + error;
    }
    return bytes;
}

// Stops at the first movie that fails; those appended before it stay in files.
bool buildDemoMovies(std::vector<DemoFile>& files, std::string* problem) {
    for (const DemoMovie* movie : kDemoDataMovies) {
        Bytes bytes = writeDemoMovie(*movie, problem);
        if (bytes.empty()) {
            return false;
        }
        files.push_back({demoMoviePath(*movie), std::move(bytes)});
    }
    return true;
}

}  // namespace DemoTool
