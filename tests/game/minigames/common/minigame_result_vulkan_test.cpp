// The result screen as a player sees it on the Vulkan device (Mesa's
// software driver), on a flat-colour sheet of its picture: the banner, the
// score frame with its lines and the total, the reward window with the
// reached rank's bar, and the new-record banner, against a golden picture.
// The frame is written into the build folder to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_windows.h"

#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using N = std::int64_t;
using S = std::string;

constexpr float kFrame = 1.0f / 30.0f;

class ResultVulkan : public DrawTest::PackageVulkanFixture {
protected:
    ResultVulkan() : PackageVulkanFixture("result_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        // The screen draws some twenty texts in a frame.
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {}, 64);
        if (HasFatalFailure()) {
            return;
        }
        m_app->getFontMgr().setFixedPitch(79, -1);
        m_sheet = DemoTool::resultSheetPicture();
        writeTexturePackage("I_MG_RESULT", m_sheet);
        TblTool::Table table;
        const auto rank = [](N value, N minScore) {
            return TblTool::schemaRow("MGRank", {{"gameId", N{113}}, {"stage", N{0}}, {"rank", value},
                                                 {"minScore", minScore}, {"itemSetId", N{10001}}});
        };
        table.rows = {rank(10, 500), rank(8, 200), rank(6, 50),
                      TblTool::schemaRow("MGText", {{"id", N{10}}, {"text", S{"Total"}}}),
                      TblTool::schemaRow("MGText", {{"id", N{11}}, {"text", S{"Best"}}}),
                      TblTool::schemaRow("MGStage", {{"gameId", N{113}}, {"stage", N{0}}, {"title", S{"Dial"}}})};
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_mg_result.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    void releaseLoaded() override {
        m_screen.reset();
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

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<MinigameResult> m_screen;
    DemoTool::Picture m_sheet{1, 1};
};

TEST_F(ResultVulkan, TheScreenShowsItsLinesTotalRewardAndRecord) {
    m_screen = std::make_unique<MinigameResult>();
    MinigameResult& screen = *m_screen;
    screen.build(113);
    // Without a camera the panel stays at the origin; its pixels are made to
    // fill the view as the camera's distance would.
    screen.scaleTo3D(Zizuz::Math::Vector3(1.0f / 960.0f, -1.0f / 540.0f, 1.0f), 0.0f, 0);
    screen.resetValueColumns();
    ASSERT_TRUE(screen.addLabelScoreLine(2, "Centre", 50));
    ASSERT_TRUE(screen.addSeparator(99));
    ASSERT_TRUE(screen.addScoreLine(MinigameResult::kTotalLine, 10, 260));
    screen.placeContainer(-320.0f);
    screen.bestScore = 100;
    screen.open();
    for (int n = 0; n < 400 && !(screen.state == MinigameResult::kLines && screen.subState == 5); ++n) {
        (void)screen.update(kFrame);
    }
    ASSERT_EQ(screen.rank, 8);
    for (int n = 0; n < 30; ++n) {
        (void)screen.update(kFrame);
    }
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        screen.render();
        m_app->getFontMgr().endFrame();
    });
    writeFrame("mg_result_frame", image);
    // The labels are drawn through the sheet's label fill (orange), the
    // numbers in plain white.
    const auto orange = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
        std::uint32_t count = 0;
        for (std::uint32_t y = y0; y < y1; ++y) {
            for (std::uint32_t x = x0; x < x1; ++x) {
                const std::uint8_t* p = &image[(y * DrawTest::kScreenWidth + x) * 3];
                count += p[0] > 150 && p[2] < 90 && p[0] > p[1] + 30 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(orange(900, 455, 972, 480), 5u) << "the label's letters take the fill";
    EXPECT_EQ(orange(972, 455, 1000, 480), 0u) << "the value's do not";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg_result",
                                   DrawTest::cropScreen(image, 560, 0, 800, 1080), 800, 1080, 2);
}

}  // namespace
