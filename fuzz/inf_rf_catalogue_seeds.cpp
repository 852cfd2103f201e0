// Writes the seed corpus of the reward catalogue fuzz target: the demo's
// t_infrf whole and cut short under a fresh game, a game past a few
// purchases and one with every unlock flag and maxed upgrades.
//   zizuz_fuzz_inf_rf_catalogue_seeds DIR
#include <cstdio>
#include <string>

#include "tools/demo/demo_inf_rf.h"
#include "tools/tbl/tbl_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const TblTool::Bytes whole = TblTool::writeTable(DemoTool::infRfTable());
    TblTool::Bytes cut = whole;
    TblTool::cutFile(cut, whole.size() / 2);
    // The upgrades' works, the counters' mix, the seen count, work 182 and
    // the rebuild switches, the unlock flags, the cursor moves.
    const struct {
        const char* name;
        std::uint8_t state[24];
        const TblTool::Bytes* table;
    } seeds[] = {
        {"fresh", {}, &whole},
        {"bought", {1, 2, 0, 1, 3, 1, 0, 2, 1, 0, 0, 0, 4, 1, 2, 0, 0, 0, 3, 0, 1, 0, 0x1B, 0xE4}, &whole},
        {"maxed", {2, 4, 1, 1, 3, 3, 1, 2, 3, 1, 0, 0, 15, 15, 0, 0, 0, 0, 0xFF, 0x7F, 7, 0xFF, 0x55, 0xAA}, &whole},
        {"cut", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9, 9, 9, 9, 9, 2, 0, 2, 1, 0x0F, 0xF0}, &cut},
    };
    int written = 0;
    for (const auto& seed : seeds) {
        TblTool::Bytes bytes(seed.state, seed.state + 24);
        bytes.insert(bytes.end(), seed.table->begin(), seed.table->end());
        written += TblTool::writeFileBytes(dir + "/catalogue_" + seed.name + ".bin", bytes) ? 1 : 0;
    }
    return written == 4 ? 0 : 1;
}
