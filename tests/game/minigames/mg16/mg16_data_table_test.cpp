// The stage shooter's table from files of tools/tbl and hand-written bytes:
// the corrections made while reading (speeds, flags, shot sizes, spheres
// and sizes by the character's scale, depth of field, piece scales), the
// formation cells and groups, the owners of shots, the lookups, the
// overflow line, records the file lacks, and damaged or huge files.
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/mg16/mg16_data_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// The start of the overflow line; a test adds the record kind's name and the closing bracket.
const char* const kOverflow = "t_mg16:構造体件数をオーバーした。(";

// Model and script names follow from the key. The defaults, scale 1, kind 2 and no flags, describe
// an enemy whose sizes the reader leaves alone, so a test names just what it wants changed.
TblTool::Row chara(const S& key, N id, double scale = 1.0, N kind = 2, const S& flags = "") {
    return row("MG16Chara", {{"key", key}, {"modelName", S{"CH_" + key}}, {"aniScriptName", S{"ani_" + key}},
                             {"scale", scale}, {"height", 2.0}, {"aimHeight", 0.5}, {"standHeight", 1.0},
                             {"standDepth", 3.0}, {"moveSpeed", N{10}}, {"charaKind", kind}, {"charaFlags", flags},
                             {"charaId", id}});
}

// The key ties the sphere to the character row of the same key, whose scale and kind change the
// radius and offset on reading.
TblTool::Row atari(const S& key, double radius) {
    return row("MG16Atari", {{"key", key}, {"nodeName", S{"NODE_A"}}, {"radius", radius}, {"offset0", 1.0},
                             {"offset1", 2.0}, {"offset2", 3.0}});
}

// The owner is a character's key, and the low four bits of the flags decide whether player or
// enemy corrections apply. The round numbers make each factor readable from the result.
TblTool::Row shot(const S& owner, N flags) {
    return row("MG16Shot", {{"owner", owner}, {"shotFlags", flags}, {"offset0", 1.0}, {"offset1", -2.0},
                            {"power", 1.0}, {"hitRadius", 2.0}, {"vibrationStrength", 1.0},
                            {"vibrationTime", 2.0}});
}

// Cells are named cell0, cell1 and so on in the order given, so the position in the list is the
// column. Columns not given stay out of the row. The interval is ten times the group, so a line
// can be told by it.
TblTool::Row arrange(N group, std::initializer_list<S> cells) {
    TblTool::NamedValues values = {{"group", group}, {"interval", N{group * 10}}};
    int column = 0;
    for (const S& cell : cells) {
        values.push_back({"cell" + std::to_string(column++), cell});
    }
    return row("MG16Arrange", values);
}

