// The notebook on the Vulkan device against a golden image: an analysed
// enemy's page beside the entry list with its completion and grade stamps,
// each piece checked by its flat colour on the demo's notebook sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/draw/font_mgr.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/status_table.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/ui/panel_vulkan_fixture.h"
#include "tools/demo/demo_note_pages.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using PanelVulkan::PanelsVulkan;

// Draws one notebook page and one entry list from made-up game data on the Vulkan device and
// compares single pixels with the flat colours of the sheet pieces expected there. The test first
// writes an enemy row to a table file, then marks the enemy, character and quest notes, and builds
// both widgets on one uploaded sheet. A single frame gives the image for the colour checks and the
// golden comparison. The helper multiplies the three low bytes of a 0xRRGGBB colour by factors up
// to 1, rounding to nearest: 200 by 152/255 gives 119. A larger factor could spill into the next
// channel.
std::uint32_t tinted(std::uint32_t colour, float r, float g, float b) {
    const auto channel = [](std::uint32_t c, int shift, float k) {
        return static_cast<std::uint32_t>(static_cast<float>((c >> shift) & 0xFF) * k + 0.5f);
    };
    return (channel(colour, 16, r) << 16) | (channel(colour, 8, g) << 8) | channel(colour, 0, b);
}

TEST_F(PanelsVulkan, NotebookEnemyPageAndEntryList) {
    using N = std::int64_t;
    TblTool::Table mons;
    mons.rows.push_back(TblTool::schemaRow("status", {{"name", std::string("ene01")},
                                                      {"dword1", N{4200}},
                                                      {"byte1", N{20}},
                                                      {"text4", std::string("Slime")},
                                                      {"text5", std::string("Sticky.")},
                                                      {"byteB0", N{200}},
                                                      {"byteB1", N{100}},
                                                      {"byteC0", N{75}},
                                                      {"byteC2", N{0x90}},
                                                      {"byteC3", N{0x01}},
                                                      {"byteC4", N{0xFF}},
                                                      {"byteC5", N{0xFF}},
                                                      {"byteC6", N{50}},
                                                      {"flags", std::string("M")}}));
    const std::filesystem::path path = m_root.path() / "data/text/dat/t_mons.tbl";
    // The row has to be on disk before the StatusTable below is made, so a failed write stops the
    // test here.
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(mons)));
    m_app->getTables().status = new StatusTable();
    MonsDataInfoManager* notes = m_app->getMonsDataInfoManager();
    ASSERT_NE(notes, nullptr);
    // The enemy needs its notes entry before the analyse bits are applied to it; 0x7F sets the low
    // seven.
    ASSERT_GE(notes->findOrAdd("ene01"), 0);
    (void)notes->applyAnalyzeBits("ene01", 0x7F, true);
    KX3App::SaveAreas* areas = m_app->getSaveAreas();
    ASSERT_NE(areas, nullptr);
    // Each note record is 8 bytes apart and gets its first two bytes filled. For n = 8 that is
    // bytes 64 and 65 after kCharacterNotesByte.
    for (std::uint32_t n = 0; n < KX3App::kCharacterNoteCount; ++n) {
        std::memset(areas->noteStates + KX3App::SaveAreas::kCharacterNotesByte + 8 * n, 0xFF, 2);
    }

    PTexture2D* sheet = upload(DemoTool::noteSheetPicture());
    NoteMonsTable::MonsData enemy;
    ASSERT_EQ(enemy.name.assign("ene01"), Zizuz::ZE_RESULT_NO_ERROR);
    // Its note index 5, viewed: the stamp shows without the new mark over it.
    enemy.value2 = 5;
    m_app->setMonsterNoteBits(5, 0x2);
    NoteCharsTable::NoteCharData character;
    // The 8 has to agree in three places: this value, the note bits set below and the row the list
    // gets for this person.
    character.values[0] = 8;
    character.values[3] = 2048;
    m_app->setCharacterNoteBits(8, 0xF00 | 0x2);
    // Quest 30 is the one the list's quest row names; these two state bits together are what the
    // grade 3 stamp is expected from.
    m_app->getQuestManager().setState(30, QuestMgr::kAccepted | QuestMgr::kMissed);

    UIItem_NoteItemList list;
    list.init(sheet);
    list.moveTo(0, 180, 0.0f, 0);
    NoteListRow header;
    header.put(0, 1);
    NoteListRow quest;
    quest.put(0, 30);
    NoteListRow person;
    person.put(0, 8);
    // The order of the rows fixes the sample points below: row n starts at y 180 + 56 * n, so the
    // header is at 180, the enemy at 236, the quest at 292 and the character at 348.
    ASSERT_NE(list.addRow(0, "Beasts", 1, &header, false), nullptr);
    NoteEntry* shown = list.addRow(0, "Slime", 4, nullptr, false, NoteEntry::kNoGroup, &enemy);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(list.addRow(0, "The lost ring", 3, &quest, false), nullptr);
    ASSERT_NE(list.addRow(0, "Brann", 5, &person, false, NoteEntry::kNoGroup, &character), nullptr);
    // Row 0 is the header, so 1 is the enemy whose entry the page shows.
    list.cursorRow = 1;

    UIItem_NoteInfo page;
    ASSERT_NE(page.init(sheet), nullptr);
    page.colorTo(1, 1, 1, 1, 0.0f, 0);
    page.moveTo(480, 180, 0.0f, 0);
    page.pageKind = 5;
    page.entry = shown;

    const Image image = frame({&list, &page});
    const auto piece = [](std::uint32_t left, std::uint32_t top) { return DemoTool::notePagePieceColour(left, top); };
    // The page: the portrait's section frame, a stat row's ruled line, the
    // attack section's title plate, grade 4 for the value 75, and the
    // 72-pixel fire bar of efficacy 200 (the strip lies in the name band,
    // drawn in the element's colour).
    expectColour(image, 480 + 110, 180 + 120, piece(0, 1152), "section frame", 1);
    expectColour(image, 480 + 536, 180 + 118 + 8, piece(0, 1136), "ruled line", 1);
    expectColour(image, 480 + 568 + 160, 180 + 46 + 24, piece(304, 288), "attack title plate", 1);
    expectColour(image, 480 + 580 + 44, 180 + 146 + 12, piece(352, 1456), "grade 4", 1);
    // The bytes 0x90 and 0x01, low byte first, make 0x190 = 400. Grade 4 starts at x 352 = 4 * 88
    // on the sheet, grade 0 at x 0.
    expectColour(image, 480 + 580 + 96 + 44, 180 + 146 + 12, piece(0, 1456), "grade 0 of 400", 1);
    const std::uint32_t band = DemoTool::panelPieceColour(DemoTool::kNoteSheet, 0, 1408);
    // The bar starts at x 1104 and is 72 pixels long, so 1164 lies within it and 1180, checked
    // next, lies beyond. The wider tolerance leaves room for rounding in the tint.
    expectColour(image, 480 + 624 + 60, 180 + 240 + 12, tinted(band, 152 / 255.0f, 100 / 255.0f, 50 / 255.0f),
                 "fire bar", 3);
    expectColour(image, 480 + 624 + 76, 180 + 240 + 12, band, "past the bar: its plate", 1);
    // The list: the enemy's and the character's completion stamps, grade 3
    // on the quest.
    expectColour(image, 64 + 24, 180 + 56 + 10 + 24, piece(352, 1072), "enemy analysed", 1);
    expectColour(image, 64 + 24, 180 + 112 + 10 + 24, piece(496, 1072), "quest grade 3", 1);
    expectColour(image, 64 + 24, 180 + 168 + 10 + 24, piece(352, 1072), "every chapter unlocked", 1);
    expectMatchesGolden("note_enemy_page_list", image);

    // The main page leaves the font's pitch proportional again.
    page.pageKind = 1;
    (void)frame({&page});
    // Read after a frame that draws the page alone, so the list cannot have changed the pitch in
    // between.
    const FontSlot* slot = m_app->getFontMgr().currentSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->halfPitch, -1);
}

}  // namespace
