// The quiz window as a player sees it on the Vulkan device (Mesa's software
// driver): the game set up on a flat-colour sheet of the quiz's picture,
// the panel, header, four answer plates with their button icons, the
// counters and the clock slid in, the question on screen, each piece found
// in its colour where the window places it and the whole window against a
// golden picture. The frame is written into the build folder to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/quiz/minigame15.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_minigame_sheets.h"

namespace {

using DrawTest::Image;

constexpr float kFrame = 1.0f / 30.0f;

class QuizVulkan : public DrawTest::PackageVulkanFixture {
protected:
    QuizVulkan() : PackageVulkanFixture("quiz_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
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
        m_sheet = DemoTool::quizSheetPicture();
        writeTexturePackage("I_MG15_00", m_sheet);
    }
    void releaseLoaded() override {
        m_game.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        if (m_app != nullptr) {
            m_app->getFontMgr().terminate(true);
        }
        m_app.reset();
    }
    void frames(std::int32_t count) {
        for (std::int32_t n = 0; n < count; ++n) {
            (void)m_game->quizWindow.update(kFrame);
        }
    }
    bool near(const Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t colour) {
        return DrawTest::near(&image[(y * DrawTest::kScreenWidth + x) * 3], (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                              colour & 0xFF, 6);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<MiniGame15> m_game;
    DemoTool::Picture m_sheet{1, 1};
};

TEST_F(QuizVulkan, TheQuestionShowsItsPanelPlatesCountersAndClock) {
    m_game = std::make_unique<MiniGame15>();
    m_game->setUp(40);
    QuizWindow& window = m_game->quizWindow;
    ASSERT_NE(window.texture, nullptr) << "the sheet loads by name";
    m_game->correctCount = 7;
    m_game->timeLeft = 63.5f;
    m_game->questionIndex = 4;
    window.questionText = "Which one?";
    window.slotTexts[0] = "North";
    window.slotTexts[1] = "East";
    window.slotTexts[2] = "South";
    window.slotTexts[3] = "West";
    window.setPhase(kQuizSlideIn);
    frames(30);
    window.setPhase(kQuizQuestion);
    frames(2);
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        m_game->draw();
        m_app->getFontMgr().endFrame();
    });
    writeFrame("quiz_window_frame", image);
    // Slid in: the panel from x 112, the plates from x 160 down the rows,
    // the clock's fill cut to the time left.
    EXPECT_TRUE(near(image, 600, 400, DemoTool::sheetColourAt(m_sheet, 300, 20))) << "the panel";
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(near(image, 900, 575 + 88 * slot, DemoTool::sheetColourAt(m_sheet, 400, 470))) << "a plate";
    }
    EXPECT_TRUE(near(image, 250, 483, DemoTool::sheetColourAt(m_sheet, 100, 360))) << "the clock's fill";
    EXPECT_FALSE(near(image, 236 + 463 - 20, 483, DemoTool::sheetColourAt(m_sheet, 100, 360)))
        << "cut to 63.5 of 120 seconds";
    EXPECT_GT(textPixels(image, 240, 586, 600, 634), 0u + 40u) << "the first answer's letters";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "quiz_window",
                                   DrawTest::cropScreen(image, 0, 160, 1100, 760), 1100, 760, 2);
}

}  // namespace
