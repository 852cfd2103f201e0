// What the panels' pictures on the Vulkan device share: the real sprite
// renderer and font manager with the demo's window sheets in the system
// image slots, a text table and named members with their faces, and the
// checks of a piece's flat colour at a point.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/camp/chr_face.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_item.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/demo/demo_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace PanelVulkan {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::PRendering::PTexture2D;

// Builds an application on the package fixture's renderer so that a panel test can draw widgets
// and compare single points of the picture with the sheets' own colours. SetUp fills system image
// slots, writes the text and name tables under the scratch root before it makes the table objects,
// and gives member 2 a status. A test passes its widgets to frame(), which steps and draws them,
// then checks the returned image with expectColour() against a colour from piece(). TearDown takes
// the application apart before the base fixture goes, because the application borrows the base's
// loader.
class PanelsVulkan : public DrawTest::PackageVulkanFixture {
protected:
    // Half the virtual screen: the labels' rows stay between the samples.
    PanelsVulkan() : PackageVulkanFixture("panels_vulkan", 960, 540) {}

    void SetUp() override {
        PackageVulkanFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp would
        // otherwise carry on here and use a loader that may not exist.
        ASSERT_FALSE(HasFatalFailure());
        m_app = std::make_unique<KX3App>();
        m_app->m_assetLoader = m_loader;
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {});
        ASSERT_FALSE(HasFatalFailure());
        install(0, m_white);
        install(1, m_white);
        // The slots count from 0 and install() adds 50, so I_WINDOW4 in slot 6 becomes system
        // texture 56.
        for (const auto& [slot, name] : {std::pair{3, "I_WINDOW1"}, std::pair{6, "I_WINDOW4"},
                                         std::pair{7, "I_WINDOW5"}, std::pair{9, "I_WINDOW7"}}) {
            install(slot, upload(DemoTool::windowImagePicture(name)));
        }
        std::vector<TblTool::Row> rows;
        for (const auto& [id, text] : std::vector<std::pair<std::int64_t, std::string>>{
                 {189, "Empty"}, {521, "..."}, {549, "Who cooks?"}, {1295, "None"}, {1296, "No order"},
                 {1297, "CP %d"}, {402, "Ea"}, {403, "Wa"}}) {
            rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_text.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
        m_app->getTables().text = new TextTable();
        TblTool::Table names;
        // The sixteen ids 0 to 15 get the names "Member 0" to "Member 15"; the loop further down
        // gives the same ids their faces, so both lists have to cover the same range.
        for (std::int64_t id = 0; id < 16; ++id) {
            names.rows.push_back(TblTool::schemaRow(
                "NameTableData", {{"id", id}, {"name", "Member " + std::to_string(id)}, {"model", std::string("chr")}}));
        }
        const std::filesystem::path namePath = m_root.path() / "data/text/dat/t_name.tbl";
        ASSERT_TRUE(TblTool::writeFileBytes(namePath.string(), TblTool::writeTable(names)));
        m_app->getTables().name = new NameTable();
        for (std::int16_t id = 0; id < 16; ++id) {
            ASSERT_TRUE(ChrFaces::preload(id, upload(DemoTool::facePicture(static_cast<std::uint32_t>(id)))));
        }
        // A party member with a status to show.
        KX3App::CharacterStatus* status = m_app->getCharacterStatus(2);
        // The two gauges have different ratios, 700 of 1000 HP (70 percent) and 150 of 200 EP (75
        // percent), so a bar drawn from the wrong pair ends at another place.
        status->level = 12;
        status->exp = 2000;
        status->hp = 700;
        status->maxHp = 1000;
        status->ep = 150;
        status->maxEp = 200;
        status->cp = 130;
        status->str = 345;
        status->def = 210;
    }
    void TearDown() override {
        run();
        ChrFaces::clear();
        // TearDown runs even when SetUp stopped at an assertion, possibly before the application
        // was made.
        if (m_app != nullptr) {
            // The loader belongs to the base fixture, so it is detached before the application is
            // destroyed. The fonts and tables are reached through the application and have to go
            // before the reset.
            m_app->m_assetLoader = nullptr;
            m_app->getFontMgr().terminate(true);
            m_app->getTables().destroy();
            m_app.reset();
        }
        PackageVulkanFixture::TearDown();
    }
    PTexture2D* upload(const DemoTool::Picture& picture) {
        return makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba));
    }
    // The texture must not be null, since its size is read here and stored beside the pointer as
    // floats.
    void install(std::int32_t slot, PTexture2D* texture) {
        *m_app->getSystemTextureSlot(nullptr, 50 + slot) = {texture, static_cast<float>(texture->m_width),
                                                           static_cast<float>(texture->m_height)};
    }
    // Steps the widgets, then draws them in one frame with the fonts open.
    Image frame(std::initializer_list<UIItem*> items, int frames = 1) {
        // All the steps come before the single draw: 30 frames move the widgets on by half a
        // second and still give one image, and 0 draws them without any update.
        for (int n = 0; n < frames; ++n) {
            for (UIItem* item : items) {
                EXPECT_TRUE(item->update(1.0f / 60.0f));
            }
        }
        return drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            for (UIItem* item : items) {
                item->render();
            }
            m_app->getFontMgr().endFrame();
        });
    }
    // The piece's flat colour at a point of the virtual screen.
    void expectColour(const Image& image, float x, float y, std::uint32_t colour, const char* what, int tolerance = 10) {
        // The colour is split as 0xRRGGBB, so 0x804020 is compared as 128, 64 and 32. Bits above
        // the red byte are masked off, so an alpha in the colour plays no part.
        EXPECT_TRUE(near(pixelAt(image, x, y), (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, tolerance))
            << what << " at (" << x << ", " << y << ")";
    }
    static std::uint32_t piece(const char* image, std::uint32_t left, std::uint32_t top) {
        return DemoTool::panelPieceColour(image, left, top);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
};

}  // namespace PanelVulkan
