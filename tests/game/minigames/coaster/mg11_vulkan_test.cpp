// The coaster ride's screens as a player sees them on the Vulkan device
// (Mesa's software driver), on flat-colour sheets of the game's pictures:
// the title with its logo, the menu's cursor bar cut from the list's own
// cursor picture and the hand cursor beside it, the ride HUD's
// score and chain under the pause overlay and its label, and the result
// with its panel, labels, two lit stars, the tally numbers and both
// dividers. Each piece is found in its colour and each frame matches a
// golden picture; the frames are written into the build folder to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/coaster/minigame11.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/demo/demo_pictures.h"

namespace {

using DrawTest::Image;

// The application's picture slots the ride's widgets take (the system
// images 0, 18 and 26 by their global index).
constexpr std::int32_t kPlainSlot = 50;
constexpr std::int32_t kIconsSlot = 68;
constexpr std::int32_t kSelectSlot = 76;
// The list menus' cursor bar cell, and its fill in the demo's "I_SELECT".
constexpr std::uint32_t kBarCell[2] = {0, 288};
constexpr std::uint32_t kSelectBarFill = 0x38C8A0u;

class Mg11Vulkan : public DrawTest::PackageVulkanFixture {
protected:
    Mg11Vulkan() : PackageVulkanFixture("mg11_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        m_sheet = DemoTool::coasterSheetPicture();
        m_icons = DemoTool::coasterIconsPicture();
        writeTexturePackage("I_MG11_00", m_sheet);
        m_entry = m_app->getTextureMgr().loadTexture("I_MG11_00", nullptr, 0, -1);
        *m_app->getSystemTextureSlot(nullptr, kIconsSlot) = {
            makeTexture(m_icons.width, m_icons.height, DrawTest::argbTexels(m_icons.rgba)),
            static_cast<float>(m_icons.width), static_cast<float>(m_icons.height)};
        *m_app->getSystemTextureSlot(nullptr, kPlainSlot) = {m_white, 1.0f, 1.0f};
        m_select = DemoTool::systemImagePicture("I_SELECT");
        *m_app->getSystemTextureSlot(nullptr, kSelectSlot) = {
            makeTexture(m_select.width, m_select.height, DrawTest::argbTexels(m_select.rgba)),
            static_cast<float>(m_select.width), static_cast<float>(m_select.height)};
        m_game = std::make_unique<MiniGame11>();
        m_game->app = m_app.get();
        m_game->hudTexture = m_entry != nullptr ? m_entry->texture : nullptr;
        m_game->createWidgets();
    }
    void releaseLoaded() override {
        if (m_game != nullptr) {
            m_game->end();
            m_game.reset();
        }
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
        m_entry = nullptr;
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        m_app.reset();
    }
    bool near(const Image& image, float x, float y, std::uint32_t colour) const {
        const auto px = static_cast<std::uint32_t>(std::lround(x));
        const auto py = static_cast<std::uint32_t>(std::lround(y));
        return DrawTest::near(&image[(py * DrawTest::kScreenWidth + px) * 3], (colour >> 16) & 0xFF,
                              (colour >> 8) & 0xFF, colour & 0xFF, 8);
    }
    std::uint32_t sheet(std::uint32_t u, std::uint32_t v) const {
        return DemoTool::sheetColourAt(m_sheet, u, v) & 0xFFFFFFu;
    }
    static void settle(UIItem* item) {
        if (item != nullptr) {
            (void)item->update(1.0f);
        }
    }

    std::unique_ptr<KX3App> m_app;
    DemoTool::Picture m_sheet{1, 1};
    DemoTool::Picture m_icons{1, 1};
    DemoTool::Picture m_select{1, 1};
    TextureEntry* m_entry = nullptr;
    std::unique_ptr<MiniGame11> m_game;
};

TEST_F(Mg11Vulkan, TheTitleShowsItsLogoTheMenusOwnCursorBarAndTheHand) {
    ASSERT_NE(m_game->hudTexture, nullptr) << "the sheet loads by name";
    MiniGame11& game = *m_game;
    game.state = MiniGame11::Title;
    game.titleRoot->fadeTo(1.0f, 0.0f, 0);
    game.handCursor->fadeTo(1.0f, 0.0f, 0);
    for (UIItem* item : {game.titleRoot, static_cast<UIItem*>(game.titleMenu), static_cast<UIItem*>(game.titleLogo),
                         static_cast<UIItem*>(game.handCursor)}) {
        settle(item);
    }
    const Image image = drawFrame([&] { game.draw(); });
    writeFrame("mg11_title_frame", image);
    EXPECT_TRUE(near(image, 384.0f + 576.0f, 68.0f + 216.0f, sheet(576, 200))) << "the logo";
    const auto at = game.titleMenu->getCursorPosition();
    const float handX = at.getX() - 93.0f;
    const float handY = at.getY() - 34.0f;
    bool hand = false;
    for (float dx = 0.0f; dx < 96.0f && !hand; dx += 4.0f) {
        hand = near(image, handX + dx, handY + 32.0f, 0xF08030u);
    }
    EXPECT_TRUE(hand) << "the hand cursor beside the menu's cursor";
    // The menu's cursor bar on its row, cut from the list's own cursor
    // picture, not from the window image: the fill under the bar's pulse
    // over the backdrop.
    const ListMenu& menu = game.titleMenu->menu;
    const float row = static_cast<float>(menu.rowHeight);
    const float barTop = menu.m_position[1] + menu.marginTop + static_cast<float>(menu.titleHeight) +
                         static_cast<float>(menu.cursorRow) * row - (row - menu.textSize) / 2.0f;
    const float barMiddle = barTop + (row > 0.0f ? row : 48.0f) / 2.0f;
    const float pulse = std::clamp(m_app->appTimeSin(1.0f) + 0.65f, 0.0f, 1.0f);
    const std::uint8_t* backdrop = &image[(1000 * DrawTest::kScreenWidth + 100) * 3];
    std::uint32_t bar = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const float fill = static_cast<float>((kSelectBarFill >> (16 - 8 * channel)) & 0xFF);
        const float mixed = fill * pulse + static_cast<float>(backdrop[channel]) * (1.0f - pulse);
        bar = bar << 8 | static_cast<std::uint32_t>(std::lround(mixed));
    }
    EXPECT_EQ(DemoTool::sheetColourAt(m_select, kBarCell[0] + 72, kBarCell[1] + 24) & 0xFFFFFFu, kSelectBarFill);
    // The hand stands over the bar's left end: the bar shows right of it.
    bool shown = false;
    for (float dx = 4.0f; dx < 200.0f && !shown; dx += 4.0f) {
        shown = near(image, handX + 96.0f + dx, barMiddle, bar);
    }
    EXPECT_TRUE(shown) << "the cursor bar from the list's cursor picture at y " << barMiddle;
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg11_title",
                                   DrawTest::cropScreen(image, 360, 40, 1200, 700), 1200, 700, 2);
}

