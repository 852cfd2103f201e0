// The demo's "t_mg16" as the stage shooter reads it: the four party
// characters under their ids, enemies of the six formation types, every
// boss key, shots and spheres for each, the six assists, stage 1's course,
// lighting and pieces, and compositions 0 and 1; the demo's stage files:
// every stage effect read by the game's reader with the nodes the game and
// its HUD play, and the stage's map holding the course's objects.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_stage_effects.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/demo/demo_stage_shooter.h"

namespace {

using TableTest::TableFixture;

// Writes the generated table to disk and reads it back through the game's own loader, so the
// values checked have already been through the reader's corrections.
TEST_F(TableFixture, TheDemosShooterTableHoldsWhatTheGameAsksFor) {
    writeTable("t_mg16", DemoTool::stageShooterTable());
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    // The table's own messages, such as the overflow line, begin with this text, so a clean load
    // must not log it.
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
        // The reader multiplies by 1.11 and truncates, so a stored 10 arrives as 11.
        EXPECT_EQ(row->moveSpeed, 11);
        std::uint32_t specials = 0;
        for (const MG16Shot& s : table.shots) {
            // Ownership is compared by address, since a shot points straight at its character's
            // record.
            specials += s.owner == row && (s.shotFlags & MG16Shot::kSpecial) != 0 ? 1 : 0;
        }
        EXPECT_EQ(specials, 1u) << p.key;
    }
    for (const char* key : {"boss_10", "boss_11", "boss_20", "boss_21a", "boss_21b", "boss_30", "boss_31", "boss_32"}) {
        // Id -1 matches no row, so the key alone decides.
        const MG16Chara* row = table.findChara(-1, key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(row->charaKind, MG16Chara::kBoss);
        // A stored height of 1.6 doubled by the character's scale.
        EXPECT_FLOAT_EQ(row->height, 3.2f) << "scaled by 2";
    }
    for (const MG16Shot& s : table.shots) {
        // An owner is found only when its character comes earlier in the file, so the generator
        // must write characters before their shots.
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
                // Each type from 0 to 5 sets its own bit; all six across both groups give 0x3F.
                types |= 1u << line->cells[c].enemyType;
            }
        }
    }
    EXPECT_EQ(types, 0x3Fu) << "all six types";
    for (std::uint32_t g = 0; g < 2; ++g) {
        EXPECT_GE(table.formationGroups[g].count(), 21u) << "the preload makes enemies only over 21 lines or more";
    }
    EXPECT_NE(table.findMapSet(1), nullptr);
    EXPECT_NE(table.findMapColor(1), nullptr);
    Zizuz::PArray<const MG16MapPiece*> pieces;
    table.collectMapPieces(1, pieces);
    // Two of the four are floors; the rest are course objects or effects.
    ASSERT_EQ(pieces.count(), 4u);
    std::uint32_t floors = 0;
    for (const MG16MapPiece* piece : pieces) {
        floors += piece->pieceKind == MG16MapPiece::kFloor ? 1u : 0u;
    }
    EXPECT_EQ(floors, 2u) << "two floor textures";
    ASSERT_NE(table.findComposition(0), nullptr);
    ASSERT_NE(table.findComposition(1), nullptr);
    // An unknown composition id falls back to the row of id 0, so a non-null result proves little.
    // Different addresses show that composition 1 has a row of its own.
    EXPECT_NE(table.findComposition(1), table.findComposition(0));
    // Checked last, so that it covers the composition lookups above.
    EXPECT_FALSE(logged(1, "notfound"));
}

