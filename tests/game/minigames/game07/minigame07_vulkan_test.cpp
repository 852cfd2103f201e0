// What a player sees of the versus block puzzle's menus on the Vulkan device
// (Mesa's software driver): the game set up by its own init on the demo's
// puzzle files and tables, a font rasterised by tools/itf, the window
// image of the demo; the main menu's rows with their labels, the pause list
// with its rows in its window and the left well of a match in play, each
// against a golden picture of its part of the screen. The whole frames are
// written into the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/text_window.h"
#include "game/minigames/game07/minigame07.h"
#include "game/minigames/game07/minigame07_menu.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;

constexpr float kFrame = 1.0f / 30.0f;

// The pixels of a band of the frame within a few steps of a colour.
std::uint32_t pixelsNear(const Image& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                         std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance) {
    std::uint32_t count = 0;
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            count += DrawTest::near(&image[(y * DrawTest::kScreenWidth + x) * 3], r, g, b, tolerance) ? 1 : 0;
        }
    }
    return count;
}

class Game07Vulkan : public DrawTest::PackageVulkanFixture {
protected:
    Game07Vulkan() : PackageVulkanFixture("game07_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {});
        if (HasFatalFailure()) {
            return;
        }
        m_app->getFontMgr().setFixedPitch(79, -1);
        const DemoTool::Picture window = DemoTool::windowImagePicture("I_WINDOW1");
        *m_app->getSystemTextureSlot(nullptr, 53) = {
            makeTexture(window.width, window.height, DrawTest::argbTexels(window.rgba)),
            static_cast<float>(window.width), static_cast<float>(window.height)};
        *m_app->getSystemTextureSlot(nullptr, 50) = {m_white, 1.0f, 1.0f};

        // The puzzle's pictures, script and sounds, and the demo's tables.
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoPuzzle(files, &problem)) << problem;
        std::vector<DemoTool::DemoTable> tables;
        ASSERT_TRUE(DemoTool::buildDemoTables(tables, &problem)) << problem;
        for (const DemoTool::DemoTable& table : tables) {
            files.push_back({"data/text/dat/" + table.name + ".tbl", table.bytes});
        }
        for (const DemoTool::DemoFile& file : files) {
            const std::filesystem::path path = m_root.path() / file.path;
            std::filesystem::create_directories(path.parent_path());
            ASSERT_TRUE(TblTool::writeFileBytes(path.string(), file.bytes)) << file.path;
        }
        m_names = std::make_unique<NameTable>();
        m_app->setNameTable(m_names.get());
        m_app->setFlag(DemoTool::kDemoPuzzleShownFlag);
    }
    void releaseLoaded() override {
        if (m_game != nullptr) {
            (void)m_game->release(false);
            m_game.reset();
        }
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        if (m_app != nullptr) {
            m_app->setNameTable(nullptr);
            m_app->getFontMgr().terminate(true);
        }
        m_names.reset();
        m_app.reset();
    }

    MiniGame07& start() {
        m_game = std::make_unique<MiniGame07>();
        m_game->init(0);
        return *m_game;
    }
    // Frames of the game with its pictures loading, the fades run out.
    void frames(std::int32_t count) {
        for (std::int32_t n = 0; n < count; ++n) {
            m_app->getTextureMgr().updateAsync(kFrame);
            (void)m_game->stepScript(kFrame);
            // The application's windows step as the field steps them.
            for (DrawList& list : m_app->windowLists) {
                updateDrawList(list, kFrame);
            }
        }
    }
    Image draw(const std::string& name) {
        Image image = drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            m_game->draw();
            m_app->getFontMgr().endFrame();
        });
        writeFrame(name, image);
        return image;
    }
    void expectPart(const std::string& name, const Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                    std::uint32_t height) {
        ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", name,
                                       DrawTest::cropScreen(image, x, y, width, height),
                                       width, height, 2);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<NameTable> m_names;
    std::unique_ptr<MiniGame07> m_game;
};

