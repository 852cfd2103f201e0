// What a player sees of the reward menu on the Vulkan device, drawn from the
// demo's sheet (its cells in flat colours), catalogue and texts: the list
// view with seven rows, the cursor row, a maxed row with its badge, the
// scroll bar and the detail panel with its gauge; the result view's band,
// banner and pips once an upgrade is bought. Judged by the sheet's colours
// where the pieces must land and by golden images.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/screens/inf_rf_menu.h"
#include "game/modes/infinity/screens/ui_inf_rf_list.h"
#include "game/tables/inf_rf_table.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_inf_rf.h"
#include "tools/demo/demo_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace InfRFVulkanTest {

using DrawTest::Image;
using DrawTest::near;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kConfirm = 2;

class InfRFMenuVulkan : public DrawTest::PackageVulkanFixture {
protected:
    InfRFMenuVulkan() : PackageVulkanFixture("inf_rf_menu_vulkan", 480, 270) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_app = std::make_unique<KX3App>();
        m_app->m_assetLoader = m_loader;
        m_app->getTextureMgr().setAssetLoader(m_loader);
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {}, 64);
        ASSERT_FALSE(HasFatalFailure());
        const std::pair<std::uint32_t, DemoTool::Picture> images[] = {
            {0, DemoTool::systemImagePicture("I_WHITE")},   {1, DemoTool::systemImagePicture("I_FAILCHECK")},
            {3, DemoTool::windowImagePicture("I_WINDOW1")}, {6, DemoTool::windowImagePicture("I_WINDOW4")},
            {18, DemoTool::iconSheetPicture()},             {25, DemoTool::systemImagePicture("I_BLACK")}};
        for (const auto& [slot, picture] : images) {
            *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
                makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba)),
                static_cast<float>(picture.width), static_cast<float>(picture.height)};
        }
        writeTexturePackage("I_MENU_INFRF", DemoTool::infRfMenuPicture());
        for (const std::uint16_t id : DemoTool::infRfPictureIds()) {
            char name[32];
            (void)std::snprintf(name, sizeof name, "I_INFRF_%03u", static_cast<unsigned>(id));
            writeTexturePackage(name, DemoTool::infRfRewardPicture(id));
        }
        TblTool::Table texts;
        DemoTool::addInfRfTexts(texts);
        writeTable("t_text", texts);
        TblTool::Table items;
        DemoTool::addInfRfItems(items);
        for (const std::int64_t id : {101, 111}) {
            items.rows.push_back(TblTool::schemaRow("item", {{"id", id}, {"stackMax", std::int64_t{99}},
                                                             {"name", std::string("Supply")}}));
        }
        writeTable("t_item", items);
        writeTable("t_infrf", DemoTool::infRfTable());
        m_app->getTables().text = new TextTable();
        m_app->getTables().item = new ItemTable();
        m_app->getTables().infRf = new InfRFTable();
        (void)m_app->getItemManager();
    }
    void writeTable(const std::string& name, const TblTool::Table& table) {
        const std::filesystem::path path = m_root.path() / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    void releaseLoaded() override {
        m_menu.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
            m_app->getTextureMgr().setAssetLoader(nullptr);
        }
    }
    void TearDown() override {
        run();
        m_menu.reset();
        if (m_app != nullptr) {
            m_app->m_assetLoader = nullptr;
            m_app->getFontMgr().terminate(true);
            m_app->getTables().destroy();
            m_app.reset();
        }
        PackageVulkanFixture::TearDown();
    }
    void frame(std::uint32_t action = 99) {
        if (action != 99) {
            m_app->setActionHoldFrames(action, 1);
        }
        for (DrawObject* list : m_app->windowLists) {
            updateDrawList(list, kFrame);
        }
        finishTextureReads(m_app->getTextureMgr());
        m_app->getTextureMgr().updateAsync(kFrame);
        m_app->updateScreenFades(kFrame, kFrame);
        m_menu->update(kFrame);
        if (action != 99) {
            m_app->setActionHoldFrames(action, 0);
        }
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            frame();
        }
    }
    Image draw() {
        return drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            m_menu->render();
            m_app->getFontMgr().endFrame();
        });
    }
    void expectColour(const Image& image, float x, float y, std::uint32_t colour, const char* what,
                      float scale = 1.0f) {
        const std::uint8_t* at = pixelAt(image, x, y);
        const auto channel = [&](int shift) { return static_cast<std::uint8_t>(((colour >> shift) & 0xFF) * scale); };
        EXPECT_TRUE(near(at, channel(16), channel(8), channel(0), 24))
            << what << " at (" << x << ", " << y << "): " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<InfRFMenu> m_menu;
};

