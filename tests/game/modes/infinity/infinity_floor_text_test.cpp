// A floor as map text: the bounded append, the element writers' exact text
// on hand-set floors (lights, one-line entry boxes, traps, the last layer's
// first floor, chip names, trap suffixes, the stopper) and every floor of a
// whole run read back by the field's own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "game/field/field_map.h"
#include "game/modes/infinity/maze_ops.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/infinity_fixture.h"
#include "tools/demo/demo_infinity.h"

namespace {

using InfinityTest::InfinityFixture;

// The search restarts one character after each hit, so overlapping matches would count too. The
// tag names passed in end with a space, which keeps "<Light " from also counting "<Lights />".
std::uint32_t occurrences(const std::string& text, const std::string& what) {
    std::uint32_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Floors are laid out by hand and written straight through MazeOPS into one shared buffer, so a
// test can set a single cell's bits and compare the exact text that results.
class InfinityFloorText : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        std::string source = InfinityTest::kInfinityTableSource;
        // Adds one position row for each of these chip groups to the fixture's table. Group 27 is
        // also the one the stopper test searches for its alcove chip.
        for (const int group : {11, 12, 13, 14, 27}) {
            source += "InfinityPosTbox i32 " + std::to_string(group) +
                      " i32 1 f32 3 f32 0 f32 1 f32 90 f32 -3 f32 0 f32 1 f32 90";
            // A row holds nine slots of four values: the two written above, at 3 and -3, and the
            // seven filled here with 1000.
            for (int slot = 2; slot < 9; ++slot) {
                source += " f32 1000 f32 1000 f32 1000 f32 1000";
            }
            source += "\n";
        }
        loadTable(source);
        enter("i0101", true);
        m_buffer.assign(MazeTextBuffer::kCapacity, '\0');
    }
    Infinity::MazeMakeDataTable& table() { return *run().table; }
    // A hand-set floor of the layer: a grid with the chip on every cell
    // (world positions 24 apart) and its entrance and exit.
    MazeFloor& handFloor(std::int32_t layer, std::int32_t index, std::uint32_t rows, std::uint32_t columns,
                         std::int32_t kind) {
        // The layer header is filled in first, since these tests never run createMaze() and the
        // layer row has to be in place before the writer runs. Passing index >= 5 marks floors 5
        // to 9 as belonging to the second half.
        MazeLayer& header = maker().layers[layer];
        header.maker = &maker();
        header.layerIndex = layer;
        header.layerRow = &table().layers[static_cast<std::uint32_t>(layer)];
        MazeFloor& f = header.floors[index];
        f.initGrid(&maker(), layer, index, rows, columns, index >= 5);
        for (std::int32_t r = 0; r < f.rows; ++r) {
            for (std::int32_t c = 0; c < f.columns; ++c) {
                MazeCell& cell = *f.cellAt(r, c);
                cell.setChip(&maker().chips[kind], true);
                // Plain assignment drops whatever bits the cell had, so a test has to add its trap
                // or switch bits after calling handFloor(), and with |= to keep the chip's own
                // flags.
                cell.attributes = cell.chip->flags;
                // x grows with the row and z with the column: cell (3, 12) stands at x 72 and z
                // 288. Expected positions in the tests below follow from this.
                cell.x = 24.0f * static_cast<float>(r);
                cell.z = 24.0f * static_cast<float>(c);
            }
        }
        // Entrance and exit are opposite corners, so the arrival objects are expected around x 0
        // and z 0.
        f.entranceCell = f.cellAt(0, 0);
        f.exitCell = f.cellAt(f.rows - 1, f.columns - 1);
        return f;
    }
    // Every call starts again at length 0 in the same m_buffer, so the result is returned as a
    // copy that outlives the next write. A test may pass a smaller capacity than the buffer really
    // has to provoke an overflow.
    std::string write(std::int32_t layer, std::int32_t floor, bool arrived = false,
                      std::uint64_t capacity = MazeTextBuffer::kCapacity) {
        char* text = m_buffer.data();
        std::uint64_t length = 0;
        MazeOPS writer(&maker(), &text, &length, capacity);
        writer.writeDocument(arrived, static_cast<std::uint8_t>(layer), static_cast<std::uint8_t>(floor));
        // Kept so that a test can check the length the writer reported, apart from the string
        // built from it.
        m_length = length;
        return std::string(text, length);
    }
    // The closing mark is searched for from the opening one onwards. If either is absent the
    // result is "<missing>", which would satisfy a check that something is not there, so callers
    // also count the elements they expect.
    std::string between(const std::string& text, const std::string& from, const std::string& to) {
        const std::size_t a = text.find(from);
        const std::size_t b = text.find(to, a == std::string::npos ? 0 : a);
        return a == std::string::npos || b == std::string::npos ? std::string("<missing>")
                                                                : text.substr(a + from.size(), b - a - from.size());
    }
    std::vector<char> m_buffer;
    std::uint64_t m_length = 0;
};

