/*
 * Checks that the viewer table file is parsed into characters, actions and maps, and that the app
 * turns those rows, together with the game flags, into unlock bits in the system save. The table
 * tests write t_charaviewer through the fixture and then construct a DataTable, so the file has to
 * exist before the constructor runs. The ViewerUnlocks tests also attach the loaded table to the
 * app, which reads it during a refresh, and then compare the save's raw bytes and accessors. Small
 * row builders fill in the fields a test does not care about.
 */
#include <cstring>

#include "game/app/system_save_data.h"
#include "game/tables/chara_viewer_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;
using Bytes = TblTool::Bytes;
using CharaViewer::DataTable;

// Every field follows from the arguments or is fixed, so a test can predict it: chara(29, "Lead")
// stores "alt Lead", 1.75, 0.5 and 0.3. A flag left at 0 means no condition, and the refresh then
// raises the bit at once.
TblTool::Row chara(N id, const S& name, N unlockFlag = 0, N altNameFlag = 0) {
    return row("CharaParam", {{"id", id},
                              {"name", name},
                              {"altName", S("alt ") + name},
                              {"cameraHigh", 1.75},
                              {"cameraLow", 0.5},
                              {"vrRadius", 0.3},
                              {"unlockFlag", unlockFlag},
                              {"altNameFlag", altNameFlag}});
}

// The character id links the action to its owner and need not belong to an existing row. The flag
// works as for characters: 0 is free, another number waits for that game flag.
TblTool::Row action(N charaId, const S& function, N unlockFlag = 0) {
    return row("ActionParam", {{"charaId", charaId},
                               {"vrWarning", N{0}},
                               {"aniFunction", function},
                               {"displayName", S("show ") + function},
                               {"unlockFlag", unlockFlag}});
}

// A map has no id. Its position among the map rows decides which unlock bit it takes, and the name
// is the key for findMap.
TblTool::Row map(const S& name, N unlockFlag = 0) {
    return row("MapParam", {{"mapName", name},
                            {"displayName", S("stage ") + name},
                            {"maxDistance", 12.0},
                            {"focusDistance", 3.0},
                            {"blurLevel", N{2}},
                            {"blurStrength", 0.75},
                            {"unlockFlag", unlockFlag}});
}

