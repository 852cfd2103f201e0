// webm tree FILE | webm patch IN OUT NAME[#INDEX] VALUE | webm truncate IN OUT BYTES |
// webm write OUT vp8|vp9|vp9-444 WIDTHxHEIGHT RATE FRAMES RRGGBB [RRGGBB@X,Y,W,H[+DX]]...
//     [--sound vorbis|opus RATE CHANNELS HERTZ] |
// webm sound OUT vorbis|opus RATE CHANNELS HERTZ SECONDS | webm decode IN OUT
// The sound is a sine tone at an eighth of full scale, as long as the
// pictures; decode writes the reference decoder's planes of every frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/webm/webm_decode.h"
#include "tools/webm/webm_edit.h"
#include "tools/webm/webm_writer.h"

namespace {

// Fails only when the file does not open; an empty file is read as no bytes.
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
    // Writing to a stream that did not open sets its failure state, so the result below covers
    // opening too.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: webm tree FILE\n"
                 "       webm patch IN OUT NAME[#INDEX] VALUE\n"
                 "       webm truncate IN OUT BYTES\n"
                 "       webm write OUT vp8|vp9|vp9-444 WIDTHxHEIGHT RATE FRAMES RRGGBB [RRGGBB@X,Y,W,H[+DX]]...\n"
                 "                  [--sound vorbis|opus RATE CHANNELS HERTZ]\n"
                 "       webm sound OUT vorbis|opus RATE CHANNELS HERTZ SECONDS\n"
                 "       webm decode IN OUT\n");
    return 2;
}

constexpr double kTonePeak = 1.0 / 8.0;

// CODEC RATE CHANNELS HERTZ at argv[at]; false when one is wrong.
bool parseSound(char** argv, int at, WebmWrite::SoundTrack& track, double& hertz) {
    const std::string codec = argv[at];
    const long rate = std::strtol(argv[at + 1], nullptr, 10);
    const long channels = std::strtol(argv[at + 2], nullptr, 10);
    hertz = std::strtod(argv[at + 3], nullptr);
    // The negated comparison also refuses a NaN, which hertz <= 0.0 would let through.
    if ((codec != "vorbis" && codec != "opus") || rate < 8000 || rate > 192000 || channels < 1 || channels > 2 ||
        !(hertz > 0.0)) {
        return false;
    }
    track.codec = codec == "opus" ? WebmWrite::SoundCodec::kOpus : WebmWrite::SoundCodec::kVorbis;
    track.sampleRate = static_cast<std::uint32_t>(rate);
    track.channels = static_cast<std::uint32_t>(channels);
    return true;
}

// Prints its own message on failure, so the callers only have to return 1.
bool encodeTone(const WebmWrite::SoundTrack& track, double seconds, double hertz, WebmWrite::EncodedSound& sound) {
    std::string error;
    if (!WebmWrite::encodeSound(track, WebmWrite::sineTone(track, seconds, hertz, kTonePeak), sound, &error)) {
        std::fprintf(stderr, "webm: %s\n", error.c_str());
        return false;
    }
    return true;
}

int sound(int argc, char** argv) {
    WebmWrite::SoundTrack track;
    double hertz = 0.0;
    // argv[7] is read only when the count is right. The test below relies on the same order: argc
    // is compared before parseSound touches its arguments.
    const double seconds = argc == 8 ? std::strtod(argv[7], nullptr) : 0.0;
    if (argc != 8 || !parseSound(argv, 3, track, hertz) || !(seconds > 0.0) || seconds > 600.0) {
        return usage();
    }
    WebmWrite::EncodedSound encoded;
    if (!encodeTone(track, seconds, hertz, encoded)) {
        return 1;
    }
    // The two null pointers stand for the absent picture track and its frames.
    return writeFile(argv[2], WebmWrite::writeContainer({nullptr, nullptr, &track, &encoded})) ? 0 : 1;
}

int decode(const char* in, const char* out) {
    std::vector<std::uint8_t> file;
    if (!readFile(in, file)) {
        std::fprintf(stderr, "webm: cannot read %s\n", in);
        return 1;
    }
    std::vector<std::uint8_t> planes;
    std::string error;
    // The output is written only after the whole file has decoded, so the frames before an error
    // never reach the disk.
    if (!WebmDecode::decodePictures(file, planes, &error)) {
        std::fprintf(stderr, "webm: %s: %s\n", in, error.c_str());
        return 1;
    }
    return writeFile(out, planes) ? 0 : 1;
}

