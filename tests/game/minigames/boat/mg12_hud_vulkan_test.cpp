// The boat course's HUD as a player sees it on the Vulkan device (Mesa's
// software driver), on the flat-colour sheet of its pictures: the title's
// course list with the two locked courses dimmed and the hand beside the
// first, the score
// board with its counts and a rising popup, the progress bar with its
// marker half way, and the lean warning on either side of the partner
// held inside the screen's margins, its panel and arrow mirrored on the
// left. Each frame matches a golden picture; the frames are written into
// the build folder to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/boat/mg12_hud.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/demo/demo_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;

// The application's picture slots of the list frame with the hand (system
// image 18) and of the list cursor (26), by their global index.
constexpr std::int32_t kFrameSlot = 68;
constexpr std::int32_t kCursorSlot = 76;

class Mg12HudVulkan : public DrawTest::PackageVulkanFixture {
protected:
    Mg12HudVulkan() : PackageVulkanFixture("mg12_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        m_sheet = DemoTool::boatSheetPicture();
        writeTexturePackage("I_MG12_00", m_sheet);
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {});
        if (HasFatalFailure()) {
            return;
        }
        m_icons = DemoTool::coasterIconsPicture();
        *m_app->getSystemTextureSlot(nullptr, kFrameSlot) = {
            makeTexture(m_icons.width, m_icons.height, DrawTest::argbTexels(m_icons.rgba)),
            static_cast<float>(m_icons.width), static_cast<float>(m_icons.height)};
        m_select = DemoTool::systemImagePicture("I_SELECT");
        *m_app->getSystemTextureSlot(nullptr, kCursorSlot) = {
            makeTexture(m_select.width, m_select.height, DrawTest::argbTexels(m_select.rgba)),
            static_cast<float>(m_select.width), static_cast<float>(m_select.height)};
        TblTool::Table texts;
        for (std::int64_t id = 633; id <= 645; ++id) {
            texts.rows.push_back(
                TblTool::schemaRow("TextTableData", {{"id", id}, {"text", "Course " + std::to_string(id)}}));
        }
        const std::filesystem::path file = m_root.path() / "data/text/dat/t_text.tbl";
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(file.string(), TblTool::writeTable(texts)));
        m_texts = std::make_unique<TextTable>();
        m_app->getTables().text = m_texts.get();
        m_hud = std::make_unique<Mg12::Hud>();
        m_hud->create();
        m_hud->reset();
    }
    void releaseLoaded() override {
        if (m_hud != nullptr) {
            m_hud->release();
            m_hud.reset();
        }
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        if (m_app != nullptr) {
            m_app->getTables().text = nullptr;
            m_app->getFontMgr().terminate(true);
        }
        m_texts.reset();
        m_app.reset();
    }
    bool near(const Image& image, float x, float y, std::uint32_t colour) const {
        const auto px = static_cast<std::uint32_t>(std::lround(x));
        const auto py = static_cast<std::uint32_t>(std::lround(y));
        return DrawTest::near(&image[(py * DrawTest::kScreenWidth + px) * 3], (colour >> 16) & 0xFF,
                              (colour >> 8) & 0xFF, colour & 0xFF, 8);
    }
    // Any pixel of the colour on the row between the two x.
    bool anyOnRow(const Image& image, float x0, float x1, float y, std::uint32_t colour) const {
        for (float x = x0; x <= x1; x += 1.0f) {
            if (near(image, x, y, colour)) {
                return true;
            }
        }
        return false;
    }
    std::uint32_t sheet(std::uint32_t u, std::uint32_t v) const {
        return DemoTool::sheetColourAt(m_sheet, u, v) & 0xFFFFFFu;
    }
    // The warning on a side with its root where the margins hold it for a
    // partner seen at (sx, sy), the gauge half full.
    Image warningFrame(std::int32_t side, float sx, float sy, float& x, float& y) {
        m_hud->warning.side = side;
        m_hud->warning.gauge = 0.5f;
        m_hud->update(1.0f / 60.0f);
        Mg12::Hud::warningPlace(sx, sy, side, x, y);
        m_hud->warningRoot->moveTo(x, y, 0.0f, 0);
        m_hud->update(1.0f / 60.0f);
        return drawFrame([&] { m_hud->draw(); });
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    DemoTool::Picture m_sheet{1, 1};
    DemoTool::Picture m_icons{1, 1};
    DemoTool::Picture m_select{1, 1};
    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<Mg12::Hud> m_hud;
};

