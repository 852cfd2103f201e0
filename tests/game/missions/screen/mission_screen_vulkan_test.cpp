// What a player sees of the mission screen on the Vulkan device: the master
// list with three missions (one cleared with its stamp), the tab bar and the
// position counter; and the detail panel opened on the cleared mission.
// Drawn from the demo's sheets, judged by golden images and by the sheet's
// flat colours where the pieces must land.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/mission_menu.h"
#include "game/missions/screen/ui_mission_info.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_tabs.h"
#include "tests/game/draw/app_on_loader.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/missions/mission_game.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/demo/demo_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

// Renders the mission screen on a real device and checks the frames twice, against golden images
// and against the flat colours of the sheet's pieces. SetUp fills the application with window
// pictures, the mission sheet, a text table and three missions, of which number 0 is cleared and
// the other two are in progress, so one frame shows both kinds of row. A test first calls
// openScreen, which creates the menu and runs it past its fades, and then draw, which renders one
// frame of that menu. The menu has to go before the application and the application before the
// device, which TearDown sees to.
class MissionScreenVulkan : public DrawTest::PackageVulkanFixture {
protected:
    // The frame is 480 by 270 pixels, while the tests name positions such as (1410, 200) on a page
    // of 1920 by 1080. One pixel of the frame thus covers 4 by 4 units of the page.
    MissionScreenVulkan() : PackageVulkanFixture("mission_screen_vulkan", 480, 270) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        // A fatal assertion only returns from the function it stands in, so a failure in the base
        // SetUp has to be asked for here, before the application is built on the loader.
        ASSERT_FALSE(HasFatalFailure());
        // Some twenty texts a frame.
        DrawTest::makeAppOnLoader(m_app, m_loader, m_files);
        ASSERT_FALSE(HasFatalFailure());
        const std::pair<std::uint32_t, DemoTool::Picture> images[] = {
            {0, DemoTool::systemImagePicture("I_WHITE")},      {1, DemoTool::systemImagePicture("I_FAILCHECK")},
            {3, DemoTool::windowImagePicture("I_WINDOW1")},    {6, DemoTool::windowImagePicture("I_WINDOW4")},
            {25, DemoTool::systemImagePicture("I_BLACK")}};
        // Picture n goes to texture slot 50 + n, so the last entry, 25, fills slot 75.
        for (const auto& [slot, picture] : images) {
            *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
                makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba)),
                static_cast<float>(picture.width), static_cast<float>(picture.height)};
        }
        writeTexturePackage(DemoTool::kMissionSheet, DemoTool::missionSheetPicture());
        TblTool::Table texts;
        for (const auto& [id, text] : std::vector<std::pair<std::int64_t, std::string>>{
                 {1372, "Missions"}, {1375, "Receive all"}, {1376, "Receive"}, {1383, "%s"}, {1386, "Progress"},
                 {1387, "%d/%d"}, {1390, " x"}, {1410, "Progress"}, {1411, "Condition"}, {1412, "Rewards"}}) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_text.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(texts)));
        // The file must be written by now: the texts above exist nowhere but in it.
        m_app->getTables().text = new TextTable();
        // Three master missions; the first cleared by counter 3.
        MissionMgr& missions = m_app->getMissionTracker();
        missions.tables().setConditionWork(MissionMgr::counterCode(3), 60);
        const char* titles[] = {"Open the box", "Visit the shrine", "Win three battles"};
        // The missions ask counter 3 for 2 * id + 1, that is 1, 3 and 5. With the counter at 1
        // below, the first is complete, the second stands at a third and the last at a fifth.
        for (std::int16_t id = 0; id < 3; ++id) {
            MissionMgr::MasterMission m = MissionTest::master(
                id, MissionTest::cond(MissionMgr::counterCode(3), static_cast<std::uint16_t>(2 * id + 1)));
            m.sortKey = static_cast<std::uint16_t>(id);
            m.title.assign(titles[id]);
            m.description.assign("As the sign says");
            missions.tables().addMasterMission(m);
        }
        missions.setCondValue(3, 1);
        missions.notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
        missions.update(true);
        // Both tests rest on this state: one looks for the stamp on row 0, the other opens the
        // panel on that mission.
        ASSERT_EQ(missions.getMasterState(0), MissionMgr::kCleared);
    }
    // Drops the menu before the textures are released, then takes the loader away from the texture
    // manager. The application can be null here when SetUp stopped early.
    void releaseLoaded() override {
        m_menu.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
            m_app->getTextureMgr().setAssetLoader(nullptr);
        }
    }
    // The fonts are released through the application, so they go before it. Resetting the menu
    // again after releaseLoaded does nothing, as an empty pointer stays empty.
    void TearDown() override {
        run();
        m_menu.reset();
        if (m_app != nullptr) {
            DrawTest::releaseAppFonts(*m_app);
            m_app.reset();
        }
        PackageVulkanFixture::TearDown();
    }
    // Uses EXPECT and not ASSERT, since a fatal assertion returns without a value and this method
    // has to return the menu.
    MissionMenu& openScreen() {
        m_menu = std::make_unique<MissionMenu>();
        EXPECT_TRUE(m_menu->open(false, false));
        // No field is captured here: the frozen field's white stands in for
        // a dark scene, so that the white texts over it show.
        m_menu->frozenField->colorTo(0.15f, 0.2f, 0.25f, 1.0f, 0.0f, 0);
        // Past every opening fade; no input is pressed.
        for (int n = 0; n < 40; ++n) {
            m_menu->update(1.0f / 60.0f);
        }
        return *m_menu;
    }
    // The overlay's texts are drawn between beginFrame and endFrame of the font manager, so the
    // three calls belong together in this order.
    Image draw() {
        return drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            m_menu->drawOverlay();
            m_app->getFontMgr().endFrame();
        });
    }
    // Looks up the flat colour of the sheet piece whose corner is (left, top) and compares it,
    // channel by channel within 12, with the pixel at a page position. The colour is packed as
    // 0xRRGGBB: 0xD04040 splits into 208, 64 and 64. The position must lie on bare piece, as a
    // text or another piece over it would change the colour.
    void expectPiece(const Image& image, float x, float y, std::uint32_t left, std::uint32_t top, const char* what) {
        const std::uint32_t c = DemoTool::panelPieceColour(DemoTool::kMissionSheet, left, top);
        const std::uint8_t* at = pixelAt(image, x, y);
        EXPECT_TRUE(near(at, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 12))
            << what << " at (" << x << ", " << y << "): " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<MissionMenu> m_menu;
};

