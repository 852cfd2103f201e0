// Writes the seed corpus of the stage shooter's course fuzz target with
// tools/tbl: stage 1 whole, without its floors, and cut short twice.
//   zizuz_fuzz_mg16_course_seeds DIR
#include <cstdio>
#include <string>

#include "tests/game/minigames/mg16/mg16_stage_rows.h"
#include "tools/tbl/tbl_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    int written = 0;
    const auto write = [&](const std::vector<TblTool::Row>& rows, std::size_t cut) {
        TblTool::Table table;
        table.rows = rows;
        TblTool::Bytes bytes = TblTool::writeTable(table);
        if (cut != 0 && cut < bytes.size()) {
            TblTool::cutFile(bytes, cut);
        }
        if (TblTool::writeFileBytes(dir + "/mg16_" + std::to_string(written) + ".tbl", bytes)) {
            ++written;
        }
    };
    const std::vector<TblTool::Row> whole = Mg16Rows::stageOne();
    write(whole, 0);
    std::vector<TblTool::Row> noFloors;
    for (const TblTool::Row& row : whole) {
        if (row.kind != "MG16MapFloor") {
            noFloors.push_back(row);
        }
    }
    write(noFloors, 0);
    write(whole, 900);
    write(whole, 3000);
    return written == 4 ? 0 : 1;
}
