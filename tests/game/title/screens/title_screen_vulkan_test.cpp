// What a player sees of the title on the Vulkan device: the press-start
// layer, the main menu and the difficulty list drawn from the demo's title
// images through the real sprite renderer, written as
// title_press_start.png, title_main_menu.png and title_difficulty.png into
// the build folder and judged by the colours where each part must be: the
// art where it shows, and every entry's label on its plate.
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
#include "tests/support/title_pictures.h"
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
            finishTextureReads(m_app->getTextureMgr());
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

    TitlePictures::Sampler sampler(const Image& image) const {
        return [this, &image](float x, float y) {
            const std::uint8_t* p = pixelAt(image, x, y);
            return TitlePictures::Rgb{p[0], p[1], p[2]};
        };
    }

    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<TitleScreen> m_title;
    Zizuz::PRendering::PTexture2D* m_window = nullptr;
};

// Every entry of a list shows its label on its plate: the one under the
// cursor in the selected row, the others in the normal row.
void expectEntryLabels(const TitlePictures::Sampler& sample, bool mainList, UIItem_TitleItem* const* entries,
                       std::uint32_t count) {
    for (std::uint32_t n = 0; n < count; ++n) {
        ASSERT_NE(entries[n], nullptr);
        SCOPED_TRACE(entries[n]->label);
        const bool selected = entries[n]->selected;
        const TitlePictures::EntryPixels pixels =
            TitlePictures::entryPixels(sample, TitlePictures::entryAt(mainList, n, count), selected);
        EXPECT_GT(pixels.letters, pixels.points / 40) << (selected ? "dark" : "white") << " letters of " << pixels.points;
        EXPECT_GT(pixels.plate, pixels.points / 3) << "the plate's fill of " << pixels.points;
    }
}

TEST_F(TitleVulkan, ThePressStartLayerTheMainMenuAndTheDifficultiesAsAPlayerSeesThem) {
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
    // The art below the band, its sky's top rows first (not flipped), and
    // as the art has it where it is flat.
    for (const TitlePictures::ScreenPoint& at : TitlePictures::kArtTopPoints) {
        EXPECT_TRUE(nearColour(pixelAt(start, at.x, at.y), DemoTool::kTitleSkyTopColour)) << "the sky's top at " << at.x;
    }
    for (const TitlePictures::ScreenPoint& at : TitlePictures::kArtPoints) {
        EXPECT_TRUE(nearColour(pixelAt(start, at.x, at.y), TitlePictures::artColourAt(at.x, at.y)))
            << "the art at " << at.x << ", " << at.y;
    }
    // The game's name in the logo's gold across the logo's rows.
    std::uint32_t gold = 0;
    for (float x = 400.0f; x < 1520.0f; x += 4.0f) {
        const float y = 54.0f + 0.5f * (DemoTool::kTitleLogoTop + DemoTool::kTitleLogoBottom);
        gold += nearColour(pixelAt(start, x, y), DemoTool::kTitleLogoColour, 24) ? 1 : 0;
    }
    EXPECT_GT(gold, 60u) << "the logo's letters";
    // The press-start letters inside their rectangle (lit by the pulse).
    const float* press = TitlePictures::kPressStartRect;
    std::uint32_t lit = 0;
    for (float x = press[0]; x < press[2]; x += 4.0f) {
        const std::uint8_t* p = pixelAt(start, x, 0.5f * (press[1] + press[3]));
        lit += std::min({p[0], p[1], p[2]}) > 140 ? 1 : 0;
    }
    EXPECT_GT(lit, 20u) << "the press-start letters";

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
    // Every entry's label, entry 0 selected, and the cursor beside it.
    ASSERT_TRUE(m_title->mainEntries[0]->selected);
    expectEntryLabels(sampler(menu), true, m_title->mainEntries, TitleScreen::kMainEntries);
    EXPECT_TRUE(nearColour(pixelAt(menu, 110, 590), 0xFF00E0E0u)) << "the cursor";
    EXPECT_FALSE(nearColour(pixelAt(menu, 110, 656), 0xFF00E0E0u)) << "no cursor beside entry 1";
    // The title picture behind the menu, the press-start layer gone.
    const TitlePictures::ScreenPoint& sky = TitlePictures::kPicturePoint;
    EXPECT_TRUE(nearColour(pixelAt(menu, sky.x, sky.y), TitlePictures::pictureColourAt(sky.x, sky.y)))
        << "the title picture";

    // New Game decided (the menus' decide, framework action 2) opens the
    // difficulty list: each of its entries reads.
    m_app->setActionHoldFrames(2, 1);
    frames(1.0f / 60.0f);
    m_app->setActionHoldFrames(2, 0);
    frames(1.5f);
    ASSERT_EQ(m_title->subState, TitleScreen::kDifficulty);
    const Image difficulty = draw("title_difficulty");
    ASSERT_FALSE(difficulty.empty());
    expectEntryLabels(sampler(difficulty), false, m_title->difficultyEntries, TitleScreen::kDifficultyEntries);
}

}  // namespace
