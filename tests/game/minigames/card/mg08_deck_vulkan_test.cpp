// What a player sees of the card game's deck menu and title on the Vulkan
// device (Mesa's software driver), on the demo's card table, card items,
// atlases and title pictures (every piece a flat colour of its own), with
// a font rasterised by tools/itf: the edit screen (the first filter tab
// raised, the scroll bar of fifteen cards, "12" short of "/ 20", the add
// hint grey on a card whose copies are all in the deck, the other hints
// enabled), the select screen of a full deck and the title with its second
// bar lit, each against a golden picture. The frames are written into the
// build folder to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_deck_menu.h"
#include "game/minigames/card/minigame08_title.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_card_game.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;

constexpr float kDeckVulkanFrame = 1.0f / 30.0f;
constexpr std::uint32_t kDownPad = 14;

// Keeps the top left pixel of each two by two block and drops the other three, without averaging,
// so flat colours stay exact. The picture has three bytes per pixel, and width and height should
// be even to match the halved sizes passed with the result.
Image halveImage(const Image& image, std::uint32_t width, std::uint32_t height) {
    Image out;
    out.reserve(static_cast<std::size_t>(width / 2) * (height / 2) * 3);
    for (std::uint32_t y = 0; y < height; y += 2) {
        for (std::uint32_t x = 0; x < width; x += 2) {
            // The byte offset of a pixel: in a picture 8 wide, x 4 and y 2 give (2 x 8 + 4) x 3 =
            // 60. The cast comes first so that the product is worked out in size_t.
            const auto* p = &image[(static_cast<std::size_t>(y) * width + x) * 3];
            out.insert(out.end(), p, p + 3);
        }
    }
    return out;
}

// Sets up the app with demo textures, tables and a font, without a field, and lets each test drive
// the menu or title by hand: own cards, open, run frames, check the state, then draw and compare.
// The test owns the app, the tables and both screens, so the order of teardown matters.
class Mg08DeckVulkan : public DrawTest::PackageVulkanFixture {
protected:
    Mg08DeckVulkan() : PackageVulkanFixture("mg08_deck_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before going on without a working device.
        if (HasFatalFailure()) {
            return;
        }
        writeTexturePackage("I_MG08_CARD", DemoTool::cardAtlasPicture());
        writeTexturePackage("I_MG08_GAME", DemoTool::gameAtlasPicture());
        for (int n = 0; n < 3; ++n) {
            writeTexturePackage("I_MG08_TITLE0" + std::to_string(n), DemoTool::cardTitlePicture(n));
        }
        const std::filesystem::path folder = m_root.path() / "data/text/dat";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(TblTool::writeFileBytes((folder / "t_mg08.tbl").string(),
                                            TblTool::writeTable(DemoTool::cardGameTable())));
        TblTool::Table items;
        DemoTool::addCardItems(items);
        ASSERT_TRUE(TblTool::writeFileBytes((folder / "t_item.tbl").string(), TblTool::writeTable(items)));
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {}, 32);
        // The font loader can fail fatally in the same way, and the rest needs its font.
        if (HasFatalFailure()) {
            return;
        }
        m_items = std::make_unique<ItemTable>();
        // The app gets a plain pointer while the fixture keeps ownership, so TearDown has to clear
        // it before the table goes.
        m_app->getTables().item = m_items.get();
        m_names = std::make_unique<NameTable>();
        m_app->setNameTable(m_names.get());
        installMg08SelectMenu();
        ASSERT_NE(Mg08CardSave::current(), nullptr);
        // The tutorials are done: no ready-made deck, no offer.
        m_app->setFlag(28113);
        m_app->setFlag(28115);
    }
    // Closes the menu and releases the title before the textures they draw with. The null checks
    // cover a set-up that stopped early, before the app or the title was made.
    void releaseLoaded() override {
        (void)m_menu.forceClose();
        if (m_title != nullptr) {
            m_title->release();
            m_title.reset();
        }
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
    }
    void TearDown() override {
        // The base teardown runs while the app still exists; the app's own members are taken down
        // after it.
        PackageVulkanFixture::TearDown();
        if (m_app != nullptr) {
            // Both table pointers are cleared before the tables are destroyed, so the app never
            // holds a dangling one.
            m_app->getTables().item = nullptr;
            m_app->setNameTable(nullptr);
            m_app->getFontMgr().terminate(true);
        }
        m_items.reset();
        m_names.reset();
        m_app.reset();
    }
    // Card ids are kept as party items from 3400 on: card 34 is item 3434.
    void own(std::uint8_t card, std::int32_t copies) { m_app->setPartyItemCount(3400 + card, copies); }
    void setDeck(std::uint8_t count, std::uint8_t leader) {
        Mg08CardSave save(Mg08CardSave::current());
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            // Each slot gets the card with its own number. With a count of 12, slots 0 to 11 hold
            // cards 0 to 11 and slots 12 to 19 are written as 99, empty.
            save.setSlot(0, slot, slot < count ? slot : 99);
        }
        save.setLeader(0, leader);
        Mg08CardSave::current()[Mg08CardSave::kCurrentDeck] = 0;
    }
    // The default of 30 steps is one second of menu time, so that opening movements have run
    // before the picture is taken.
    void settleMenu(std::int32_t frames = 30) {
        for (std::int32_t n = 0; n < frames; ++n) {
            m_menu.update(kDeckVulkanFrame);
        }
    }
    // The font manager's frame has to enclose the drawing, inside the device's own frame. The
    // picture is written out before anything compares it, so it is there to look at even when the
    // comparison fails.
    Image drawWith(const std::string& name, const std::function<void()>& body) {
        Image image = drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            body();
            m_app->getFontMgr().endFrame();
        });
        writeFrame(name, image);
        return image;
    }
    void expectGolden(const std::string& name, const Image& image) {
        const std::uint32_t w = DrawTest::kScreenWidth;
        const std::uint32_t h = DrawTest::kScreenHeight;
        // Compared at half size in both directions, so the width and height passed are halved
        // along with the picture.
        ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", name,
                                       halveImage(DrawTest::cropScreen(image, 0, 0, w, h), w, h), w / 2, h / 2, 2);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<ItemTable> m_items;
    std::unique_ptr<NameTable> m_names;
    Mg08SelectMenu m_menu;
    std::unique_ptr<MiniGame08Title> m_title;
};