TEST_F(Mg12HudVulkan, TheCourseListDimsTheLockedCoursesAndTheHandPointsAtTheFirst) {
    Mg12::Hud& hud = *m_hud;
    Mg12::TitleMenu& menu = hud.titleMenu;
    m_app->setWork(Mg12::TitleMenu::kPermitWork, 1);
    menu.open();
    for (int n = 0; n < 60 && menu.states.current() != Mg12::TitleMenu::kCourseInput; ++n) {
        hud.update(1.0f / 30.0f);
    }
    ASSERT_EQ(menu.states.current(), Mg12::TitleMenu::kCourseInput);
    ASSERT_EQ(menu.list->menu.getCount(), 6) << "course 3 is not offered";
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        hud.draw();
        m_app->getFontMgr().endFrame();
    });
    writeFrame("mg12_course_list_frame", image);
    // The hand stands left of the first entry, where the cursor is.
    const auto at = menu.list->getCursorPosition();
    bool hand = false;
    for (float dx = 0.0f; dx < 96.0f && !hand; dx += 2.0f) {
        hand = near(image, at.getX() - 93.0f + dx, at.getY() - 34.0f + 32.0f, 0xF08030u);
    }
    EXPECT_TRUE(hand) << "the hand cursor beside the first entry";
    // The text of an open course is brighter than that of a locked one.
    const ListMenu& list = menu.list->menu;
    const float row = static_cast<float>(list.rowHeight);
    const auto brightest = [&](std::int32_t entry) {
        const float top = list.m_position[1] + list.marginTop + static_cast<float>(list.titleHeight) +
                          static_cast<float>(entry) * row;
        int best = 0;
        for (float y = top; y < top + row; y += 1.0f) {
            for (float x = list.m_position[0] + list.marginLeft; x < list.m_position[0] + list.marginLeft + 300.0f;
                 x += 1.0f) {
                const std::uint8_t* p = &image[(static_cast<std::uint32_t>(y) * DrawTest::kScreenWidth +
                                                static_cast<std::uint32_t>(x)) * 3];
                best = std::max(best, std::min({int{p[0]}, int{p[1]}, int{p[2]}}));
            }
        }
        return best;
    };
    EXPECT_GT(brightest(3), brightest(1) + 40) << "help is lit, the locked second course dimmed";
    EXPECT_GT(brightest(4), brightest(2) + 40);
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg12_course_list",
                                   DrawTest::cropScreen(image, 560, 200, 800, 680), 800, 680, 2);
}

TEST_F(Mg12HudVulkan, TheScoreBoardShowsItsCountsAPopupAndTheProgressHalfWay) {
    Mg12::Hud& hud = *m_hud;
    ASSERT_NE(hud.texture, nullptr) << "the sheet loads by name";
    hud.showScoreBoard(true);
    hud.showProgress(true);
    hud.score = 5;
    for (int n = 0; n < 3; ++n) {
        hud.addMiss();
    }
    hud.progress = 0.5f;
    hud.popPlus(2);
    // The popup rises for 0.3 s while it fades in.
    for (int n = 0; n < 18; ++n) {
        hud.update(1.0f / 60.0f);
    }
    const Image image = drawFrame([&] { hud.draw(); });
    writeFrame("mg12_score_board_frame", image);
    const std::uint32_t plusDigit = sheet(10, 360);
    const std::uint32_t minusDigit = sheet(10, 320);
    EXPECT_TRUE(near(image, 1666.0f + 24.0f, 200.0f + 24.0f, sheet(900, 150))) << "the flag icon";
    EXPECT_TRUE(near(image, 1666.0f + 24.0f, 264.0f + 24.0f, sheet(850, 150))) << "the miss icon";
    EXPECT_TRUE(near(image, 1600.0f, 200.0f + 28.0f, sheet(800, 240))) << "the score panel";
    EXPECT_TRUE(anyOnRow(image, 1720.0f, 1830.0f, 222.0f, plusDigit)) << "the score";
    EXPECT_TRUE(anyOnRow(image, 1720.0f, 1830.0f, 286.0f, minusDigit)) << "-3 in the miss row";
    EXPECT_TRUE(anyOnRow(image, 1720.0f, 1880.0f, 172.0f, plusDigit)) << "the popup above the score";
    EXPECT_TRUE(near(image, 400.0f, 100.0f, sheet(10, 10))) << "the bar";
    EXPECT_TRUE(near(image, 903.0f + 52.0f, 46.0f + 40.0f, sheet(1200, 10))) << "the marker at x 903";
    EXPECT_FALSE(near(image, 462.0f + 52.0f, 46.0f + 40.0f, sheet(1200, 10))) << "not at the bar's start";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg12_score_board",
                                   DrawTest::cropScreen(image, 360, 20, 1560, 340), 1560, 340, 2);
    // The counts right-aligned: the score in two places, the misses
    // negated in five, and 0 without any.
    EXPECT_STREQ(hud.scoreNumber->shownText, " 5");
    EXPECT_STREQ(hud.missNumber->shownText, "   -3");
    hud.misses = 0;
    (void)drawFrame([&] { hud.draw(); });
    EXPECT_STREQ(hud.missNumber->shownText, "    0");
}

