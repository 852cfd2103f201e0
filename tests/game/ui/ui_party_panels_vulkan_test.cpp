// The party information panels as a player sees them: each panel drawn
// through the real sprite renderer and font manager on the Vulkan device
// from the demo's sheets, judged by a golden image and by the flat colours
// of the sheet pieces at the rectangles where each piece must land, and by
// text where a label must be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/camp/chr_face.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_cook_window.h"
#include "game/ui/ui_extra_order.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_quartz_list.h"
#include "game/ui/ui_save_raid.h"
#include "game/ui/ui_shardel_info.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"
#include "game/missions/item_manager.h"
#include "game/draw/custom_sprite.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/render_target_base.h"
#include "engine/rendering/texture_format.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/ui/panel_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_widget_pictures.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using PanelVulkan::PanelsVulkan;
using DrawTest::Image;
using DrawTest::near;
using Zizuz::PRendering::PTexture2D;


TEST_F(PanelsVulkan, CharacterStatusCardsInTheirFourLayouts) {
    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 0, 0, 1.0f));
    std::unique_ptr<UIItem_CharStatus> compact(UIItem_CharStatus::create(root.get(), 0));
    std::unique_ptr<UIItem_CharStatus> tall(UIItem_CharStatus::create(root.get(), 1));
    std::unique_ptr<UIItem_CharStatus> wide(UIItem_CharStatus::create(root.get(), 2));
    std::unique_ptr<UIItem_CharStatus> table(UIItem_CharStatus::create(root.get(), 3));
    compact->moveTo(40, 80, 0.0f, 0);
    tall->moveTo(1480, 80, 0.0f, 0);
    wide->moveTo(40, 400, 0.0f, 0);
    table->moveTo(40, 700, 0.0f, 0);
    for (UIItem_CharStatus* card : {compact.get(), tall.get(), wide.get(), table.get()}) {
        card->charId = 2;
    }
    const Image image = frame({root.get(), compact.get(), tall.get(), wide.get(), table.get()});
    ASSERT_FALSE(image.empty());
    // The compact card's background, the tall sheet's, the wide frame's
    // centre and the table's cells and icons.
    expectColour(image, 40 + 20, 80 + 130, piece("I_WINDOW5", 560, 272), "compact background");
    expectColour(image, 40 + 268, 80 + 140, piece("I_WINDOW5", 560, 272), "compact background's last column");
    expectColour(image, 1480 + 20, 80 + 460, piece("I_WINDOW5", 832, 96), "tall background");
    expectColour(image, 1480 + 200, 80 + 476, piece("I_WINDOW5", 832, 96), "tall background's last row");
    expectColour(image, 40 + 300, 400 + 125, piece("I_WINDOW5", 832, 832), "wide frame");
    expectColour(image, 40 + 510, 700 + 38 + 16, piece("I_WINDOW7", 0, 528), "table cell right of its icon");
    expectColour(image, 40 + 182 + 20, 700 + 38 + 16, piece("I_WINDOW5", 1472, 0), "table icon");
    // The bars of the compact card: HP at 70 % of its 145 units.
    expectColour(image, 40 + 83 + 20, 80 + 60 + 8, piece("I_WINDOW5", 564, 464), "HP bar");
    expectColour(image, 40 + 200, 80 + 60 + 13, piece("I_WINDOW5", 560, 416), "HP bar's frame past the fill");
    // The large ring's disc beside the tall sheet's number.
    expectColour(image, 1480 + 326 + 40, 80 + 72 + 40, piece("I_WINDOW5", 832, 0), "large disc", 40);
    expectMatchesGolden("panel_char_status", image);
}

