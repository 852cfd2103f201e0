// Writes the seed corpus of the floor generation's fuzz target: halves of
// one and two floors in both halves, small and large, square and long, a
// fresh run and replays of saved records with factors in and out of range.
//   zizuz_fuzz_maze_floor_seeds DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One corpus entry. The members do not follow the input's byte order and the struct may hold
// padding, so bytesOf writes them out one by one instead of copying the struct.
struct Setting {
    const char* name;
    // Bit 0 asks for a replay, bit 1 for the second half, bit 2 for two floors: 5 is a replay of
    // two floors in the first half.
    std::uint8_t flags;
    // Two sizes per floor; the second pair goes unused without bit 2. In squared_3x5 the pair 3, 5
    // becomes 4x4 because 3 * 5 + 1 = 4 * 4, while 2, 3 finds no square and is only clamped up to
    // 4x4.
    std::uint8_t sizes[4];
    // P0, P1, P2 and P10 of the 17 parameters.
    std::uint8_t blocks[3];
    std::uint8_t deadEnds;
    std::uint32_t seed;
    // Compared with a draw of 0-99, so 0 never squares a floor and 100 always tries to.
    float squareChance;
    float deadEndDefine;
    // The factor and the retries reach the run record only when bit 0 of the flags is set; a fresh
    // run ignores them.
    float factor;
    std::int32_t retries[12];
    // Bytes 3, 4 and 11-16 of the parameters: switch, stopper, traps and
    // special rooms; then defines 141, 142, 147, 148, 155-158 and 162.
    std::uint8_t wishes[8];
    float passDefines[9];
};

const Setting kSettings[] = {
    {"first_half_5x7", 0, {5, 7, 0, 0}, {1, 0, 1}, 2, 1u, 0.0f, 2.0f, 0.0f, {}, {}, {}},
    {"upper_two_floors", 6, {9, 9, 7, 11}, {0, 2, 0}, 3, 12345u, 0.0f, 2.0f, 0.0f, {}, {}, {}},
    {"large_15x15", 0, {15, 15, 0, 0}, {1, 0, 1}, 4, 0xdeadbeefu, 0.0f, 3.0f, 0.0f, {}, {}, {}},
    {"squared_3x5", 4, {3, 5, 2, 3}, {0, 0, 1}, 1, 77u, 100.0f, 1.0f, 0.0f, {}, {}, {}},
    {"long_4x15", 2, {4, 15, 15, 4}, {1, 1, 0}, 2, 4242u, 0.0f, 2.0f, 0.0f, {}, {}, {}},
    {"replay_nan_factor", 1, {8, 8, 0, 0}, {1, 0, 1}, 2, 99u, 0.0f, 2.0f, std::nanf(""), {3, 1, 0, 2, 0, 0, 5, 0, 1}, {}, {}},
    {"replay_relaxed", 5, {6, 10, 10, 6}, {0, 0, 0}, 0, 5u, 0.0f, 2.0f, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {}, {}},
    {"replay_wide_counters", 7, {12, 5, 5, 12}, {2, 2, 2}, 6, 31u, 50.0f, -4.0f, 3.5f,
     {-7, 20, 11, 1000, 4, 0, 100, 2, 6, 4, 9, 2}, {}, {}},
    {"wishes_switch_blind_wedge", 4, {9, 9, 8, 10}, {1, 0, 1}, 3, 808u, 0.0f, 2.0f, 0.0f, {},
     {1, 1, 1, 0, 0, 0, 1, 0}, {1, 20, 50, 50, 2, 1.5f, 1, 1.2f, 40}},
    {"wishes_stopper_fire_hills", 6, {11, 7, 7, 11}, {0, 1, 0}, 5, 4711u, 0.0f, 3.0f, 0.0f, {},
     {0, 1, 0, 0, 0, 1, 0, 1}, {2, 100, 0, 100, 4, 2, 2, 2, 99}},
    {"wishes_hostile_defines", 0, {9, 9, 0, 0}, {0, 0, 0}, 2, 5150u, 0.0f, 2.0f, 0.0f, {},
     {1, 1, 1, 1, 1, 1, 1, 1}, {1e9f, -5, 1e9f, -1e9f, std::nanf(""), std::nanf(""), 1e9f, -3, -2}},
};

// Builds the byte string in the order the fuzz target's Input takes its fields: 122 bytes for
// every setting. A field added, dropped or resized here shifts all that follow it.
std::vector<std::uint8_t> bytesOf(const Setting& s) {
    std::vector<std::uint8_t> out;
    const auto put = [&out](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    put(&s.flags, 1);
    put(s.sizes, 4);
    // Parameters 5, 6, 8 and 9 are set nowhere below and stay 0.
    std::uint8_t params[17] = {};
    params[0] = s.blocks[0];
    params[1] = s.blocks[1];
    params[2] = s.blocks[2];
    params[7] = 1;
    params[10] = s.deadEnds;
    // Entry n is the parameter that wishes[n] fills: wishes[6] lands in parameter 15.
    const std::uint32_t wished[8] = {3, 4, 11, 12, 13, 14, 15, 16};
    for (std::uint32_t n = 0; n < 8; ++n) {
        params[wished[n]] = s.wishes[n];
    }
    put(params, sizeof params);
    put(&s.seed, 4);
    put(&s.squareChance, 4);
    put(&s.deadEndDefine, 4);
    put(&s.factor, 4);
    put(s.retries, sizeof s.retries);
    put(s.passDefines, sizeof s.passDefines);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 1;
    }
    for (const Setting& setting : kSettings) {
        const std::string path = std::string(argv[1]) + "/" + setting.name;
        const std::vector<std::uint8_t> bytes = bytesOf(setting);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