TEST_F(InfRFMenuVulkan, TheListViewShowsSevenRowsTheCursorAMaxedRowAndTheDetailPanel) {
    // The lantern post (a single level step) at its top: maxed, at the end.
    m_app->setWork(static_cast<std::uint32_t>(DemoTool::kDemoInfRfFirstWork) + 2, 1);
    (void)m_app->getItemManager()->addPartyItem(static_cast<std::uint16_t>(DemoTool::kDemoInfRfCurrency), 120);
    m_menu = std::make_unique<InfRFMenu>();
    ASSERT_TRUE(m_menu->open());
    frames(40);
    ASSERT_EQ(m_menu->state, InfRFMenu::kBrowse);
    ASSERT_NE(m_menu->list, nullptr);
    ASSERT_GE(m_menu->list->count, 8) << "enough entries for the scroll bar";
    const Image image = draw();
    expectMatchesGolden("inf_rf_menu_list", image);
    // Rows 109 apart from y 211 at x 196, 896 wide: the first under the cursor.
    // The cursor's half-clear highlight over the first row (light, so the
    // row's pulse shows as well).
    const std::uint8_t* cursorRow = pixelAt(image, 500.0f, 261.0f);
    EXPECT_GT(cursorRow[2], 0x60) << "the cursor row is lit";
    EXPECT_GT(cursorRow[2], pixelAt(image, 500.0f, 370.0f)[2]) << "lighter than the row below";
    expectColour(image, 500.0f, 370.0f, DemoTool::kInfRfRowCell.colour, "the second row");
    expectColour(image, 500.0f, 915.0f, DemoTool::kInfRfRowCell.colour, "the seventh row");
    expectColour(image, 700.0f, 160.0f, DemoTool::kInfRfCurrencyCell.colour, "the currency panel");
    // The first upgrade's gauge of three, 33 apart from x 1388: level 1
    // filled, the next one lit, the last empty.
    expectColour(image, 1388.0f + 20.0f, 755.0f, DemoTool::kInfRfFilledPipCell.colour, "the gauge's first pip");
    expectColour(image, 1421.0f + 20.0f, 755.0f, DemoTool::kInfRfLitPipCell.colour, "the gauge's second pip");
    expectColour(image, 1454.0f + 40.0f, 755.0f, DemoTool::kInfRfEmptyPipCell.colour, "the gauge's last pip");

    // Up wraps to the end, Up again: the maxed row below the cursor carries
    // its badge.
    for (int n = 0; n < 2; ++n) {
        m_app->setActionHoldFrames(12, 1);
        frame();
        m_app->setActionHoldFrames(12, 0);
        frames(30);
    }
    const Image last = draw();
    writeFrame("inf_rf_menu_list_end", last);
    const std::int32_t maxed = m_menu->list->count - 1;
    EXPECT_TRUE(m_menu->list->isMaxed(maxed)) << "the last entry is the maxed upgrade";
    EXPECT_EQ(m_menu->list->top + m_menu->list->cursorRow, maxed - 1);
    const float rowY = 211.0f + 109.0f * static_cast<float>(maxed - m_menu->list->top);
    expectColour(last, 196.0f + 545.0f + 80.0f, rowY + 40.0f + 24.0f, DemoTool::kInfRfBadgeCell.colour,
                 "the badge, greyed with its row", 0.8f);
    expectColour(last, 500.0f, rowY + 50.0f, DemoTool::kInfRfRowCell.colour, "the maxed row, greyed", 0.8f);
}

TEST_F(InfRFMenuVulkan, TheResultViewSlidesInWithItsBannerBandAndFillingPips) {
    (void)m_app->getItemManager()->addPartyItem(static_cast<std::uint16_t>(DemoTool::kDemoInfRfCurrency), 500);
    m_menu = std::make_unique<InfRFMenu>();
    ASSERT_TRUE(m_menu->open());
    frames(40);
    frame(kConfirm);
    ASSERT_TRUE(m_menu->dialogOpen);
    frames(30);
    frame(kConfirm);
    ASSERT_EQ(m_menu->state, InfRFMenu::kResultRunning);
    (void)m_menu->waitResultShown();
    frames(20);
    ASSERT_GE(m_menu->slide, 1.0f);
    const Image image = draw();
    expectMatchesGolden("inf_rf_menu_result", image);
    expectColour(image, 960.0f, 263.0f, DemoTool::kInfRfBannerCell.colour, "the banner");
    expectColour(image, 100.0f, 220.0f, DemoTool::kInfRfEdgeCell.colour, "the upper edge");
    // The first upgrade's result gauge of three about x 932: the first pip
    // filled (the level before the purchase), the last still empty.
    expectColour(image, 899.0f + 16.0f, 610.0f + 28.0f, DemoTool::kInfRfFilledPipCell.colour, "the first result pip");
    expectColour(image, 965.0f + 32.0f, 610.0f + 28.0f, DemoTool::kInfRfEmptyPipCell.colour, "the last result pip");
}

}  // namespace InfRFVulkanTest