TEST_F(Mg08DeckVulkan, TheEditScreenShowsItsTabsScrollBarCountAndHints) {
    // Fifteen cards owned twice, card 0 once and already in the deck.
    for (std::uint8_t id = 1; id < 15; ++id) {
        own(id, 2);
    }
    own(0, 1);
    own(34, 1);
    setDeck(12, 34);
    m_menu.mode = Mg08SelectMenu::kEdit;
    m_menu.open();
    ASSERT_TRUE(m_menu.isOpen());
    settleMenu();
    ASSERT_EQ(m_menu.lastListIndex, 15);
    ASSERT_EQ(m_menu.filledSlots, 12);
    // Owned are 14 x 2 copies, one of card 0 and one of card 34, 30 in all, but the capacity stops
    // at the deck's twenty slots.
    ASSERT_EQ(m_menu.deckCapacity, 20u);
    // The cursor starts on card 0, with one copy owned and one in slot 0, so none is left to add.
    // This is what greys the add hint in the picture.
    ASSERT_EQ(m_menu.checkAddCard(), 0) << "card 0's only copy is in the deck";
    const Image image = drawWith("mg08_deck_edit_frame", [&] { m_menu.draw(); });
    expectGolden("mg08_deck_edit", image);
}

TEST_F(Mg08DeckVulkan, TheSelectScreenShowsAFullDeckAndItsLeader) {
    for (std::uint8_t id = 0; id < 20; ++id) {
        own(id, 1);
    }
    own(34, 1);
    // One copy of each card is enough: all twenty slots are filled, and card 34 is the leader
    // beside them.
    setDeck(20, 34);
    m_menu.mode = Mg08SelectMenu::kSelect;
    m_menu.open();
    ASSERT_TRUE(m_menu.isOpen());
    settleMenu();
    // The state is asserted before drawing, so a wrong deck is reported as such and not as a
    // picture that differs.
    ASSERT_EQ(m_menu.filledSlots, 20);
    const Image image = drawWith("mg08_deck_select_frame", [&] { m_menu.draw(); });
    expectGolden("mg08_deck_select", image);
}

TEST_F(Mg08DeckVulkan, TheTitleShowsItsArtAndTheLitBar) {
    m_app->setFlag(28102);
    m_title = std::make_unique<MiniGame08Title>();
    m_title->init(0);
    // Lets the title run without input first. An answer of 1 on each update shows that it is still
    // going on.
    for (int n = 0; n < 20; ++n) {
        ASSERT_EQ(m_title->update(kDeckVulkanFrame), 1);
    }
    // Held for a single update and then let go, so the cursor moves down one row, from the first
    // bar to the second.
    m_app->setActionHoldFrames(kDownPad, 1);
    ASSERT_EQ(m_title->update(kDeckVulkanFrame), 1);
    m_app->setActionHoldFrames(kDownPad, 0);
    // Twenty more updates let the newly lit bar settle before the picture is taken.
    for (int n = 0; n < 20; ++n) {
        ASSERT_EQ(m_title->update(kDeckVulkanFrame), 1);
    }
    ASSERT_EQ(m_title->shownRow, 1);
    const Image image = drawWith("mg08_title_frame", [&] { m_title->draw(); });
    expectGolden("mg08_title", image);
}

}  // namespace
