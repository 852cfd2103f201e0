// The shop's buy page as the player sees it on the Vulkan device (Mesa's
// software driver): the field frame draws the captured field (a grey wall),
// the header, the goods list with the weapon the money cannot pay greyed,
// and the money window. The demo's window sheets hold flat rectangles where
// the screen cuts its pieces, so each piece shows as its own colour.
// Against the golden picture shop_buy_page.png; the frame in the build
// folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/field/field_map.h"
#include "game/menu/shop/shop_menu.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/shop_tables.h"
#include "game/ui/ui_list.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;
using N = std::int64_t;
using S = std::string;

constexpr float kDt = 1.0f / 60.0f;
// The prices set below are 20, 900 and 60, so with 500 Vuve just the sword is out of reach.
constexpr std::uint16_t kTonic = 100;
constexpr std::uint16_t kSword = 150;
constexpr std::uint16_t kCharm = 151;

// Puts a shop screen of its own into the field, fed by small item and shop tables written as
// files. Set-up writes the files before it creates the tables that read them, and tear-down takes
// the screen out before the field itself goes.
class ShopPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before the field and the app are used.
        if (HasFatalFailure()) {
            return;
        }
        TblTool::Table items;
        const auto item = [&](N id, N category, N price, const char* name) {
            items.rows.push_back(TblTool::schemaRow("item", {{"id", id},
                                                              {"ownerId", N{0xFFFF}},
                                                              {"flags", S("S")},
                                                              {"category", category},
                                                              {"price", price},
                                                              {"stackMax", N{99}},
                                                              {"name", S(name)},
                                                              {"help", S("")}}));
        };
        item(kTonic, 129, 20, "Tonic");
        item(kSword, 150, 900, "Sword");
        item(kCharm, 193, 60, "Charm");
        TblTool::Table shops;
        TblTool::NamedValues goods = {{"kind", N{1}}, {"value0", N{0}}, {"value1", N{0}}, {"value2", N{1}},
                                      {"value3", N{4}}};
        // The remaining columns, value4 to value7, are filled with 0xFFFF so that they name no
        // command.
        for (int n = 4; n < 8; ++n) {
            goods.push_back({"value" + std::to_string(n), N{0xFFFF}});
        }
        shops.rows.push_back(TblTool::schemaRow("ShopGoods", goods));
        // The title row ties the shop together: kind 1 leads to the goods row above and convId 1
        // to the rates row below. An open is refused when one of them is missing.
        shops.rows.push_back(TblTool::schemaRow(
            "ShopTitle", {{"id", N{1}}, {"kind", N{1}}, {"convId", N{1}}, {"value0", N{100}}, {"value1", N{0}}, {"value2", N{0}}}));
        // Nothing is exchanged in this picture, but the row must be there for the shop to open.
        TblTool::NamedValues rates{{"id", N{1}}};
        for (int n = 0; n < 8; ++n) {
            rates.push_back({"rate" + std::to_string(n), N{10}});
        }
        shops.rows.push_back(TblTool::schemaRow("ShopConv", rates));
        for (const N id : {N{kTonic}, N{kSword}, N{kCharm}}) {
            shops.rows.push_back(TblTool::schemaRow("ShopItem", {{"shopId", N{1}}, {"itemId", id}, {"group", N{0}},
                                                                 {"link", N{0}}, {"kind", N{0}}, {"hideFlag1", N{0}},
                                                                 {"hideFlag2", N{0}}, {"recipeIndex", N{0xFFFF}},
                                                                 {"weight", N{0}}}));
        }
        const auto itemBytes = TblTool::writeTable(items);
        writeBytes("data/text/dat/t_item.tbl", std::vector<std::uint8_t>(itemBytes.begin(), itemBytes.end()));
        const auto shopBytes = TblTool::writeTable(shops);
        writeBytes("data/text/dat/t_shop.tbl", std::vector<std::uint8_t>(shopBytes.begin(), shopBytes.end()));
        GameDataTables& tables = m_app.getTables();
        // The tables struct holds plain pointers, so the old table is deleted before its place is
        // taken. The new one has to be created after the files above are written.
        delete tables.item;
        tables.item = new ItemTable();
        delete tables.shop;
        tables.shop = new ShopTable();
        // Finding the sword shows that the written file was really loaded; without it the page
        // would merely come up empty.
        ASSERT_NE(tables.item->find(kSword), nullptr);
        for (const std::uint32_t slot : {4u, 6u, 7u, 9u}) {
            static const char* const kNames[] = {"I_WINDOW2", "I_WINDOW4", "I_WINDOW5", "I_WINDOW7"};
            // This turns the slot into an index of kNames: slot 6 gives 1 and so I_WINDOW4, and
            // slot 9 gives 3 and so I_WINDOW7.
            const std::uint32_t n = slot == 4 ? 0 : slot == 6 ? 1 : slot == 7 ? 2 : 3;
            const DemoTool::Picture picture = DemoTool::windowImagePicture(kNames[n]);
            installImage(slot, picture.width, picture.height, picture.rgba);
        }
        ASSERT_NE(addBox("wall", Vector3(0.0f, 0.0f, -20.0f), 15.0f, Vector4(0.5f, 0.5f, 0.5f, 1.0f)), nullptr);
        m_shop.createUI();
        // The field's own shop comes back before the field goes.
        m_fieldShop = m_field->getHeapMembers().shopMenu;
        // From here on the field draws this screen. Its own shop is kept in m_fieldShop so that it
        // can be put back.
        m_field->getHeapMembers().shopMenu = &m_shop;
        // A fade still running would tint the picture, so it is run out first, for at most 120
        // steps or two seconds.
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        (void)m_shop.release();
        // m_shop belongs to the fixture, so the field must not still point to it when the field is
        // taken down.
        m_field->getHeapMembers().shopMenu = m_fieldShop;
        GameDataTables& tables = m_app.getTables();
        delete tables.item;
        // The pointers are cleared after the deletes so that the base tear-down meets no dangling
        // table.
        tables.item = nullptr;
        delete tables.shop;
        tables.shop = nullptr;
        FieldLayerPixels::TearDown();
    }
    std::int32_t textRuns() const override { return 16; }

    ShopMenuScreen m_shop;
    ShopMenu* m_fieldShop = nullptr;
};