TEST_F(Mg12HudVulkan, TheLeanWarningStandsBesideThePartnerInsideTheScreenOnEitherSide) {
    float x = 0.0f;
    float y = 0.0f;
    // Leaning left beside a partner near the left edge, low on the screen.
    const Image left = warningFrame(1, 150.0f, 1000.0f, x, y);
    writeFrame("mg12_warning_left_frame", left);
    EXPECT_FLOAT_EQ(x, 96.0f);
    EXPECT_FLOAT_EQ(y, 850.0f);
    const std::uint32_t corner = sheet(360, 140);
    const std::uint32_t arrow = sheet(800, 150);
    EXPECT_TRUE(near(left, x + 176.0f - 20.0f, y + 20.0f, corner)) << "the panel mirrored: its corner on the right";
    EXPECT_FALSE(near(left, x + 20.0f, y + 20.0f, corner));
    EXPECT_TRUE(near(left, x + 4.0f, y + 88.0f, sheet(530, 200))) << "the second panel's frame";
    // The arrow slides from 82 to 102; its coloured half mirrored to the right.
    const float arrowLeft = m_hud->warningArrow->getPosition().getX();
    EXPECT_GE(arrowLeft, 82.0f);
    EXPECT_TRUE(near(left, x + arrowLeft + 42.0f, y + 52.0f + 36.0f, arrow));
    EXPECT_FALSE(near(left, x + arrowLeft + 14.0f, y + 52.0f + 36.0f, arrow));
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg12_warning_left",
                                   DrawTest::cropScreen(left, 0, 820, 400, 260), 400, 260, 2);

    // Leaning right beside a partner at the top right corner.
    const Image right = warningFrame(2, 1900.0f, 10.0f, x, y);
    writeFrame("mg12_warning_right_frame", right);
    EXPECT_FLOAT_EQ(x, 1648.0f);
    EXPECT_FLOAT_EQ(y, 54.0f);
    EXPECT_TRUE(near(right, x + 20.0f, y + 20.0f, corner)) << "the panel as it is: its corner on the left";
    EXPECT_FALSE(near(right, x + 176.0f - 20.0f, y + 20.0f, corner));
    const float arrowRight = m_hud->warningArrow->getPosition().getX();
    EXPECT_LE(arrowRight, 36.0f);
    EXPECT_TRUE(near(right, x + arrowRight + 14.0f, y + 52.0f + 36.0f, arrow));
    EXPECT_FALSE(near(right, x + arrowRight + 42.0f, y + 52.0f + 36.0f, arrow));
    EXPECT_FALSE(near(right, 1800.0f, 200.0f + 24.0f, sheet(900, 150))) << "the score board stays hidden";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg12_warning_right",
                                   DrawTest::cropScreen(right, 1520, 0, 400, 260), 400, 260, 2);
}

}  // namespace
