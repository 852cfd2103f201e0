// The versus block puzzle on the demo's own files (its table, names, script
// and pictures as the demo command writes them), driven through its menus
// by the menu actions: the solo entry that scenario flag 28237 adds, the two
// tutorials with their demonstration wells, and the opponents of the demo's
// table by their CPU levels (the level-4 host's harder music).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/minigames/game07/minigame07.h"
#include "game/minigames/game07/minigame07_menu.h"
#include "game/tables/sound_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_tables.h"

namespace Game07DemoTest {

constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kDown = 14;

class Game07OnDemo : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoPuzzle(files, &problem)) << problem;
        std::vector<DemoTool::DemoTable> tables;
        ASSERT_TRUE(DemoTool::buildDemoTables(tables, &problem)) << problem;
        for (const DemoTool::DemoTable& table : tables) {
            files.push_back({"data/text/dat/" + table.name + ".tbl", table.bytes});
        }
        for (const DemoTool::DemoFile& file : files) {
            const std::filesystem::path path = m_root / file.path;
            std::filesystem::create_directories(path.parent_path());
            ASSERT_TRUE(TblTool::writeFileBytes(path.string(), file.bytes)) << file.path;
        }
        m_names = std::make_unique<NameTable>();
        m_app.setNameTable(m_names.get());
        m_bgm = std::make_unique<BgmTable>();
        m_app.getTables().bgm = m_bgm.get();
        // What the host's talk sets before it starts the game.
        m_app.setFlag(DemoTool::kDemoPuzzleShownFlag);
        m_app.setWork(MiniGame07::kPlayerWork, 0);
    }
    void TearDown() override {
        end();
        m_app.resetFlag(MiniGame07::kSoloFlag);
        m_app.setNameTable(nullptr);
        m_names.reset();
        m_app.getTables().bgm = nullptr;
        m_bgm.reset();
        TableFixture::TearDown();
    }
    void end() {
        if (m_game != nullptr) {
            (void)m_game->release(false);
            m_game.reset();
        }
    }
    MiniGame07& start(std::int32_t mode) {
        end();
        m_game = std::make_unique<MiniGame07>();
        m_game->init(mode);
        (void)step(2);
        return *m_game;
    }
    std::int32_t step(std::int32_t frames = 1) {
        std::int32_t running = 1;
        for (std::int32_t n = 0; n < frames && running != 0; ++n) {
            running = m_game->stepScript(kFrame);
        }
        return running;
    }
    // One press of a menu action, then the frames of the menu's input block.
    void press(std::uint32_t action) {
        m_app.setActionHoldFrames(action, 1);
        (void)step();
        m_app.setActionHoldFrames(action, 0);
        (void)step(12);
    }
    // The open menu's entry ids in order.
    std::vector<std::int64_t> entryIds() const {
        std::vector<std::int64_t> ids;
        for (std::int32_t row = 0; row < m_game->menu->getCount(); ++row) {
            ids.push_back(m_game->menu->list->menu.getEntry(row)->value);
        }
        return ids;
    }
    // Down to the entry with the id, then confirm.
    void choose(std::int64_t id) {
        const std::vector<std::int64_t> ids = entryIds();
        const auto at = std::find(ids.begin(), ids.end(), id);
        ASSERT_NE(at, ids.end()) << "no entry " << id;
        for (auto n = ids.begin(); n != at; ++n) {
            press(kDown);
        }
        press(kConfirm);
    }

    std::unique_ptr<NameTable> m_names;
    std::unique_ptr<BgmTable> m_bgm;
    std::unique_ptr<MiniGame07> m_game;
};

TEST_F(Game07OnDemo, TheSoloEntryComesWithItsFlagAndPlaysTheLeftWellAlone) {
    MiniGame07& plain = start(0);
    EXPECT_EQ(entryIds(), (std::vector<std::int64_t>{0, 12, 1, 2}));
    (void)plain;

    m_app.setFlag(MiniGame07::kSoloFlag);
    MiniGame07& game = start(0);
    ASSERT_EQ(entryIds(), (std::vector<std::int64_t>{0, 11, 12, 1, 2}));
    EXPECT_STREQ(game.menu->labelOf(1), "Alone");
    choose(11);
    EXPECT_EQ(game.flow, Mg07FlowState::Playing);
    EXPECT_TRUE(game.soloMode);
    EXPECT_EQ(game.left.characterId, 0);
    EXPECT_EQ(game.right.characterId, 0);
    EXPECT_EQ(m_app.getWork(MiniGame07::kOpponentWork), 0);
    EXPECT_EQ(game.speedClass, 1) << "a solo run always plays at class 1";
    const std::int32_t rightTimer = game.right.stateTimer;
    (void)step(130);
    EXPECT_EQ(game.left.state, Mg07BoardState::Control) << "the player's pair falls after Ready";
    EXPECT_EQ(game.right.stateTimer, rightTimer) << "the right well never steps alone";
}

TEST_F(Game07OnDemo, TheTutorialsPlayTheirDemonstrationWellsBetweenTheTwoTutorialCharacters) {
    struct Case {
        std::int32_t mode;
        std::int32_t leftKind;
        std::int32_t rightKind;
    } cases[] = {{4, 4, 5}, {5, 6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MiniGame07& game = start(c.mode);
        choose(0);
        ASSERT_EQ(game.flow, Mg07FlowState::Playing) << "start goes straight into the match";
        EXPECT_EQ(game.left.characterId, 21);
        EXPECT_EQ(game.right.characterId, 14);
        EXPECT_EQ(game.left.controllerKind, c.leftKind);
        EXPECT_EQ(game.right.controllerKind, c.rightKind);
        EXPECT_EQ(m_app.getCurrentBgmId(0), 719) << "14 plays below level 4";
        // Ready, then the demonstrations place pairs on their own: the
        // player's keys are not asked.
        (void)step(400);
        EXPECT_GT(game.left.demoStep, 0);
        EXPECT_GT(game.right.demoStep, 0);
                EXPECT_EQ(game.flow, Mg07FlowState::Playing);
    }
}

TEST_F(Game07OnDemo, EachOpponentOfTheTableBringsItsLevelSpeedClassAndMusic) {
    struct Case {
        std::int64_t opponent;
        std::int32_t level;
        std::int32_t speedClass;
        std::int32_t bgm;
    } cases[] = {
        {1, 0, 0, 719},   // the map's keeper: level 0, style 0
        {2, 4, 0, 811},   // the host: level 4 plays the harder music
        {29, 5, 2, 811},  // the extra character at level 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponent);
        MiniGame07& game = start(0);
        choose(0);
        ASSERT_EQ(game.flow, Mg07FlowState::OpponentSelect);
        // The locked tutorial characters and the player are left out.
        EXPECT_EQ(entryIds(), (std::vector<std::int64_t>{1, 2, 29}));
        choose(c.opponent);
        ASSERT_EQ(game.flow, Mg07FlowState::Playing);
        EXPECT_EQ(m_app.getWork(MiniGame07::kOpponentWork), c.opponent);
        EXPECT_EQ(game.right.cpuLevel, c.level);
        EXPECT_EQ(game.speedClass, c.speedClass);
        EXPECT_EQ(m_app.getCurrentBgmId(0), c.bgm);
    }
}

}  // namespace Game07DemoTest
