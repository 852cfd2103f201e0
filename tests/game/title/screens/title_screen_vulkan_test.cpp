// What a player sees of the title on the Vulkan device: the press-start
// layer and the main menu drawn from the demo's title images (flat colours
// with marked rectangles) through the real sprite renderer, written as
// title_press_start.png and title_main_menu.png into the build folder and
// judged by the colours where each part must be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/title/screens/title_item.h"
#include "game/title/screens/title_screen.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_title_images.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

bool nearColour(const std::uint8_t* pixel, std::uint32_t colour, int tolerance = 12) {
    return near(pixel, static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                static_cast<std::uint8_t>(colour), tolerance);
}

class TitleVulkan : public DrawTest::PackageVulkanFixture {
protected:
    TitleVulkan() : PackageVulkanFixture("title_vulkan") {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        // The window image holds the cursor at (0, 384)-(96, 448): cyan.
        std::vector<std::uint32_t> window(128 * 512, 0x00000000u);
        for (std::uint32_t y = 384; y < 448; ++y) {
            for (std::uint32_t x = 0; x < 96; ++x) {
                window[y * 128 + x] = 0xFF00E0E0u;
            }
        }
        m_window = makeTexture(128, 512, window);
        const struct {
            std::int32_t slot;
            Zizuz::PRendering::PTexture2D* texture;
        } images[] = {{0, m_white}, {1, m_white}, {3, m_window}};
        for (const auto& image : images) {
            KX3App::SystemImage* slot = m_app->getSystemTextureSlot(nullptr, 50 + image.slot);
            ASSERT_NE(slot, nullptr);
            *slot = KX3App::SystemImage{image.texture, static_cast<float>(image.texture->m_width),
                                        static_cast<float>(image.texture->m_height)};
        }
        writeTitlePackages();
    }
    void releaseLoaded() override {
        if (m_title != nullptr) {
            (void)m_title->exit();
            m_title.reset();
        }
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        m_app.reset();
    }
    void writeTitlePackages() {
        for (const char* package : {"I_TITLE", "I_TITLE_FRAME", "I_TITLEMENU", "I_TITLEIMG00"}) {
            DemoTool::DemoPackage contents;
            for (const DemoTool::DemoTitleImage& image : DemoTool::kDemoTitleImages) {
                if (std::string(image.package) == package) {
                    contents.add(image.name, std::string(image.name) + ".tex.clu", "p_texture",
                                 DemoTool::textureCluster(DemoTool::titleImagePicture(image.name)),
                                 PkgTool::Method::Lz4);
                }
            }
            const std::filesystem::path path = m_root.path() / "data/asset/D3D11" / (std::string(package) + ".pkg");
            std::filesystem::create_directories(path.parent_path());
            ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), contents.write()));
        }
    }
    void frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            m_app->getTextureMgr().updateAsync(1.0f / 60.0f);
            m_title->update(1.0f / 60.0f);
        }
    }
    Image draw(const std::string& name) {
        Image image = drawFrame([&] { m_title->render(); });
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name + ".png";
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight));
        return image;
    }

    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<TitleScreen> m_title;
    Zizuz::PRendering::PTexture2D* m_window = nullptr;
};

TEST_F(TitleVulkan, ThePressStartLayerThenTheMainMenuAsAPlayerSeesThem) {
    m_title = std::make_unique<TitleScreen>(nullptr);
    ASSERT_EQ(m_title->init(), 0);
    m_title->start();
    frames(2.0f);
    ASSERT_EQ(m_title->state, TitleScreen::kPressStart);
    const Image start = draw("title_press_start");
    ASSERT_FALSE(start.empty());
    // The black bands over the top and bottom 54 rows.
    for (float x : {40.0f, 960.0f, 1880.0f}) {
        EXPECT_TRUE(near(pixelAt(start, x, 20), 0, 0, 0)) << "top band at " << x;
        EXPECT_TRUE(near(pixelAt(start, x, 1060), 0, 0, 0)) << "bottom band at " << x;
    }
    // The art below the band, its marked top rows first (not flipped).
    EXPECT_TRUE(nearColour(pixelAt(start, 960, 57), DemoTool::kTitleMarkerColour, 40)) << "the art's top rows";
    EXPECT_TRUE(nearColour(pixelAt(start, 960, 400), DemoTool::kTitleArtColour)) << "the art";
    EXPECT_TRUE(nearColour(pixelAt(start, 1500, 960), DemoTool::kTitleArtColour)) << "the art's lower right";
    // The press-start text inside its rectangle (lit by the pulse), the art
    // around it.
    const std::uint8_t* text = pixelAt(start, 960, 826);
    EXPECT_GT(text[0], 160) << "the press-start text";
    EXPECT_FALSE(nearColour(text, DemoTool::kTitleArtColour, 40));
    EXPECT_TRUE(nearColour(pixelAt(start, 500, 826), DemoTool::kTitleArtColour)) << "left of the text";
    EXPECT_TRUE(nearColour(pixelAt(start, 1420, 826), DemoTool::kTitleArtColour)) << "right of the text";

    // Start pressed: the cover fades in and the menu opens.
    m_app->setActionHoldFrames(0, 1);
    frames(1.0f / 60.0f);
    m_app->setActionHoldFrames(0, 0);
    frames(3.0f);
    ASSERT_EQ(m_title->state, TitleScreen::kMainMenu);
    const Image menu = draw("title_main_menu");
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(near(pixelAt(menu, 960, 20), 0, 0, 0)) << "top band";
    EXPECT_TRUE(near(pixelAt(menu, 960, 1060), 0, 0, 0)) << "bottom band";
    // Entry 0 (at (156, 550)) shows its cell's selected row, the entries
    // below it their normal rows.
    EXPECT_TRUE(nearColour(pixelAt(menu, 500, 590), DemoTool::kTitleSelectedCellColour)) << "entry 0 selected";
    EXPECT_TRUE(nearColour(pixelAt(menu, 528, 656), DemoTool::titleCellColour(1))) << "entry 1 normal";
    EXPECT_TRUE(nearColour(pixelAt(menu, 640, 920), DemoTool::titleCellColour(14))) << "quit (cell 14) normal";
    // The cursor beside the selected entry.
    EXPECT_TRUE(nearColour(pixelAt(menu, 110, 590), 0xFF00E0E0u)) << "the cursor";
    EXPECT_FALSE(nearColour(pixelAt(menu, 110, 656), 0xFF00E0E0u)) << "no cursor beside entry 1";
    // The title picture behind the menu, the press-start layer gone.
    EXPECT_TRUE(nearColour(pixelAt(menu, 1500, 400), DemoTool::kTitlePictureColour)) << "the title picture";
    EXPECT_FALSE(nearColour(pixelAt(menu, 960, 826), DemoTool::kTitlePressStartColour, 30));
}

}  // namespace
