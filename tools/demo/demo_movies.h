// The demo's movies, written by our own WebM writer: the start-up's logo
// ("kx3_logo", short, so the road stays quick) and the title's opening
// ("kx3_op", played after the press-start layer has stood idle), each a flat
// background with a marked rectangle a test can find on the screen; the
// logo's mark is the maker's emblem over the maker's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/webm/webm_writer.h"

namespace DemoTool {

struct DemoMovie {
    const char* name;  // without folder or extension
    std::uint32_t frames;
    std::uint32_t frameRate;
    WebmWrite::Colour background;
    WebmWrite::Colour mark;
    // The mark's rectangle in the movie's pixels; it moves markStep pixels
    // right each frame.
    std::int32_t markX, markY, markWidth, markHeight, markStep;
    // Words under the mark, centred in the rows [captionTop, captionBottom)
    // in the caption colour (none when null).
    const char* caption = nullptr;
    std::int32_t captionTop = 0, captionBottom = 0;
    WebmWrite::Colour captionColour;
};

constexpr std::uint32_t kDemoMovieWidth = 320;
constexpr std::uint32_t kDemoMovieHeight = 180;
constexpr const char* kDemoMovieFolder = "data/movie/webm/";

// The maker's name under the logo's emblem.
constexpr const char* kDemoMakerName = "MARLOK";
constexpr DemoMovie kDemoLogoMovie = {"kx3_logo", 15, 10, {16, 24, 64}, {240, 128, 32}, 120, 50, 80, 80, 0,
                                      kDemoMakerName, 138, 176, {240, 236, 224}};
constexpr DemoMovie kDemoOpeningMovie = {"kx3_op", 30, 10, {24, 112, 104}, {236, 236, 236}, 0, 120, 40, 30, 9,
                                        nullptr, 0, 0, {}};

// The movies of the demo data.
constexpr const DemoMovie* kDemoDataMovies[] = {&kDemoLogoMovie, &kDemoOpeningMovie};

// The path below the game root.
std::string demoMoviePath(const DemoMovie& movie);
// The movie's bytes; empty with the problem when the encoder refuses.
Bytes writeDemoMovie(const DemoMovie& movie, std::string* problem);
// The demo data's movies.
bool buildDemoMovies(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
