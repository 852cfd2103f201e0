// Writes the seed corpus of the table reader's fuzz target with tools/tbl:
// one table of every row kind the writer knows (plain and enciphered), one
// table per kind, the endless dungeon's table of the mode's tests, and cut
// and miscounted forms.
//   zizuz_fuzz_table_seeds DIR
#include <cstdio>
#include <string>

#include "tests/game/modes/infinity/infinity_table_source.h"
#include "tools/tbl/tbl_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    TblTool::Table all;
    int index = 0;
    for (const TblTool::Schema& schema : TblTool::allSchemas()) {
        TblTool::NamedValues values;
        for (const TblTool::FieldSpec& field : schema.fields) {
            if (field.type == TblTool::FieldType::String) {
                values.push_back({field.name, std::string("text ") + std::to_string(index)});
            } else if (field.type == TblTool::FieldType::Hex) {
                values.push_back({field.name, TblTool::Bytes{1, 2, 3, 4}});
            } else {
                values.push_back({field.name, std::int64_t{index % 7 + 1}});
            }
        }
        const TblTool::Row row = TblTool::schemaRow(schema.kind, values);
        all.rows.push_back(row);
        TblTool::Table one;
        one.rows = {row, row};
        TblTool::writeFileBytes(dir + "/kind_" + std::to_string(index) + ".tbl", TblTool::writeTable(one));
        ++index;
    }
    // The endless dungeon's table as the mode's tests write it: position
    // rows and layouts the chips take.
    TblTool::Table infinity;
    if (TblTool::parseSource(InfinityTest::kInfinityTableSource, infinity, nullptr)) {
        TblTool::writeFileBytes(dir + "/infinity.tbl", TblTool::writeTable(infinity));
    }
    // The mech battle's table with a flag string of ten thousand letters and
    // kind counts past the file.
    TblTool::Table mech;
    mech.rows.push_back(TblTool::schemaRow("MG14Pilot", {{"key", std::string("K")}, {"flags", std::string(10000, 'E')}}));
    mech.rows.push_back(TblTool::schemaRow("MG14Stage", {{"id", std::int64_t{1}}}));
    mech.computedKinds = false;
    mech.kinds = {{"MG14Pilot", 3}, {"MG14Stage", 100000}, {"MG14Actoin", 2}};
    TblTool::writeFileBytes(dir + "/t_mg14_long_flags.tbl", TblTool::writeTable(mech));
    // The stage shooter's table with a formation cell of ten thousand
    // letters, a shot whose owner is unknown and kind counts past the file.
    TblTool::Table shooter;
    shooter.rows.push_back(TblTool::schemaRow("MG16Chara", {{"key", std::string("quill")}, {"charaFlags", std::string(10000, 'M')}}));
    shooter.rows.push_back(TblTool::schemaRow("MG16Shot", {{"owner", std::string("nobody")}}));
    shooter.rows.push_back(TblTool::schemaRow("MG16Arrange", {{"group", std::int64_t{1}}, {"cell0", std::string(10000, 'z')}}));
    shooter.computedKinds = false;
    shooter.kinds = {{"MG16Chara", 3}, {"MG16Shot", 100000}, {"MG16Arrange", 2}, {"MG16MapObj", 4}};
    TblTool::writeFileBytes(dir + "/t_mg16_long_cells.tbl", TblTool::writeTable(shooter));
    // The boat course's table with both difficulties, a route per course,
    // flags of the three kinds and a header that counts fewer points.
    TblTool::Table boat;
    for (std::int64_t level = 0; level < 2; ++level) {
        boat.rows.push_back(TblTool::schemaRow("DifficultyParam", {{"difficulty", level}, {"boatSpeed0", 8.0}}));
    }
    for (std::int64_t course = 0; course < 4; ++course) {
        for (int n = 0; n < 3; ++n) {
            boat.rows.push_back(TblTool::schemaRow("CoursePoint", {{"course", course}, {"x", 10.0 * n}, {"z", 5.0 * n}}));
        }
        boat.rows.push_back(TblTool::schemaRow("FlagData", {{"course", course}, {"kind", std::int64_t{10 + course % 3}}}));
    }
    boat.computedKinds = false;
    boat.kinds = {{"DifficultyParam", 2}, {"CoursePoint", 7}, {"FlagData", 4}};
    TblTool::writeFileBytes(dir + "/t_mg12_courses.tbl", TblTool::writeTable(boat));
    const TblTool::Bytes plain = TblTool::writeTable(all);
    TblTool::writeFileBytes(dir + "/all.tbl", plain);
    TblTool::writeFileBytes(dir + "/all_enciphered.tbl", TblTool::encipherContainer(plain));
    TblTool::Bytes cut = plain;
    TblTool::cutFile(cut, plain.size() / 2);
    TblTool::writeFileBytes(dir + "/cut.tbl", cut);
    TblTool::Table over = all;
    over.computedKinds = false;
    over.kinds = {{"status", 1000}, {"item", 5}, {"magic", 0}};
    over.rowCountOverride = 65535;
    TblTool::writeFileBytes(dir + "/miscounted.tbl", TblTool::writeTable(over));
    return 0;
}
