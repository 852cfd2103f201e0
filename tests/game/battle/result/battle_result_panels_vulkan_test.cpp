// The victory screen's panels as a player sees them on the Vulkan device:
// the experience list with two members, one of them levelling up, beside the
// shardel and item panels, drawn from a sheet of flat-colour blocks so that
// each piece's colour tells where it was cut from; judged by a golden image
// and by the colours where the pieces must land.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_master_quartz.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz.h"
#include "game/draw/draw_object.h"
#include "game/tables/magic_table.h"
#include "game/missions/item_manager.h"
#include "game/tables/battle_table.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/block_sheet.h"
#include "tests/game/battle/result/master_quartz_rows.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/ui/panel_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

// The sheet's blocks are 100 x 40 texels, each of one colour.
std::uint32_t blockColour(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t bx = x / 100;
    const std::uint32_t by = y / 40;
    const std::uint32_t r = 50 + 20 * (bx % 10);
    const std::uint32_t g = 30 + 9 * (by % 25);
    const std::uint32_t b = 100 + 60 * ((bx + by) % 3);
    return (r << 16) | (g << 8) | b;
}

class ResultPanelsVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const auto write = [&](const char* name, const std::vector<TblTool::Row>& rows) {
            TblTool::Table table;
            table.rows = rows;
            const std::filesystem::path path = m_root.path() / "data/text/dat" / (std::string(name) + ".tbl");
            ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
        };
        write("t_btlsys", ResultTest::resultLayoutRows());
        write("t_mstqrt", ResultTest::masterQuartzRows());
        std::vector<TblTool::Row> texts;
        for (const auto& [id, text] : std::vector<std::pair<std::int64_t, std::string>>{
                 {36, "x"}, {234, "???"}, {235, "(at Lv 15)"}, {1033, "#%dI%s reached Lv %d!"}, {1034, "New effect"},
                 {1037, "+%d EXP"}, {1038, "(shared)"}, {1040, "Gained"}, {1041, "Total"}}) {
            texts.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        write("t_text", texts);
        delete m_app->getTables().text;
        m_app->getTables().text = new TextTable();
        write("t_item", {TblTool::schemaRow("item", {{"id", std::int64_t{100}}, {"ownerId", std::int64_t{0xFFFF}},
                                                     {"stackMax", std::int64_t{99999}}})});
        m_app->getTables().item = new ItemTable();
        m_app->setMaxLevel(50);
        m_table = std::make_unique<BattleTable>();
        const std::vector<std::uint8_t> rgba = BlockSheet::rgba(blockColour);
        m_ui = std::make_unique<UIScript>(1, "Battle");
        m_ui->images[0] = makeTexture(1024, 1024, DrawTest::argbTexels(rgba));
    }
    void TearDown() override {
        if (m_ui != nullptr) {
            m_ui->images[0] = nullptr;
        }
        m_ui.reset();
        m_table.reset();
        PanelsVulkan::TearDown();
    }
    void member(UIBtlResult_Exp& row, BattleCharWork* character, std::uint16_t id, std::uint16_t level,
                std::uint32_t base, std::int32_t gained, float y) {
        row.character = character;
        row.characterId = id;
        row.level = level;
        row.base = base;
        row.gained = gained;
        row.shownExp.set(base, 0.0f, 0);
        row.rowHidden = 0;
        row.moveTo(0.28f * 860.0f, y, 0.0f, 0);
        row.nameText->setText(("Member " + std::to_string(id)).c_str(), 0.0f);
    }
    std::unique_ptr<BattleTable> m_table;
    std::unique_ptr<UIScript> m_ui;
};

