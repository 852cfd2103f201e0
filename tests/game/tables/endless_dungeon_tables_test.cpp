/*
 * Writes small tables as typed rows, loads them through the table classes and checks the parsed
 * records, the lookups and the log lines. The helpers at the top build rows by field name.
 * writeRows stores them under a table name, with counts that match, while writeTable also takes
 * hand-set counts for the overflow cases. MazeMakeDataTable must be told to load after the table
 * is written, whereas InfRFTable reads in its constructor, so its data has to be in place before
 * the object is declared. The tests share the fixture's log and app, which is why several clear
 * the log before checking for a message.
 */
#include <bit>

#include "game/tables/inf_rf_table.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using D = double;
using S = std::string;

// A position record whose 36 floats are all v.
TblTool::Row position(const char* kind, int key, int weight, double v) {
    // Nine groups of four axes give the names x0, y0, z0, w0 up to w8. The key and weight are
    // integers and the rest are doubles, so the type in each pair picks how the field is written.
    TblTool::NamedValues values = {{"key", N{key}}, {"weight", N{weight}}};
    for (int i = 0; i < 9; ++i) {
        for (const char* axis : {"x", "y", "z", "w"}) {
            values.push_back({axis + std::to_string(i), D{v}});
        }
    }
    return row(kind, values);
}

// Names 0 to 7 go to g0s0 to g0s7 and names 8 to 15 to g1s0 to g1s7, so name 12 becomes g1s4. Pass
// at most 16 names, since a 17th would repeat the field g1s0.
TblTool::Row asset(std::uint32_t index, const std::vector<std::string>& names) {
    TblTool::NamedValues values = {{"index", N{index}}};
    for (std::size_t n = 0; n < names.size(); ++n) {
        values.push_back({(n < 8 ? "g0s" : "g1s") + std::to_string(n % 8), S{names[n]}});
    }
    return row("InfinityAsset", values);
}