// Rows of the three kinds mixed: each kind keeps its file order, and every
// character gets its own actions in table order.
TEST_F(TableFixture, CharaViewerTableReadsTheThreeKinds) {
    // The two actions of character 29 stand apart, with other rows between them, so grouping has
    // to go by id and not by neighbourhood. Character 7 has an action but no row of its own.
    writeRows("t_charaviewer", {chara(29, "Lead", 700, 701), action(29, "AniWave", 5), map("m0100"), chara(5, "Second"),
                                action(7, "AniNobody"), action(29, "AniBow"), map("c0200", 44), action(5, "AniSit")});
    DataTable table;
    ASSERT_EQ(table.charaParams.count(), 2u);
    ASSERT_EQ(table.mapParams.count(), 2u);
    // All four actions are stored although only three find an owner: two go to character 29 and
    // one to character 5. The action of character 7 stays in actionParams and joins no list.
    ASSERT_EQ(table.actionParams.count(), 4u);

    // Index 0 is the first character row of the file and not the lowest id, since 29 stands before
    // 5.
    const DataTable::CharaParam& lead = table.charaParams[0];
    EXPECT_EQ(lead.id, 29);
    EXPECT_STREQ(lead.name.text(), "Lead");
    EXPECT_STREQ(lead.altName.text(), "alt Lead");
    EXPECT_FLOAT_EQ(lead.cameraHigh, 1.75f);
    EXPECT_FLOAT_EQ(lead.cameraLow, 0.5f);
    EXPECT_FLOAT_EQ(lead.vrRadius, 0.3f);
    EXPECT_EQ(lead.unlockFlag, 700);
    EXPECT_EQ(lead.altNameFlag, 701);
    // The count is asserted because the lines below index the list, and a shorter one would be
    // read past its end.
    ASSERT_EQ(lead.actions.count(), 2u);
    EXPECT_STREQ(lead.actions[0]->aniFunction.text(), "AniWave");
    EXPECT_EQ(lead.actions[0]->unlockFlag, 5);
    EXPECT_STREQ(lead.actions[1]->aniFunction.text(), "AniBow");
    EXPECT_STREQ(lead.actions[1]->displayName.text(), "show AniBow");
    ASSERT_EQ(table.charaParams[1].actions.count(), 1u);
    EXPECT_STREQ(table.charaParams[1].actions[0]->aniFunction.text(), "AniSit");

    // This is the seventh row of the file but the second of its kind, so each array counts only
    // its own rows.
    const DataTable::MapParam& stage = table.mapParams[1];
    EXPECT_STREQ(stage.mapName.text(), "c0200");
    EXPECT_STREQ(stage.displayName.text(), "stage c0200");
    EXPECT_FLOAT_EQ(stage.maxDistance, 12.0f);
    EXPECT_FLOAT_EQ(stage.focusDistance, 3.0f);
    EXPECT_EQ(stage.blurLevel, 2);
    EXPECT_FLOAT_EQ(stage.blurStrength, 0.75f);
    EXPECT_EQ(stage.unlockFlag, 44);

    // The result points into the table's own array, so comparing addresses proves which record was
    // found.
    EXPECT_EQ(table.findChara(5), &table.charaParams[1]);
    EXPECT_EQ(table.indexOfChara(29), 0);
    EXPECT_EQ(table.indexOfChara(7), -1) << "an action's character without a row of its own";
    EXPECT_EQ(table.findChara(7), nullptr);
    EXPECT_EQ(table.findMap("c0200"), &table.mapParams[1]);
    EXPECT_EQ(table.findMap("C0200"), nullptr) << "map names compare case by case";
    // A prefix is not a match; the whole name has to be equal.
    EXPECT_EQ(table.findMap("c020"), nullptr);
    EXPECT_EQ(table.findMap(nullptr), nullptr);
}