TEST_F(TableFixture, Mg16TableCorrectsValuesWhileReading) {
    // Row order matters here: the first shot stands before its character, while the other two
    // stand after theirs.
    writeRows("t_mg16",
              {shot("quill", 1), chara("quill", 1, 2.0, 1, "MS"), chara("enemy_a", 20, 1.0, 2, "Q"),
               row("MG16Chara", {{"key", S{"slow"}}, {"scale", 1.0}, {"moveSpeed", N{-10}}}),
               row("MG16Chara", {{"key", S{"fast"}}, {"scale", 1.0}, {"moveSpeed", N{2147483647}}}),
               row("MG16Chara", {{"key", S{"back"}}, {"scale", 1.0}, {"moveSpeed", N{-2147483647 - 1}}}),
               atari("quill", 1.0), atari("enemy_a", 1.0), shot("quill", 0x2), shot("enemy_a", 0x10),
               row("MG16MapColor", {{"stageId", N{2}}, {"dofRatio", 3.0}, {"dofRange", 10.0}}),
               row("MG16MapObj", {{"stageId", N{1}}, {"pieceName", S{"gate"}}, {"scale0", 2.0}, {"scale1", 0.0},
                                  {"scale2", 3.0}}),
               row("MG16MapEff", {{"stageId", N{1}}, {"pieceEffectId", N{2390}}, {"pieceName", S{"fx.eff"}},
                                  {"scale", 4.0}}),
               row("MG16MapFloor", {{"stageId", N{1}}, {"pieceName", S{"floor"}}, {"blendKind", N{3}}})});
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    ASSERT_EQ(table.charas.count(), 5u);
    const MG16Chara& quill = table.charas[0];
    EXPECT_EQ(quill.moveSpeed, 11) << "10 x 1.11 truncated";
    // 10 x 1.11 = 11.1 in the negative, which rounding down would turn into -12.
    EXPECT_EQ(table.charas[2].moveSpeed, -11) << "truncated toward zero";
    // Converting a float outside the int range is undefined in C++, so the product must be limited
    // before it is converted.
    EXPECT_EQ(table.charas[3].moveSpeed, 2147483647) << "a speed past the range stops at its end";
    EXPECT_EQ(table.charas[4].moveSpeed, -2147483647 - 1);
    // Each known letter sets its own bit, and the two letters together give 0x84.
    EXPECT_EQ(quill.charaFlags, 0x84u);
    EXPECT_EQ(table.charas[1].charaFlags, 0u) << "an unknown letter sets nothing";
    EXPECT_FLOAT_EQ(quill.height, 4.0f) << "sizes follow the scale 2";
    EXPECT_FLOAT_EQ(quill.aimHeight, 1.0f);
    EXPECT_FLOAT_EQ(quill.standHeight, 2.0f);
    EXPECT_FLOAT_EQ(quill.standDepth, 6.0f);
    EXPECT_FLOAT_EQ(table.charas[1].height, 2.0f) << "a scale of 1 changes nothing";

    ASSERT_EQ(table.ataris.count(), 2u);
    // 1.0 x 0.5 x 2 = 1.0, the same number the enemy's untouched sphere shows below.
    EXPECT_FLOAT_EQ(table.ataris[0].radius, 1.0f) << "a player's sphere is halved, then doubled";
    // The offset takes the scale but not the halving: 3 x 2 = 6.
    EXPECT_FLOAT_EQ(table.ataris[0].offset[2], 6.0f);
    EXPECT_FLOAT_EQ(table.ataris[1].radius, 1.0f);
    EXPECT_FLOAT_EQ(table.ataris[1].offset[2], 3.0f);

    ASSERT_EQ(table.shots.count(), 3u);
    // Owners are looked up among the characters read so far, so a shot must follow its character
    // in the file.
    EXPECT_EQ(table.shots[0].owner, nullptr) << "a shot before its character has no owner";
    EXPECT_FLOAT_EQ(table.shots[0].offset[0], 1.0f) << "and no owner's scale";
    const MG16Shot& player = table.shots[1];
    // The owner is a pointer into the character list, so that list must not move its records once
    // shots refer to it.
    EXPECT_EQ(player.owner, &table.charas[0]);
    EXPECT_FLOAT_EQ(player.power, 1.12f);
    EXPECT_FLOAT_EQ(player.hitRadius, 2.7f);
    // The stored -2 times the owner's scale of 2.
    EXPECT_FLOAT_EQ(player.offset[1], -4.0f) << "the owner's scale";
    const MG16Shot& enemy = table.shots[2];
    EXPECT_EQ(enemy.owner, &table.charas[1]);
    // This shot's flags are 0x10, whose low four bits are zero, so the enemy factors apply: power
    // 1 becomes 0.85 and the hit radius 2 becomes 1.9.
    EXPECT_FLOAT_EQ(enemy.power, 0.85f) << "bits above the low four are not a player's";
    EXPECT_FLOAT_EQ(enemy.hitRadius, 1.9f);
    EXPECT_FLOAT_EQ(enemy.vibrationStrength, 0.85f);
    EXPECT_FLOAT_EQ(enemy.vibrationTime, 1.5f);

    const MG16MapColor* color = table.findMapColor(2);
    ASSERT_NE(color, nullptr);
    // The ratio is doubled, 3 x 2 = 6, and the range below shortened, 10 x 0.65 = 6.5.
    EXPECT_FLOAT_EQ(color->dofRatio, 6.0f);
    EXPECT_FLOAT_EQ(color->dofRange, 6.5f);
    EXPECT_EQ(table.findMapColor(1), nullptr);

    Zizuz::PArray<const MG16MapPiece*> pieces;
    // The list receives pointers into the table's own records, so it must not be used after the
    // table is gone.
    table.collectMapPieces(1, pieces);
    ASSERT_EQ(pieces.count(), 3u) << "the three kinds in one list, in file order";
    EXPECT_EQ(pieces[0]->pieceKind, MG16MapPiece::kObject);
    EXPECT_FLOAT_EQ(pieces[0]->scale[0], 2.0f);
    // Only the y of 0 is filled in; the x of 2 and the z of 3 stay as the file has them.
    EXPECT_FLOAT_EQ(pieces[0]->scale[1], 2.0f) << "a y of 0 becomes x";
    EXPECT_FLOAT_EQ(pieces[0]->scale[2], 3.0f);
    EXPECT_EQ(pieces[1]->pieceKind, MG16MapPiece::kEffect);
    EXPECT_EQ(pieces[1]->pieceEffectId, 2390);
    EXPECT_STREQ(pieces[1]->pieceName.text(), "fx.eff");
    // An effect row stores a single scale, which the reader spreads over x, y and z.
    for (float v : pieces[1]->scale) {
        EXPECT_FLOAT_EQ(v, 4.0f) << "one value for the three axes";
    }
    EXPECT_EQ(pieces[2]->pieceKind, MG16MapPiece::kFloor);
    EXPECT_EQ(pieces[2]->blendKind, 3);
}