// A digit d sets bit 2(d-1) and a letter sets the odd bit above its digit: 1 is bit 0, a is bit 1,
// 2 is bit 2, b is bit 3. So 1b8 sets bits 0, 3 and 14, which is 0x4009. Unknown characters and
// capitals add nothing, and a repeated character leaves its bit set once.
TEST(RankCode, LettersSetTheirBits) {
    struct Case {
        const char* code;
        std::uint32_t mask;
    } cases[] = {{"1b8", 0x4009}, {"zz", 0}, {"", 0}, {"h", 0x8000}, {"1a2b3c4d5e6f7g8h", 0xFFFF}, {"11", 1}, {"A", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(parseRankCode(c.code), c.mask) << c.code;
    }
    // A null code gives an empty mask, the same as a code with no known character.
    EXPECT_EQ(parseRankCode(nullptr), 0u);
}

TEST_F(TableFixture, MazeRecordsFromTheirRows) {
    // pairA5 and pairB9 are filled on purpose outside the first five pairs: they must be stored
    // but not counted, so countA is 2 and countB is 1.
    TblTool::NamedValues layer = {{"name", S{"L1"}}, {"param4", N{0x20}}, {"pairA0", N{1}}, {"pairB0", N{2}},
                                  {"pairA4", N{3}},  {"pairA5", N{4}},     {"pairB9", N{9}}};
    TblTool::NamedValues crystal;
    for (int f = 0; f < 10; ++f) {
        crystal.push_back({"f" + std::to_string(f), N{f}});
    }
    // Only name slots 0 and 7 are filled. lastSlot must therefore be 7, the highest filled index,
    // and not 2, the number of filled names.
    TblTool::NamedValues mons = {{"flags", N{0x201}}, {"attr1", N{1}}, {"attr2", N{2}}, {"attr6", N{6}},
                                 {"name0", S{"m_wolf_with_a_long_name"}}, {"nameValue0", N{5}}, {"name7", S{"m_bat"}},
                                 {"nameValue7", N{8}}};
    // Fields left out of a row are not under test. The three layout rows put key 3 between two
    // rows of key 2, so that the lookup below has to skip a row in the middle and go on.
    writeRows("t_infinity",
              {row("InfinityLayer", layer), row("InfinityCrystal", crystal), row("InfinityMons", mons),
               row("InfinityEpisode", {{"first", N{1}}, {"second", N{2}}, {"value", N{3}}}),
               row("InfinityItem", {{"flags", N{4}}, {"sub", N{1}}, {"itemId", N{500}}, {"rankValue5", N{6}},
                                    {"rankCode", S{"1b"}}, {"tail", N{7}}}),
               row("InfinityItemRank", {{"value", N{2}}, {"rankCode", S{"2"}}}),
               row("InfinityItemRate", {{"key", N{1}}, {"rate", N{50}}}),
               row("InfinityCharaItem", {{"value2", N{3}}}), row("InfinityGachaChara", {{"charId", N{4}}}),
               row("InfinityChara", {{"key", N{7}}, {"value0", N{1}}, {"value1", N{2}}, {"value2", N{3}}}),
               row("InfinityReplacement", {{"from", N{1}}, {"to", N{2}}}),
               row("InfinityDefine", {{"key", N{40}}, {"value", D{2.5}}}),
               row("InfinityColor", {{"id", N{3}}, {"value24", D{0.25}}}),
               row("InfinityTrapColor", {{"key1", N{1}}, {"key2", N{2}}, {"value22", D{22.5}}}),
               row("InfinityAttachPointLight", {{"name", S{"pt"}}, {"red", D{3.0}}, {"range", D{0.5}}}),
               row("ScrambleRaidStrong", {{"name", S{"raid"}}, {"value2", N{2}}, {"value3", N{-3}}}),
               row("InfinityLayout", {{"category", N{1}}, {"key", N{2}}, {"x", D{10.5}}, {"w", D{-13.0}}}),
               row("InfinityLayout", {{"category", N{1}}, {"key", N{3}}, {"x", D{20.0}}}),
               row("InfinityLayout", {{"category", N{1}}, {"key", N{2}}, {"x", D{30.0}}})});
    Infinity::MazeMakeDataTable maze;
    ASSERT_TRUE(maze.load());

    const InfinityLayerData& l = maze.layers[0];
    EXPECT_STREQ(l.name.text(), "L1");
    EXPECT_EQ(l.params[4], 0x20);
    EXPECT_EQ(l.pairA[0], 1);
    EXPECT_EQ(l.pairB[0], 2);
    EXPECT_EQ(l.pairB[9], 9);
    EXPECT_EQ(l.countA, 2) << "pairA 0 and 4 of the first five";
    EXPECT_EQ(l.countB, 1);
    // The crystal's ten bytes regrouped: f0-f2, then the even and the odd ones.
    const std::uint8_t head[3] = {0, 1, 2}, listA[3] = {4, 6, 8}, listB[4] = {3, 5, 7, 9};
    // Each source field fN holds the value N, so the expected bytes name the fields they came
    // from.
    EXPECT_EQ(std::memcmp(maze.crystals[0].head, head, 3), 0);
    EXPECT_EQ(std::memcmp(maze.crystals[0].listA, listA, 3), 0);
    EXPECT_EQ(std::memcmp(maze.crystals[0].listB, listB, 4), 0);
    const InfinityMonsData& m = maze.monsters[0];
    EXPECT_EQ(m.flags, 0x201u);
    EXPECT_EQ(m.attr6, 6);
    EXPECT_STREQ(m.names[0], "m_wolf_with_a_l") << "cut to 15 characters";
    EXPECT_STREQ(m.names[7], "m_bat");
    EXPECT_EQ(m.nameValues[7], 8);
    EXPECT_EQ(m.lastSlot, 7u);
    // Stored second, first.
    EXPECT_EQ(maze.episodes[0].second, 2);
    EXPECT_EQ(maze.episodes[0].first, 1);
    const InfinityItemData& item = maze.items[0];
    EXPECT_EQ(item.itemId, 500);
    EXPECT_EQ(item.rankValues[5], 6);
    // The code 1b gives bit 0 for the 1 and bit 3 for the b, 0x1 + 0x8 = 0x9. The rank row's code
    // 2 gives bit 2, 0x4.
    EXPECT_EQ(item.rankMask, 0x9u);
    EXPECT_EQ(item.tail, 7);
    EXPECT_EQ(maze.itemRanks[0].rankMask, 0x4u);
    EXPECT_EQ(maze.itemRates[0].rate, 50u);
    EXPECT_EQ(maze.charaItems[0].values[2], 3);
    EXPECT_EQ(maze.gachaCharas[0].charId, 4);
    EXPECT_EQ(maze.replacements[0].to, 2);
    std::uint16_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(maze.getChara(7, a, b, c));
    // Folding the three outputs into one number checks their order too: with the first two swapped
    // it would be 213.
    EXPECT_EQ(a * 100 + b * 10 + c, 123);
    EXPECT_FALSE(maze.getChara(8, a, b, c));
    EXPECT_FLOAT_EQ(maze.getDefine(40), 2.5f);
    // The colour, trap and light values are floats, kept as their bits.
    EXPECT_EQ(std::bit_cast<float>(maze.findColor(3)->values[24]), 0.25f);
    EXPECT_EQ(maze.findColor(4), nullptr);
    EXPECT_EQ(std::bit_cast<float>(maze.trapColors[0].values[22]), 22.5f);
    // The light's colour and its range end up in different arrays: red is read from values as raw
    // bits, the range from floats as a real float.
    EXPECT_EQ(std::bit_cast<float>(maze.pointLights[0].values[3]), 3.0f);
    EXPECT_FLOAT_EQ(maze.pointLights[0].floats[2], 0.5f);
    EXPECT_EQ(maze.getRaidStrong()[0].value3, -3);

    Zizuz::PArray<InfinityLayoutBlock> blocks;
    // The key comes first and the category second, the reverse of how the row names them. Matching
    // rows are copied out in table order, 10.5 and then 30.0, and the row with key 3 is left out.
    maze.getLayoutEntries(2, 1, blocks);
    ASSERT_EQ(blocks.count(), 2u);
    EXPECT_EQ(std::bit_cast<float>(blocks[0].values[0]), 10.5f);
    EXPECT_EQ(std::bit_cast<float>(blocks[0].values[3]), -13.0f);
    EXPECT_EQ(std::bit_cast<float>(blocks[1].values[0]), 30.0f);
    maze.getLayoutEntries(2, 2, blocks);
    // The array still held two blocks from the call before, so a count of 0 shows that the lookup
    // empties its output first, also when nothing matches.
    EXPECT_EQ(blocks.count(), 0u);

    // Clearing here ties the message below to the lookup of key 41. A missing define gives 0.0 and
    // a log line, so a caller can't tell it from a stored 0.0 by the value alone.
    m_log.clear();
    EXPECT_EQ(maze.getDefine(41), 0.0f);
    EXPECT_TRUE(logged(1, "notfound MazeDefine: 41\n"));
}

TEST_F(TableFixture, MazePositionPools) {
    // Three rows share key 1 with weights 3, 0 and -4, and one row has key 2. Pool 1 must
    // therefore hold 3 entries, all from the first row, and none of the five of key 2.
    writeRows("t_infinity", {position("InfinityPosBreak", 1, 3, 1.0), position("InfinityPosBreak", 1, 0, 1.0),
                             position("InfinityPosBreak", 2, 5, 1.0), position("InfinityPosBreak", 1, -4, 1.0),
                             position("InfinityPosMons", 1, 1, 1000.0), position("InfinityPosTbox", 1, 2000000000, 1.0),
                             position("InfinityPosCrystal", 1, 1, 999.0)});
    Infinity::MazeMakeDataTable maze;
    ASSERT_TRUE(maze.load());
    Zizuz::PArray<const InfinityPosData*> pool;
    maze.getPosBreakPool(1, pool);
    ASSERT_EQ(pool.count(), 3u) << "weight 3 three times, weight 0 and below not at all";
    for (const InfinityPosData* p : pool) {
        // The pool repeats a pointer to the record in the table and makes no copies, so the table
        // has to outlive the pool.
        EXPECT_EQ(p, &maze.posBreak[0]);
    }
    maze.getPosBreakPool(9, pool);
    EXPECT_EQ(pool.count(), 0u);
    maze.getPosMonsPool(1, pool);
    ASSERT_EQ(pool.count(), 1u);
    EXPECT_EQ(pool[0]->allUnset, 1) << "every float above 999";
    maze.getPosCrystalPool(1, pool);
    ASSERT_EQ(pool.count(), 1u);
    EXPECT_EQ(pool[0]->allUnset, 0) << "999 itself is not above 999";
    // An absurd weight is capped when the table is read.
    EXPECT_TRUE(logged(1, "t_infinity: the position weight 2000000000 of key 1 is capped at 1000."));
    // Uncapped, the weight of 2000000000 would put that many pointers in the pool. With the cap
    // the pool holds exactly kPoolWeightCap entries.
    maze.getPosTboxPool(1, pool);
    EXPECT_EQ(pool.count(), static_cast<std::uint32_t>(Infinity::MazeMakeDataTable::kPoolWeightCap));
}

TEST_F(TableFixture, MazeAssetsAndHills) {
    std::vector<std::string> names(16);
    // The number in each name is its position in the row, so group 1, slot 7 must read asset15 (8
    // + 7).
    for (int n = 0; n < 16; ++n) {
        names[static_cast<std::size_t>(n)] = "asset" + std::to_string(n);
    }
    std::vector<std::string> shortNames = names;
    // Position 3 is group 0, slot 3, and position 12 below is group 1, slot 4. Those are the two
    // slots that are expected to fall back to asset0.
    shortNames[3] = "ab";
    shortNames[12] = "";
    writeRows("t_infinity",
              {asset(60, names), asset(61, names), asset(0xFFFFFFFFu, names), asset(5, shortNames),
               row("InfinityHills", {{"name", S{"mp0001"}}, {"value2", N{7}}, {"value3", N{8}}, {"tboxNum", N{17}},
                                     {"monsterNum", N{3}}}),
               row("InfinityHills", {{"name", S{"mp0002"}}, {"breakObjNum", N{-1}}, {"monsterNum", N{33}}}),
               TblTool::Row{"InfinityBogus", {}}});
    // Dropped asset rows, counts over their limit and an unknown struct name don't make load fail:
    // it still returns true, and the good rows are kept.
    Infinity::MazeMakeDataTable maze;
    ASSERT_TRUE(maze.load());
    EXPECT_STREQ(maze.getAsset(0, 0, 60), "asset0");
    EXPECT_STREQ(maze.getAsset(1, 7, 60), "asset15");
    EXPECT_STREQ(maze.getAsset(1, 7, 61), "");
    // An index of 61 or more, also one that would be negative signed, drops the row.
    for (std::uint32_t index = 0; index < 61; ++index) {
        // Indices 5 and 60 are the two that were filled. All others must read empty, which shows
        // that a dropped row was not written to some other index.
        if (index != 60 && index != 5) {
            EXPECT_STREQ(maze.getAsset(0, 0, index), "") << index;
        }
    }
    EXPECT_FALSE(logged(1, "InfinityAsset")) << "dropped without a message";
    EXPECT_STREQ(maze.getAsset(0, 3, 5), "asset0") << "a name shorter than 3 takes the row's first";
    EXPECT_STREQ(maze.getAsset(1, 4, 5), "asset0");
    EXPECT_STREQ(maze.getAsset(0, 4, 5), "asset4");

    ASSERT_NE(maze.findHills("mp0001"), nullptr);
    // The last value is written as a float (17.0) and read as its bits.
    EXPECT_EQ(maze.findHills("mp0001")->tboxNum, std::bit_cast<std::int32_t>(17.0f)) << "stored as read";
    // value3 of the row is kept in boxCountB. Together with value2 it gives 8 + 9 = 17 boxes,
    // which is what sets off the tbox message, not the tboxNum field.
    EXPECT_EQ(maze.findHills("mp0001")->boxCountB, 8);
    // The whole name has to match: mp000 is the start of both stored names and still finds
    // nothing.
    EXPECT_EQ(maze.findHills("mp000"), nullptr);
    EXPECT_TRUE(logged(6, "t_infinity: over tbox num"));
    EXPECT_TRUE(logged(6, "t_infinity: over breakobj num")) << "-1 compares as unsigned";
    EXPECT_TRUE(logged(6, "t_infinity: over monster num"));
    EXPECT_TRUE(logged(3, "t_infinity: unknown struct"));
    // With a null name, findHills takes the app's current map name, so the map has to be set
    // before the call.
    m_app.setCurrentMapName("mp0002");
    ASSERT_NE(maze.findHills(nullptr), nullptr);
    // The count that was reported as too high is stored unchanged: the check only logs.
    EXPECT_EQ(maze.findHills(nullptr)->monsterNum, 33);
}

TEST_F(TableFixture, MazeHillsCountTheirBoxesInTheTwoBoxCounts) {
    // Each count is -1 for none or the number of boxes less one; the last
    // value is the battle angle. 17 boxes are too many, 16 are not.
    struct Case {
        std::int64_t first;
        std::int64_t second;
        double angle;
        bool tooMany;
    };
    // With one added to each value, the pairs give 8 + 8 = 16, 8 + 9 = 17, 0 + 16 = 16, 0 + 17 =
    // 17 and 0 + 0 = 0. The last row has the largest 32-bit value, where adding one in signed
    // 32-bit arithmetic would overflow; it must still count as too many.
    const Case cases[] = {{7, 7, 90.0, false}, {7, 8, 0.0, true}, {-1, 15, 270.0, false},
                          {-1, 16, 0.0, true}, {-1, -1, 180.0, false}, {0x7FFFFFFF, -1, 0.0, true}};
    for (const Case& c : cases) {
        // Without this, the message of one case would still be in the log for the next and make a
        // row of 16 boxes look like too many.
        m_log.clear();
        writeRows("t_infinity", {row("InfinityHills", {{"name", S{"d8104"}},
                                                       {"value2", N{c.first}},
                                                       {"value3", N{c.second}},
                                                       {"tboxNum", c.angle}})});
        Infinity::MazeMakeDataTable maze;
        ASSERT_TRUE(maze.load());
        EXPECT_EQ(logged(6, "t_infinity: over tbox num"), c.tooMany) << c.first << " " << c.second;
        ASSERT_NE(maze.findHills("d8104"), nullptr);
        // The row is kept in both outcomes, and the angle stays the bit pattern of a float: 90.0
        // reads as 0x42B40000. Code that wants degrees has to cast the bits back.
        EXPECT_EQ(maze.findHills("d8104")->tboxNum, std::bit_cast<std::int32_t>(static_cast<float>(c.angle)));
    }
}

// A struct name is matched by its beginning, so InfinityItemRate also starts like InfinityItem,
// and InfinityCharaItem like InfinityChara. The longer name has to be tested first or its rows
// land in the wrong array. The values 1 to 10 differ per row, so a misplaced record shows at once.
TEST_F(TableFixture, MazeKindsLongerNamesFirst) {
    std::vector<TblTool::Row> rows = {
        row("InfinityItemRate", {{"key", N{1}}}),
        row("InfinityItem", {{"itemId", N{2}}}),
        row("InfinityCharaItem", {{"value0", N{3}}}),
        row("InfinityChara", {{"key", N{4}}}),
        row("InfinityTrapColor", {{"key1", N{5}}}),
        row("InfinityColor", {{"id", N{6}}}),
        row("InfinityPosMons", {{"key", N{7}}}),
        row("InfinityMons", {{"flags", N{8}}}),
        TblTool::Row{"InfinityMakeMostX", row("InfinityMakeMost", {{"key", N{9}}}).payload},
        TblTool::Row{"InfinityMakeLeastX", row("InfinityMakeLeast", {{"key", N{10}}}).payload},
    };
    TblTool::Table table;
    table.rows = rows;
    // The counts are set by hand because the two names ending in X must be counted under their
    // plain names, while the rows keep the X.
    table.computedKinds = false;
    for (const TblTool::KindCount& k : TblTool::countKinds(rows)) {
        // Cuts the name at its X: InfinityMakeMostX is listed as InfinityMakeMost. For a name
        // without an X, find gives npos and substr keeps the whole name.
        table.kinds.push_back({k.name.substr(0, k.name.find('X')), k.count});
    }
    writeTable("t_infinity", table);
    Infinity::MazeMakeDataTable maze;
    ASSERT_TRUE(maze.load());
    EXPECT_EQ(maze.itemRates[0].key, 1u);
    EXPECT_EQ(maze.items[0].itemId, 2);
    EXPECT_EQ(maze.charaItems[0].values[0], 3);
    EXPECT_EQ(maze.charas[0].key, 4);
    EXPECT_EQ(maze.trapColors[0].key1, 5);
    EXPECT_EQ(maze.colors[0].id, 6);
    EXPECT_EQ(maze.posMons[0].key, 7);
    EXPECT_EQ(maze.monsters[0].flags, 8u);
    EXPECT_EQ(maze.makeMost[0].key, 9);
    EXPECT_EQ(maze.makeLeast[0].key, 10);
    // One record in each of the four arrays: a row stored under both its own kind and the shorter
    // one would raise the sum above 4.
    EXPECT_EQ(maze.itemRates.count() + maze.items.count() + maze.charas.count() + maze.colors.count(), 4u);
}

// Each kind is declared with one record but has two rows. The second row must be dropped in all
// three cases, but what is logged differs: a layer is reported under its own name, a chara under
// InfinityGacha, and a make-most row not at all.
TEST_F(TableFixture, MazeOverCountLines) {
    TblTool::Table table;
    table.rows = {row("InfinityLayer", {}), row("InfinityLayer", {}), row("InfinityChara", {}), row("InfinityChara", {}),
                  row("InfinityMakeMost", {}), row("InfinityMakeMost", {})};
    table.computedKinds = false;
    table.kinds = {{"InfinityLayer", 1}, {"InfinityChara", 1}, {"InfinityMakeMost", 1}};
    writeTable("t_infinity", table);
    Infinity::MazeMakeDataTable maze;
    ASSERT_TRUE(maze.load());
    EXPECT_TRUE(logged(1, "t_infinity: over struct InfinityLayer"));
    EXPECT_TRUE(logged(1, "t_infinity: over struct InfinityGacha"));
    EXPECT_FALSE(logged(1, "over struct InfinityChara"));
    EXPECT_FALSE(logged(1, "over struct InfinityMake"));
    // One record of each kind was stored, so 1 + 1 + 1 = 3.
    EXPECT_EQ(maze.layers.count() + maze.charas.count() + maze.makeMost.count(), 3u);
}

// A record is taken when three parts of its flags agree. Bit 0 is needed below floor 5 and bit 1
// from there on. Kinds 1 to 7 need bit 8 + kind, so kind 1 needs 0x200 and kind 7 needs 0x8000,
// while other kinds need 0x100. The upper two bytes are selector groups: each must share a bit
// with the mask, and with mask 0 both must be clear.
TEST_F(TableFixture, MazeMonsterGroups) {
    struct Case {
        std::uint32_t flags;
        std::uint8_t kind;
        std::uint8_t floor;
        std::uint32_t mask;
        bool taken;
    } cases[] = {
        {0x0201, 1, 0, 0, true},
        {0x0201, 1, 5, 0, false},           // floor bit 1 needed from floor 5
        {0x0202, 1, 5, 0, true},
        {0x0401, 1, 0, 0, false},           // kind 2's bit
        {0x0401, 2, 0, 0, true},
        {0x8001, 7, 0, 0, true},
        {0x0101, 0, 0, 0, true},            // any other kind
        {0x0101, 8, 0, 0, true},
        {0x10201, 1, 0, 0, false},          // mask 0 takes no selector bits
        {0x01010201, 1, 0, 0x01010000, true},
        {0x00010201, 1, 0, 0x01010000, false},  // both groups must share a bit
        {0x01000201, 1, 0, 0x01010000, false},
        {0x02020201, 1, 0, 0x01010000, false},
    };
    std::vector<TblTool::Row> rows;
    // The rows are written in the order of the cases, so monsters[i] is the record of cases[i].
    for (const Case& c : cases) {
        rows.push_back(row("InfinityMons", {{"flags", N{c.flags}}}));
    }
    writeRows("t_infinity", rows);
    Infinity::MazeMakeDataTable maze;
    ASSERT_TRUE(maze.load());
    Zizuz::PArray<const InfinityMonsData*> out;
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each call searches all the records, so others may be taken as well. Only the address of
        // the case's own record is looked up, which also keeps cases with equal flags apart.
        maze.collectMonsterGroups(out, c.kind, c.floor, c.mask);
        EXPECT_EQ(out.contains(&maze.monsters[i]), c.taken) << "case " << i;
    }
}