TEST_F(ShopPixels, TheBuyPageOverTheCapturedField) {
    ItemManager& items = *m_app.getItemManager();
    // The amount lies between the prices: it pays for the tonic and the charm but not for the
    // sword at 900.
    items.setVuve(500);
    // The field seen once, as the open's capture takes it.
    (void)renderField("shop_before");
    // The open asks for a capture of the field, which is served by the next rendered frame; that
    // is why a frame is drawn before the page is switched.
    m_shop.open(1, 0, 0.0f);
    ASSERT_TRUE(m_shop.isOpen());
    (void)renderField("shop_capture");
    EXPECT_EQ(m_app.getSceneCaptureRequest() & KX3App::kCaptureWithDepthOfField, 0) << "the open's capture was served";
    m_shop.setState(ShopState::Buy);
    // Thirty updates are half a second, in which the page can finish its way in before the picture
    // is taken.
    for (int n = 0; n < 30; ++n) {
        m_shop.update(kDt);
    }
    UIItem_List* goods = m_shop.m_uiShopItemList;
    ASSERT_EQ(goods->menu.getCount(), 3);
    const ListMenuEntry* sword = goods->menu.findEntry(kSword);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->flags & ShopMenuScreen::kGreyed, ShopMenuScreen::kGreyed) << "900 Vuve is more than 500";
    EXPECT_EQ(goods->menu.findEntry(kTonic)->flags & ShopMenuScreen::kGreyed, 0u);

    const ZizuzTest::DrawnImage frame = renderField("shop_buy_page");
    ASSERT_EQ(frame.size(), std::size_t{kWidth} * kHeight * 3);
    // The captured wall's grey between the goods list and the right edge.
    const Vector3 backdrop = pixel(frame, 1500, 500);
    // The wall's colour of 0.5 comes to about 128 of 255. The margin of 8 allows for small
    // differences in drawing, and a backdrop that was not captured would fall outside it.
    EXPECT_NEAR(backdrop.getX(), 128.0f, 8.0f);
    EXPECT_NEAR(backdrop.getZ(), 128.0f, 8.0f);
    // The picture is copied as tightly packed rows of three bytes per pixel, the layout that the
    // size check above has confirmed.
    std::vector<std::uint8_t> rows(frame.data(), frame.data() + frame.size());
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "shop_buy_page", rows, kWidth,
                                   kHeight, 3);
}

}  // namespace