TEST_F(PanelsVulkan, TheSheetAndTheCompactCardFillTheirBarsToTheRecord) {
    // 700 / 1000 HP, 150 / 200 EP, CP 150: a full CP bar with half an
    // overflow bar over it.
    m_app->getCharacterStatus(2)->cp = 150;
    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 0, 0, 1.0f));
    std::unique_ptr<UIItem_CharStatus> compact(UIItem_CharStatus::create(root.get(), 0));
    std::unique_ptr<UIItem_CharStatus> sheet(UIItem_CharStatus::create(root.get(), 1));
    compact->moveTo(100, 600, 0.0f, 0);
    sheet->moveTo(900, 200, 0.0f, 0);
    compact->charId = 2;
    sheet->charId = 2;
    const Image image = frame({root.get(), compact.get(), sheet.get()});
    ASSERT_FALSE(image.empty());
    const std::uint32_t hp = piece("I_WINDOW5", 564, 464);
    const std::uint32_t ep = piece("I_WINDOW5", 564, 480);
    const std::uint32_t cp = piece("I_WINDOW5", 564, 496);
    const std::uint32_t over = piece("I_WINDOW5", 564, 512);
    // The sheet's fills end where the record says: two pixels of the
    // picture (four units) inside the end the fill shows, outside it the
    // frame or, for CP, the full bar under the overflow.
    const struct {
        float x, y, fill;
        std::uint32_t colour, beyond;
        const char* what;
    } ends[] = {
        {900 + 62, 200 + 160, 101.5f, hp, piece("I_WINDOW5", 560, 416), "sheet HP"},
        {900 + 62, 200 + 187, 108.75f, ep, piece("I_WINDOW5", 560, 432), "sheet EP"},
        {900 + 62, 200 + 214, 72.5f, over, cp, "sheet CP overflow"},
    };
    for (const auto& bar : ends) {
        expectColour(image, bar.x + bar.fill - 4, bar.y + 8, bar.colour, bar.what);
        expectColour(image, bar.x + bar.fill + 4, bar.y + 13, bar.beyond, bar.what);
    }
    expectColour(image, 900 + 62 + 145 - 4, 200 + 214 + 8, cp, "sheet CP, full");
    // The compact card's numbers stand over its bars' right halves: its
    // fills are seen at their starts and the CP bar also past the numbers.
    expectColour(image, 100 + 83 + 20, 600 + 60 + 8, hp, "compact HP");
    expectColour(image, 100 + 76 + 20, 600 + 88 + 8, ep, "compact EP");
    expectColour(image, 100 + 67 + 20, 600 + 116 + 8, over, "compact CP overflow");
    expectColour(image, 100 + 67 + 138, 600 + 116 + 8, cp, "compact CP, full");
    expectColour(image, 100 + 76 + 138, 600 + 88 + 13, piece("I_WINDOW5", 560, 432), "compact EP's frame");
    expectMatchesGolden("panel_status_bars", image);
}

TEST_F(PanelsVulkan, StandImageStripsCutTheirSheet) {
    DemoTool::Picture sheet(2048, 64);
    const std::uint32_t colours[5] = {0xFFC04040u, 0xFF40C040u, 0xFF4040C0u, 0xFFC0C040u, 0xFFC040C0u};
    // Columns in the order the strip cuts them from column 100: 400, 400,
    // 448, 400, 400.
    const std::uint32_t edges[6] = {100, 500, 900, 1348, 1748, 2048};
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 2048; ++x) {
            std::uint32_t c = 0xFF202020u;
            for (int q = 0; q < 5; ++q) {
                if (x >= edges[q] && x < edges[q + 1]) {
                    c = colours[q];
                }
            }
            sheet.set(x, y, c);
        }
    }
    PTexture2D* texture = upload(sheet);
    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 0, 0, 1.0f));
    root->scaleTo(0.5f, 0.5f, 0.0f, 0);
    std::unique_ptr<UIItem_SpriteCharaImage> strip(
        UIItem_SpriteCharaImage::create(root.get(), 0, 0, 1948, 800, 400, 400, 100, 0, 0, 0, texture));
    strip->moveTo(60, 200, 0.0f, 0);
    std::unique_ptr<UIItem_CampCharImage> outlined(new UIItem_CampCharImage);
    ASSERT_TRUE(outlined->init(nullptr, 0, 0, 200, 200, 0, 0, 64, 64, upload(DemoTool::facePicture(3))));
    outlined->moveTo(1500, 700, 0.0f, 0);
    outlined->outlined = 1;
    const std::uint32_t batchesBefore = getSpriteQuadBatchCount();
    const std::uint32_t quadsBefore = getSpriteQuadInstanceCount();
    const Image image = frame({root.get(), strip.get(), outlined.get()});
    // The strip's five quads join the batches: one with the picture and the
    // outline's copies of its own colour, one of the outline's dark copies.
    ASSERT_NE(strip->sprite, nullptr);
    EXPECT_EQ(strip->sprite->m_quadList, strip->stripQuads);
    EXPECT_EQ(getSpriteQuadInstanceCount() - quadsBefore, 5u + 17u);
    EXPECT_LE(getSpriteQuadBatchCount() - batchesBefore, 3u);
    // Each quad at half scale shows its own column.
    const float lefts[5] = {0, 400, 800, 1248, 1648};
    for (int q = 0; q < 5; ++q) {
        expectColour(image, 30 + (lefts[q] + 100) * 0.5f, 100 + 200, colours[q], "strip quad");
    }
    expectColour(image, 1600, 800, DemoTool::faceColour(3), "the outlined picture");
    // The outline's copies glow faintly just outside the picture.
    EXPECT_GT(brightness(image, 1702, 760, 1706, 840), brightness(image, 1720, 760, 1724, 840) + 3.0f);
    expectMatchesGolden("panel_stand_images", image);
    // Its mesh draws the same pixels (an edge's may round the other way).
    strip->sprite->setQuadList(nullptr, 0);
    const Image alone = frame({root.get(), strip.get(), outlined.get()});
    ASSERT_EQ(alone.size(), image.size());
    std::uint32_t differing = 0;
    for (std::size_t n = 0; n < alone.size(); ++n) {
        differing += std::abs(static_cast<int>(alone[n]) - static_cast<int>(image[n])) > 2 ? 1 : 0;
    }
    EXPECT_LE(differing, alone.size() / 2000) << differing << " channels differ";
    // A strip changed into another shape keeps its mesh.
    strip->vertices[0] += 3.0f;
    strip->uploadStrip();
    EXPECT_EQ(strip->sprite->m_quadList, nullptr);
}

