// What a player sees of the character viewer on the Vulkan device: the side
// menu on the plane in front of the field camera (its panel, the cursor bar
// on the first row, the rows with the worn costume's name and the new marks
// of what was not looked at yet) and the key guide on its bar below, the
// whole of its line though it is longer than one run of the font. Drawn
// from the demo's sheet, table, items and texts through the viewer mode
// itself, judged by a golden image and by the sheet's colours where the
// plane must put them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/chara_viewer_table.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/title/viewer/viewer_mode.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_chara_viewer.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using CharaViewer::ViewerMode;
using DrawTest::Image;
using DrawTest::near;

constexpr float kFrame = 1.0f / 60.0f;

class CharaViewerVulkan : public DrawTest::PackageVulkanFixture {
protected:
    CharaViewerVulkan() : PackageVulkanFixture("chara_viewer_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_app = std::make_unique<KX3App>();
        m_app->m_assetLoader = m_loader;
        m_app->getTextureMgr().setAssetLoader(m_loader);
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {}, 64);
        ASSERT_FALSE(HasFatalFailure());
        const std::pair<std::uint32_t, DemoTool::Picture> images[] = {
            {0, DemoTool::systemImagePicture("I_WHITE")}, {1, DemoTool::systemImagePicture("I_FAILCHECK")},
            {3, DemoTool::windowImagePicture("I_WINDOW1")}, {18, DemoTool::iconSheetPicture()},
            {25, DemoTool::systemImagePicture("I_BLACK")}};
        for (const auto& [slot, picture] : images) {
            *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
                makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba)),
                static_cast<float>(picture.width), static_cast<float>(picture.height)};
        }
        writeTexturePackage("I_CHARAVIEWER", DemoTool::charaViewerPicture());
        writeTexturePackage("I_CHARAVIEWER_HELP", DemoTool::charaViewerHelpPicture());
        TblTool::Table texts;
        DemoTool::addCharaViewerTexts(texts);
        writeTable("t_text", texts);
        TblTool::Table items;
        DemoTool::addCharaViewerItems(items);
        writeTable("t_item", items);
        writeTable("t_charaviewer", DemoTool::charaViewerTable());
        m_app->getTables().text = new TextTable();
        m_app->getTables().item = new ItemTable();
        m_app->getTables().charaViewer = new CharaViewer::DataTable();
        ASSERT_EQ(m_app->getTables().charaViewer->charaParams.count(), 3u);
    }
    void writeTable(const std::string& name, const TblTool::Table& table) {
        const std::filesystem::path path = m_root.path() / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    void releaseLoaded() override {
        m_mode.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
            m_app->getTextureMgr().setAssetLoader(nullptr);
        }
    }
    void TearDown() override {
        m_mode.reset();
        m_field.reset();
        if (m_app != nullptr) {
            m_app->m_currentScene = nullptr;
            m_app->m_assetLoader = nullptr;
            m_app->getFontMgr().terminate(true);
            m_app->getTables().destroy();
            m_app.reset();
        }
        PackageVulkanFixture::TearDown();
    }
    void expectColour(const Image& image, float x, float y, std::uint32_t colour, const char* what) {
        const std::uint8_t* at = pixelAt(image, x, y);
        EXPECT_TRUE(near(at, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, 24))
            << what << " at (" << x << ", " << y << "): " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<FieldMap> m_field;
    std::unique_ptr<ViewerMode> m_mode;
};

TEST_F(CharaViewerVulkan, TheMenuWithTheWornCostumeItsNewMarksAndTheKeyGuideOnThePlane) {
    // Cass wears the festival coat; the attachments came with it and were
    // never looked at.
    ItemManager& items = *m_app->getItemManager();
    for (const DemoTool::DemoViewerItem& item : DemoTool::kDemoViewerItems) {
        (void)items.addPartyItem(item.id, 1);
    }
    items.area().equipment[DemoTool::kDemoViewerGuide][5] = DemoTool::kDemoViewerItems[0].id;
    m_app->setTutorialSeen(5);
    m_field = std::make_unique<FieldMap>(0, m_app.get());
    m_app->m_currentScene = m_field.get();
    m_mode = std::make_unique<ViewerMode>(m_field.get());
    m_mode->start();
    for (int n = 0; n < 30; ++n) {
        m_mode->update(kFrame);
    }
    ASSERT_EQ(m_mode->getState(), ViewerMode::kMain);
    ASSERT_NE(m_mode->getMenu(), nullptr);
    ASSERT_EQ(m_mode->getMenu()->getState(), CharaViewer::Menu::kNavigate);
    EXPECT_STREQ(m_mode->getMenu()->rowText(1), "Festival Coat");
    EXPECT_TRUE(m_mode->getMenu()->isNewIconShown(2)) << "the attachments not looked at";
    EXPECT_TRUE(m_mode->getMenu()->isNewIconShown(1)) << "the worn costume was never looked at";
    const Image image = drawFrame([&] {
        m_renderer.setCamera(&m_field->getCameraMngr(), 0);
        m_app->getFontMgr().beginFrame();
        m_mode->render();
        m_app->getFontMgr().endFrame();
    });
    expectMatchesGolden("chara_viewer_menu", image);
    // The plane 2 units ahead of this camera shows a widget pixel at about
    // 0.66 of a screen pixel, about (960, 540): the panel from (217, 178) to
    // (688, 858), the cursor bar on the first row, the guide's bar below.
    expectColour(image, 475.0f, 262.0f, 0xA87E37u, "the cursor bar on the first row");
    expectColour(image, 400.0f, 195.0f, 0x1B2335u, "the panel above the rows");
    expectColour(image, 700.0f, 700.0f, 0x282828u, "right of the panel: nothing");
    expectColour(image, 482.0f, 898.0f, 0x283155u, "the key guide's bar between two words");
    EXPECT_GT(textPixels(image, 280.0f, 320.0f, 600.0f, 360.0f), 20u) << "the worn costume's name";
    EXPECT_GT(textPixels(image, 280.0f, 240.0f, 400.0f, 285.0f), 20u) << "the character's name";
    EXPECT_EQ(textPixels(image, 280.0f, 395.0f, 600.0f, 420.0f), 0u) << "no attachment worn";
    EXPECT_GT(textPixels(image, 230.0f, 885.0f, 640.0f, 912.0f), 20u) << "the key guide's text";
    // The guide is longer than one run of the font's cache: its second run
    // ("elp   Space Leave") follows the first along the line.
    EXPECT_GT(textPixels(image, 760.0f, 885.0f, 905.0f, 912.0f), 20u) << "the guide's last words";
}

}  // namespace