// The table written byte by byte, so the writer and reader cannot share one mistake.
TEST_F(TableFixture, CharaViewerTableHandWritten) {
    // clang-format off
    const Bytes bytes = {
        0x03, 0x00,              // 3 rows
        0x03, 0x00, 0x00, 0x00,  // 3 kinds
        'C', 'h', 'a', 'r', 'a', 'P', 'a', 'r', 'a', 'm', 0, 0x01, 0x00, 0x00, 0x00,
        'A', 'c', 't', 'i', 'o', 'n', 'P', 'a', 'r', 'a', 'm', 0, 0x01, 0x00, 0x00, 0x00,
        'M', 'a', 'p', 'P', 'a', 'r', 'a', 'm', 0, 0x01, 0x00, 0x00, 0x00,
        'C', 'h', 'a', 'r', 'a', 'P', 'a', 'r', 'a', 'm', 0, 0x16, 0x00,          // L = 22
        0x1D, 0x00, 'A', 'b', 0, 0,                                                // id 29, "Ab", ""
        0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E,  // 1.5, 0.5, 0.25
        0xBC, 0x02, 0x00, 0x00,                                                    // flags 700, 0
        'A', 'c', 't', 'i', 'o', 'n', 'P', 'a', 'r', 'a', 'm', 0, 0x0D, 0x00,     // L = 13
        0x1D, 0x00, 0x01, 'W', 'a', 'v', 'e', 0, 'H', 'i', 0, 0x05, 0x00,          // 29, warns, "Wave", "Hi", 5
        'M', 'a', 'p', 'P', 'a', 'r', 'a', 'm', 0, 0x1B, 0x00,                     // L = 27
        'm', '0', '1', 0, 'T', 'o', 'w', 'n', 0,
        0x00, 0x00, 0xF0, 0x41, 0x00, 0x00, 0x80, 0x40,                            // 30, 4
        0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,                // blur -2, strength 1, flag 0
    };
    // clang-format on
    writeFile("t_charaviewer", bytes);
    // The lengths in the bytes add up field by field with each NUL counted: 2 + 3 + 1 + 12 + 4 =
    // 22 for the character, 2 + 1 + 5 + 3 + 2 = 13 for the action and 4 + 5 + 8 + 4 + 4 + 2 = 27
    // for the map.
    DataTable table;
    ASSERT_EQ(table.charaParams.count(), 1u);
    const DataTable::CharaParam& c = table.charaParams[0];
    EXPECT_EQ(c.id, 29);
    EXPECT_STREQ(c.name.text(), "Ab");
    EXPECT_STREQ(c.altName.text(), "");
    EXPECT_FLOAT_EQ(c.cameraHigh, 1.5f);
    EXPECT_FLOAT_EQ(c.cameraLow, 0.5f);
    EXPECT_FLOAT_EQ(c.vrRadius, 0.25f);
    // 700 is 0x02BC and stands in the file as BC 02, so a reader that took the high byte first
    // would fail here.
    EXPECT_EQ(c.unlockFlag, 700);
    EXPECT_EQ(c.altNameFlag, 0);
    ASSERT_EQ(c.actions.count(), 1u);
    EXPECT_EQ(c.actions[0]->vrWarning, 1);
    EXPECT_STREQ(c.actions[0]->aniFunction.text(), "Wave");
    EXPECT_STREQ(c.actions[0]->displayName.text(), "Hi");
    EXPECT_EQ(c.actions[0]->unlockFlag, 5);
    ASSERT_EQ(table.mapParams.count(), 1u);
    EXPECT_STREQ(table.mapParams[0].mapName.text(), "m01");
    EXPECT_STREQ(table.mapParams[0].displayName.text(), "Town");
    EXPECT_FLOAT_EQ(table.mapParams[0].maxDistance, 30.0f);
    EXPECT_FLOAT_EQ(table.mapParams[0].focusDistance, 4.0f);
    // FE FF FF FF is -2 as a signed 32-bit number with its low byte first.
    EXPECT_EQ(table.mapParams[0].blurLevel, -2);
    EXPECT_FLOAT_EQ(table.mapParams[0].blurStrength, 1.0f);

    // The same rows put through the builder must give the identical file, which pins the writer's
    // layout too: row count, kind list, then the rows.
    TblTool::Table same;
    same.add("CharaParam",
             TblTool::RowBuilder().u16(29).str("Ab").str("").f32(1.5f).f32(0.5f).f32(0.25f).u16(700).u16(0));
    same.add("ActionParam", TblTool::RowBuilder().u16(29).u8(1).str("Wave").str("Hi").u16(5));
    same.add("MapParam", TblTool::RowBuilder().str("m01").str("Town").f32(30.0f).f32(4.0f).i32(-2).f32(1.0f).u16(0));
    EXPECT_EQ(TblTool::writeTable(same), bytes);
}