TEST_F(TableFixture, Mg16FormationCellsAndGroups) {
    // The first character picks the enemy type, a to e giving 0 to 4 and the others tried here 5.
    // After it, U and S move one step up or down, u and s two steps, z adds depth and a digit sets
    // the count. So "fSs9z7" is type 5, height -1 - 2 = -3, depth 1, and count 7 because the last
    // digit replaces the 9.
    const struct {
        const char* text;
        bool cell;
        int type, height, depth, count;
    } cases[] = {
        {"_", false, 0, 0, 0, 0},     {"", false, 0, 0, 0, 0},      {"_a", false, 0, 0, 0, 0},
        {"b", true, 1, 0, 0, 0},      {"cUUz3", true, 2, 2, 1, 3},  {"x", true, 5, 0, 0, 0},
        {"aus", true, 0, 0, 0, 0},   {"us", true, 5, -2, 0, 0},     {"fSs9z7", true, 5, -3, 1, 7}, {"a!?u", true, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        ArrangeCell cell;
        // A leftover value, to show that the parser resets the count when the text has no digit.
        cell.count = 99;
        // The column is handed in by the caller and must come back unchanged. The fields are
        // checked only for texts that form a cell.
        ASSERT_EQ(Mg16::parseArrangeCell(c.text, -2, cell), c.cell) << c.text;
        if (c.cell) {
            EXPECT_EQ(cell.enemyType, c.type) << c.text;
            EXPECT_EQ(cell.column, -2) << c.text;
            EXPECT_EQ(cell.heightStep, c.height) << c.text;
            EXPECT_EQ(cell.depthStep, c.depth) << c.text;
            EXPECT_EQ(cell.count, c.count) << c.text;
        }
    }

    // Two lines of group 1 are separated by one of group 7, and the group 0 line has no cells at
    // all.
    writeRows("t_mg16", {arrange(1, {"a", "_", "", "cUUz3", "_", "_", "_", "_", "e"}), arrange(7, {"a"}),
                         arrange(1, {"_", "_", "_", "_", "b"}), arrange(0, {})});
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    ASSERT_EQ(table.arranges.count(), 4u);
    const MG16Arrange& first = table.arranges[0];
    // Empty and "_" columns are left out and the remaining cells are packed together, so each cell
    // has to carry its own column.
    ASSERT_EQ(first.cellCount, 3u);
    // Columns count from the middle of nine: index 0 becomes -4, index 3 becomes -1 and index 8
    // becomes 4.
    EXPECT_EQ(first.cells[0].column, -4);
    EXPECT_EQ(first.cells[1].column, -1);
    EXPECT_EQ(first.cells[1].heightStep, 2);
    EXPECT_EQ(first.cells[2].column, 4);
    EXPECT_EQ(first.cells[2].enemyType, 4);
    EXPECT_EQ(first.interval, 10);
    ASSERT_EQ(table.formationGroups[1].count(), 2u);
    EXPECT_EQ(table.formationGroups[1][0], &table.arranges[2]) << "reverse file order";
    EXPECT_EQ(table.formationGroups[1][1], &table.arranges[0]);
    // A line without cells still belongs to its group, so code that walks a group must accept a
    // cell count of 0.
    ASSERT_EQ(table.formationGroups[0].count(), 1u);
    EXPECT_EQ(table.formationGroups[0][0]->cellCount, 0u);
    std::uint32_t listed = 0;
    for (const auto& group : table.formationGroups) {
        listed += group.count();
    }
    // Two lines in group 1 and one in group 0, out of four read.
    EXPECT_EQ(listed, 3u) << "group 7 is in no list";
}

TEST_F(TableFixture, Mg16TableLookups) {
    writeRows("t_mg16",
              {chara("boss_10", 5), chara("boss_10", 6), chara("other", 7),
               row("MG16Composition", {{"compositionId", N{3}}, {"value0", 3.0}}),
               row("MG16Composition", {{"compositionId", N{0}}, {"value23", 9.0}}),
               row("MG16Assist", {{"assistId", N{4}}, {"gaugeAmount", 30.0}, {"column7", N{2381}}}),
               row("MG16MapSet", {{"stageId", N{3}}, {"rowCount", N{12}}, {"farDepth", 200.0}}),
               row("MG16MapSet", {{"stageId", N{3}}, {"rowCount", N{99}}})});
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_EQ(table.findChara(-1, "boss_10"), &table.charas[0]);
    EXPECT_EQ(table.findChara(6, nullptr), &table.charas[1]);
    // Id 7 belongs to the third row, but the first row already matches by key. A caller that wants
    // an exact id must pass a null key.
    EXPECT_EQ(table.findChara(7, "boss_10"), &table.charas[0]) << "the first row matching either wins";
    EXPECT_EQ(table.findChara(-1, nullptr), nullptr) << "id -1 matches no row";
    EXPECT_EQ(table.findChara(8, "none"), nullptr);
    EXPECT_EQ(table.findComposition(3)->compositionValues[0], 3.0f);
    // Checked before the lookup of 42, which writes this very line to the log.
    EXPECT_FALSE(logged(1, "notfound: t_mg16 composition"));
    const MG16Composition* fallback = table.findComposition(42);
    ASSERT_NE(fallback, nullptr);
    // The fallback is chosen by id 0, not by position: that row stands second in the file.
    EXPECT_EQ(fallback, &table.compositions[1]);
    EXPECT_TRUE(logged(1, "notfound: t_mg16 composition[42]"));
    ASSERT_NE(table.findAssist(4), nullptr);
    EXPECT_EQ(table.findAssist(4)->column7, 2381);
    // Assists have no fallback row, so an unknown id gives null, unlike a composition.
    EXPECT_EQ(table.findAssist(0), nullptr);
    ASSERT_NE(table.findMapSet(3), nullptr);
    EXPECT_EQ(table.findMapSet(3)->rowCount, 12) << "the first row of the stage";
    EXPECT_EQ(table.findMapSet(1), nullptr);

    // A table without an id 0 row leaves the composition lookup nothing to fall back on, so
    // callers can still receive null.
    writeRows("t_mg16", {row("MG16Composition", {{"compositionId", N{3}}})});
    Mg16::DataTable noZero;
    ASSERT_TRUE(noZero.load());
    EXPECT_EQ(noZero.findComposition(8), nullptr) << "no row of id 0 either";
}

// A character row and a course row written byte by byte: the payload's
// field order is not the record's, and the writer and the reader must not
// share a misreading of it.
TEST_F(TableFixture, Mg16TableReadsHandWrittenRowsInFileOrder) {
    // These bytes bypass the schema helper that builds the other tests' rows; strings and numbers
    // are appended exactly in payload order.
    TblTool::RowBuilder c;
    c.str("K").str("M").str("A");
    for (float v : {1.0f, 0.5f, 2.0f, 0.0f, 0.25f, 1.5f, 4.0f}) {
        c.f32(v);  // scale, shadow, height, aim, marker, stand height, stand depth
    }
    c.f32(0.75f).i32(100).f32(1.25f);  // moveScale, moveSpeed, knockbackRate
    c.i32(300).i32(400).i32(500).i32(7);  // maxHp x 3, points
    // Four level values, the kind 3, the flag letters and the id 12, in that order.
    c.i16(1).i16(2).i16(3).i16(4).i32(3).str("LE").i16(12);
    TblTool::RowBuilder m;
    m.u16(2).str("set").i32(16);
    // All values differ, so a field read one place too early or too late shows up in the checks
    // below.
    for (float v : {10.0f, -5.0f, 300.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}) {
        m.f32(v);
    }
    TblTool::Table file;
    file.rows = {{"MG16Chara", c.bytes(), -1}, {"MG16MapSet", m.bytes(), -1}};
    writeTable("t_mg16", file);
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    ASSERT_EQ(table.charas.count(), 1u);
    const MG16Chara& r = table.charas[0];
    EXPECT_STREQ(r.aniScriptName.text(), "A");
    EXPECT_FLOAT_EQ(r.markerHeight, 0.25f);
    // The scale written above is 1, so the sizes come back as stored.
    EXPECT_FLOAT_EQ(r.standDepth, 4.0f);
    EXPECT_FLOAT_EQ(r.moveScale, 0.75f);
    // The speed correction still applies: 100 x 1.11 = 111.
    EXPECT_EQ(r.moveSpeed, 111);
    EXPECT_FLOAT_EQ(r.knockbackRate, 1.25f);
    EXPECT_EQ(r.maxHp[0], 300);
    EXPECT_EQ(r.maxHp[2], 500);
    EXPECT_EQ(r.points, 7);
    EXPECT_EQ(r.levelValues[3], 4);
    EXPECT_EQ(r.charaKind, 3);
    EXPECT_EQ(r.charaFlags, 0x30u);
    EXPECT_EQ(r.charaId, 12);
    const MG16MapSet* set = table.findMapSet(2);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->rowCount, 16);
    EXPECT_FLOAT_EQ(set->farDepth, 300.0f);
    EXPECT_FLOAT_EQ(set->swayHoldY, 1.0f);
    EXPECT_FLOAT_EQ(set->swayOffsetY, 2.0f);
    EXPECT_FLOAT_EQ(set->swayMinX, 3.0f);
    EXPECT_FLOAT_EQ(set->swayMaxX, 4.0f);
    EXPECT_FLOAT_EQ(set->swayMinY, 5.0f);
    EXPECT_FLOAT_EQ(set->swayMaxY, 6.0f);
    EXPECT_FLOAT_EQ(set->swaySpeedLimit, 8.0f);
}

