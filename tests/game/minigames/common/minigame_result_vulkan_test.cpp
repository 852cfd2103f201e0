// The result screen as a player sees it on the Vulkan device (Mesa's
// software driver), on a flat-colour sheet of its picture: the banner, the
// score frame with its lines and the total, the reward window with the
// reached rank's bar, and the new-record banner, against golden pictures:
// once standing at the origin, once placed before a field's perspective
// camera as the games on the field show it. The frames are written into
// the build folder to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_widget_camera.h"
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
    // A dial game's screen with a line, a separator and a total of 260 over
    // a best of 100, its container at x, run to where it waits for the
    // confirm (rank 8, the new record shown), by the update the game calls.
    MinigameResult& showScreen(float x, void (*afterBuild)(MinigameResult&) = nullptr) {
        m_screen = std::make_unique<MinigameResult>();
        MinigameResult& screen = *m_screen;
        screen.build(113);
        if (afterBuild != nullptr) {
            afterBuild(screen);
        }
        screen.resetValueColumns();
        EXPECT_TRUE(screen.addLabelScoreLine(2, "Centre", 50));
        EXPECT_TRUE(screen.addSeparator(99));
        EXPECT_TRUE(screen.addScoreLine(MinigameResult::kTotalLine, 10, 260));
        screen.placeContainer(x);
        screen.bestScore = 100;
        screen.open();
        for (int n = 0; n < 400 && !(screen.state == MinigameResult::kLines && screen.subState == 5); ++n) {
            (void)screen.update(kFrame);
        }
        EXPECT_EQ(screen.rank, 8);
        for (int n = 0; n < 30; ++n) {
            (void)screen.update(kFrame);
        }
        return screen;
    }
    Image drawScreen(MinigameResult& screen) {
        return drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            screen.render();
            m_app->getFontMgr().endFrame();
        });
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
    // Without a camera the panel stays at the origin; its pixels are made to
    // fill the view as the camera's distance would.
    MinigameResult& screen = showScreen(-320.0f, [](MinigameResult& built) {
        built.scaleTo3D(Zizuz::Math::Vector3(1.0f / 960.0f, -1.0f / 540.0f, 1.0f), 0.0f, 0);
    });
    ASSERT_FALSE(HasFailure());
    const Image image = drawScreen(screen);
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

// As the dial game shows it on the field: the field's camera (turned,
// looking down at a point of the map, a 0.9-radian field of view) is the
// one the widgets see and the one the frame is drawn through; each update
// places the panel before it. The panel then faces the view squarely, one
// unit to a pixel: the background frame runs from the container's x (100
// right of the centre) for 652 pixels, with upright edges, over the whole
// height of the view (it reaches from 32 above to 32 below it), and the
// score frame's top edge is level.
TEST_F(ResultVulkan, BeforeTheFieldsPerspectiveCameraThePanelFacesTheViewAndFillsItsHeight) {
    KX3CameraMngr camera;
    camera.initialize();
    camera.setAnglesDirect(0.35f, 0.7f, 0.0f);
    camera.setDistanceDirect(6.0f);
    camera.setFov(0.9f);
    const float target[3] = {3.0f, 1.5f, -2.0f};
    camera.setTargetPosition(target, true);
    camera.m_aspect = static_cast<float>(DrawTest::kScreenWidth) / static_cast<float>(DrawTest::kScreenHeight);
    camera.setNearClip(0.1f);
    camera.setFarClip(100.0f);
    camera.updateViewMatrix(false, false);
    ASSERT_TRUE(camera.hasView());
    // The widgets' camera and the fixture's own are put back however the
    // test ends.
    struct PutBack {
        ~PutBack() { undo(); }
        std::function<void()> undo;
    } putBack{[this] {
        FieldWidgetCamera::remove();
        m_renderer.setCamera(&m_camera, 0);
    }};
    FieldWidgetCamera::install(camera);
    m_renderer.setCamera(&camera, 0);

    MinigameResult& screen = showScreen(100.0f);
    ASSERT_FALSE(HasFailure());
    const Image image = drawScreen(screen);
    writeFrame("mg_result_camera_frame", image);
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return &image[(y * DrawTest::kScreenWidth + x) * 3]; };
    const auto cleared = [&](std::uint32_t x, std::uint32_t y) { return DrawTest::near(at(x, y), 40, 40, 40, 3); };
    // The first and the last column of a row that the panel covers (rows
    // clear of the title banner and the record banner, which stand out to
    // the left, and of the reward names, which run out to the right).
    const auto edges = [&](std::uint32_t y) {
        std::uint32_t left = 0;
        while (left < DrawTest::kScreenWidth && cleared(left, y)) {
            ++left;
        }
        std::uint32_t right = DrawTest::kScreenWidth - 1;
        while (right > left && cleared(right, y)) {
            --right;
        }
        return std::pair<std::int32_t, std::int32_t>(static_cast<std::int32_t>(left), static_cast<std::int32_t>(right));
    };
    for (const std::uint32_t y : {1u, 200u, 800u, 1078u}) {
        SCOPED_TRACE(y);
        const auto [left, right] = edges(y);
        EXPECT_LE(std::abs(left - 1060), 2) << "the container's x, a unit to a pixel from the centre";
        EXPECT_LE(std::abs(right - 1711), 2) << "652 pixels wide";
    }
    EXPECT_TRUE(DrawTest::near(at(1400, 1), 0x1C, 0x2A, 0x48)) << "the background at the top of the view";
    EXPECT_TRUE(DrawTest::near(at(1400, 1078), 0x1C, 0x2A, 0x48)) << "and at its bottom";
    // The score frame's top edge, found down two columns from inside the
    // banner's frame line.
    const auto scoreTop = [&](std::uint32_t x) {
        std::uint32_t y = 200;
        while (y < 1000 && !DrawTest::near(at(x, y), 0x2E, 0x44, 0x70)) {
            ++y;
        }
        return static_cast<std::int32_t>(y);
    };
    const std::int32_t topLeft = scoreTop(1080);
    const std::int32_t topRight = scoreTop(1690);
    EXPECT_LT(topLeft, 1000) << "the score frame is drawn";
    EXPECT_LE(std::abs(topLeft - topRight), 1) << "level, not turned away from the view";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg_result_camera",
                                   DrawTest::cropScreen(image, 940, 0, 820, 1080), 820, 1080, 2);
}

}  // namespace