TEST_F(InfinityFloorText, LightsAndOneLineEntryBoxes) {
    MazeFloor& f = handFloor(1, 1, 4, 4, MazeChipKind::AlongColumns);
    std::string text = write(1, 1);
    // rfind() with position 0 can match only at the very start, so this checks that the text
    // begins with the byte order mark and the header.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Ops version=\"1\"><MapSetting>\n", 0),
              0u);
    EXPECT_NE(text.find("<GroupBoxes />\n<Lights />\n<MapEffects>\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "</Ops>");
    // The entry boxes stand on one line between the two tags.
    const std::string entries = between(text, "<Entrys>\n", "</Entrys>\n");
    EXPECT_EQ(entries.find('\n'), std::string::npos);
    EXPECT_EQ(occurrences(entries, "<EntryBox "), 2u);
    // The entrance cell lies at 0, 0, 0 and the box is placed 3 above it.
    EXPECT_NE(entries.find("<EntryBox name=\"EV_ElvEntr\" next=\"\" entry=\"\" placeid=\"0\" flag=\"0x00000000\" "
                           "pos=\"0.00, 3.00, 0.00  0.00, 0.00, 0.00  6.00, 6.00, 3.00\" distance=\"2\" "
                           "cameraDir=\"-1\" entryType=\"0\" markPos=\"0, 0, 0\" type=\"EB_EVENT\" />"),
              std::string::npos);

    // Only x and range are set; the other numbers in the expected line are the light's defaults.
    // The same light is added twice and must be written twice.
    MazePointLight light;
    light.x = 1.5f;
    light.range = 12.0f;
    (void)f.pointLights.pushBack(light);
    (void)f.pointLights.pushBack(light);
    // With lights on the floor the empty <Lights /> element gives way to bare <Light> lines,
    // without a tag around them.
    text = write(1, 1);
    const std::string lights = between(text, "<GroupBoxes />\n", "<MapEffects>\n");
    EXPECT_EQ(occurrences(lights, "<Light group=\"0\" name=\"\" type=\"1\" flag=\"0x0000eff1\" pos=\"1.500000, "
                                  "0.000000, 0.000000\" color=\"0.000000, 0.000000, 0.000000, 1\" colorPower=\"1\" "
                                  "innerRange=\"0\" outerRange=\"12.000000\" />\n"),
              2u);
    EXPECT_EQ(lights.find("<Lights"), std::string::npos);
}

TEST_F(InfinityFloorText, TrapEntriesCountEachKindAndChipsTakeTheStrongestSuffix) {
    MazeFloor& f = handFloor(1, 1, 4, 4, MazeChipKind::AlongColumns);
    (void)table().assets[0][1][1].assign("O_CHIP_STRAIGHT1");
    // One cell carries two traps at once, to show which of them names the entry and which chooses
    // the chip's suffix.
    f.cellAt(1, 0)->attributes |= MazeCellFlag::FireTrap | MazeCellFlag::MagicTrap;
    f.cellAt(2, 0)->attributes |= MazeCellFlag::FireTrap;
    f.cellAt(0, 1)->attributes |= MazeCellFlag::BlindTrap;
    const std::string text = write(1, 1);
    // Column by column: the fire-and-magic cell names its entry by magic,
    // and the fire counter has still moved on.
    const std::size_t magic = text.find("<EntryBox name=\"TRAP_Magic00\"");
    const std::size_t fire = text.find("<EntryBox name=\"TRAP_Fire01\"");
    const std::size_t blind = text.find("<EntryBox name=\"TRAP_Blind00\"");
    // Checked first because npos is the largest value: the order comparisons below mean something
    // only if the magic entry was found.
    ASSERT_NE(magic, std::string::npos);
    // The walk goes (1, 0), (2, 0), (0, 1). Going row by row would put the blind entry of cell (0,
    // 1) first.
    EXPECT_LT(magic, fire);
    EXPECT_LT(fire, blind);
    EXPECT_EQ(text.find("TRAP_Fire00"), std::string::npos);
    EXPECT_NE(text.find("flag=\"0x00000001\" pos=\"24.00, 0.00, 0.00  0.00, 0.00, 0.00  24.50, 24.50, 24.50\""),
              std::string::npos);
    // Group 1 (the straight pieces) is text setting 1, cut to 15 characters
    // with the suffix: magic 6, fire 1, blind 3.
    EXPECT_NE(text.find("<AssetObject asset=\"O_CHIP_STRAIGHT\" name=\"chip_0000\""), std::string::npos);
    // "O_CHIP_STRAIGHT1" has 16 characters, so the cut at 15 takes the final 1 and the whole
    // suffix with it. The trapped cell's asset then reads the same as the plain one's.
    EXPECT_NE(text.find("asset=\"O_CHIP_STRAIGHT\" name=\"chip_0100\""), std::string::npos);
    (void)table().assets[0][1][1].assign("O_CHIP1");
    const std::string shorter = write(1, 1);
    // "O_CHIP1" and "_T6" make 10 characters, which fit. The digits in the chip's name are row
    // then column, so chip_0100 is the cell with both fire and magic, and 6 wins over 1.
    EXPECT_NE(shorter.find("<AssetObject asset=\"O_CHIP1_T6\" name=\"chip_0100\" flag=\"0x00012003\""),
              std::string::npos);
    EXPECT_NE(shorter.find("asset=\"O_CHIP1_T1\" name=\"chip_0200\""), std::string::npos);
    EXPECT_NE(shorter.find("asset=\"O_CHIP1_T3\" name=\"chip_0001\""), std::string::npos);
}

TEST_F(InfinityFloorText, TheLastLayersFirstFloorMovesItsArrival) {
    MazeFloor& f = handFloor(7, 0, 4, 4, MazeChipKind::AlongColumns);
    // A height other than 0 makes each object's own offset visible: the box and the effect stand 3
    // above the cell, at 4, and the elevator 1 above it, at 2.
    f.entranceCell->y = 1.0f;
    const std::string text = write(7, 0);
    // On other floors the box is centred on the entrance cell with 3.00 as its last size, as in
    // the first test. Here it moves 12.5 along z and that size becomes 13.50.
    EXPECT_NE(text.find("<EntryBox name=\"EV_ElvEntr\" next=\"\" entry=\"\" placeid=\"0\" flag=\"0x00000000\" "
                        "pos=\"0.00, 4.00, 12.50  0.00, 0.00, 0.00  6.00, 6.00, 13.50\""),
              std::string::npos);
    EXPECT_NE(text.find("<EntryBox name=\"EV_WarpRegist\""), std::string::npos);
    EXPECT_NE(text.find("<AssetObject asset=\"O_S00EVT44\" name=\"elevator00\" flag=\"0x00010003\" clipGroup=\"0\" "
                        "clipFarDistance=\"-1\" pos=\"0.000000, 2.000000, 12.500000\""),
              std::string::npos);
    EXPECT_NE(text.find("<EffectObject name=\"boundary_sky00\" fileName=\"event\\d8080_00.eff\""), std::string::npos);
    EXPECT_NE(text.find("<EffectObject name=\"entrance_eff\" fileName=\"map\\m9000_03.eff\" pos=\"0.000000, "
                        "4.000000, 12.500000\""),
              std::string::npos);
    // Without a shaft the last layer's first floor has only its exit rings;
    // floor 0 of layer 1 has its entrance rings as well.
    EXPECT_EQ(occurrences(text, "name=\"deco_ring_"), 2u);
    handFloor(1, 0, 4, 4, MazeChipKind::AlongColumns);
    const std::string other = write(1, 0);
    EXPECT_EQ(occurrences(other, "name=\"deco_ring_"), 4u);
    // Equal first and last positions mean the name does not appear twice.
    EXPECT_EQ(other.find("EV_WarpRegist"), other.rfind("EV_WarpRegist"));
}

TEST_F(InfinityFloorText, NeighbourChipsAreNamedByTheirCell) {
    // Thirteen columns give the grid a column 12, so the name needs two digits for it.
    MazeFloor& p = handFloor(1, 0, 4, 13, MazeChipKind::AlongColumns);
    char* text = m_buffer.data();
    std::uint64_t length = 0;
    MazeOPS writer(&maker(), &text, &length, MazeTextBuffer::kCapacity);
    // Set by hand because writeDocument(), which is given the layer and floor, is not called here.
    writer.layer = 1;
    writer.floor = 1;
    // The height of 10 is added to the cells' own 0 and appears as y in the expected position; -1
    // gives the names that start with chipp_.
    writer.writeFloorChips(p, 0, 10.0f, -1);
    const std::string chips(text, length);
    EXPECT_NE(chips.find("name=\"chipp_0312\" flag=\"0x00012401\" clipGroup=\"0\" clipFarDistance=\"-1\" "
                         "pos=\"72.000000, 10.000000, 288.000000\""),
              std::string::npos);
    // No suffix on a neighbour's chips.
    p.cellAt(3, 12)->attributes |= MazeCellFlag::MagicTrap;
    // Starts the same buffer afresh, so the search below sees only the second call's text.
    length = 0;
    text[0] = '\0';
    writer.writeFloorChips(p, 0, 10.0f, 1);
    EXPECT_EQ(std::string(text, length).find("_T6"), std::string::npos);

    // Two digits of the row and two of the column are compared with the end of the name. Row 114
    // counts as 14 and so matches 1405, while a name too short to hold four digits, such as "abc",
    // passes as a match.
    const struct {
        const char* name;
        std::int32_t row;
        std::int32_t column;
        bool matches;
    } cases[] = {{"chipp_0312", 3, 12, true}, {"chip_0312", 3, 21, false}, {"abc", 7, 7, true},
                 {"chipn_1405", 114, 5, true}, {"chip_0000", 0, 0, true}, {"chip_0001", 0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(mazeNameEndsWithCell(c.name, c.row, c.column), c.matches) << c.name;
    }
    EXPECT_STREQ(mazeObjectName(MazeObjectName::bridgeFloor), "bridge_fl");
    // A number without a name gives an empty string, not a null pointer.
    EXPECT_STREQ(mazeObjectName(99), "");
}

TEST_F(InfinityFloorText, TheStopperOfAnAlcoveSitsHigherAndCloser) {
    MazeFloor& f = handFloor(1, 1, 4, 4, MazeChipKind::AlongColumns);
    f.cellAt(1, 1)->attributes |= MazeCellFlag::SwitchCell;
    // The cell stands at x 48 and z 48 with yaw 0, so turning by pi points along -z: 48 - 9.45
    // gives 38.55, printed as 38.549999 because it is a float.
    MazeCell& dead = *f.cellAt(2, 2);
    dead.extraFlags |= MazeCellFlag::Stopper;
    f.switchState = 2;
    std::string plain = write(1, 1);
    // The stopper stands 9.45 in front of the dead end (turned by yaw + pi).
    EXPECT_NE(plain.find("name=\"stopper_000\" flag=\"0x00010003\" clipGroup=\"0\" clipFarDistance=\"-1\" "
                         "pos=\"48.000000, 0.000000, 38.549999\""),
              std::string::npos);
    // Takes the first chip of group 27. Its kind serves as the index into chips, so the assertion
    // below must stop the test while it is still -1.
    std::int32_t alcove = -1;
    for (const MazeChip& c : maker().chips) {
        if (c.group == 27 && alcove < 0) {
            alcove = c.kind;
        }
    }
    ASSERT_GE(alcove, 0);
    dead.setChip(&maker().chips[alcove], true);
    const std::string closer = write(1, 1);
    // In the alcove the stopper is 5.45 from the cell's centre instead of 9.45, it is raised by 2,
    // and its name gains a b.
    EXPECT_NE(closer.find("name=\"stopper_000b\" flag=\"0x00010003\" clipGroup=\"0\" clipFarDistance=\"-1\" "
                          "pos=\"48.000000, 2.000000, 42.549999\""),
              std::string::npos);
    EXPECT_NE(closer.find("name=\"switch_000\" flag=\"0x00010a83\""), std::string::npos);
}

TEST_F(InfinityFloorText, AFullBufferCutsEveryPieceAndStaysTerminated) {
    handFloor(1, 1, 4, 4, MazeChipKind::AlongColumns);
    const std::string whole = write(1, 1);
    // Clears the log so that only the overflows of the short write are counted below.
    m_log.clear();
    const std::string cut = write(1, 1, false, 1000);
    // One byte of the 1000 is kept for the terminator, leaving 999 characters.
    EXPECT_EQ(m_length, 999u);
    EXPECT_EQ(cut, whole.substr(0, 999));
    // The full write before this one left text at this place, so a zero here must come from the
    // short write itself.
    EXPECT_EQ(m_buffer[999], '\0');
    std::uint32_t overflows = 0;
    const auto lines = m_log.lines();
    for (const std::string& line : lines) {
        overflows += line == "MazeOPS::append: Out of Buffer\n" ? 1 : 0;
    }
    // The writer does not stop at the first overflow: pieces that come after it are still tried,
    // and each one refused logs its own line.
    EXPECT_GT(overflows, 50u);
}

TEST_F(InfinityFloorText, AMissingColourSetKeepsTheDefaults) {
    handFloor(1, 1, 4, 4, MazeChipKind::AlongColumns);
    // Layer 1's row names colour set 0 for both halves; the table has only 1.
    std::string text = write(1, 1);
    EXPECT_EQ(occurrences(text, "<Godray "), 1u);
    EXPECT_EQ(text.find("<Fog "), std::string::npos);
    EXPECT_TRUE(logged(1, "MazeOPS: layer 1 has no colour set\n"));
    // Names the set the table does have. The second write then adds a Godray of its own and the
    // Fog that was absent before.
    table().layers[1].params[1] = 1;
    text = write(1, 1);
    EXPECT_EQ(occurrences(text, "<Godray "), 2u);
    // The set's numbers all differ, so two values written in each other's place would show.
    EXPECT_NE(text.find("<Filter color=\"0.720000, 0.730000, 0.740000, 1.0f\" />\n</MapColor>\n"), std::string::npos);
    EXPECT_NE(text.find("<Fog near=\"0.620000\" far=\"0.630000\" color=\"0.640000, 0.650000, 0.660000\" "
                        "rate=\"0.670000\""),
              std::string::npos);
}

// The demo's table, whose longest floor must fit the text buffer.
class DemoRunText : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable(DemoTool::infinityTableSource());
        enter("i0101", true);
    }
};