// Damaged tables: reading stops at a row of another kind, the header's
// counts neither leave empty records nor let extra rows in, a cut row reads
// its defaults, and a missing file leaves the table empty.
TEST_F(TableFixture, CharaViewerTableDamaged) {
    {
        TblTool::Table table;
        table.rows = {chara(1, "one"), map("m1"), row("TextTableData", {{"id", N{1}}, {"text", S("x")}}),
                      chara(2, "two"), map("m2")};
        writeTable("t_charaviewer", table);
        DataTable viewer;
        EXPECT_EQ(viewer.charaParams.count(), 1u) << "the rows behind a stranger are not read";
        EXPECT_EQ(viewer.mapParams.count(), 1u);
        EXPECT_EQ(viewer.findChara(2), nullptr);
        // A record left at its defaults would have id 0, so a lookup of 0 would reveal it.
        EXPECT_EQ(viewer.findChara(0), nullptr) << "no record was left without its row";
    }
    {
        TblTool::Table table;
        table.rows = {chara(1, "one"), chara(2, "two"), chara(3, "three"), action(2, "AniA")};
        // With this off the writer takes the kind list given below instead of counting the rows,
        // so the header can disagree with them: two characters announced for three rows, forty
        // actions for one.
        table.computedKinds = false;
        table.kinds = {{"CharaParam", 2}, {"ActionParam", 40}};
        writeTable("t_charaviewer", table);
        DataTable viewer;
        ASSERT_EQ(viewer.charaParams.count(), 2u);
        // The third character exceeds the announced two, so it is dropped and logged. Reading goes
        // on, since the action row behind it still arrives.
        EXPECT_EQ(viewer.findChara(3), nullptr);
        EXPECT_TRUE(logged(1, "CharaViewer::DataTable():構造体件数をオーバーした。"));
        ASSERT_EQ(viewer.actionParams.count(), 1u) << "a count beyond the rows sizes only the rows";
        // The action names character 2, which sits at index 1.
        ASSERT_EQ(viewer.charaParams[1].actions.count(), 1u);
        EXPECT_EQ(viewer.charaParams[0].actions.count(), 0u);
    }
    {
        TblTool::Table table;
        TblTool::Row cut = chara(4, "cut");
        cut.payload.resize(5);  // the id and "cu" without its NUL
        table.rows = {cut, chara(6, "six")};
        writeTable("t_charaviewer", table);
        DataTable viewer;
        ASSERT_EQ(viewer.charaParams.count(), 2u);
        // The id lies whole inside the five bytes and is kept. The name finds no NUL before the
        // payload ends, so it reads as empty, and the fields after it read as zero.
        EXPECT_EQ(viewer.charaParams[0].id, 4);
        EXPECT_STREQ(viewer.charaParams[0].name.text(), "");
        EXPECT_EQ(viewer.charaParams[0].unlockFlag, 0);
        // The row behind the cut one starts where the stored payload length says, so its own
        // fields are intact.
        EXPECT_STREQ(viewer.charaParams[1].name.text(), "six");
        EXPECT_TRUE(logged(1, "is shorter than its fields"));
    }
    // With the data folder gone there is no file to open. The object must still be usable, with
    // empty arrays and lookups that return null.
    std::filesystem::remove_all(m_root / "data");
    DataTable none;
    EXPECT_EQ(none.charaParams.count() + none.mapParams.count() + none.actionParams.count(), 0u);
    EXPECT_EQ(none.findMap("m1"), nullptr);
}

// Fixture for the unlock refresh. It owns the table while the app holds a plain pointer to it, so
// the pointer is set after loading and cleared before the table goes.
class ViewerUnlocks : public TableFixture {
protected:
    void TearDown() override {
        // The order matters: resetting m_table first would leave the app pointing at a destroyed
        // table.
        m_app.getTables().charaViewer = nullptr;
        m_table.reset();
        TableFixture::TearDown();
    }
    // The file is written first because the table's constructor reads it. Assigning m_table
    // destroys an earlier table, so the app's pointer has to be set again afterwards.
    void load(const std::vector<TblTool::Row>& rows) {
        writeRows("t_charaviewer", rows);
        m_table = std::make_unique<DataTable>();
        m_app.getTables().charaViewer = m_table.get();
    }
    // This is the app's live save, so bytes written through it are seen by the refresh. A test
    // that wants a before and after has to take a copy.
    SystemSaveData& save() { return m_app.getSystemSaveData(); }
    // Four bytes belong to each character row, addressed by the row's index and not by its id. The
    // result is null for an index past the records.
    const std::uint8_t* record(std::uint32_t i) { return save().viewerCharaRecord(i); }

    std::unique_ptr<DataTable> m_table;
};

