// webm tree FILE | webm patch IN OUT NAME[#INDEX] VALUE | webm truncate IN OUT BYTES |
// webm write OUT vp8|vp9 WIDTHxHEIGHT RATE FRAMES RRGGBB [RRGGBB@X,Y,W,H[+DX]]...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/webm/webm_edit.h"
#include "tools/webm/webm_writer.h"

namespace {

bool readFile(const char* path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: webm tree FILE\n"
                 "       webm patch IN OUT NAME[#INDEX] VALUE\n"
                 "       webm truncate IN OUT BYTES\n"
                 "       webm write OUT vp8|vp9 WIDTHxHEIGHT RATE FRAMES RRGGBB [RRGGBB@X,Y,W,H[+DX]]...\n");
    return 2;
}

bool parseColour(const char* text, WebmWrite::Colour& colour) {
    unsigned int r = 0, g = 0, b = 0;
    int used = 0;
    if (std::sscanf(text, "%2x%2x%2x%n", &r, &g, &b, &used) != 3 || used != 6) {
        return false;
    }
    colour = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    return true;
}

// A rectangle over the background, moved DX pixels right each frame.
struct Rect {
    WebmWrite::Colour colour;
    int x = 0, y = 0, width = 0, height = 0, step = 0;
};

bool parseRect(const char* text, Rect& rect) {
    const char* at = std::strchr(text, '@');
    int used = 0;
    if (at == nullptr || at - text != 6 || !parseColour(text, rect.colour) ||
        std::sscanf(at + 1, "%d,%d,%d,%d%n", &rect.x, &rect.y, &rect.width, &rect.height, &used) != 4) {
        return false;
    }
    const char* rest = at + 1 + used;
    if (*rest == '+') {
        int more = 0;
        if (std::sscanf(rest + 1, "%d%n", &rect.step, &more) != 1) {
            return false;
        }
        rest += 1 + more;
    }
    return *rest == '\0';
}

int write(int argc, char** argv) {
    WebmWrite::VideoTrack track;
    const std::string codec = argv[3];
    unsigned int width = 0, height = 0;
    char tail = 0;
    WebmWrite::Colour background;
    const long rate = std::strtol(argv[5], nullptr, 10);
    const long frames = std::strtol(argv[6], nullptr, 10);
    if ((codec != "vp8" && codec != "vp9") || std::sscanf(argv[4], "%ux%u%c", &width, &height, &tail) != 2 ||
        rate <= 0 || rate > 240 || frames <= 0 || frames > 100000 || !parseColour(argv[7], background)) {
        return usage();
    }
    track.codec = codec == "vp8" ? WebmWrite::Codec::kVp8 : WebmWrite::Codec::kVp9;
    track.width = width;
    track.height = height;
    track.frameRate = static_cast<std::uint32_t>(rate);
    std::vector<Rect> rects;
    for (int n = 8; n < argc; ++n) {
        Rect rect;
        if (!parseRect(argv[n], rect)) {
            std::fprintf(stderr, "webm: bad rectangle %s\n", argv[n]);
            return 2;
        }
        rects.push_back(rect);
    }
    std::vector<WebmWrite::Picture> pictures;
    for (long frame = 0; frame < frames; ++frame) {
        WebmWrite::Picture picture = WebmWrite::flatPicture(width, height, background);
        for (const Rect& rect : rects) {
            WebmWrite::fillRect(picture, rect.x + rect.step * static_cast<int>(frame), rect.y, rect.width, rect.height,
                                rect.colour);
        }
        pictures.push_back(std::move(picture));
    }
    std::string error;
    const std::vector<std::uint8_t> movie = WebmWrite::writeMovie(track, pictures, &error);
    if (movie.empty()) {
        std::fprintf(stderr, "webm: %s\n", error.c_str());
        return 1;
    }
    return writeFile(argv[2], movie) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    if (command == "write") {
        return argc >= 8 ? write(argc, argv) : usage();
    }
    std::vector<std::uint8_t> file;
    if (!readFile(argv[2], file)) {
        std::fprintf(stderr, "webm: cannot read %s\n", argv[2]);
        return 1;
    }
    if (command == "tree" && argc == 3) {
        std::fputs(WebmEdit::describeTree(file).c_str(), stdout);
        return 0;
    }
    if (command == "truncate" && argc == 5) {
        const unsigned long long bytes = std::strtoull(argv[4], nullptr, 10);
        if (bytes < file.size()) {
            file.resize(bytes);
        }
        return writeFile(argv[3], file) ? 0 : 1;
    }
    if (command == "patch" && argc == 6) {
        std::string name = argv[4];
        std::uint32_t index = 0;
        const std::size_t hash = name.find('#');
        if (hash != std::string::npos) {
            index = static_cast<std::uint32_t>(std::strtoul(name.c_str() + hash + 1, nullptr, 10));
            name.resize(hash);
        }
        const std::uint64_t id = WebmEdit::elementIdOf(name);
        std::string error;
        if (id == 0 || !WebmEdit::patchElement(file, id, index, argv[5], &error)) {
            std::fprintf(stderr, "webm: cannot patch %s: %s\n", argv[4], id == 0 ? "unknown name" : error.c_str());
            return 1;
        }
        return writeFile(argv[3], file) ? 0 : 1;
    }
    return usage();
}
