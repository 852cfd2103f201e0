// What a player sees of the route screen on the Vulkan device: the demo's
// route table with its three lanes (a section shared by two routes, one
// held back behind a lock), the demo's sheets and lane pictures loaded from
// packages by name, chapter marks with their numbers, the cursor lane's
// to-do panel and the bottom panel of the section under the cursor, once the
// lanes have slid in; opened without a wipe, so nothing but the screen's own
// pictures lies behind the lanes. Judged by a golden image and by the
// colours where each part must be.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/windows/window_images.h"
#include "game/tables/text_tables.h"
#include "game/title/screens/route/route_menu.h"
#include "tests/game/draw/app_on_loader.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tools/demo/demo_route_pictures.h"
#include "tools/demo/demo_routes.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

class RouteScreenVulkan : public DrawTest::PackageVulkanFixture {
protected:
    RouteScreenVulkan() : PackageVulkanFixture("route_screen_vulkan", 960, 540) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DrawTest::makeAppOnLoader(m_app, m_loader, m_files);
        ASSERT_FALSE(HasFatalFailure());
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(WindowImages::kWhite)) = {m_white, 1.0f, 1.0f};
        writeTexturePackage("I_ROUTE000", DemoTool::routeSheetPicture(0));
        writeTexturePackage("I_ROUTE001", DemoTool::routeSheetPicture(1));
        const char* lanes[3] = {"I_ROUTE010", "I_ROUTE020", "I_ROUTE030"};
        for (std::uint32_t route = 0; route < 3; ++route) {
            writeTexturePackage(lanes[route], DemoTool::routeLanePicture(route));
            writeTexturePackage(std::string(lanes[route]) + "_HI", DemoTool::routeHighlightPicture(route));
        }
        TblTool::Table texts;
        DemoTool::addRouteTexts(texts);
        writeTable("t_text", texts);
        m_app->getTables().text = new TextTable();
        writeTable("t_route", DemoTool::routeTable());
        TblTool::Table navi;
        navi.rows.push_back(TblTool::schemaRow("NaviTextData", {{"id", std::int64_t{1}}, {"flags", std::int64_t{0}},
                                                               {"text", std::string("Ask at the harbour")}}));
        navi.rows.push_back(TblTool::schemaRow("NaviTextData", {{"id", std::int64_t{2}}, {"flags", std::int64_t{2}},
                                                               {"text", std::string("Find the ferryman")}}));
        navi.rows.push_back(TblTool::schemaRow("NaviTextData", {{"id", std::int64_t{3}}, {"flags", std::int64_t{0}},
                                                               {"text", std::string("Cross to the tower")}}));
        writeTable("t_navi", navi);
        m_app->getTables().naviText = new NaviTextTable();
    }
    void TearDown() override {
        run();
        m_menu.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().setAssetLoader(nullptr);
            DrawTest::releaseAppFonts(*m_app);
        }
        PackageVulkanFixture::TearDown();
        m_app.reset();
    }
    void writeTable(const std::string& name, const TblTool::Table& table) {
        const std::filesystem::path path = m_root.path() / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<RouteMenu> m_menu;
};

TEST_F(RouteScreenVulkan, ThreeLanesWithASharedNodeALockAndChapterMarks) {
    m_app->setWork(92, 1);
    m_menu = std::make_unique<RouteMenu>(nullptr);
    m_menu->open(true);
    ASSERT_TRUE(m_menu->isActive());
    ASSERT_EQ(m_menu->lanes.count(), 3u);
    // The field HUD's list for the cursor's route, as the opening gathers
    // it from the navigation table (this screen has no field to ask).
    const NaviTextTable* navi = m_app->getTables().naviText;
    RouteEntry& lane = m_menu->lanes[m_menu->cursorLane];
    for (std::uint16_t id = 1; id <= 3; ++id) {
        ASSERT_NE(navi->find(id), nullptr);
        lane.todo[lane.todoCount++] = navi->find(id);
    }
    for (int n = 0; n < 120; ++n) {
        m_menu->update(1.0f / 60.0f);
    }
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        m_menu->render();
        m_app->getFontMgr().endFrame();
    });
    expectMatchesGolden("route_screen", image);
    // The bottom panel's title of the section under the cursor.
    EXPECT_GT(textPixels(image, 422.0f, 952.0f, 1000.0f, 990.0f), 30u) << "the current section's title";
    // The harbour, shared by routes 0 and 1, is one node between their lanes
    // (x 972 and 968): its plate for the current section (status 0) is blue.
    const std::uint8_t* plate = pixelAt(image, 1120.0f, 300.0f);
    EXPECT_GT(plate[2], plate[0] + 40) << int(plate[0]) << "," << int(plate[1]) << "," << int(plate[2]);
    // The first chapter's mark: its numbers 1 and 5 in white glyphs.
    EXPECT_GT(textPixels(image, 420.0f, 300.0f, 490.0f, 340.0f), 8u) << "the chapter's numbers";
    // Without a wipe nothing covers the screen behind the lanes: above the
    // lanes' ends, right of the name plates, the cleared screen shows.
    const std::uint8_t* behind = pixelAt(image, 1240.0f, 20.0f);
    EXPECT_LT(int(behind[0]) + behind[1] + behind[2], 3 * 64)
        << int(behind[0]) << "," << int(behind[1]) << "," << int(behind[2]);
    // The to-do panel hangs below the current node of the cursor's lane with
    // its three lines, white up to the priority entry and grey after it.
    EXPECT_GT(textPixels(image, 800.0f, 394.0f, 1060.0f, 422.0f), 20u) << "the first to-do line";
    EXPECT_GT(textPixels(image, 780.0f, 432.0f, 1040.0f, 460.0f), 20u) << "the priority line";
    EXPECT_EQ(textPixels(image, 770.0f, 470.0f, 1040.0f, 498.0f), 0u) << "the line after it is grey";
    EXPECT_GT(brightness(image, 770.0f, 470.0f, 1040.0f, 498.0f), brightness(image, 1100.0f, 470.0f, 1140.0f, 498.0f))
        << "the grey line is drawn";
}

}  // namespace