TEST_F(TableFixture, TheDemosStageFilesHoldTheEffectsAndTheCourseObjects) {
    std::vector<DemoTool::DemoFile> files;
    std::string problem;
    ASSERT_TRUE(DemoTool::buildDemoStageShooter(files, &problem)) << problem;
    // Returns a pointer into the file list, which stays valid because the list is not changed
    // after it is built.
    const auto find = [&files](const std::string& path) -> const DemoTool::DemoFile* {
        for (const DemoTool::DemoFile& f : files) {
            if (f.path == path) {
                return &f;
            }
        }
        return nullptr;
    };
    // Each effect file read back; the named parts where the game plays them.
    const std::map<std::int32_t, std::vector<const char*>> parts = {
        {2329, {"PAUSE", "GAMEOVER"}}, {2335, {"cutin"}}, {2336, {"cutin"}}, {2337, {"cutin"}},
        {2338, {"cutin"}},             {2340, {"chara1"}},
        {2341, {"PIM", "DESSA", "INKA", "GARROW", "TOVI", "TALVO"}}};
    (void)allocateSpriteTemporaryBuffers();
    KX3EffectMgr manager;
    // Walks the game's own effect list, so an effect added there without a matching demo file
    // fails here.
    for (const Mg16::StageEffect& effect : Mg16::kStageEffects) {
        const DemoTool::DemoFile* file = find(std::string("data/effects/") + effect.file);
        ASSERT_NE(file, nullptr) << effect.file;
        // Every effect is written over the same file, so it must be loaded before the next pass.
        const std::filesystem::path path = m_root / "effect.eff";
        // The stream is a temporary that closes at the end of the statement, so all bytes are on
        // disk before the loader opens the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file->bytes.data()), static_cast<std::streamsize>(file->bytes.size()));
        KX3EffectData data;
        ASSERT_TRUE(manager.loadEffectData(data, path.string().c_str(), false)) << effect.file;
        if (effect.id == 2300 || effect.id == 2316) {
            ASSERT_NE(data.nodes.count(), 0u);
            EXPECT_EQ(data.nodes[0]->life, 0.0f) << effect.id << ": a shot's body lasts until the shot ends it";
        }
        const auto named = parts.find(effect.id);
        // Effects without named parts get an empty list. The chosen vector is a temporary, kept
        // alive by the loop until it ends.
        for (const char* part : named != parts.end() ? named->second : std::vector<const char*>{}) {
            // A missing name gives a negative index.
            EXPECT_GE(data.findNodeIndexByName(part), 0) << effect.id << " " << part;
        }
    }
    // The stage's map names every course object of stage 1's rows, which
    // the course finds among the map's objects by name.
    const DemoTool::DemoFile* map = find("data/ops/mg16st.ops");
    ASSERT_NE(map, nullptr);
    // Built from both ends of the byte list, so a zero byte inside the file would not cut the text
    // short.
    const std::string ops(map->bytes.begin(), map->bytes.end());
    writeTable("t_mg16", DemoTool::stageShooterTable());
    Mg16::DataTable table;
    ASSERT_TRUE(table.load());
    Zizuz::PArray<const MG16MapPiece*> pieces;
    table.collectMapPieces(1, pieces);
    for (const MG16MapPiece* piece : pieces) {
        if (piece->pieceKind == MG16MapPiece::kObject) {
            // The closing quote is part of the search, so a longer name that merely begins with
            // the piece's name does not count.
            EXPECT_NE(ops.find(std::string("name=\"") + piece->pieceName.text() + "\""), std::string::npos)
                << piece->pieceName.text();
        }
    }
    // Here the closing quote is left off on purpose, so any name beginning with chr_shadow is
    // accepted.
    EXPECT_NE(ops.find("name=\"chr_shadow"), std::string::npos) << "a boss's shadow object";
    // The scripts and title effects from here on are checked for presence alone; their contents
    // are not read.
    EXPECT_NE(find("data/scripts/scena/dat/mg16st.dat"), nullptr);
    EXPECT_NE(find("data/scripts/ani/dat/mg16en.dat"), nullptr) << "the enemies' attack loop";
    for (const char* title : {"mini16_titlelogo.eff", "mini16_titleback.eff"}) {
        EXPECT_NE(find(std::string("data/effects/minigame/") + title), nullptr) << title;
    }
}

}  // namespace