TEST_F(DemoRunText, EveryFloorOfARunReadsBackWhole) {
    m_app.setFlag(29435);
    m_app.setFlag(29258);
    run().runRecord.clear();
    run().runRecord.resetCount = 21;
    // Builds the floors that the loops below walk, after the flags and the run record have been
    // set.
    maker().createMaze();
    std::uint64_t longest = 0;
    std::uint32_t floors = 0;
    for (std::int32_t layer = 0; layer < 8; ++layer) {
        for (std::int32_t index = 0; index < 10; ++index) {
            // Floors that were not built are skipped and do not count towards the total below.
            if (maker().layers[layer].floors[index].built == 0) {
                continue;
            }
            for (const bool arrived : {false, true}) {
                std::uint64_t length = 0;
                const char* text = maker().writeFloorOps(arrived, layer, index, &length);
                ASSERT_GT(length, 0u);
                longest = std::max(longest, length);
                // Copied before the text is parsed and before the floor is written again, so the
                // later comparisons do not depend on what either does to the buffer.
                const std::string copy(text, length);
                // A new map for each text, so its counts start from nothing.
                FieldMap field(0, nullptr);
                EXPECT_TRUE(field.readDescription(nullptr, text, static_cast<std::uint32_t>(length), false))
                    << layer << "-" << index;
                // An element the reader drops or cannot finish would make its count fall short of
                // the tags in the text.
                EXPECT_EQ(field.getMapObjectList().count(), occurrences(copy, "<AssetObject "));
                EXPECT_EQ(field.getEntryBoxes().count(), occurrences(copy, "<EntryBox "));
                EXPECT_EQ(field.getEffectObjects().count(), occurrences(copy, "<EffectObject "));
                EXPECT_TRUE(maker().playerStart.set);
                // The same floor written again gives the same bytes.
                std::uint64_t again = 0;
                const char* second = maker().writeFloorOps(arrived, layer, index, &again);
                EXPECT_EQ(std::string(second, again), copy);
            }
            ++floors;
        }
    }
    // Guards against a run in which the loops skipped nearly everything; 8 layers of 10 floors
    // allow 80 at most.
    EXPECT_GT(floors, 60u);
    // A text that was cut has a length of exactly capacity - 1, as the full-buffer test shows with
    // 999 of 1000, so only a smaller length proves that the longest floor fitted whole.
    EXPECT_LT(longest, MazeTextBuffer::kCapacity - 1);
    std::printf("longest floor text %llu of %llu bytes (margin %llu)\n", static_cast<unsigned long long>(longest),
                static_cast<unsigned long long>(MazeTextBuffer::kCapacity),
                static_cast<unsigned long long>(MazeTextBuffer::kCapacity - longest));
}

}  // namespace