TEST_F(PanelsVulkan, SaveBoxAndRaidPanel) {
    for (std::uint32_t n = 1; n <= 3; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "I_SRAID%03u", n);
        writeTexturePackage(name, DemoTool::raidMemberPicture(n));
    }
    std::unique_ptr<UIItem_TransferSaveInfo> box(new UIItem_TransferSaveInfo);
    box->moveTo(1300, 40, 0.0f, 0);
    box->lines[0]->setText("File 1", 500.0f);
    box->lines[1]->setText("Chapter 3", 500.0f);
    std::unique_ptr<UIItem_SRaidInfo> raid(UIItem_SRaidInfo::create(nullptr));
    raid->sheet = upload(DemoTool::raidSheetPicture());
    raid->colorTo(1, 1, 1, 1, 0.0f, 0);
    raid->moveTo(40, 420, 0.0f, 0);
    const std::uint32_t members[] = {1, 2, 3};
    raid->loadMembers(members, 3, 7);
    ASSERT_EQ(raid->entryCount, 3);
    raid->show();
    const Image image = frame({box.get(), raid.get()});
    expectColour(image, 40 + 600, 420 + 20, piece("raid", 0, 0), "backdrop");
    // The column beside three cards of 270: at x + 44 + 21.
    expectColour(image, 40 + 65 + 64, 420 + 104 + 380, piece("raid", 0, 544), "column");
    for (std::int32_t n = 0; n < 3; ++n) {
        const float x = 40 + 176 + 278 * n;
        expectColour(image, x + 135, 420 + 120 + 180, DemoTool::raidMemberColour(n + 1), "member card");
    }
    // "  7": one digit cell two advances in, the spaces drawn as nothing.
    expectColour(image, 40 + 976 + 52 + 6, 420 + 44 + 32, DemoTool::digitColour(7), "the 7");
    expectColour(image, 40 + 976 + 10, 420 + 44 + 32, piece("raid", 0, 0), "no cell for a space");
    EXPECT_GT(textPixels(image, 1336, 76, 1600, 130), 40u) << "the box's first line";
    expectMatchesGolden("panel_save_raid", image);
    raid.reset();
}

