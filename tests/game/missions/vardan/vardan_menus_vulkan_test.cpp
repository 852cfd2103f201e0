// What a player sees of the giant-robot screens on the Vulkan device: the
// party menu's three cards with their partner slots and the pool below, and
// the equipment screen's cards and slots. Drawn from the demo's sheet and
// texts, judged by golden images and by the sheet's flat colours where the
// pieces must land.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/missions/item_manager.h"
#include "game/missions/vardan/vardan_equip_menu.h"
#include "game/missions/vardan/vardan_party_screen.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/draw/app_vulkan_fixture.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_vardan.h"
#include "tools/tbl/tbl_writer.h"

namespace VardanVulkanTest {

using DrawTest::Image;
using DrawTest::near;
using N = std::int64_t;
using S = std::string;

// The 40 updates of settle() at this step come to about 0.67 s.
constexpr float kFrame = 1.0f / 60.0f;

// The image is 480 by 270, while the checks give positions on a 1920 by 1080 screen, so four
// screen units fall on one pixel. Each test fills the crew lists, opens one screen, settles it,
// and then draws a single frame for the golden image and the colour checks.
class VardanMenusVulkan : public DrawTest::AppVulkanFixture {
protected:
    VardanMenusVulkan() : AppVulkanFixture("vardan_menus_vulkan", 480, 270) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        // A fatal failure inside a called function returns from that function alone, so it is
        // asked for here and again after startApp. Otherwise the set-up would run on without a
        // device or an application.
        ASSERT_FALSE(HasFatalFailure());
        SystemImages images = standardImages();
        // The pictures are added to the standard ones under their image numbers before startApp
        // receives the whole set. The menu's own sheet goes another way, as a texture package
        // written after the start.
        images.emplace_back(7, DemoTool::windowImagePicture("I_WINDOW5"));
        images.emplace_back(14, DemoTool::systemImagePicture("I_WHEEL"));
        images.emplace_back(18, DemoTool::iconSheetPicture());
        startApp(images);
        ASSERT_FALSE(HasFatalFailure());
        writeTexturePackage("I_VARDAN_MENU", DemoTool::vardanMenuPicture());
        TblTool::Table texts;
        DemoTool::addVardanTexts(texts);
        writeTable("t_text", texts);
        TblTool::Table items;
        DemoTool::addVardanItems(items);
        writeTable("t_item", items);
        // Three pilots (the demo's two and a third) with their names.
        TblTool::Table characters;
        const char* const names[] = {"Tovin Arlen", "Merel Voss", "Rowan Thale"};
        // A pilot needs two rows joined by the id: the general character row, and the pilot row
        // with its name and robot. The robot ids 2600 to 2602 are the units that the tests put
        // into their crew records.
        for (N id = 0; id < 3; ++id) {
            characters.rows.push_back(TblTool::schemaRow("CharData", {{"id", id}, {"order", id}}));
            characters.rows.push_back(TblTool::schemaRow(
                "VardanPilotData", {{"pilotId", id}, {"robotId", 2600 + id}, {"secondName", S(names[id])}}));
        }
        writeTable("t_chrdata", characters);
        // The table objects are created after writeTable has put their files in place, because
        // their constructors are given no data and have to find it there.
        m_app->getTables().text = new TextTable();
        m_app->getTables().item = new ItemTable();
        m_app->getTables().charData = new CharDataTable();
    }
    // Each test makes just one of the two screens, so the other pointer is still null, which
    // reset() accepts.
    void releaseScreens() override {
        m_party.reset();
        m_equip.reset();
    }
    // Both lists are emptied before they are filled, so nothing from an earlier crew stays behind.
    // A partner assigned in a record should be in the pool list too, as the party test does with
    // id 3.
    void crew(const std::vector<KX3App::VardanRecord>& main, const std::vector<std::uint16_t>& pool) {
        KX3App::VardanList& list = m_app->editVardanParty();
        list.count = 0;
        for (const KX3App::VardanRecord& record : main) {
            list.records[list.count++] = record;
        }
        CharacterList& partners = m_app->editVardanExcludedList();
        partners.clear();
        for (const std::uint16_t id : pool) {
            (void)partners.add(id);
        }
    }
    // Nothing is drawn while the animations run out. The window list is advanced before the
    // screen's own step, and the picture is taken later by draw().
    template <typename Step>
    void settle(Step step) {
        for (int n = 0; n < 40; ++n) {
            updateDrawList(m_app->windowLists[0], kFrame);
            step();
        }
    }
    // Text drawn by the screen has to fall between the font manager's beginFrame and endFrame, so
    // the render call is wrapped in both.
    Image draw(const std::function<void()>& render) {
        return drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            render();
            m_app->getFontMgr().endFrame();
        });
    }
    // The colour is read as 0xAARRGGBB and its alpha is ignored. The scale dims each channel
    // before the comparison, which allows a difference of 16: 0x2B5F5A at 0.6 becomes 25, 57, 54.
    void expectColour(const Image& image, float x, float y, std::uint32_t colour, float scale, const char* what) {
        const std::uint8_t* at = pixelAt(image, x, y);
        const auto channel = [&](int shift) { return static_cast<std::uint8_t>(((colour >> shift) & 0xFF) * scale); };
        EXPECT_TRUE(near(at, channel(16), channel(8), channel(0), 16))
            << what << " at (" << x << ", " << y << "): " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
    }

    std::unique_ptr<VardanPartyScreen> m_party;
    std::unique_ptr<VardanEquipMenu> m_equip;
};