TEST_F(TableFixture, Mg16TableOverflowAndMissingRows) {
    TblTool::Table file;
    file.rows = {chara("a", 1), chara("b", 2), row("MG16Assist", {{"assistId", N{1}}, {"gaugeAmount", 5.0}})};
    // The header's record counts are taken from the list below instead of being worked out from
    // the rows, which lets them disagree with the file.
    file.computedKinds = false;
    file.kinds = {{"MG16Chara", 1}, {"MG16Assist", 1}};
    writeTable("t_mg16", file);
    {
        Mg16::DataTable table;
        ASSERT_TRUE(table.load());
        ASSERT_EQ(table.charas.count(), 1u);
        EXPECT_EQ(table.findChara(2, nullptr), nullptr);
        // The assist row stands after the character that did not fit, so its record stays unused.
        EXPECT_FALSE(table.assists[0].used) << "nothing is read after the overflow";
        std::uint32_t lines = 0;
        for (const std::string& line : m_log.lines()) {
            lines += line.find(std::string(kOverflow) + "CharaData)") != std::string::npos ? 1 : 0;
        }
        // Three rows are counted. The first is stored, the second does not fit and is not stepped
        // over, so it is met again at the third count: two lines.
        EXPECT_EQ(lines, 2u) << "the row stands again for every row still counted";
    }
    // Records the file lacks are zero, whatever the allocator held before.
    file.rows = {chara("a", 1)};
    // More records are announced than the file has rows for, which leaves several of them never
    // filled.
    file.kinds = {{"MG16Chara", 1}, {"MG16Assist", 2}, {"MG16MapEff", 2}, {"MG16MapColor", 1},
                  {"MG16Composition", 2}};
    // The header claims two rows although one is present.
    file.rowCountOverride = 2;
    writeTable("t_mg16", file);
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    ASSERT_EQ(table.assists.count(), 2u);
    ASSERT_EQ(table.mapPieces.count(), 2u);
    ASSERT_EQ(table.compositions.count(), 2u);
    EXPECT_EQ(table.assists[1].assistId, 0);
    EXPECT_FLOAT_EQ(table.assists[1].gaugeAmount, 0.0f);
    EXPECT_FLOAT_EQ(table.mapPieces[1].scale[0], 0.0f);
    EXPECT_FLOAT_EQ(table.mapColors[0].glowScale, 0.0f);
    EXPECT_FLOAT_EQ(table.compositions[1].compositionValues[23], 0.0f);
    // The unfilled records have id 0 through zeroing, so the lookup must tell used records from
    // empty ones, or a blank composition would serve as the fallback.
    EXPECT_EQ(table.findComposition(0), nullptr) << "a record the file lacks is no row";

    std::filesystem::remove(m_root / "data" / "text" / "dat" / "t_mg16.tbl");
    Mg16::DataTable missing;
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(missing.charas.count() + missing.compositions.count(), 0u);
    // Lookups on a table that failed to load find nothing and give null.
    EXPECT_EQ(missing.findChara(1, "a"), nullptr);
}