TEST_F(MissionScreenVulkan, TheMasterListWithItsClearedStampAndTheCounter) {
    MissionMenu& menu = openScreen();
    ASSERT_EQ(menu.currentList, 1);
    ASSERT_EQ(menu.lists[1]->count, 3);
    const Image image = draw();
    expectMatchesGolden("mission_screen", image);
    // The rows from (410, 259) on the page, 169 apart: plates, the cleared
    // stamp on the first only, the gauge full on the first.
    expectPiece(image, 410 + 400, 259 + 169 + 150, 375, 0, "row 1's plate");
    expectPiece(image, 410 + 400, 259 + 2 * 169 + 150, 375, 0, "row 2's plate");
    // The same 40 by 20 patch of two neighbouring rows is compared, so the cursor's light is the
    // difference looked for.
    EXPECT_GT(brightness(image, 410 + 380, 259 + 140, 410 + 420, 259 + 160),
              brightness(image, 410 + 380, 259 + 169 + 140, 410 + 420, 259 + 169 + 160) + 20.0f)
        << "the row under the cursor lit";
    EXPECT_GT(textPixels(image, 410 + 49, 259 + 2 * 169 + 12, 410 + 400, 259 + 2 * 169 + 48), 10u)
        << "the last row's title";
    expectPiece(image, 410 + 915 + 76, 259 + 107 + 21, 0, 423, "row 0's stamp");
    EXPECT_FALSE(near(pixelAt(image, 410 + 915 + 76, 259 + 169 + 107 + 21), 0xD0, 0x40, 0x40, 12))
        << "no stamp on a mission in progress";
    // The gauge is 148 wide when full. Row 1 at 1/3 fills about 49 of it, so a sample 20 in meets
    // the fill and one 140 in meets the frame, while row 0 is filled at 140 too.
    expectPiece(image, 410 + 708 + 140, 259 + 22 + 10, 375, 185, "row 0's gauge, full");
    expectPiece(image, 410 + 708 + 140, 259 + 169 + 22 + 10, 375, 165, "row 1's gauge frame past a third");
    expectPiece(image, 410 + 708 + 20, 259 + 169 + 22 + 10, 375, 185, "row 1's gauge, a third");
    const UI_TabMgr::UIItem_Tab* tab = menu.tabBars[0]->getTab(0);
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(menu.tabBars[0]->getTabCount(), 1u);
    const UIItem::Vector2 at = tab->getWorldPosition(true, true);
    expectPiece(image, at.getX() + 187.0f, at.getY() + 40.0f, 0, 80, "the master tab alone");
    EXPECT_GT(textPixels(image, 1410, 200, 1560, 236), 10u) << "the counter";
}

TEST_F(MissionScreenVulkan, TheDetailPanelOnTheClearedMission) {
    MissionMenu& menu = openScreen();
    // The reading state is set by hand, without any key press, and the panel then gets 30 frames,
    // half a second, to open.
    menu.state = MissionMenu::kReading;
    menu.showInfo(true, false);
    for (int n = 0; n < 30; ++n) {
        menu.update(1.0f / 60.0f);
    }
    ASSERT_EQ(menu.detailPanel->missionNumber, 0);
    const Image image = draw();
    expectMatchesGolden("mission_info", image);
    expectPiece(image, 488 + 100, 190 + 96 + 300, 0, 465, "the panel's plate");
    expectPiece(image, 806 + 150, 190 + 32 + 25, 942, 515, "the master mission's heading");
    EXPECT_GT(textPixels(image, 700, 320, 1200, 350), 10u) << "the title";
}

}  // namespace