TEST_F(PanelsVulkan, BraveOrderListAndInfo) {
    MagicRow rows[3];
    const char* names[3] = {"Force Gale", "Iron Wall", "Quick Step"};
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(rows[n].action.name.assign(names[n]), Zizuz::ZE_RESULT_NO_ERROR);
        rows[n].magicValueA = static_cast<std::uint16_t>(20 * (n + 1));
    }
    std::unique_ptr<UIItem_ExtraOrderList> list(UIItem_ExtraOrderList::create(nullptr));
    list->setTexture(upload(DemoTool::orderIconPicture()));
    ExtraOrderEntry none;
    ASSERT_TRUE(list->appendEntry(none));
    for (const auto& [id, row] : {std::pair{3, 0}, std::pair{3, 1}, std::pair{3, 2}, std::pair{5, 0}}) {
        ExtraOrderEntry entry;
        entry.charId = static_cast<std::uint16_t>(id);
        entry.iconId = 10000 + id;
        entry.row = &rows[row];
        ASSERT_TRUE(list->appendEntry(entry));
    }
    list->setMark(5, 1);
    list->setCursor(2);
    list->setHidden(false, true);
    std::unique_ptr<UIItem_ExtraOrderInfo> info(UIItem_ExtraOrderInfo::create(nullptr));
    info->moveTo(1400, 900, 0.0f, 0);
    info->m_order = &rows[0];
    info->m_texture = m_app->getSystemTexture(7);
    info->setHidden(false, true);
    // A fixed play time: the highlight's pulse stands at 0.65.
    m_app->setPlayTime(0.0);
    const Image image = frame({list.get(), info.get()});
    // Rows of 48 from the frame's top + 32; the group of three from row 1.
    EXPECT_GT(textPixels(image, 58 + 36, 76 + 32, 58 + 200, 76 + 32 + 48), 20u) << "the none entry's label";
    EXPECT_GT(textPixels(image, 58 + 118, 76 + 32 + 48, 58 + 340, 76 + 32 + 96), 20u) << "an order's name";
    expectColour(image, 58 + 20 + 48, 76 + 32 + 2 * 48 + 24, piece("icons", 192, 640), "the group's connector");
    // The info strip: its emblem at (x + 32, y + 32) of its frame.
    expectColour(image, 1400 - 604 + 32 + 28, 900 + 32 + 40, piece("I_WINDOW5", 672, 192), "the order's emblem");
    EXPECT_GT(textPixels(image, 1400 - 604 + 104, 900 + 32, 1400 - 604 + 380, 900 + 64), 20u) << "the order's name";
    expectMatchesGolden("panel_brave_orders", image);
}

TEST_F(PanelsVulkan, NoteItemList) {
    PTexture2D* sheet = upload(DemoTool::noteSheetPicture());
    UIItem_NoteItemList list;
    list.init(sheet);
    // The rows are the list's own children, 56 apart from its origin.
    list.moveTo(394, 104, 0.0f, 0);
    NoteListRow rows[4];
    rows[0].words[0] = 0xFFFF;
    rows[1].words[0] = 7;
    rows[2].words[4] = 48;
    rows[3].words[4] = 12;
    ASSERT_TRUE(list.addRow(0, "Chapter One", 1, &rows[0], false));
    ASSERT_TRUE(list.addRow(0, "The harbour", 2, &rows[1], false));
    ASSERT_TRUE(list.addRow(0, "A stranger with a very long name", 6, &rows[2], false));
    ASSERT_TRUE(list.addRow(0, "Old map", 5, &rows[3], true));
    list.refreshMain(0);
    const Image image = frame({&list});
    // Plates 464 x 72, 56 apart from (394, 104), the bands by kind.
    expectColour(image, 394 + 20, 104 + 10, piece(DemoTool::kNoteSheet, 720, 0), "header band");
    // The selected row (the first) is drawn last: its 72-pixel plate lies
    // over the top of the next one.
    expectColour(image, 394 + 20, 104 + 56 + 10, piece(DemoTool::kNoteSheet, 720, 0), "selected row on top");
    expectColour(image, 394 + 20, 104 + 56 + 24, piece(DemoTool::kNoteSheet, 720, 72), "plain band");
    expectColour(image, 394 + 20, 104 + 112 + 10, piece(DemoTool::kNoteSheet, 720, 0), "unread entry");
    const std::uint32_t dim = piece(DemoTool::kNoteSheet, 720, 72);
    const auto scaled = [](std::uint32_t c, int shift) { return static_cast<std::uint32_t>(((c >> shift) & 0xFF) * 0.65f); };
    expectColour(image, 394 + 20, 104 + 168 + 10, (scaled(dim, 16) << 16) | (scaled(dim, 8) << 8) | scaled(dim, 0),
                 "a dimmed plate");
    // Black labels from x 236 of their plate.
    EXPECT_LT(brightness(image, 394 + 236, 104 + 56 + 20, 394 + 330, 104 + 56 + 52),
              brightness(image, 394 + 440, 104 + 56 + 20, 394 + 460, 104 + 56 + 52) - 15.0f)
        << "a label";
    expectMatchesGolden("panel_note_item_list", image);
}

