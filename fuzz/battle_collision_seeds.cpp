// Writes the seed corpus of the collision-shape fuzz target with
// tools/script: whole entries of both kinds and an unknown one, NaN and
// infinite values, a count past the entry's end, a record cut short, an
// empty entry and the count byte alone.
//   zizuz_fuzz_battle_collision_seeds DIR
#include <cstdio>
#include <string>
#include <vector>

#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

struct Seed {
    const char* name;
    std::string body;
};

const char* const kHeader = ".script alcol\n.function AddCollision\n.function Next\nAddCollision:\n";
const char* const kTail = "Next:\n  return\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<Seed> seeds = {
        {"two_kinds", "  .collision_count 3\n  .collision 0 0.5 0 0 1.2 1\n  .collision 1 0.3 1 -1 0.8 2\n"
                      "  .collision 7 1 2 3 4 5\n"},
        {"odd_values", "  .collision_count 2\n  .collision 0 nan 1e39 -1e39 1e30 0xFFFFFFFF\n"
                       "  .collision 1 -0 1e-40 nan 3 0\n"},
        {"count_past_end", "  .collision_count 255\n  .collision 1 1 2 3 4 5\n"},
        {"cut_record", "  .collision_count 2\n  .collision 0 1 2 3 4 5\n  .bytes 0100000000\n"},
        {"empty", "  .collision_count 0\n"},
        {"count_only", "  .bytes 09\n"},
    };
    for (const Seed& seed : seeds) {
        ScriptTool::Bytes bytes;
        std::string error;
        if (!ScriptTool::assemble(std::string(kHeader) + seed.body + kTail, bytes, &error)) {
            std::fprintf(stderr, "%s: %s\n", seed.name, error.c_str());
            return 1;
        }
        if (!TblTool::writeFileBytes(dir + "/" + seed.name + ".dat", TblTool::Bytes(bytes.begin(), bytes.end()))) {
            std::fprintf(stderr, "%s: cannot be written\n", seed.name);
            return 1;
        }
    }
    return 0;
}
