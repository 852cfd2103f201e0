// What a player sees of the map-jump screen on the Vulkan device: the flat
// region's list over the region picture with its pins and the pointer; the
// two-level region with its second list, the group's preview and overlay;
// the overview picture laid flat under the field camera with the pointer.
// Drawn from the demo's tables and pictures, judged by golden images and by
// the sheet's flat colours where pieces must land.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/field/field_map.h"
#include "game/missions/jump/map_jump_screen.h"
#include "game/missions/map_jump_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/draw/app_vulkan_fixture.h"
#include "tools/demo/demo_jump_pictures.h"
#include "tools/demo/demo_map_jump.h"
#include "tools/demo/demo_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

constexpr float kFrame = 1.0f / 60.0f;

class MapJumpScreenVulkan : public DrawTest::AppVulkanFixture {
protected:
    MapJumpScreenVulkan() : AppVulkanFixture("map_jump_vulkan", 480, 270) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        startApp();
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& [name, picture] : DemoTool::jumpPictures()) {
            writeTexturePackage(name, picture);
        }
        TblTool::Table texts;
        DemoTool::addMapJumpTexts(texts);
        writeTable("t_text", texts);
        writeTable("t_jump", DemoTool::mapJumpTable());
        writeTable("t_naviicon", DemoTool::naviIconTable());
        m_app->getTables().text = new TextTable();
        m_screen = std::make_unique<MapJumpScreen>(m_app.get());
        m_screen->init();
        for (std::uint16_t id : {2, 3, 11, 12}) {
            m_app->setFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id));
            m_screen->addId(id);
        }
    }
    void releaseScreens() override { m_screen.reset(); }
    void openRegion(std::uint16_t region) {
        m_screen->setRegion(region);
        m_screen->open(false, true, 0);
        ASSERT_EQ(m_screen->state, MapJumpScreen::kLists);
        settle();
    }
    // Past every fade; no input is pressed.
    void settle() {
        for (int n = 0; n < 40; ++n) {
            updateDrawList(m_app->windowLists[0], kFrame);
            m_screen->update(kFrame);
        }
    }
    Image draw() {
        return drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            m_screen->render();
            m_app->getFontMgr().endFrame();
        });
    }
    void expectPiece(const Image& image, float x, float y, std::uint32_t left, std::uint32_t top, const char* what) {
        const std::uint32_t c = DemoTool::jumpSheetColour(left, top);
        const std::uint8_t* at = pixelAt(image, x, y);
        EXPECT_TRUE(near(at, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 16))
            << what << " at (" << x << ", " << y << "): " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
    }

    std::unique_ptr<MapJumpScreen> m_screen;
};

TEST_F(MapJumpScreenVulkan, TheFlatRegionsListPictureIconsAndPointer) {
    openRegion(1);
    ASSERT_EQ(m_screen->firstList().getCount(), 2);
    const Image image = draw();
    expectMatchesGolden("map_jump_flat", image);
    expectPiece(image, 266 + 240, 61 + 32, 0, 128, "the button help");
    expectPiece(image, 46 + 120, -13 + 76, 752, 288, "the title emblem");
    // The pointer over "Meadow" (640, 600): its cell stands above the point.
    expectPiece(image, 643, 616 - 40, 224, 224, "the pointer");
    EXPECT_GT(textPixels(image, 124, 160, 400, 260), 10u) << "the rows";
}

TEST_F(MapJumpScreenVulkan, TheSecondListWithThePreviewAndTheOverlay) {
    openRegion(2);
    m_app->setActionHoldFrames(2, 1);
    updateDrawList(m_app->windowLists[0], kFrame);
    m_screen->update(kFrame);
    m_app->setActionHoldFrames(2, 0);
    settle();
    ASSERT_EQ(m_screen->secondListOpen, 1);
    ASSERT_EQ(m_screen->cursorDestination, 11);
    const Image image = draw();
    expectMatchesGolden("map_jump_groups", image);
    EXPECT_GT(textPixels(image, 148, 230, 500, 330), 10u) << "the second list's rows";
    // The overlay's frame of group 2 (I_JMP020 over the whole picture).
    const std::uint8_t* frame = pixelAt(image, 1100.0f, 60.0f * 8.0f + 12.0f);
    EXPECT_TRUE(near(frame, 0xFF, 0xE0, 0x66, 40)) << int(frame[0]) << "," << int(frame[1]) << "," << int(frame[2]);
}

TEST_F(MapJumpScreenVulkan, TheOverviewLiesFlatUnderTheFieldCamera) {
    FieldMap field{0, m_app.get()};
    m_app->m_currentScene = &field;
    openRegion(1);
    m_app->setActionHoldFrames(3, 1);
    m_screen->update(kFrame);
    m_app->setActionHoldFrames(3, 0);
    settle();
    ASSERT_EQ(m_screen->state, MapJumpScreen::kOverview);
    ASSERT_EQ(m_screen->overview().state, MapJumpOverview::kShown);
    // The field draws its scene with its camera; the overview's quad takes
    // the camera that scene left.
    const Image image = drawFrame([&] {
        m_renderer.setCamera(&field.getCameraMngr(), 0);
        m_app->getFontMgr().beginFrame();
        m_screen->render();
        m_app->getFontMgr().endFrame();
    });
    expectMatchesGolden("map_jump_overview", image);
    // Below the pointer at the view's centre lies the picture (its blue is
    // 120 everywhere but on the grid lines).
    const std::uint8_t* ground = pixelAt(image, 700.0f, 800.0f);
    EXPECT_NEAR(ground[2], 120, 8) << int(ground[0]) << "," << int(ground[1]) << "," << int(ground[2]);
    EXPECT_LT(ground[0], 200) << "not the white of the capture behind";
    expectPiece(image, 960.0f, 540.0f - 48.0f, 224, 224, "the pointer");
    m_screen.reset();
    m_app->m_currentScene = nullptr;
}

}  // namespace