TEST_F(PanelsVulkan, CookWindowFaceGrid) {
    for (std::uint16_t id = 0; id < 15; ++id) {
        ASSERT_TRUE(m_app->addPartyMember(id));
    }
    NoteCookTable::CookData recipe;
    recipe.recipeIndex = 4;
    recipe.values48[0] = 3;
    recipe.values48[1] = 2;
    m_app->setRecipeWord(4, 0x100);
    std::unique_ptr<UIItem_CookWindow> window(
        UIItem_CookWindow::create(nullptr, upload(DemoTool::noteSheetPicture()), nullptr));
    window->moveTo(600, 80, 0.0f, 0);
    window->setRecipe(&recipe, 1);
    const Image image = frame({window.get()}, 2);
    // The frame 1000 x 416 from (360, 154); the faces 64 apart, centred.
    const float frameX = 360.0f;
    const float frameY = 154.0f;
    float at[2];
    window->getFacePosition(at, 14, false);
    EXPECT_FLOAT_EQ(at[0], frameX + 500.0f);
    expectColour(image, at[0], at[1], DemoTool::faceColour(14), "the 15th face, alone and centred", 40);
    window->getFacePosition(at, 1, false);
    expectColour(image, at[0] - 32 + 32, at[1] - 72 + 32, piece(DemoTool::kNoteSheet, 192, 1344), "aptitude 2's mark");
    window->getFacePosition(at, 0, false);
    expectColour(image, at[0] - 32 + 32, at[1] - 72 + 32, piece(DemoTool::kNoteSheet, 128, 1344), "aptitude 3's mark");
    window->getFacePosition(at, 5, false);
    expectColour(image, at[0] - 32 + 32, at[1] - 72 + 32, piece(DemoTool::kNoteSheet, 256, 1344),
                 "aptitude 0 of a cooked recipe");
    EXPECT_GT(textPixels(image, frameX + 300, frameY + 36, frameX + 700, frameY + 80), 30u) << "text 549";
    EXPECT_GT(textPixels(image, frameX + 350, frameY + 92, frameX + 650, frameY + 130), 30u) << "the cook's name";
    // The cook's highlight stretched across the frame, lifted by its glow.
    const std::uint32_t band = piece(DemoTool::kNoteSheet, 320, 1344);
    const float glow = window->highlight[0] * 255.0f;
    std::uint32_t lifted = 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
        lifted |= static_cast<std::uint32_t>(std::min(255.0f, static_cast<float>((band >> shift) & 0xFF) + glow) + 0.5f)
                  << shift;
    }
    expectColour(image, frameX + 100, frameY + 112, lifted, "the cook's highlight, left of the name", 12);
    expectColour(image, frameX + 900, frameY + 112, lifted, "the cook's highlight, right of the name", 12);
    expectMatchesGolden("panel_cook_window", image);
}