TEST_F(TableFixture, Mg16TableKeepsWholeRowsOfDamagedFiles) {
    TblTool::Table file;
    // The third row ends inside its node name: four letters, no terminator, and none of the
    // numbers that should follow.
    file.rows = {chara("a", 1), atari("a", 2.0),
                 {"MG16Atari", TblTool::RowBuilder().str("a").raw("NODE", 4).bytes(), -1},
                 chara("b", 2)};
    writeTable("t_mg16", file);
    {
        Mg16::DataTable table;
        ASSERT_TRUE(table.load());
        // The damaged row still takes up its record, with the fields that could not be read left
        // empty or zero.
        ASSERT_EQ(table.ataris.count(), 2u);
        EXPECT_STREQ(table.ataris[1].nodeName.text(), "") << "a string without its NUL stays empty";
        EXPECT_FLOAT_EQ(table.ataris[1].radius, 0.0f);
        EXPECT_NE(table.findChara(2, nullptr), nullptr) << "the row after the cut one is read";
        EXPECT_TRUE(logged(1, "\"MG16Atari\""));
    }
    TblTool::Bytes bytes = TblTool::writeTable(file);
    // The last five bytes belong to the final row, character b, so just that row is cut short.
    TblTool::cutFile(bytes, bytes.size() - 5);
    writeFile("t_mg16", bytes);
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_NE(table.findChara(1, nullptr), nullptr) << "rows read whole are kept";
    EXPECT_EQ(table.findChara(2, nullptr), nullptr) << "nothing is read past the file";
    // Character a is of kind 2 and scale 1, so its radius is neither halved nor scaled.
    EXPECT_FLOAT_EQ(table.ataris[0].radius, 2.0f);
}

