// Writes the seed corpus of the table reader's fuzz target with tools/tbl:
// one table of every row kind the writer knows (plain and enciphered), one
// table per kind, the endless dungeon's table of the mode's tests, the
// victory link talk's table whole and damaged, and cut and miscounted forms.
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
    // The victory link talk's table: two characters, their pair and its own
    // talk; then the pair cut short, its condition without its NUL, more
    // pairs than the header counts and a row of a kind the table lacks.
    using N = std::int64_t;
    const TblTool::Row pair = TblTool::schemaRow(
        "BtlWinLinkPair", {{"pairId", N{7}}, {"member1", N{3}}, {"member2", N{5}}, {"talkerId", N{3}},
                           {"answererId", N{5}}, {"talkMode", N{1}}, {"suffix", std::string("-")},
                           {"condition", std::string("CondYes")}});
    TblTool::Table btlwin;
    btlwin.rows = {TblTool::schemaRow("BtlWinLinkChr", {{"charId", N{3}}, {"name", std::string("Ivo")}}),
                   TblTool::schemaRow("BtlWinLinkChr", {{"charId", N{5}}, {"name", std::string("Neda")}}), pair,
                   TblTool::schemaRow("BtlWinLinkOnlyPairOf", {{"pairId", N{7}}, {"talkMotion", N{11}}})};
    TblTool::writeFileBytes(dir + "/t_btlwin.tbl", TblTool::writeTable(btlwin));
    TblTool::Table btlwinCut = btlwin;
    btlwinCut.rows[2].payload.resize(30);
    TblTool::writeFileBytes(dir + "/t_btlwin_cut.tbl", TblTool::writeTable(btlwinCut));
    TblTool::Table btlwinOpen = btlwin;
    btlwinOpen.rows[2].payload.pop_back();
    TblTool::writeFileBytes(dir + "/t_btlwin_open_string.tbl", TblTool::writeTable(btlwinOpen));
    TblTool::Table btlwinOver = btlwin;
    btlwinOver.rows.insert(btlwinOver.rows.end(), {pair, pair});
    btlwinOver.rows.push_back(TblTool::Row{"BtlWinLinkElse", TblTool::RowBuilder().u32(5).bytes(), -1});
    btlwinOver.computedKinds = false;
    btlwinOver.kinds = {{"BtlWinLinkChr", 2}, {"BtlWinLinkPair", 1}, {"BtlWinLinkOnlyPairOf", 1}};
    TblTool::writeFileBytes(dir + "/t_btlwin_overcount.tbl", TblTool::writeTable(btlwinOver));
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