// No table is written here, so load fails, and the lookups still have to work on the empty object:
// they give zero, null or an empty string.
TEST_F(TableFixture, MazeWithoutFile) {
    Infinity::MazeMakeDataTable maze;
    EXPECT_FALSE(maze.load());
    EXPECT_EQ(maze.getDefine(1), 0.0f);
    EXPECT_TRUE(logged(1, "notfound MazeDefine: 1\n"));
    EXPECT_EQ(maze.findHills(nullptr), nullptr);
    EXPECT_STREQ(maze.getAsset(0, 0, 0), "");
}

// Value i is paired with a cost of 100 * (i + 1), so the eighth level costs 800. Fewer than eight
// values leave the later fields out of the row.
TblTool::NamedValues levels(std::initializer_list<int> values) {
    TblTool::NamedValues named;
    int i = 0;
    for (int v : values) {
        named.push_back({"value" + std::to_string(i), N{v}});
        named.push_back({"cost" + std::to_string(i), N{100 * (i + 1)}});
        ++i;
    }
    return named;
}

// The values are taken by copy because the id and kind are appended to them here.
TblTool::Row facility(int id, int kind, TblTool::NamedValues values) {
    values.push_back({"id", N{id}});
    values.push_back({"kind", N{kind}});
    return row("InfRFBase", values);
}