TEST_F(PanelsVulkan, MasterQuartzPanel) {
    UIItem_MasterQuartzInfo panel;
    UIItem_MasterQuartzInfo::create(&panel);
    panel.moveTo(606, 220, 0.0f, 0);
    panel.quartzId = 3570;
    DemoTool::Picture gem(512, 512);
    gem.fill(0xFF60E0C0u);
    panel.picture = upload(gem);
    panel.pictureFade.set(1.0f, 0.0f, 0);
    panel.charId = 4;
    panel.numbers[0]->setText("%d", 12);
    const Image image = frame({&panel});
    const float x = 606;
    const float y = 220;
    expectColour(image, x + 232, y + 197 + 180, 0xFF60E0C0u, "the picture, 409.6 across");
    expectColour(image, x + 20, y + 36 + 24, piece("I_WINDOW5", 1568, 0), "the name plate left of the picture");
    expectColour(image, x + 21 + 40, y + 180 + 40, DemoTool::faceColour(4), "the wearer's face", 40);
    expectColour(image, x + 696 + 96, y + 53 + 8, piece("I_WINDOW5", 560, 544), "the bar frames over the bars");
    expectColour(image, x + 567 + 84, y + 69 + 6 + 33, piece("I_WINDOW5", 560, 656), "a row strip");
    expectColour(image, x + 540 + 190, y + 280, piece("I_WINDOW5", 1824, 48), "the right plate's stretched middle");
    expectMatchesGolden("panel_master_quartz", image);
}

TEST_F(PanelsVulkan, QuartzList) {
    // Character 2's board: line 0 through slots 2, 3 and 4, line 1 through 8
    // and 7.
    using N = std::int64_t;
    TblTool::Table board;
    board.rows.push_back(TblTool::schemaRow("BaseList", {{"chrId", N{2}}, {"lineCount", N{2}}}));
    const std::vector<N> lines[2] = {{2, 3, 4}, {8, 7}};
    for (N line = 0; line < 2; ++line) {
        TblTool::NamedValues values = {{"chrId", N{2}}, {"lineNo", line}};
        for (std::size_t k = 0; k < 7; ++k) {
            values.push_back({"slot" + std::to_string(k), k < lines[line].size() ? lines[line][k] : N{-1}});
        }
        board.rows.push_back(TblTool::schemaRow("OrbLineList", values));
    }
    ASSERT_TRUE(TblTool::writeFileBytes((m_root.path() / "data/text/dat/t_orb.tbl").string(), TblTool::writeTable(board)));
    m_app->getTables().lumicoreLine = new LumicoreLineTable();
    std::unique_ptr<UIItem_QuartzList> list(
        UIItem_QuartzList::create(nullptr, m_app->getSystemTexture(7), m_app->getSystemTexture(9)));
    list->moveTo(200, 120, 0.0f, 0);
    // The slot-level view of character 2, its first core opened: text 403
    // with the level beside the empty-core icon, in white.
    m_app->getItemManager()->area().quartzSlotLevel[2][0] = 1;
    list->setChr(2);
    list->mode = 1;
    list->cursor = 3;
    const Image image = frame({list.get()});
    expectColour(image, 200 + 18 + 136, 120 - 8, piece("I_WINDOW5", 560, 928), "the upper ornament");
    expectColour(image, 200 + 18 + 136, 290 - 8, piece("I_WINDOW5", 560, 928), "the lower ornament");
    // Each line's bar at the first row of its run (rows 2 and 5 of the lower
    // box at 290), its cap after it and the joint down to the run's next row.
    expectColour(image, 200 + 22 + 48, 290 + 48 * 2 - 43 + 16, piece("I_WINDOW5", 1472, 384), "line 0's bar");
    expectColour(image, 200 + 22 + 48, 290 + 48 * 5 - 43 + 16, piece("I_WINDOW5", 1472, 416), "line 1's bar");
    expectColour(image, 200 + 110 + 16, 290 + 48 * 2 - 43 + 16, piece("I_WINDOW5", 1472, 544), "the run's cap");
    expectColour(image, 200 + 138 + 16, 290 + 48 * 2 - 23 + 16, piece("I_WINDOW5", 1504, 544), "the joint");
    EXPECT_GT(textPixels(image, 245, 120 + 45, 500, 120 + 45 + 40), 20u) << "the first core's row";
    expectMatchesGolden("panel_quartz_list", image);
}