bool parseColour(const char* text, WebmWrite::Colour& colour) {
    unsigned int r = 0, g = 0, b = 0;
    int used = 0;
    // %n stores how many characters were read and is not counted in the result. "12345" also gives
    // three numbers, 12, 34 and 5, but uses only five characters and is refused. Text behind the
    // sixth digit is not looked at, which parseRect needs because its '@' follows there.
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

// "FF0000@10,20,30,40+2" is a red rectangle 30 wide and 40 high at 10,20 that moves two pixels to
// the right with each frame.
bool parseRect(const char* text, Rect& rect) {
    const char* at = std::strchr(text, '@');
    int used = 0;
    if (at == nullptr || at - text != 6 || !parseColour(text, rect.colour) ||
        std::sscanf(at + 1, "%d,%d,%d,%d%n", &rect.x, &rect.y, &rect.width, &rect.height, &used) != 4) {
        return false;
    }
    // used counts from behind the '@', so this is the first character after the height.
    const char* rest = at + 1 + used;
    if (*rest == '+') {
        int more = 0;
        // The number may have a sign of its own: "+-2" moves to the left. Without the suffix the
        // step stays 0.
        if (std::sscanf(rest + 1, "%d%n", &rect.step, &more) != 1) {
            return false;
        }
        rest += 1 + more;
    }
    return *rest == '\0';
}

// Reads argv[3] to argv[7] at once, so the caller must have made sure of at least 8 arguments.
int write(int argc, char** argv) {
    WebmWrite::VideoTrack track;
    const std::string codec = argv[3];
    unsigned int width = 0, height = 0;
    char tail = 0;
    WebmWrite::Colour background;
    const long rate = std::strtol(argv[5], nullptr, 10);
    const long frames = std::strtol(argv[6], nullptr, 10);
    // The %c finds anything behind the height: "320x240" gives two results, "320x240p" three,
    // which is refused.
    if ((codec != "vp8" && codec != "vp9" && codec != "vp9-444") ||
        std::sscanf(argv[4], "%ux%u%c", &width, &height, &tail) != 2 || rate <= 0 || rate > 240 || frames <= 0 ||
        frames > 100000 || !parseColour(argv[7], background)) {
        return usage();
    }
    track.codec = codec == "vp8" ? WebmWrite::Codec::kVp8 : WebmWrite::Codec::kVp9;
    track.fullChroma = codec == "vp9-444";
    // The sound's options close the line.
    WebmWrite::SoundTrack soundTrack;
    double hertz = 0.0;
    bool withSound = false;
    // 8 fixed arguments and 5 for the sound make 13. The option is looked for only at the fifth
    // place from the end, and argc is then lowered by 5 so that the loop below does not take its
    // values for rectangles.
    if (argc >= 13 && std::strcmp(argv[argc - 5], "--sound") == 0) {
        if (!parseSound(argv, argc - 4, soundTrack, hertz)) {
            return usage();
        }
        withSound = true;
        argc -= 5;
    }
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
    // Every picture is built before the first is encoded, so memory grows with the number of
    // frames.
    for (long frame = 0; frame < frames; ++frame) {
        WebmWrite::Picture picture = WebmWrite::flatPicture(width, height, background, track.fullChroma);
        // Rectangles are drawn in the order of the command line. One at x 10 with step 2 stands at
        // 20 in frame 5.
        for (const Rect& rect : rects) {
            WebmWrite::fillRect(picture, rect.x + rect.step * static_cast<int>(frame), rect.y, rect.width, rect.height,
                                rect.colour);
        }
        pictures.push_back(std::move(picture));
    }
    std::string error;
    std::vector<WebmWrite::EncodedFrame> encoded;
    if (!WebmWrite::encodeFrames(track, pictures, encoded, &error)) {
        std::fprintf(stderr, "webm: %s\n", error.c_str());
        return 1;
    }
    WebmWrite::EncodedSound sound;
    // 50 frames at a rate of 25 give 2 seconds of sound. Both are converted first, as an integer
    // division would drop the fraction.
    if (withSound && !encodeTone(soundTrack, static_cast<double>(frames) / static_cast<double>(rate), hertz, sound)) {
        return 1;
    }
    // Holds only pointers to the locals above, which must live until the container is written.
    // Null pointers mean no sound.
    const WebmWrite::MovieTracks movie{&track, &encoded, withSound ? &soundTrack : nullptr,
                                       withSound ? &sound : nullptr};
    return writeFile(argv[2], WebmWrite::writeContainer(movie)) ? 0 : 1;
}

}  // namespace

// write, sound and decode are handled before any file is read: for the first two argv[2] is the
// output, which need not exist yet, and decode reads its input itself. The remaining commands
// share the read below.
int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[1];
    if (command == "write") {
        return argc >= 8 ? write(argc, argv) : usage();
    }
    if (command == "sound") {
        return sound(argc, argv);
    }
    if (command == "decode") {
        return argc == 4 ? decode(argv[2], argv[3]) : usage();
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
        // Only ever shortens; without the test, resize would fill a larger size up with zeros.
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
            // "SimpleBlock#3" selects the fourth block, as the index counts from 0 and is 0
            // without a '#'. The number is read before the resize cuts it off the name.
            index = static_cast<std::uint32_t>(std::strtoul(name.c_str() + hash + 1, nullptr, 10));
            name.resize(hash);
        }
        const std::uint64_t id = WebmEdit::elementIdOf(name);
        std::string error;
        // An unknown name stops before the patch, so error is still empty then and the message is
        // chosen by the id.
        if (id == 0 || !WebmEdit::patchElement(file, id, index, argv[5], &error)) {
            std::fprintf(stderr, "webm: cannot patch %s: %s\n", argv[4], id == 0 ? "unknown name" : error.c_str());
            return 1;
        }
        return writeFile(argv[3], file) ? 0 : 1;
    }
    return usage();
}