TEST_F(ResultPanelsVulkan, ExperienceListBesideTheShardelAndItemPanels) {
    BattleResultExp experience(m_table.get(), m_ui.get());
    BattleResultShardel shardel(m_table.get(), m_ui.get());
    BattleResultItem items(m_table.get(), m_ui.get());
    experience.moveTo(960.0f, 40.0f, 0.0f, 0);
    shardel.moveTo(40.0f, 40.0f, 0.0f, 0);
    items.moveTo(40.0f, 560.0f, 0.0f, 0);
    BattleCharWork levelling(nullptr);
    BattleCharWork steady(nullptr);
    // Member 2 reaches level 3 (1800) from 1600; member 3 gains 300 of the
    // 1000 from level 2 to 3.
    member(*experience.rows[0], &levelling, 2, 2, 1600, 400, 72.0f);
    member(*experience.rows[1], &steady, 3, 2, 1000, 300, 72.0f + 96.0f);
    shardel.gained[1] = 120;
    shardel.gained[4] = 7;
    ASSERT_TRUE(items.addItem(100, 3));
    experience.fadeTo(1.0f, 0.0f, 0);
    experience.state = BattleResultExp::kCounting;
    shardel.state = BattleResultShardel::kOpen;
    items.state = BattleResultItem::kOpen;
    // Half a second of counting: member 2 has passed its threshold.
    const Image image = frame({&experience, &shardel, &items}, 60);
    ASSERT_FALSE(image.empty());
    UIBtlResult_Exp& first = *experience.rows[0];
    EXPECT_EQ(first.level, 3);
    EXPECT_EQ(experience.rows[1]->level, 2);
    // The pop: the mark risen to 0.55 of its height from x 8 in the row.
    const UIItem::Vector2 mark = first.levelUpMark->getWorldPosition(true, true);
    EXPECT_NEAR(mark.getX(), 960.0f + 0.28f * 860.0f + 8.0f, 0.01f);
    EXPECT_NEAR(mark.getY(), 40.0f + 72.0f + 0.55f * 32.0f, 0.5f);
    expectColour(image, mark.getX() + 48.0f, mark.getY() + 16.0f, blockColour(548, 856), "the level-up mark", 12);
    // The frames of the three panels, each cut from its block.
    expectColour(image, 960.0f + 430.0f, 40.0f + 36.0f, blockColour(430, 436), "the list's frame");
    expectColour(image, 40.0f + 600.0f, 40.0f + 36.0f, blockColour(600, 436), "the shardel plate");
    expectColour(image, 40.0f + 0.75f * 860.0f + 110.0f, 40.0f + 36.0f, blockColour(110, 616), "its right plate", 12);
    expectColour(image, 40.0f + 100.0f, 560.0f + 36.0f, blockColour(100, 436), "the item panel's frame");
    expectMatchesGolden("battle_result_exp_shardel_items", image);
}