TEST_F(PanelsVulkan, EquipmentBoardHoldersTarget) {
    std::unique_ptr<UIItem_Lumicore> board(UIItem_Lumicore::create(nullptr));
    board->createHolder();
    // The 3D pass's target, cleared to a known colour: the widget shows it
    // over the whole screen at its place.
    Zizuz::PRendering::PTexture2D target;
    ASSERT_EQ(target.setDimensions(64, 36, Zizuz::PRendering::findTextureFormat("RGBA8"), 0),
              Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PRendering::PRenderTarget targetBinding(&target);
    Zizuz::PRendering::PRenderTargetBindingRecord record;
    Zizuz::PRendering::initRenderTargetBinding(record, &targetBinding, 0);
    ASSERT_EQ(m_renderer.setColourTarget(&record, 0), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setClearColour(0x30 / 255.0f, 0x60 / 255.0f, 0xA0 / 255.0f, 1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.beginScene(0x1), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setColourTarget(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    run();
    ASSERT_TRUE(target.isCreated());
    board->holder->setRenderTarget(&targetBinding, nullptr);
    board->holder->alphaFactor.set(1.0f, 0.0f, 0);
    const Image image = frame({board.get()});
    expectColour(image, 960, 540, 0xFF3060A0u, "the holder's target");
    expectColour(image, 10, 10, 0xFF3060A0u, "over the whole screen");
    board->holder->setRenderTarget(nullptr, nullptr);
    expectMatchesGolden("panel_lumicore", image);
}

TEST_F(PanelsVulkan, ShardelBoxesInTheirLayouts) {
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        m_app->getItemManager()->setShardel(kind, 100 * (kind + 1));
    }
    PTexture2D* sheet = m_app->getSystemTexture(57);
    std::unique_ptr<UIItem_ShardelInfo> plain(UIItem_ShardelInfo::create(nullptr, sheet, 0));
    std::unique_ptr<UIItem_ShardelInfo> rates(UIItem_ShardelInfo::create(nullptr, sheet, 1));
    std::unique_ptr<UIItem_ShardelInfo> costs(UIItem_ShardelInfo::create(nullptr, sheet, 2));
    plain->moveTo(60, 100, 0.0f, 0);
    rates->moveTo(700, 100, 0.0f, 0);
    costs->moveTo(1340, 100, 0.0f, 0);
    const float rateValues[9] = {0, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f};
    rates->rates = rateValues;
    rates->hasRates = 1;
    const Image image = frame({plain.get(), rates.get(), costs.get()});
    // The views' plates from the common and the shop sheet.
    // The title plate's upper half lies on the master quartz's name plate.
    expectColour(image, 60 + 40 + 48, 100 + 19 + 6, piece("I_WINDOW5", 560, 672), "plain view's title plate");
    expectColour(image, 700 + 77 + 88, 100 + 20 + 16, piece("I_WINDOW7", 624, 400), "rates view's title plate");
    expectColour(image, 1340 + 208 + 48, 100 + 24 + 16, piece("I_WINDOW5", 560, 736), "costs view's cost plate");
    // The frames' bottoms: 448, 460 and 420 high.
    EXPECT_GT(brightness(image, 60 + 100, 100 + 440, 60 + 200, 100 + 446), 40.0f);
    EXPECT_LT(brightness(image, 1340 + 100, 100 + 430, 1340 + 200, 100 + 446), 45.0f) << "layout 2 ends at 420";
    expectMatchesGolden("panel_shard_info", image);
}

TEST_F(PanelsVulkan, TargetLists) {
    UIItem_TgtList list;
    std::vector<std::uint16_t> ids;
    for (std::uint16_t id = 0; id < 10; ++id) {
        ids.push_back(id);
    }
    list.setMembers(ids.data(), 10, false);
    list.moveTo(60, 60, 0.0f, 0);
    list.m_top = 6;
    list.m_prevTop = 6;
    UIItem_TgtList2 strip;
    strip.m_layout = 1;
    const std::uint16_t three[] = {1, 2, 3};
    strip.setMembers(three, 3, false);
    strip.moveTo(60, 700, 0.0f, 0);
    const Image image = frame({&list, &strip});
    // The small cards' bar: track from (542, 60), thumb 204 long at y + 306.
    expectColour(image, 60 + 482 + 12, 60 + 306 + 100, 0xFFA0B0E0u, "the thumb");
    expectColour(image, 60 + 482 + 12, 60 + 100, 0xFF404C78u, "the track above it");
    // The first visible card (id 6) at the window's top: its frame's centre.
    expectColour(image, 60 + 300, 60 + 140 + 125, piece("I_WINDOW5", 832, 832), "card 7's frame, not pulsing");
    expectMatchesGolden("panel_target_lists", image);
}

}  // namespace