TEST_F(TableFixture, Mg16TableStaysBoundedOnHugeFiles) {
    TblTool::Table file;
    // The A after ten thousand L's shows that the letters are read to the end and not cut off at
    // some buffer size.
    file.rows.push_back(chara("long", 1, 1.0, 2, std::string(10000, 'L') + "A"));
    // In the first cell the leading U is the type and the rest are height steps before the digit
    // 7. The second begins with "_" and so is no cell, whatever its length.
    file.rows.push_back(arrange(2, {std::string(10000, 'U') + "7", std::string(10000, '_')}));
    file.rows.push_back(shot("nobody", 0));
    for (int n = 0; n < 100000; ++n) {
        file.rows.push_back(row("MG16Composition", {{"compositionId", N{n + 1}}}));
    }
    writeTable("t_mg16", file);
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    ASSERT_EQ(table.charas.count(), 1u);
    // "LE" gives 0x30 in the hand-written row, so the bit shared with it, 0x10, is L, and 0x100 is
    // A. Repeating a letter sets the same bit again.
    EXPECT_EQ(table.charas[0].charaFlags, 0x110u) << "ten thousand letters, two bits";
    EXPECT_EQ(table.charas[0].charaId, 1) << "the fields after the letters are read";
    ASSERT_EQ(table.arranges.count(), 1u);
    ASSERT_EQ(table.arranges[0].cellCount, 1u);
    EXPECT_EQ(table.arranges[0].cells[0].count, 7);
    ASSERT_EQ(table.shots.count(), 1u);
    EXPECT_EQ(table.shots[0].owner, nullptr) << "an unknown owner";
    // The 100000 rows written exceed what 16 bits can count, so the test sets an upper limit and
    // no exact number.
    EXPECT_LE(table.compositions.count(), 65535u) << "no more records than the header's 16-bit row count";
}

}  // namespace