// The level-up screen of a quartz gone from level 3 to 5, its arts window
// open over the dimmed panel. The bars' texture is two-coloured along its
// length and the frames over the bars are hollow (as the art's frames are), so that a bar cut to its
// length shows only the first colour where a squeezed one would show both.
TEST_F(ResultPanelsVulkan, MasterQuartzScreenWithItsArtsWindow) {
    constexpr std::uint32_t kBarNear = 0xFF20C080u;
    constexpr std::uint32_t kBarFar = 0xFFE04080u;
    DemoTool::Picture sheet = DemoTool::windowImagePicture("I_WINDOW5");
    for (std::uint32_t y = 576; y < 592; ++y) {
        for (std::uint32_t x = 564; x < 756; ++x) {
            sheet.set(x, y, x < 660 ? kBarNear : kBarFar);
        }
    }
    // Both bar frames, under and over the bars.
    for (const std::uint32_t top : {528u, 544u}) {
        for (std::uint32_t y = top + 2; y < top + 14; ++y) {
            for (std::uint32_t x = 562; x < 758; ++x) {
                sheet.set(x, y, 0x00000000u);
            }
        }
    }
    install(7, upload(sheet));
    auto* quartz = new MasterQuartzTable();
    m_app->getTables().masterQuartz = quartz;
    ASSERT_TRUE(ResultTest::setQuartzBonuses(*quartz));
    const std::filesystem::path items = m_root.path() / "data/text/dat/t_item.tbl";
    TblTool::Table itemTable;
    itemTable.rows = {ResultTest::quartzItemRow("Gem")};
    ASSERT_TRUE(TblTool::writeFileBytes(items.string(), TblTool::writeTable(itemTable)));
    delete m_app->getTables().item;
    m_app->getTables().item = new ItemTable();
    auto* magic = new MagicTable();
    m_app->getTables().magic = magic;
    ASSERT_TRUE(ResultTest::addQuartzArts(*magic));
    ItemArea& area = m_app->getItemManager()->area();
    area.findMasterQuartzRecord(ResultTest::kQuartz)->level = 3;
    area.findMasterQuartzRecord(ResultTest::kQuartz)->exp = 2000;

    BattleResultMasterQuartz screen(m_ui.get());
    ASSERT_TRUE(screen.addEntry(ResultTest::kQuartz, 5, 9000));
    screen.start();
    const auto run = [&](int frames, bool confirm) {
        for (int n = 0; n < frames; ++n) {
            screen.decidePressed = confirm && n + 1 == frames ? 1 : 0;
            (void)screen.update(1.0f / 60.0f);
            for (DrawList& list : m_app->windowLists) {
                updateDrawList(list, 1.0f / 60.0f);
            }
        }
    };
    run(45, true);
    run(2, false);
    ASSERT_EQ(screen.state, BattleResultMasterQuartz::kPanelWait);
    DemoTool::Picture gem(512, 512);
    gem.fill(0xFF60E0C0u);
    screen.panel->picture = upload(gem);
    screen.panel->pictureFade.set(1.0f, 0.0f, 0);
    run(20, true);
    run(30, false);
    ASSERT_EQ(screen.state, BattleResultMasterQuartz::kArtsWait);
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        screen.render();
        screen.window.render();
        m_app->getFontMgr().endFrame();
    });
    ASSERT_FALSE(image.empty());
    const float x = 960.0f - (946.0f + 72.0f) / 2.0f;
    const float y = 540.0f - (646.0f + 72.0f) / 2.0f;
    ASSERT_NEAR(screen.panel->getWorldPosition(true, true).getX(), x, 0.01f);
    const auto dimmed = [](std::uint32_t colour) {
        const auto part = [&](int shift) { return static_cast<std::uint32_t>(((colour >> shift) & 0xFF) * 0.6f + 0.5f); };
        return (part(16) << 16) | (part(8) << 8) | part(0);
    };
    // Bonus 0 grew to 50 of the largest 150: a third of the bar, all of it
    // the texture's first third; past it the top level's bar, cut from its
    // own texels.
    const float barX = x + 696.0f;
    const float barY = y + 53.0f + 8.0f;
    expectColour(image, barX + 8.0f, barY, dimmed(kBarNear), "the bar's start");
    expectColour(image, barX + 56.0f, barY, dimmed(kBarNear), "the bar's end cut, not squeezed");
    const auto notBar = [&](float at, float rowY, const char* what) {
        const std::uint32_t bar = dimmed(kBarNear);
        EXPECT_FALSE(DrawTest::near(pixelAt(image, at, rowY), (bar >> 16) & 0xFF, (bar >> 8) & 0xFF, bar & 0xFF, 10))
            << what;
    };
    notBar(barX + 72.0f, barY, "the bar ends at a third");
    expectColour(image, barX + 120.0f, barY, dimmed(piece("I_WINDOW5", 564, 560)), "the top level's bar past it");
    // Bonus 6: 56 of 156.
    expectColour(image, barX + 60.0f, barY + 6.0f * 33.0f, dimmed(kBarNear), "the last row's bar");
    notBar(barX + 76.0f, barY + 6.0f * 33.0f, "and ends there");
    expectColour(image, x + 232.0f, y + 197.0f + 180.0f, dimmed(0xFF60E0C0u), "the picture under the window's tint");
    expectMatchesGolden("battle_result_master_quartz_arts", image);
}

}  // namespace