// Each bit the refresh may raise, and the ones it must leave: record byte 0
// keeps its seen bit and loses bits 1 and 2 only when it unlocks, actions
// take every other bit of bytes 1-3, and nothing is cleared for a clear flag.
TEST_F(ViewerUnlocks, RaisesTheBitsOfSetAndFreeFlags) {
    // Flag 900 is set before the first refresh, 901 and 903 only before the second, and 902 stays
    // clear throughout, so one set of rows serves both rounds.
    std::vector<TblTool::Row> rows = {chara(1, "free"), chara(2, "flagged", 900, 901), chara(3, "locked", 902, 903)};
    // Character 2's thirteen actions: even ones free or by a set flag, odd
    // ones by a clear flag; the thirteenth has no bits.
    for (N j = 0; j < 13; ++j) {
        // Odd j waits for 902, j divisible by 4 is free and the other even j use 900. So j = 1
        // gives 902, j = 4 gives 0 and j = 6 gives 900.
        rows.push_back(action(2, "Ani" + std::to_string(j), j % 2 == 1 ? 902 : j % 4 == 0 ? 0 : 900));
    }
    // Although it stands behind all of character 2's actions, this is character 1's first, so it
    // takes the lowest action bit of record 0.
    rows.push_back(action(1, "AniLocked", 903));
    rows.push_back(map("m0", 0));
    rows.push_back(map("m1", 903));
    rows.push_back(map("m2", 901));
    m_app.setFlag(900);
    load(rows);
    // Raw bytes are preset so that the bits to be kept or dropped exist before the refresh.
    // Records lie 4 bytes apart, so offset 4 is the second row and offset 8 the third.
    std::uint8_t* data = save().data();
    data[SystemSaveData::kViewerCharaByte + 4] = 0x16;  // character 2: bits 1, 2 and seen
    data[SystemSaveData::kViewerCharaByte + 8] = 0x06;  // character 3: bits 1 and 2
    data[SystemSaveData::kViewerCharaByte + 9] = 0x02;  // character 3: action 0 seen

    // The general refresh has to reach the viewer bits as well; the second round below calls the
    // viewer part directly.
    m_app.refreshFlagState();

    // 0x09 is bit 0 for the unlock with bit 3 for the alternate name.
    EXPECT_EQ(record(0)[0], 0x09) << "free character and free name";
    EXPECT_EQ(record(0)[1], 0x00) << "its one action waits for a clear flag";
    // 0x16 gains bit 0, keeps bit 4 and loses bits 1 and 2, which leaves 0x11. Bit 3 still waits
    // for flag 901.
    EXPECT_EQ(record(1)[0], 0x11) << "unlocked, seen kept, name flag clear";
    // Each action takes two bits, four actions to a byte: action j unlocks bit 2 * (j % 4) of byte
    // 1 + j / 4. Actions 0 and 2 give bits 0 and 4, so 0x11; action 1 would have added 0x04.
    EXPECT_EQ(record(1)[1], 0x11) << "actions 0 and 2";
    EXPECT_EQ(record(1)[2], 0x11) << "actions 4 and 6";
    EXPECT_EQ(record(1)[3], 0x11) << "actions 8 and 10";
    // By the same count action 12 of character 2 would fall on byte 4 of its record, which is bit
    // 0 of this very byte.
    EXPECT_EQ(record(2)[0], 0x06) << "a clear flag clears nothing; the thirteenth action has no bit here";
    EXPECT_EQ(record(2)[1], 0x02);
    EXPECT_EQ(record(3)[0], 0x00) << "no row, no record";
    EXPECT_TRUE(save().isViewerMapUnlocked(0));
    EXPECT_FALSE(save().isViewerMapUnlocked(1));
    EXPECT_FALSE(save().isViewerMapUnlocked(2));

    m_app.setFlag(901);
    m_app.setFlag(903);
    m_app.refreshViewerUnlocks();
    // The second refresh adds bit 3 to 0x11 and leaves the earlier bits alone.
    EXPECT_EQ(record(1)[0], 0x19);
    EXPECT_EQ(record(0)[1], 0x01);
    EXPECT_TRUE(save().isViewerMapUnlocked(1));
    EXPECT_TRUE(save().isViewerMapUnlocked(2));
    // One bit for each map row, from bit 0 up: three maps give 1 + 2 + 4 = 7.
    EXPECT_EQ(data[SystemSaveData::kViewerMapUnlockByte], 0x07);
}

