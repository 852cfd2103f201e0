// The demo's "t_mg16" as the stage shooter reads it: the four party
// characters under their ids, enemies of the six formation types, every
// boss key, shots and spheres for each, the six assists, stage 1's course,
// lighting and pieces, and compositions 0 and 1.
#include <gtest/gtest.h>

#include <cstring>

#include "game/minigames/mg16/mg16_data_table.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/demo/demo_stage_shooter.h"

namespace {

using TableTest::TableFixture;

TEST_F(TableFixture, TheDemosShooterTableHoldsWhatTheGameAsksFor) {
    writeTable("t_mg16", DemoTool::stageShooterTable());
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_FALSE(logged(1, "t_mg16:"));
    const struct {
        const char* key;
        std::int16_t id;
    } party[] = {{"quill", 1}, {"ravel", 10}, {"orsela", 12}, {"nerith", 13}};
    for (const auto& p : party) {
        const MG16Chara* row = table.findChara(p.id, nullptr);
        ASSERT_NE(row, nullptr) << p.key;
        EXPECT_STREQ(row->key.text(), p.key);
        EXPECT_EQ(row->charaKind, MG16Chara::kPlayer);
        EXPECT_EQ(row->moveSpeed, 11);
        std::uint32_t specials = 0;
        for (const MG16Shot& s : table.shots) {
            specials += s.owner == row && (s.shotFlags & MG16Shot::kSpecial) != 0 ? 1 : 0;
        }
        EXPECT_EQ(specials, 1u) << p.key;
    }
    for (const char* key : {"boss_10", "boss_11", "boss_20", "boss_21a", "boss_21b", "boss_30", "boss_31", "boss_32"}) {
        const MG16Chara* row = table.findChara(-1, key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(row->charaKind, MG16Chara::kBoss);
        EXPECT_FLOAT_EQ(row->height, 3.2f) << "scaled by 2";
    }
    for (const MG16Shot& s : table.shots) {
        EXPECT_NE(s.owner, nullptr) << "every shot follows its character";
    }
    for (std::int32_t id = 0; id < 6; ++id) {
        EXPECT_NE(table.findAssist(id), nullptr) << id;
    }
    std::uint32_t types = 0;
    for (std::uint32_t g = 0; g < 2; ++g) {
        ASSERT_NE(table.formationGroups[g].count(), 0u);
        for (const MG16Arrange* line : table.formationGroups[g]) {
            for (std::uint32_t c = 0; c < line->cellCount; ++c) {
                types |= 1u << line->cells[c].enemyType;
            }
        }
    }
    EXPECT_EQ(types, 0x3Fu) << "all six types";
    EXPECT_NE(table.findMapSet(1), nullptr);
    EXPECT_NE(table.findMapColor(1), nullptr);
    Zizuz::PArray<const MG16MapPiece*> pieces;
    table.collectMapPieces(1, pieces);
    EXPECT_EQ(pieces.count(), 3u);
    ASSERT_NE(table.findComposition(0), nullptr);
    ASSERT_NE(table.findComposition(1), nullptr);
    EXPECT_NE(table.findComposition(1), table.findComposition(0));
    EXPECT_FALSE(logged(1, "notfound"));
}

}  // namespace
