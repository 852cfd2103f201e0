/*
 * Checks the save image byte by byte after a game has been built into it. The tests fill a game
 * through the fixture, call buildSaveImage and read the result at literal offsets, so a moved
 * field fails here even if saving and restoring still agree with each other. They also cover what
 * happens at the limits: lists that are too long, empty lists, missing table rows, a wrapped
 * message log and a game without a field map. Images are copied out before a second build, since a
 * build writes into the game's one buffer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "framework/core/name_hash.h"
#include "game/app/save/save_image.h"
#include "game/tables/small_tables.h"
#include "game/modes/infinity/infinity_run.h"
#include "tests/game/app/save_game_fixture.h"

namespace {

using namespace SaveGameTest;
using SaveBytes::getI32;
using SaveBytes::getU16;
using SaveBytes::getU32;

class SaveBuildTest : public SaveGameFixture {};

TEST_F(SaveBuildTest, WithoutAFieldMapTheImageKeepsItsBytes) {
    auto game = makeGame();
    fillGame(*game, 1, 4);
    game->app().buildSaveImage(0);
    const Image before = game->copyImage();
    // Changes a value that the image holds, so that a build which did run would show up in the
    // comparison.
    game->app().setWork(3, 77);
    game->leaveField();
    game->app().buildSaveImage(0);
    EXPECT_EQ(game->copyImage(), before);
    EXPECT_FALSE(game->app().restoreSaveData(0));
}

// The game-data command's refresh: the party's list read back from the image
// it just built, so entries brought to 0 are gone; without a field map no
// image is built and the list stays.
TEST_F(SaveBuildTest, TheItemListReadBackFromTheImageDropsEmptiedEntries) {
    auto game = makeGame();
    ItemList& items = game->areas().itemArea.partyItems;
    // The entry with count 0 stands in the middle on purpose. Item 302 must move up to index 1,
    // which shows that the empty entry is left out and does not end the list.
    for (const ItemStack& item : {ItemStack{300, 2, 0, 0}, ItemStack{301, 0, 0, 0}, ItemStack{302, 5, 0, 0}}) {
        ASSERT_EQ(items.pushBack(item), Zizuz::ZE_RESULT_NO_ERROR);
    }
    game->app().buildSaveImage(0);
    game->app().refreshItemListFromSaveImage();
    ASSERT_EQ(items.count(), 2u);
    EXPECT_EQ(items[0].itemId, 300);
    EXPECT_EQ(items[0].count, 2u);
    EXPECT_EQ(items[1].itemId, 302);
    EXPECT_EQ(items[1].count, 5u);

    game->leaveField();
    ASSERT_EQ(items.pushBack({303, 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    game->app().buildSaveImage(0);
    game->app().refreshItemListFromSaveImage();
    // Reading the old image back would have cut the list to the two entries saved before, losing
    // item 303.
    EXPECT_EQ(items.count(), 3u) << "the stale image is not read back";
}

TEST_F(SaveBuildTest, BuildingTwiceGivesTheSameBytesSealedByTheSeededHash) {
    auto game = makeGame();
    fillGame(*game, 2, 12);
    game->app().buildSaveImage(0);
    const Image first = game->copyImage();
    game->app().buildSaveImage(0);
    EXPECT_EQ(game->copyImage(), first);
    // The hash covers everything from 0x10 on, so it takes in neither itself nor the three header
    // words before it.
    EXPECT_EQ(getU32(first.data() + 0x0C), nameHash(first.data() + 0x10, kSaveImageSize - 0x10));
    EXPECT_EQ(checkSaveImage(first.data(), kSaveImageSize), SaveImageCheck::Ok);
    EXPECT_EQ(getU32(first.data()), 8u);
    EXPECT_EQ(getU32(first.data() + 4), 3u);
    EXPECT_EQ(getU32(first.data() + 8), kSaveImageSize);

    // A changed work shows in its place and in the hash.
    game->app().setWork(100, game->app().getWork(100) + 1);
    game->app().buildSaveImage(0);
    // Works are 4 bytes each, so work 100 is 400 bytes into its area.
    EXPECT_EQ(getI32(game->image() + 0x81EBC + 400), game->app().getWork(100));
    EXPECT_NE(getU32(game->image() + 0x0C), getU32(first.data() + 0x0C));
}

TEST_F(SaveBuildTest, FieldValuesAndCharactersLandAtTheirOffsets) {
    auto game = makeGame();
    fillGame(*game, 3, 3);
    CharWork* c = game->field().getCharacter(1);
    game->app().buildSaveImage(0);
    const std::uint8_t* image = game->image();
    EXPECT_STREQ(reinterpret_cast<const char*>(image + 0x414), "c0110");
    EXPECT_EQ(getU16(image + 0x45C), 2);
    EXPECT_EQ(getU16(image + 0x45E), 17);
    EXPECT_EQ(getU16(image + 0x460), 3);
    EXPECT_EQ(getU16(image + 0x466), 23);
    EXPECT_EQ(image[0x468], 1);
    EXPECT_EQ(getI32(image + 0x46C), -12345);
    EXPECT_EQ(SaveBytes::getF64(image + 0x95AB0), 12345.25);

    // Character records are 932 bytes apart, and this is the one with index 1.
    const std::uint8_t* record = image + 0x18244 + 932;
    EXPECT_EQ(getU16(record + 108), 1);
    EXPECT_EQ(SaveBytes::getF32(record + 0), 1.5f);
    EXPECT_EQ(getU32(record + 96), c->getCharFlags());
    EXPECT_EQ(getU32(record + 920), c->m_value920);
    EXPECT_EQ(getI32(record + 592 + 4 * 5), 25) << "the own script's variables";
    // Thread 0 of character 0 runs the scene script, thread 2 the second one.
    const std::uint8_t* thread = image + 0x18244 + 208;
    EXPECT_STREQ(reinterpret_cast<const char*>(thread + 32), "FC_Wait");
    EXPECT_EQ(getI32(thread + 80), 2);
    EXPECT_EQ(getI32(thread + 2 * 96 + 80), 7);
    EXPECT_EQ(getI32(thread + 96 + 80), 0);
    // The player's placement; the third record and beyond stay zero.
    EXPECT_EQ(SaveBytes::getF32(image + 0x18204), 3.0f);
    // Three characters fill records 0 to 2, so the zero run starts at record 3 and goes on to the
    // inventory at 0x38E84.
    for (std::uint32_t at = 0x18244 + 3 * 932; at < 0x38E84; ++at) {
        ASSERT_EQ(image[at], 0) << std::hex << at;
    }
}

TEST_F(SaveBuildTest, AFieldWithoutCharactersSavesACountOfZeroAndZeroRecords) {
    auto game = makeGame();
    game->app().buildSaveImage(0);
    const std::uint8_t* image = game->image();
    EXPECT_EQ(getU16(image + 0x460), 0);
    // Starts 64 bytes before the first record, so the player's placement must be zero too.
    for (std::uint32_t at = 0x18204; at < 0x38E84; ++at) {
        ASSERT_EQ(image[at], 0) << std::hex << at;
    }
    // Empty lists are all 0xFFFF, empty inventories {9999, 0}.
    for (std::uint32_t n = 0; n < 64; ++n) {
        EXPECT_EQ(getU16(image + 0x478 + 2 * n), 0xFFFF);
        EXPECT_EQ(getU16(image + 0x18CE20 + 2 * n), 0xFFFF);
    }
    EXPECT_EQ(getU16(image + 0x38E84), 9999);
    EXPECT_EQ(getI32(image + 0x38E84 + 4), 0);
    // One 64-bit entry holds the id in its low half and the bits in its high half; 9999 alone
    // means the end marker with no bits.
    EXPECT_EQ(SaveBytes::getU64(image + 0x7EE84), 9999u);
    EXPECT_EQ(getI32(image + 0x7F104), -1);
    // A backlog with no entries saves each with link "none".
    EXPECT_EQ(getI32(image + 0x95D00 + 484), 1600);
}

TEST_F(SaveBuildTest, MoreThan144CharactersLogAndSaveTheFirst144) {
    auto game = makeGame();
    fillGame(*game, 4, 150);
    game->app().buildSaveImage(0);
    EXPECT_TRUE(logged(6, "セーブできるキャラ数を超えました。150/144"));
    // The limit comes from the layout: 0x18244 + 144 * 932 is exactly 0x38E84, where the inventory
    // begins. A 145th record would overwrite it.
    EXPECT_EQ(getU16(game->image() + 0x460), 144);
    EXPECT_EQ(getU16(game->image() + 0x18244 + 143 * 932 + 108), 1143);
}

TEST_F(SaveBuildTest, ListsLongerThanTheirArraysAreCut) {
    struct Case {
        std::uint32_t entries;
        bool endMarker;
    };
    // The array has 3584 slots. 3583 entries leave the last one for the end marker, 3584 fill it
    // with no marker at all, and 3585 lose their last entry.
    for (const Case& c : {Case{3583, true}, Case{3584, false}, Case{3585, false}}) {
        auto game = makeGame();
        ItemList& inventory = game->areas().itemArea.partyItems;
        for (std::uint32_t n = 0; n < c.entries; ++n) {
            // The count must not be 0, as emptied entries are left out of the image and would not
            // fill the array.
            ASSERT_EQ(inventory.pushBack({static_cast<std::uint16_t>(n), 1, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
        }
        game->app().buildSaveImage(0);
        const std::uint8_t* last = game->image() + 0x38E84 + 3583 * 16;
        EXPECT_EQ(getU16(last), c.endMarker ? 9999 : 3583) << c.entries;
        EXPECT_EQ(getI32(last + 4), c.endMarker ? 0 : 1) << c.entries;
        // The carry-over copy that follows is untouched by the overlong list.
        EXPECT_EQ(getU16(game->image() + 0x46E84), 9999) << c.entries;
    }

    auto game = makeGame();
    fillGame(*game, 5, 0);
    game->app().buildSaveImage(0);
    const std::uint8_t* image = game->image();
    // 19 crafts keep 15, 89 arts keep 80, 70 brave entries keep 64; the 80
    // item-info entries fill their list; the next area starts clean.
    EXPECT_EQ(getU16(image + 0x5408 + 30 * 19 + 28), 114);
    EXPECT_EQ(getU16(image + 0x5408 + 30 * 14 + 28), 0xFFFF);
    // An arts row is 80 ids in 160 bytes. Row 11 still starting with its own first art shows that
    // row 10's surplus did not run into it.
    EXPECT_EQ(getU16(image + 0x6308 + 160 * 10 + 158), game->areas().itemArea.arts[10][79]);
    EXPECT_EQ(getU16(image + 0x6308 + 160 * 11), game->areas().itemArea.arts[11][0]);
    EXPECT_EQ(getI32(image + 0x7F104 + 63 * 16), 63 << 16 | 7);
    // The next area begins right after the 64 entries of 16 bytes. Brave entry 69, the last of the
    // 70, would land on its entry 5 if the list were not cut.
    EXPECT_EQ(getI32(image + 0x7F504 + 5 * 16), -1);
    EXPECT_EQ(SaveBytes::getU64(image + 0x7EE84 + 79 * 8), (80ull << 32) + 79) << "id 79, bits 80";
    EXPECT_EQ(image[0x7F904], game->app().isItemObtained(0) ? 1 : 0);

    // A full party of 64 fills every slot.
    auto full = makeGame();
    // Ids go in from 63 down to 0, so the image shows whether slots follow the joining order: slot
    // 0 holds 63, and slot 63, at byte 126, holds 0.
    for (std::uint16_t id = 0; id < 64; ++id) {
        ASSERT_TRUE(full->app().addPartyMember(static_cast<std::uint16_t>(63 - id)));
    }
    EXPECT_FALSE(full->app().addPartyMember(64));
    full->app().buildSaveImage(0);
    EXPECT_EQ(getU16(full->image() + 0x478), 63);
    EXPECT_EQ(getU16(full->image() + 0x478 + 126), 0);
    // 0x4F8 is 0x478 + 128, the first slot after the party's 64, and must stay empty.
    EXPECT_EQ(getU16(full->image() + 0x4F8), 0xFFFF);
}

TEST_F(SaveBuildTest, ThePlaceNameFallsBackFromTheIdToTheMapToIdZero) {
    TblTool::Table table;
    table.rows = {TblTool::schemaRow("PlaceTableData", {{"placeId", std::int64_t{0}}, {"mapName", std::string("t0000")},
                                                        {"name", std::string("Anywhere")}}),
                  TblTool::schemaRow("PlaceTableData", {{"placeId", std::int64_t{5}}, {"mapName", std::string("c0110")},
                                                        {"name", std::string("Old Harbour")}}),
                  TblTool::schemaRow("PlaceTableData", {{"placeId", std::int64_t{9}}, {"mapName", std::string("r0200")},
                                                        {"name", std::string(70, 'x')}})};
    std::filesystem::create_directories("data/text/dat");
    // The file has to exist before the PlaceTable is constructed, because the row count is checked
    // straight after.
    ASSERT_TRUE(TblTool::writeFileBytes("data/text/dat/t_place.tbl", TblTool::writeTable(table)));
    auto game = makeGame();
    game->app().getTables().place = new PlaceTable();
    ASSERT_EQ(game->app().getTables().place->m_records.count(), 3u);

    struct Case {
        const char* map;
        std::int32_t placeId;
        bool infinity;
        std::string name;
    };
    // Place id 0 means the map decides, and any other id is looked up by itself. Id 44 on c0110
    // gives "Anywhere" although that map has a row, so an unknown id goes straight to row 0
    // without trying the map.
    const Case cases[] = {
        {"c0110", 0, false, "Old Harbour"},     // by the map
        {"c0110", 9, false, std::string(63, 'x')},  // by the id, cut to 63
        {"c0110", 44, false, "Anywhere"},       // an id without a row: row 0
        {"q9999", 0, false, "Anywhere"},        // a map without a row: row 0
        {"i0100", 5, true, "Floor 3"},          // an Infinity floor whatever the id
        {"c0110", 5, true, "Old Harbour"},      // Infinity on, but not on a floor
    };
    // The floor name as the run state built it.
    std::strcpy(game->areas().infinity.getRun()->floorNames[1], "Floor 3");
    for (const Case& c : cases) {
        game->app().setCurrentMapName(c.map);
        game->app().setPlaceId(c.placeId);
        if (c.infinity) {
            game->app().setFlag(29256);
        } else {
            // The cases share one game, so the flag must be cleared as well as set or it would
            // leak into the next case.
            game->app().resetFlag(29256);
        }
        game->app().buildSaveImage(0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(game->image() + 0x41C)), c.name) << c.map << " " << c.placeId;
        // The name field is 64 bytes, so the 70 letters keep 63 and the last byte stays the
        // terminator.
        EXPECT_EQ(game->image()[0x41C + 63], 0);
    }

    // Without row 0 the name is empty.
    game->app().getTables().place->m_records[0].used = false;
    game->app().resetFlag(29256);
    game->app().setPlaceId(44);
    game->app().buildSaveImage(0);
    EXPECT_EQ(game->image()[0x41C], 0);
}

TEST_F(SaveBuildTest, LogRecordsAreSavedOldestFirstWithLinksAsChronologicalIndices) {
    auto game = makeGame();
    MsgLog* log = game->field().createMessageLog();
    // The ring wraps (head 4 at the end), the newest page has two parts.
    MsgLogEntry line;
    for (std::uint32_t n = 0; n < 1602; ++n) {
        std::snprintf(line.text, sizeof line.text, "line %u", n);
        log->append(&line);
    }
    line.link = 0;
    std::snprintf(line.text, sizeof line.text, "first part");
    log->append(&line);
    line.link = MsgLog::kNoLink;
    std::snprintf(line.text, sizeof line.text, "last part");
    log->append(&line);
    ASSERT_EQ(log->getHead(), 4u);
    game->app().buildSaveImage(0);
    const std::uint8_t* entries = game->image() + 0x95D00;
    EXPECT_STREQ(reinterpret_cast<const char*>(entries + 100), "line 4");
    EXPECT_EQ(getI32(entries + 484), 1600);
    EXPECT_STREQ(reinterpret_cast<const char*>(entries + 1598 * 500 + 100), "first part");
    // In the ring the two parts sit in slots 2 and 3. Counted from the oldest entry they are 1602
    // - 4 = 1598 and 1599, and the saved link has to use that count. 1600, one past the last
    // index, stands for no link.
    EXPECT_EQ(getI32(entries + 1598 * 500 + 484), 1599) << "the next part's chronological index";
    EXPECT_EQ(getI32(entries + 1599 * 500 + 484), 1600);
}

}  // namespace
