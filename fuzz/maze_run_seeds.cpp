// Writes the seed corpus of the whole-run fuzz target: small runs of one or
// two floors a half with plain, upper and mark styles, in-range defines,
// colours and points, and one with NaN and huge values.
//   zizuz_fuzz_maze_run_seeds DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kLayers = 4;
// Must equal the number of keys in the target's kDefineKeys, or colours, light and points are read
// from the wrong offsets.
constexpr std::uint32_t kDefines = 23;

// Written to disk as its memory image, so the member order is the target's read order. The 4 * 9
// layer bytes fill 36, a multiple of four, which keeps padding out before the floats; five layers
// would give 45 and break that.
struct Seed {
    std::int32_t resetCount;
    std::uint8_t layers[kLayers][9];
    float defines[kDefines];
    float colours[25];
    float light[7];
    float points[4][4];
};

void write(const std::string& dir, const char* name, const Seed& seed) {
    const std::string path = dir + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return;
    }
    (void)std::fwrite(&seed, sizeof seed, 1, file);
    (void)std::fclose(file);
}

Seed plain(std::int32_t resets, std::uint8_t style) {
    Seed seed{};
    seed.resetCount = resets;
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        // Two floors in the first half and 0, 1, 2, 0 in the second over the four layers. The last
        // four bytes pair up crosswise in the target: 5 with 6 for even floors, 7 with 8 for odd
        // ones.
        const std::uint8_t bytes[9] = {2, static_cast<std::uint8_t>(l % 3), 1, style, 0x10, 5, 7, 6, 8};
        std::memcpy(seed.layers[l], bytes, sizeof bytes);
    }
    // Defines 1, 2, 5-11, 19, 22, 24, 143, 147-152, 159-162.
    const float defines[kDefines] = {40, 0.5f, 0.1f, 800, 10, 45, 8, 1.2f, 8, 0, 1, 1, 20, 50, 50, 1, 1, 50, 2,
                                     2, 1, 3, 40};
    std::memcpy(seed.defines, defines, sizeof defines);
    for (std::uint32_t n = 0; n < 25; ++n) {
        seed.colours[n] = 0.1f * static_cast<float>(n % 10);
    }
    // The target stores the first four as raw bit patterns and the last three as floats.
    const float light[7] = {0, 4, 0, 1, 0.8f, 0.5f, 12};
    std::memcpy(seed.light, light, sizeof light);
    const float points[4][4] = {{1, 0, 0, 0}, {2, 0, 1, 90}, {3, 2001.5f, 1, 45}, {6, 0, 6, 1}};
    std::memcpy(seed.points, points, sizeof points);
    return seed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    write(dir, "plain_styles", plain(5, 0));
    write(dir, "upper_styles", plain(77, 0x10));
    write(dir, "marked_styles", plain(123456, 0x21));
    Seed hostile = plain(-7, 0x31);
    for (float& value : hostile.defines) {
        value = std::nanf("");
    }
    // Index 12 is define 143. It has to be set after the loop, which would otherwise overwrite it
    // with NaN.
    hostile.defines[12] = 1.0e30f;
    for (float& value : hostile.colours) {
        value = std::nanf("");
    }
    hostile.light[6] = -1.0e30f;
    hostile.points[2][1] = 1.0e30f;
    write(dir, "nan_and_huge", hostile);
    return 0;
}
