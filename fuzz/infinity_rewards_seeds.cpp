// Writes the seed corpus of the endless dungeon's rewards fuzz target: the
// demo's t_infinity whole and cut short under a few game states (a prize
// battle, a material battle past the first stone, a landing, the gold pick
// and the episodes-only lottery).
//   zizuz_fuzz_infinity_rewards_seeds DIR
#include <cstdio>
#include <string>

#include "tools/demo/demo_infinity.h"
#include "tools/tbl/tbl_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const TblTool::Bytes whole = TblTool::writeTable(DemoTool::infinityTable());
    TblTool::Bytes cut = whole;
    TblTool::cutFile(cut, whole.size() / 2);
    // Flag bits: 0 prize battle, 1 material battle, 4 first stone drawn,
    // 5-7 the fixed first prizes, 8 gold pick, 9 episodes only.
    const struct {
        const char* name;
        std::uint8_t state[8];
        const TblTool::Bytes* table;
    } seeds[] = {
        {"prize", {0x01, 0x00, 1, 0, 0, 7, 3, 0}, &whole},
        {"material", {0x12, 0x00, 5, 1, 2, 9, 5, 1}, &whole},
        {"landing", {0x02, 0x00, 0, 2 | 4, 0, 1, 0, 2}, &whole},
        {"gold", {0xE1, 0x01, 2, 0, 0, 3, 9, 0}, &whole},
        {"episodes", {0x00, 0x02, 1, 0, 0, 4, 1, 1}, &whole},
        {"cut", {0x13, 0x00, 4, 1, 3, 2, 2, 2}, &cut},
    };
    int written = 0;
    for (const auto& seed : seeds) {
        TblTool::Bytes bytes(seed.state, seed.state + 8);
        bytes.insert(bytes.end(), seed.table->begin(), seed.table->end());
        written += TblTool::writeFileBytes(dir + "/rewards_" + seed.name + ".bin", bytes) ? 1 : 0;
    }
    return written == 6 ? 0 : 1;
}
