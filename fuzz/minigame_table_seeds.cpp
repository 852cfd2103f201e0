// Writes the seed corpus of the mini-game tables' fuzz target with
// tools/tbl: the demo's card-game table whole, cut short, and with a header
// that counts more rows than it holds.
//   zizuz_fuzz_minigame_table_seeds DIR
#include <cstdio>
#include <string>

#include "tools/demo/demo_card_game.h"
#include "tools/tbl/tbl_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const TblTool::Table cards = DemoTool::cardGameTable();
    const TblTool::Bytes whole = TblTool::writeTable(cards);
    TblTool::writeFileBytes(dir + "/mg08_demo.tbl", whole);
    TblTool::Bytes cut = whole;
    TblTool::cutFile(cut, whole.size() / 3);
    TblTool::writeFileBytes(dir + "/mg08_cut.tbl", cut);
    TblTool::Table over = cards;
    over.computedKinds = false;
    over.kinds = {{"MG08Card", 2000}, {"MG08Text", 3}, {"MG08EnemyAi", 0}};
    over.rowCountOverride = 65535;
    TblTool::writeFileBytes(dir + "/mg08_miscounted.tbl", TblTool::writeTable(over));
    return 0;
}