TEST_F(VardanMenusVulkan, ThePartyMenusCardsPartnerSlotsAndPool) {
    // Partner 3 is held by the first pilot, so of the four pool ids 4, 5 and 6 remain. They fill
    // the one row of three columns expected below.
    crew({{0, 2600, 3}, {1, 2601, 0xFFFF}, {2, 2602, 0xFFFF}}, {3, 4, 5, 6});
    m_party = std::make_unique<VardanPartyScreen>();
    ASSERT_EQ(m_party->setup(), 0);
    m_party->open(0, 0);
    settle([&] { m_party->update(kFrame); });
    ASSERT_EQ(m_party->state, VardanPartyScreen::kEditing);
    ASSERT_EQ(m_party->cardCount, 3);
    ASSERT_EQ(m_party->poolColumns, 3);
    ASSERT_EQ(m_party->poolRows, 1);
    const Image image = draw([&] { m_party->render(); });
    expectMatchesGolden("vardan_party", image);
    // Three cards of width 300 from x 344, their tops at 220 + 24.
    expectColour(image, 700.0f, 590.0f, 0xFF23395Bu, 1.0f, "the second card's back");
    // With a width of 300 from x 344, the second card covers 644 to 944 and the third 944 to 1244.
    // The sample points at 700 and 1000 therefore lie well inside their cards.
    expectColour(image, 1000.0f, 590.0f, 0xFF23395Bu, 1.0f, "the third card's back");
    expectColour(image, 900.0f, 664.0f, 0xFF2B5F5Au, 1.0f, "the second partner slot");
    expectColour(image, 600.0f, 808.0f, 0xFF2B5F5Au, 0.6f, "the first pool slot, dimmed without a mark");
    expectColour(image, 1200.0f, 808.0f, 0xFF2B5F5Au, 0.6f, "the third pool slot");
    EXPECT_GT(textPixels(image, 384, 270, 620, 320), 10u) << "the first pilot's name";
    EXPECT_GT(textPixels(image, 96, 1000, 1000, 1060), 10u) << "the help line";
}

TEST_F(VardanMenusVulkan, TheEquipmentScreensCardsAndSlots) {
    crew({{0, 2600, 0xFFFF}, {1, 2601, 0xFFFF}}, {});
    (void)m_app->getItemManager()->addPartyItem(DemoTool::kDemoVardanParts[0].id, 1);
    // The part has to be in the inventory before it can be equipped, hence the addPartyItem call
    // first. Slot index 1 is the second slot, where the plate and the name are looked for below.
    ASSERT_TRUE(m_app->getItemManager()->setVardanEquip(1, DemoTool::kDemoVardanParts[0].id));
    m_equip = std::make_unique<VardanEquipMenu>();
    m_equip->open(false, false);
    settle([&] { m_equip->update(kFrame); });
    ASSERT_EQ(m_equip->state, VardanEquipMenu::kSlots);
    const Image image = draw([&] { m_equip->render(); });
    expectMatchesGolden("vardan_equip", image);
    // Two cards of width 306 from x 627, their backs from y 162.
    expectColour(image, 680.0f, 500.0f, 0xFF23395Bu, 1.0f, "the first card's back");
    // Two cards give a width of (3 - 2) x 6 + 300 = 306, so the first covers 627 to 933 and the
    // second 933 to 1239.
    expectColour(image, 990.0f, 500.0f, 0xFF23395Bu, 1.0f, "the second card's back");
    expectColour(image, 700.0f, 720.0f, 0xFF30475Eu, 1.0f, "the second slot's plate");
    // The corner rings and the slots' icons come from their own images,
    // nowhere the missing-image checker's magenta.
    std::uint32_t checker = 0;
    // A step of 4 visits each pixel of the 480 by 270 image once. Magenta is taken as strong red
    // and blue with little green, with some slack for blending.
    for (std::uint32_t y = 0; y < 1080; y += 4) {
        for (std::uint32_t x = 0; x < 1920; x += 4) {
            const std::uint8_t* at = pixelAt(image, static_cast<float>(x), static_cast<float>(y));
            checker += at[0] > 200 && at[1] < 60 && at[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_EQ(checker, 0u) << "magenta on the screen";
    EXPECT_GT(textPixels(image, 352, 672, 720, 730), 10u) << "the equipped part's name in the second slot";
}

}  // namespace VardanVulkanTest
