// The options screen and the shop windows as a player sees them: drawn
// through the real sprite renderer and font manager on the Vulkan device
// with the demo's window sheets, each picture written into the build
// folder, and the sheets' flat-colour pieces found at the rectangles the
// panels place them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_pages.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "game/tables/text_tables.h"
#include "tests/game/draw/window_font.h"
#include "tests/test_folder.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_tables.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::PRendering::PTexture2D;

struct Rgb {
    std::uint8_t r, g, b;
};

// The colour of a sheet's flat piece, read from the demo's picture at the
// piece's centre.
Rgb sheetColour(const char* sheet, std::uint32_t u, std::uint32_t v) {
    static const DemoTool::Picture window5 = DemoTool::windowImagePicture("I_WINDOW5");
    static const DemoTool::Picture window7 = DemoTool::windowImagePicture("I_WINDOW7");
    const DemoTool::Picture& picture = std::string(sheet) == "I_WINDOW5" ? window5 : window7;
    const std::uint8_t* at = picture.at(u, v);
    return {at[0], at[1], at[2]};
}

Rgb kSliderFill() { return sheetColour("I_WINDOW5", 1000, 988); }
Rgb kKnob() { return sheetColour("I_WINDOW5", 1192, 818); }
Rgb kMark() { return sheetColour("I_WINDOW5", 1208, 818); }
Rgb kSliderBack() { return sheetColour("I_WINDOW5", 1000, 940); }
Rgb kTitleSound() { return sheetColour("I_WINDOW5", 664, 880); }
Rgb kTitleKeys() { return sheetColour("I_WINDOW5", 664, 912); }
Rgb kSeparator() { return sheetColour("I_WINDOW5", 700, 668); }
Rgb kShopSeparator() { return sheetColour("I_WINDOW5", 700, 660); }
Rgb kLabels() { return sheetColour("I_WINDOW7", 936, 224); }
// The sheet's colour in the middle of the 208 x 32 heading cell or the
// 176 x 32 tile cell whose top left is (u, v) of "I_WINDOW7": each heading
// and each column's tile is a cell of its own.
Rgb headingCell(std::uint32_t v) { return sheetColour("I_WINDOW7", 920, v + 16); }
Rgb tileCell(std::uint32_t v) { return sheetColour("I_WINDOW7", 712, v + 16); }
Rgb kButton() { return sheetColour("I_WINDOW7", 144, 504); }

class PanelsVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    // Half the virtual screen: two virtual pixels a pixel of the picture.
    PanelsVulkan() : SpriteVulkanFixture(960, 540) {}
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        // The options page draws some forty texts in a frame.
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {}, 64);
        if (HasFatalFailure()) {
            return;
        }
        m_app->getSystemSaveData().setDefaultSettings();
        // The demo's texts: captions, labels and the shops' names.
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("ui_panels");
        std::vector<DemoTool::DemoTable> tables;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoTables(tables, &problem)) << problem;
        for (const DemoTool::DemoTable& table : tables) {
            if (table.name == "t_text") {
                const std::filesystem::path path = m_scratch->path() / "data/text/dat/t_text.tbl";
                std::filesystem::create_directories(path.parent_path());
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(table.bytes.data()), static_cast<std::streamsize>(table.bytes.size()));
            }
        }
        m_texts = std::make_unique<TextTable>();
        m_app->getTables().text = m_texts.get();
        ASSERT_STREQ(getSystemText(665), "Music");
        install(0, DemoTool::systemImagePicture("I_WHITE"));
        install(1, DemoTool::systemImagePicture("I_FAILCHECK"));
        for (const auto& [slot, name] : {std::pair{3u, "I_WINDOW1"}, std::pair{7u, "I_WINDOW5"},
                                         std::pair{9u, "I_WINDOW7"}}) {
            install(slot, DemoTool::windowImagePicture(name));
        }
        install(6, digitSheet());
        // The pulse of the cursor bars at its brightest.
        m_app->setPlayTime(std::asin(0.5));
    }
    void TearDown() override {
        run();
        if (m_app != nullptr) {
            m_app->getTables().text = nullptr;
            m_app->getFontMgr().terminate(true);
            m_app.reset();
        }
        m_texts.reset();
        SpriteVulkanFixture::TearDown();
        m_scratch.reset();
    }
    PTexture2D* upload(const DemoTool::Picture& picture) {
        return makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba));
    }
    void install(std::uint32_t slot, const DemoTool::Picture& picture) {
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
            upload(picture), static_cast<float>(picture.width), static_cast<float>(picture.height)};
    }
    // "I_WINDOW4"'s digit strip at row 960: each 40 x 56 cell a white block.
    static DemoTool::Picture digitSheet() {
        DemoTool::Picture sheet(1024, 1024);
        for (std::uint32_t y = 964; y < 1012; ++y) {
            for (std::uint32_t x = 0; x < 22 * 40; ++x) {
                if (x % 40 >= 6 && x % 40 < 34) {
                    sheet.set(x, y, 0xFFFFFFFFu);
                }
            }
        }
        return sheet;
    }
    // The colour over the rectangle of the virtual screen, and not a pixel
    // beyond its sides: checked 3 inside and 3 outside each side (one
    // pixel of the picture and a half).
    void expectBox(const Image& image, float x0, float y0, float x1, float y1, Rgb c, const char* what,
                   bool outside = true) {
        const float cx = (x0 + x1) / 2.0f;
        const float cy = (y0 + y1) / 2.0f;
        const auto is = [&](float x, float y) { return near(pixelAt(image, x, y), c.r, c.g, c.b, 10); };
        EXPECT_TRUE(is(cx, cy)) << what << ": centre";
        EXPECT_TRUE(is(x0 + 3.0f, cy)) << what << ": left side";
        EXPECT_TRUE(is(x1 - 3.0f, cy)) << what << ": right side";
        EXPECT_TRUE(is(cx, y0 + 3.0f)) << what << ": top";
        EXPECT_TRUE(is(cx, y1 - 3.0f)) << what << ": bottom";
        if (outside) {
            EXPECT_FALSE(is(x0 - 3.0f, cy)) << what << ": left of it";
            EXPECT_FALSE(is(x1 + 3.0f, cy)) << what << ": right of it";
            EXPECT_FALSE(is(cx, y0 - 3.0f)) << what << ": above it";
            EXPECT_FALSE(is(cx, y1 + 3.0f)) << what << ": below it";
        }
    }
    Image draw(const std::initializer_list<UIItem*>& items) {
        for (UIItem* item : items) {
            for (int n = 0; n < 30; ++n) {
                (void)item->update(1.0f / 60.0f);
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

    FontTest::Files m_files;
    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<KX3App> m_app;
};

TEST_F(PanelsVulkan, TheOptionsFirstPageShowsItsSlidersAndHeaders) {
    // The music at 7 of 10, the effects at 8.
    m_app->getSystemSaveData().setSetting(1, 8);
    std::unique_ptr<UIItem_OptionMgr> screen(UIItem_OptionMgr::create(nullptr, 400.0f, 220.0f));
    screen->build(true);
    const Image image = draw({screen.get()});
    writeFrame("options_page1", image);
    // Header 4 over the sound rows: its line at (442, 246), the title 2 above.
    expectBox(image, 442.0f, 244.0f, 650.0f, 276.0f, kTitleSound(), "the sound header's title");
    // The music row at (482, 274): its bar from x 982, 7 down.
    const float bx = 982.0f;
    // The fill's upper 16 rows (its lower ones are another panel's line).
    expectBox(image, bx + 7.0f, 281.0f, bx + 7.0f + 240.0f, 297.0f, kSliderFill(), "music fill at 7/10", false);
    expectBox(image, bx - 1.0f + 259.0f, 281.0f, bx + 15.0f + 259.0f, 301.0f, kKnob(), "music knob at 7/10", false);
    EXPECT_TRUE(near(pixelAt(image, bx + 320.0f, 293.0f), kSliderBack().r, kSliderBack().g, kSliderBack().b, 10))
        << "the bar beyond the fill";
    // The effects row at y 310: the default mark at 7, the knob at 8.
    expectBox(image, bx + 258.0f, 316.0f, bx + 274.0f, 336.0f, kMark(), "effects mark at notch 7", false);
    // The field display row at y 424: its caption, then the label of its
    // value at x + 500 in white and the other at x + 800 in grey.
    EXPECT_GT(brightness(image, 482.0f, 424.0f, 700.0f, 460.0f), brightness(image, 880.0f, 424.0f, 940.0f, 460.0f) + 8.0f)
        << "the caption";
    EXPECT_GT(textPixels(image, 982.0f, 424.0f, 1100.0f, 460.0f), 10u) << "the label of the value, white";
    EXPECT_EQ(textPixels(image, 1282.0f, 424.0f, 1400.0f, 460.0f), 0u) << "the other label, grey";
    EXPECT_GT(brightness(image, 1282.0f, 430.0f, 1330.0f, 456.0f), brightness(image, 880.0f, 430.0f, 928.0f, 456.0f) + 4.0f)
        << "the grey label is there";
    expectBox(image, bx - 1.0f + 296.0f, 317.0f, bx + 15.0f + 296.0f, 337.0f, kKnob(), "effects knob at 8", false);
}

TEST_F(PanelsVulkan, TheKeyConfigurationPageShowsItsHeaderAndSeparators) {
    std::unique_ptr<UIItem_OptionMgr> screen(UIItem_OptionMgr::create(nullptr, 400.0f, 220.0f));
    screen->build(true);
    while (screen->currentRow()->action != UIItem_OptionMgr::kActionKeyPage) {
        screen->cursorDown();
    }
    ASSERT_EQ(screen->decide(), 1);
    const Image image = draw({screen.get()});
    writeFrame("options_key_config", image);
    const UIItem_OptionKeyConfig& keys = *screen->keyConfig;
    // Each action's button name from x 380 of its row.
    const UIItem::Vector2 first = keys.page->rows[0]->getWorldPosition(true, true);
    EXPECT_GT(textPixels(image, first.getX() + 380.0f, first.getY(), first.getX() + 560.0f, first.getY() + 36.0f), 20u)
        << "the first action's button";
    // The confirm action's caption is the input device's.
    const UIItem::Vector2 confirm = keys.findKeyRow(4)->getWorldPosition(true, true);
    EXPECT_GT(brightness(image, confirm.getX(), confirm.getY(), confirm.getX() + 200.0f, confirm.getY() + 36.0f),
              brightness(image, confirm.getX() + 200.0f, confirm.getY(), confirm.getX() + 290.0f, confirm.getY() + 36.0f) +
                  8.0f)
        << "the confirm action's caption";
    // The page at (432, 252); header 5's line at (42, 26) inside it.
    expectBox(image, 474.0f, 276.0f, 682.0f, 308.0f, kTitleKeys(), "the key header's title");
    // The first separator after the seventh action: at the page's left.
    const float separatorY = keys.page->headers[1].line->getWorldPosition(true, true).getY();
    expectBox(image, 432.0f, separatorY, 432.0f + 1000.0f, separatorY + 8.0f, kSeparator(), "the first separator", false);
    EXPECT_FALSE(near(pixelAt(image, 432.0f + 1000.0f + 8.0f, separatorY + 4.0f), kSeparator().r, kSeparator().g,
                      kSeparator().b, 10))
        << "the separator ends at the frame's inner width";
}

TEST_F(PanelsVulkan, TheDisplayAdjustmentShowsItsGuideOverTheScreen) {
    m_app->getSystemSaveData().setSetting(24, 60);
    std::unique_ptr<UIItem_OptionMgr> screen(UIItem_OptionMgr::create(nullptr, 400.0f, 220.0f));
    screen->build(true);
    UIItem_DisplayAdjustMgr& page = *screen->display;
    page.guide->sprite->m_texture = upload(DemoTool::screenAdjustPicture());
    page.slider()->reload();
    page.show();
    screen->mode = UIItem_OptionMgr::kDisplayAdjust;
    const Image image = draw({screen.get()});
    writeFrame("options_display_adjust", image);
    // The guide one texel a pixel: its grid at x 120 and 240, its ramp grey
    // halfway across.
    EXPECT_TRUE(near(pixelAt(image, 241.0f, 50.0f), 0xFF, 0xFF, 0xFF, 12)) << "a grid line";
    EXPECT_TRUE(near(pixelAt(image, 990.0f, 1062.0f), 131, 131, 131, 12)) << "the ramp halfway";
    // The slider row at (1054, 698), its bar from x 1284: 60 of 100 fills 222.
    const float bx = 1284.0f;
    expectBox(image, bx + 7.0f, 705.0f, bx + 7.0f + 170.0f, 721.0f, kSliderFill(), "brightness at 60", false);
    expectBox(image, bx - 1.0f + 222.0f, 705.0f, bx + 15.0f + 222.0f, 725.0f, kKnob(), "its knob", false);
    expectBox(image, bx - 1.0f + 185.0f, 704.0f, bx + 15.0f + 185.0f, 724.0f, kMark(), "the default at 50", false);
}

TEST_F(PanelsVulkan, TheMoneyWindowShowsItsLabelsSeparatorsAndPrice) {
    m_app->getItemManager()->setVuve(1234);
    UIItem_VuveItemWindow window;
    window.create();
    window.moveTo(800.0f, 600.0f, 0.0f, 0);
    window.mode = 2;
    window.quantity = 3;
    const Image image = draw({&window});
    writeFrame("panel_money_window", image);
    // Owned, worn and money labels at x + 30, the separators over their
    // lower edges.
    expectBox(image, 830.0f, 628.0f, 974.0f, 654.0f, kLabels(), "the owned label", false);
    expectBox(image, 830.0f, 662.0f, 974.0f, 687.0f, kLabels(), "the worn label", false);
    expectBox(image, 830.0f, 697.0f, 974.0f, 729.0f, kLabels(), "the money label", false);
    expectBox(image, 804.0f, 654.0f, 1076.0f, 662.0f, kShopSeparator(), "the first separator");
    // The price box 120 above: its label, and the total's last digit
    // ending at x + 232 (a "0": no item, no price).
    expectBox(image, 830.0f, 508.0f, 974.0f, 540.0f, kLabels(), "the price label", false);
    EXPECT_TRUE(near(pixelAt(image, 1032.0f - 5.0f, 570.0f + 10.0f), 0xFF, 0xFF, 0xFF, 16)) << "the total's 0";
    // The money's last digit ending at x + 244.
    EXPECT_TRUE(near(pixelAt(image, 1044.0f - 5.0f, 703.0f + 10.0f), 0xFF, 0xFF, 0xFF, 16)) << "the money's 4";
}

TEST_F(PanelsVulkan, TheRecipeAndTradePanelsShowTheirHeadings) {
    UIItem_ShopRecipe recipes;
    recipes.create();
    recipes.moveTo(100.0f, 200.0f, 0.0f, 0);
    UIItem_Trade trade;
    trade.create(nullptr);
    trade.moveTo(900.0f, 200.0f, 0.0f, 0);
    trade.kind = 10;
    const Image image = draw({&recipes, &trade});
    writeFrame("panel_shop_recipe_trade", image);
    expectBox(image, 330.0f, 218.0f, 538.0f, 250.0f, headingCell(464), "the recipes' heading", false);
    expectBox(image, 1130.0f, 218.0f, 1338.0f, 250.0f, headingCell(432), "the trade's heading (kind 10)", false);
}

TEST_F(PanelsVulkan, TheExchangeWindowsShowTheirColumnsAndButton) {
    int shop = 0;
    const float rates[9] = {0, 2.5f, 1, 1, 1, 1, 1, 1, 1};
    UIItem_ExchangeWindow shards;
    shards.create(nullptr, nullptr);
    shards.moveTo(40.0f, 40.0f, 0.0f, 0);
    shards.m_shopRecord = &shop;
    shards.m_rates = rates;
    UIItem_ExchangeWindow2 medals;
    medals.create(nullptr, nullptr);
    medals.moveTo(980.0f, 700.0f, 0.0f, 0);
    const Image image = draw({&shards, &medals});
    writeFrame("panel_exchange_windows", image);
    const float columns[4] = {63.0f, 300.0f, 480.0f, 682.0f};
    for (std::uint32_t n = 0; n < 4; ++n) {
        expectBox(image, 40.0f + 16.0f + columns[n], 56.0f, 40.0f + 16.0f + columns[n] + 176.0f, 88.0f,
                  tileCell(432 + 32 * n), "a column heading", false);
    }
    // Its right part, clear of the caption.
    expectBox(image, 40.0f + 334.0f + 230.0f, 40.0f + 506.0f, 40.0f + 334.0f + 288.0f, 40.0f + 554.0f, kButton(),
              "the exchange button", false);
    // The medal window's owned-shards heading at (66, 27).
    expectBox(image, 980.0f + 66.0f, 727.0f, 980.0f + 242.0f, 759.0f, tileCell(400), "the medal window's heading", false);
}

}  // namespace
