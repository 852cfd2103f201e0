#include "tools/demo/demo_movies.h"

namespace DemoTool {

std::string demoMoviePath(const DemoMovie& movie) { return std::string(kDemoMovieFolder) + movie.name + ".webm"; }

Bytes writeDemoMovie(const DemoMovie& movie, std::string* problem) {
    std::vector<WebmWrite::Picture> pictures;
    for (std::uint32_t n = 0; n < movie.frames; ++n) {
        WebmWrite::Picture picture = WebmWrite::flatPicture(kDemoMovieWidth, kDemoMovieHeight, movie.background);
        WebmWrite::fillRect(picture, movie.markX + movie.markStep * static_cast<std::int32_t>(n), movie.markY,
                            movie.markWidth, movie.markHeight, movie.mark);
        pictures.push_back(std::move(picture));
    }
    const WebmWrite::VideoTrack track{WebmWrite::Codec::kVp8, kDemoMovieWidth, kDemoMovieHeight, movie.frameRate};
    std::string error;
    Bytes bytes = WebmWrite::writeMovie(track, pictures, &error);
    if (bytes.empty() && problem != nullptr) {
        *problem = std::string("the movie ") + movie.name + ": " + error;
    }
    return bytes;
}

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