// Rows past the saved records (character 256, map 32) have nowhere to go:
// the bytes behind the records, the item bits and the map seen bits, stay.
TEST_F(ViewerUnlocks, RowsPastTheRecordsWriteNothing) {
    std::vector<TblTool::Row> rows;
    // Indices run to 256, one past the last record, and the maps below run one past their 32 bits.
    // All rows are free, so each would be written if it had a place.
    for (N i = 0; i < 257; ++i) {
        rows.push_back(chara(i, "c" + std::to_string(i)));
    }
    for (N i = 0; i < 33; ++i) {
        rows.push_back(map("m" + std::to_string(i)));
    }
    load(rows);
    // A copy and not a reference, so it keeps the bytes from before the refresh.
    SystemSaveData before = save();
    m_app.refreshViewerUnlocks();
    for (std::uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(record(i)[0], 0x09) << i;
    }
    EXPECT_EQ(save().viewerCharaRecord(256), nullptr);
    for (std::uint32_t item = 0; item < SystemSaveData::kItemObtainedCount; ++item) {
        ASSERT_FALSE(save().isItemObtained(item)) << item;
    }
    for (std::uint32_t i = 0; i < 32; ++i) {
        EXPECT_TRUE(save().isViewerMapUnlocked(i)) << i;
    }
    EXPECT_FALSE(save().isViewerMapUnlocked(32));
    // Only the records and the map mask changed.
    for (std::uint32_t n = 0; n < SystemSaveData::kDataSize; ++n) {
        // The records take 4 * 256 = 1024 bytes and the map mask 4 bytes, or 32 bits.
        const bool records = n >= SystemSaveData::kViewerCharaByte && n < SystemSaveData::kViewerCharaByte + 4 * 256;
        const bool maps = n >= SystemSaveData::kViewerMapUnlockByte && n < SystemSaveData::kViewerMapUnlockByte + 4;
        if (!records && !maps) {
            ASSERT_EQ(save().data()[n], before.data()[n]) << "data byte " << n;
        }
    }
}

// The lasting item bits and the viewer's records lie apart: every item
// obtained marks no character or map, and the unlocks mark no item.
TEST_F(ViewerUnlocks, ItemBitsAndViewerRecordsLieApart) {
    // The settings are noted before the items are written, so an item bit that landed in a
    // settings word would show as a difference.
    std::uint16_t settings[SystemSaveData::kSettingCount];
    for (std::uint32_t w = 0; w < SystemSaveData::kSettingCount; ++w) {
        settings[w] = save().getSetting(w);
    }
    for (std::uint32_t item = 0; item < SystemSaveData::kItemObtainedCount; ++item) {
        save().setItemObtained(item);
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint8_t* r = record(i);
        // No refresh runs in this test, so a nonzero record would point to the item writes. The OR
        // is 0 only when all four bytes are.
        ASSERT_EQ(r[0] | r[1] | r[2] | r[3], 0) << "character record " << i;
    }
    for (std::uint32_t i = 0; i < 32; ++i) {
        EXPECT_FALSE(save().isViewerMapUnlocked(i)) << i;
    }
    for (std::uint32_t w = 0; w < SystemSaveData::kSettingCount; ++w) {
        EXPECT_EQ(save().getSetting(w), settings[w]) << "settings word " << w;
    }
}

// Since load is not called, the refresh has no viewer rows to go by, and the whole save is
// compared byte for byte.
TEST_F(ViewerUnlocks, WithoutTheTableNothingChanges) {
    const SystemSaveData before = save();
    m_app.refreshFlagState();
    EXPECT_EQ(std::memcmp(before.bytes, save().bytes, SystemSaveData::kSize), 0);
}

}  // namespace