TEST_F(Game07Vulkan, TheMainMenuShowsEveryRowWithItsLabelAndTheCursor) {
    MiniGame07& game = start();
    frames(20);
    ASSERT_EQ(game.menu->kind, MiniGame07_Menu::kMain);
    ASSERT_FLOAT_EQ(game.menu->rowAlpha, 1.0f);
    const std::int32_t rows = game.menu->getCount();
    ASSERT_GE(rows, 4);
    const Image image = draw("mg07_main_menu_frame");
    // Every row's plate carries its grey label.
    for (std::int32_t row = 0; row < rows; ++row) {
        SCOPED_TRACE(game.menu->labelOf(row));
        const auto top = static_cast<std::uint32_t>(640 + 64 * row);
        EXPECT_GT(pixelsNear(image, 870, top + 16, 1110, top + 60, 0x80, 0x80, 0x80, 24), 150u) << "the label's letters";
    }
    expectPart("mg07_main_menu", image, 780, 620, 360, 360);
}

TEST_F(Game07Vulkan, ThePauseListShowsItsFourRowsInTheWindow) {
    MiniGame07& game = start();
    frames(20);
    game.menu->open(MiniGame07_Menu::kPause, -1, -1);
    frames(20);
    ASSERT_EQ(game.menu->getCount(), 4);
    const UI_ListMenu& menu = game.menu->list->menu;
    const Image image = draw("mg07_pause_list_frame");
    EXPECT_GT(menu.m_width, 200.0f) << "the window is as wide as its longest row";
    EXPECT_GT(menu.m_height, 4.0f * 36.0f) << "and as tall as its four rows";
    const auto x = static_cast<std::uint32_t>(menu.m_position[0] + menu.marginLeft);
    const auto y = static_cast<std::uint32_t>(menu.m_position[1] + menu.marginTop);
    for (std::int32_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(game.menu->labelOf(row));
        const std::uint32_t top = y + static_cast<std::uint32_t>(row * menu.rowHeight);
        EXPECT_GT(textPixels(image, static_cast<float>(x), static_cast<float>(top), static_cast<float>(x + 160),
                             static_cast<float>(top + menu.rowHeight)),
                  60u)
            << "the row's white letters";
    }
    expectPart("mg07_pause_list", image, 780, 420, 360, 240);
}

TEST_F(Game07Vulkan, TheRivalListShowsItsHelpInAFramedWindow) {
    MiniGame07& game = start();
    frames(20);
    game.menu->open(MiniGame07_Menu::kOpponent, -1, 250);
    frames(20);
    const TextWindow& help = m_app->helpWindow;
    ASSERT_TRUE(help.isShown());
    const Image image = draw("mg07_rival_list_frame");
    // The window's frame fills its rectangle at (0, 140) around the text:
    // the demo's window image is a dark blue plate with a light rim.
    const auto width = static_cast<std::uint32_t>(help.m_width);
    const auto height = static_cast<std::uint32_t>(help.m_height);
    ASSERT_GT(width, 60u);
    ASSERT_GT(height, 40u);
    EXPECT_GT(textPixels(image, help.marginLeft, 140.0f + help.marginTop, static_cast<float>(width) - help.marginRight,
                         140.0f + static_cast<float>(height) - help.marginBottom),
              60u)
        << "the help text";
    expectPart("mg07_rival_list", image, 0, 120, 760, 360);
    // A choice closes the window with the list.
    game.menu->close();
    frames(10);
    EXPECT_FALSE(help.isShown());
}

TEST_F(Game07Vulkan, AMatchInPlayShowsBothWellsTheirPairsQueuesAndGauges) {
    MiniGame07& game = start();
    frames(20);
    setRandomCounter(1234);
    game.setupMatch(0, 1);
    m_app->setWork(MiniGame07::kOpponentWork, 1);
    game.flow = Mg07FlowState::Playing;
    game.menuBlocked = false;
    game.menu->hide();
    // A few blocks and a part-filled gauge on the left well, then two
    // seconds of play on the fixed random counter: rows rise, pairs fall.
    const std::int32_t kinds[3][Mg07Board::kColumns] = {{1, 2, 0, 0, 3, 4, 0}, {1, 2, 2, 3, 3, 4, 4}, {5, 1, 1, 2, 5, 3, 3}};
    for (std::int32_t row = 0; row < 3; ++row) {
        for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
            game.left.grid[Mg07Board::kRows - 3 + row][column].kind = kinds[row][column];
        }
    }
    game.left.gauge = 400;
    frames(60);
    const Image image = draw("mg07_match_frame");
    expectPart("mg07_match", image, 220, 40, 640, 960);
}

}  // namespace