TEST_F(TableFixture, FacilitiesAndRewardItems) {
    // Marks a level without a value. getMaxLevel gives one more than the number of values before
    // the first such mark: 1 for facility 1, 1 + 2 = 3 for facility 5 and 1 + 8 = 9 for facility
    // 3. Facility 4, of kind 3, gives 0 despite its full list, and so does an unknown id.
    const int F = -1;
    writeRows("t_infrf",
              {facility(1, 0, levels({F, F, F, F, F, F, F, F})),
               row("InfRFItem", {{"id", N{2}}, {"label", S{"Potion"}}, {"itemId", N{5}}, {"requiredUpgrades", N{3}},
                                 {"unlockFlag", N{1}}, {"flags", N{2}}, {"price15", N{15}}, {"description", S{"t3"}}}),
               facility(3, 0, levels({1, 2, 3, 4, 5, 6, 7, 8})), facility(4, 3, levels({1, 2, 3, 4, 5, 6, 7, 8})),
               facility(5, 0, levels({1, 2, F, 4, 5, 6, 7, 8})),
               row("InfRFHeal", {{"id", N{1}}, {"value3", N{9}}}), row("InfRFBattleSet", {{"id", N{0xFFFF}}, {"value2", N{7}}})});
    InfRFTable table;
    // The four base rows and the one item row share this array, so find looks up both sorts by id.
    ASSERT_EQ(table.facilities.count(), 5u);
    EXPECT_EQ(table.baseCount, 4);
    EXPECT_EQ(table.itemCount, 1);
    // Interleaved rows keep their file order in the one array.
    EXPECT_EQ(table.facilities[1].id, 2);
    EXPECT_EQ(table.facilities[2].id, 3);
    struct Case {
        std::uint16_t id;
        std::uint32_t levels;
    } cases[] = {{1, 1}, {3, 9}, {4, 0}, {5, 3}, {9, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.getMaxLevel(c.id), c.levels) << c.id;
    }
    const InfRFTable::InfRFData* item = table.find(2);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->label.text(), "Potion");
    EXPECT_STREQ(item->description.text(), "t3");
    EXPECT_EQ(item->itemId, 5);
    EXPECT_EQ(item->requiredUpgrades, 3);
    EXPECT_EQ(item->unlockFlag, 1);
    EXPECT_EQ(item->flags, 2);
    EXPECT_EQ(item->prices[15], 15);
    // Both sorts use one record type. The fields that belong to the other sort must read zero,
    // which is checked here for the item and further down for the base.
    EXPECT_EQ(item->workIndex, 0);
    EXPECT_EQ(item->baseValue, 0);
    EXPECT_EQ(item->values[0], 0);
    const InfRFTable::InfRFData* base = table.find(3);
    EXPECT_EQ(base->costs[7], 800);
    EXPECT_EQ(base->values[7], 8);
    EXPECT_EQ(base->itemId, 0);
    EXPECT_EQ(base->requiredUpgrades, 0);
    EXPECT_EQ(base->prices[0], 0);
    EXPECT_EQ(table.findHeal(1)->values[3], 9);
    EXPECT_EQ(table.findHeal(2), nullptr);
    // 0xFFFF is an ordinary id here, not a mark for an empty record.
    EXPECT_EQ(table.findBattleSet(0xFFFF)->values[2], 7);
    EXPECT_EQ(table.findBattleSet(0xFFFF)->unfilled, 0);
}