TEST_F(Mg11Vulkan, TheRideHudShowsScoreAndChainUnderThePauseOverlay) {
    MiniGame11& game = *m_game;
    game.state = MiniGame11::Ride;
    game.m_score.displayedScore = 1230;
    game.m_score.currentChain = 7;
    game.pauseDim.set(0.5f, 0.0f, 0);
    game.pauseLabel.set(1.0f, 0.0f, 0);
    for (UIItem_Sprite* sprite : game.hudSprites) {
        settle(sprite);
    }
    const Image image = drawFrame([&] { game.draw(); });
    writeFrame("mg11_ride_paused_frame", image);
    // "%5d" of 1230 right-aligned at 1820: four cells from 1724, none before.
    const std::uint32_t digit = 0xF0F0F0u;
    const auto dimmed = [](std::uint32_t c) {
        return ((c >> 16 & 0xFF) / 2) << 16 | ((c >> 8 & 0xFF) / 2) << 8 | (c & 0xFF) / 2;
    };
    EXPECT_TRUE(near(image, 1730.0f, 396.0f, dimmed(digit))) << "the score's first digit, dimmed";
    EXPECT_FALSE(near(image, 1700.0f, 396.0f, dimmed(digit))) << "a space before four digits";
    // "%2d" of 7: one cell at 1796 and a space.
    EXPECT_TRUE(near(image, 1808.0f, 446.0f, dimmed(digit))) << "the chain";
    EXPECT_FALSE(near(image, 1784.0f, 446.0f, dimmed(digit)));
    EXPECT_TRUE(near(image, 1400.0f + 200.0f, 330.0f + 16.0f, dimmed(sheet(700, 10)))) << "the first HUD sprite";
    EXPECT_TRUE(near(image, 960.0f, 540.0f, 0x30D0F0u)) << "the pause label over the dim";
    const std::uint8_t* clear = &image[(900 * DrawTest::kScreenWidth + 100) * 3];
    EXPECT_LT(clear[0], 0x20) << "the screen dimmed to half";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg11_ride_paused",
                                   DrawTest::cropScreen(image, 800, 300, 1120, 300), 1120, 300, 2);
}

TEST_F(Mg11Vulkan, TheResultShowsTwoLitStarsTheTallyAndBothDividers) {
    MiniGame11& game = *m_game;
    game.state = MiniGame11::Result;
    Mg11Score& score = game.m_score;
    score.tallyBase = 7000;
    score.tallyChain = 1500;
    score.tallyPerfect = 0;
    score.tallyTotal = 8500;
    game.resultPanel->fadeTo(0.5f, 0.0f, 0);
    for (UIItem_Sprite* label : game.resultLabels) {
        label->fadeTo(1.0f, 0.0f, 0);
    }
    game.fadeStarsIn(0.0f);
    settle(game.resultPanel);
    for (UIItem_Sprite* label : game.resultLabels) {
        settle(label);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        settle(game.darkStars[n]);
        settle(game.litStars[n]);
    }
    const Image image = drawFrame([&] { game.draw(); });
    writeFrame("mg11_result_frame", image);
    EXPECT_EQ(game.currentStars[0], game.darkStars[0]) << "8000 to 11999: dark, lit, lit";
    EXPECT_EQ(game.currentStars[1], game.litStars[1]);
    EXPECT_EQ(game.currentStars[2], game.litStars[2]);
    EXPECT_TRUE(near(image, 1500.0f + 36.0f, 180.0f + 36.0f, 0x505050u)) << "the first star dark";
    EXPECT_TRUE(near(image, 1572.0f + 36.0f, 180.0f + 36.0f, 0xFFE020u)) << "the second lit";
    EXPECT_TRUE(near(image, 1644.0f + 36.0f, 180.0f + 36.0f, 0xFFE020u)) << "the third lit";
    EXPECT_TRUE(near(image, 1100.0f + 120.0f, 190.0f + 29.0f, sheet(100, 520))) << "the first label";
    EXPECT_TRUE(near(image, 1500.0f, 256.0f, 0xE0E0E0u)) << "the upper divider";
    EXPECT_TRUE(near(image, 1500.0f, 766.0f, 0xE0E0E0u)) << "the lower divider";
    EXPECT_TRUE(near(image, 1730.0f, 800.0f, 0xFFFFFFu)) << "the total's last large digit";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg11_result",
                                   DrawTest::cropScreen(image, 1040, 150, 880, 700), 880, 700, 2);
}

}  // namespace