TEST_F(TableFixture, FacilityRowFields) {
    // The work index of -70000 does not fit in 16 bits, so it also checks that the field keeps its
    // full width and its sign.
    writeRows("t_infrf", {row("InfRFBase", {{"label", S{"Forge"}}, {"altLabel", S{"Makes"}}, {"id", N{1}}, {"sortKey", N{2}},
                                            {"kind", N{1}}, {"workIndex", N{-70000}}, {"description", S{"third"}},
                                            {"unlockFlag", N{11}}, {"flags", N{12}}, {"baseValue", N{14}}})});
    InfRFTable table;
    const InfRFTable::InfRFData* r = table.find(1);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->altLabel.text(), "Makes");
    EXPECT_EQ(r->sortKey, 2);
    EXPECT_EQ(r->workIndex, -70000);
    EXPECT_STREQ(r->description.text(), "third");
    EXPECT_EQ(r->unlockFlag, 11);
    EXPECT_EQ(r->flags, 12);
    EXPECT_EQ(r->baseValue, 14);
    EXPECT_EQ(r->requiredUpgrades, 0);

    TblTool::Table over;
    // The declared counts leave room for one facility record in all, which the item row takes. The
    // base row that follows has no declared count and is dropped, and so is the second heal row.
    over.rows = {row("InfRFItem", {}), row("InfRFBase", {}), row("InfRFHeal", {}), row("InfRFHeal", {})};
    over.computedKinds = false;
    over.kinds = {{"InfRFItem", 1}, {"InfRFHeal", 1}};
    writeTable("t_infrf", over);
    m_log.clear();
    InfRFTable full;
    EXPECT_TRUE(logged(1, "InfRFTable():構造体件数をオーバーした。\n"));
    EXPECT_EQ(full.facilities.count(), 1u);
    EXPECT_EQ(full.baseCount + full.itemCount, 1) << "the counts follow the records stored";
    EXPECT_EQ(full.heals.count(), 1u);
}

}  // namespace
