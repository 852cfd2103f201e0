/*
 * The tests write small data tables to disk through the fixture, build the matching table class
 * and check what its lookups return for hits, misses and odd spellings. Most classes read their
 * file while being constructed, so writeRows has to come before the table object; DlcTable is the
 * exception and takes rows through appendFrom. Input device and random counter are set outside the
 * tables and steer the icon and title checks.
 */
#include <thread>

#include "framework/core/math_helpers.h"
#include "game/tables/small_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TEST_F(TableFixture, PlaceLookups) {
    // The texts differ in length on purpose of the checks below: the empty name comes back as an
    // empty text, the one-character sub caption as null, and the two-character one as itself.
    writeRows("t_place", {row("PlaceTableData", {{"placeId", N{3}}, {"mapName", S("c0100")}, {"bannerNumber", N{12}},
                                                 {"subCaption", S("x")}, {"name", S("")}, {"secondSubCaption", S("xy")},
                                                 {"alternateName", S("Alt")}, {"frameFlag", N{1}}})});
    PlaceTable table;
    ASSERT_NE(table.getName(3), nullptr);
    EXPECT_STREQ(table.getName(3), "");
    EXPECT_EQ(table.getSubCaption(3), nullptr);
    EXPECT_STREQ(table.getSecondSubCaptionByMap("c0100"), "xy");
    EXPECT_STREQ(table.getAlternateName(3), "Alt");
    EXPECT_EQ(table.getBannerNumberByMap("c0100"), 12);
    // Map names are compared with case, and a miss gives 0, which a caller cannot tell from a
    // stored banner number of 0.
    EXPECT_EQ(table.getBannerNumberByMap("C0100"), 0);
    EXPECT_TRUE(table.hasAlternateFrame(3));
    EXPECT_FALSE(table.hasAlternateFrame(4));
    EXPECT_EQ(table.getName(4), nullptr);
}

TEST_F(TableFixture, TitlePicturesByWeight) {
    // Key 1 has one drawable picture: 7 with weight 10. Picture 3 has weight 0, and 255 stands for
    // an empty slot that is not drawn even with weight 50. Key 2 has empty slots only.
    writeRows("t_title", {row("TitleData", {{"key", N{1}}, {"picture0", N{3}}, {"weight0", N{0}}, {"picture1", N{7}},
                                            {"weight1", N{10}}, {"picture2", N{255}}, {"weight2", N{50}}, {"picture3", N{255}}}),
                          row("TitleData", {{"key", N{2}}, {"picture0", N{255}}, {"weight0", N{5}}, {"picture1", N{255}},
                                            {"picture2", N{255}}, {"picture3", N{255}}})});
    TitleTable table;
    // A weight-0 picture is never picked, also not by a draw of 0.
    for (std::uint32_t r = 0; r < 10; ++r) {
        EXPECT_EQ(TitleTable::pickPicture(table.m_records[0], r), 7) << r;
    }
    char* name = nullptr;
    setRandomCounter(12345);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(table.getTitleName(1, name));
        EXPECT_STREQ(Zizuz::PString::textOf(name), "I_TITLEIMG07");
    }
    // With nothing to draw the call still succeeds and falls back to picture 00.
    EXPECT_TRUE(table.getTitleName(2, name));
    EXPECT_STREQ(Zizuz::PString::textOf(name), "I_TITLEIMG00");
    // An unknown key is reported by the return value and the log. The text is still picture 00,
    // the same as key 2 left in it.
    EXPECT_FALSE(table.getTitleName(9, name));
    EXPECT_STREQ(Zizuz::PString::textOf(name), "I_TITLEIMG00");
    EXPECT_TRUE(logged(1, "TitleTable::getTitleName [9]\n"));
    // 257 is 0x101, whose low byte equals the existing key 1, so a key cut to eight bits would
    // wrongly match.
    EXPECT_FALSE(table.getTitleName(257, name));
    EXPECT_TRUE(TitleTable::getTitleMapName(name));
    EXPECT_STREQ(Zizuz::PString::textOf(name), "title00");
    // The same pointer is handed to every call above, starting from null, and the text it ends up
    // with is released once by the caller.
    Zizuz::PString::release(name);
}

TEST_F(TableFixture, VisualImagesAndButtonIcons) {
    writeRows("t_visual", {row("EnterButtonImage", {{"name", S("btn_ok")}})});
    VisualImageTable visual;
    char buffer[26];
    // The lookup ignores case, and the buffer receives the name as asked for, not as stored, with
    // "_X" added.
    ASSERT_NE(visual.findImage("BTN_OK", buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "BTN_OK_X");
    EXPECT_EQ(visual.findImage("other", buffer, sizeof buffer), nullptr);
    EXPECT_EQ(visual.findImage(nullptr, buffer, sizeof buffer), nullptr);

    auto icon = [](const S& group, int condition) {
        return row("ButtonIcon", {{"group", group}, {"action", N{1}}, {"condition", N{condition}}});
    };
    // Only the kind name of this row is changed; it is still read as an entry.
    TblTool::Row other = icon("A", 9);
    other.kind = "anything";
    writeRows("t_dspicon", {icon("A", 0), icon("A", 1), icon("B", 2), other});
    ButtonIconPosition icons;
    // Groups are runs of neighbouring rows: A covers entries 0 and 1, B entry 2, and the second A
    // starts a new group at entry 3.
    ASSERT_EQ(icons.m_groups.count(), 3u);
    // The name matches without regard to case, and of the two A groups the first is returned.
    const auto* a = icons.findGroup("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, &icons.m_groups[0]);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(icons.m_groups[1].count, 1);
    EXPECT_EQ(icons.m_groups[2].first, 3u);
    // Condition 1 is hidden and condition 2 shown for device kind 3; kind 2 turns both around.
    // Conditions 0 and 9 do not hide an entry here.
    m_app.setInputDeviceKind(3);
    EXPECT_TRUE(ButtonIconPosition::isEntryVisible(icons.m_entries[0]));
    EXPECT_FALSE(ButtonIconPosition::isEntryVisible(icons.m_entries[1]));
    EXPECT_TRUE(ButtonIconPosition::isEntryVisible(icons.m_entries[2]));
    EXPECT_TRUE(ButtonIconPosition::isEntryVisible(icons.m_entries[3]));
    m_app.setInputDeviceKind(2);
    EXPECT_TRUE(ButtonIconPosition::isEntryVisible(icons.m_entries[1]));
    EXPECT_FALSE(ButtonIconPosition::isEntryVisible(icons.m_entries[2]));
}

TblTool::Row dlc(int number, int key, const S& name) {
    return row("dlc", {{"number", N{number}}, {"sortKey", N{key}}, {"name", name}, {"item0", N{100 + number}}, {"count0", N{1}}});
}

TEST_F(TableFixture, DlcRowsAppendFromAnotherThreadAndSortStably) {
    // Construction loads nothing, so a lookup before the first append finds no record.
    DlcTable table;
    EXPECT_EQ(table.find(1), nullptr);
    writeRows("t_dlc", {dlc(1, 5, "first"), dlc(2, 2, "second"), row("HorseData", {})});
    table.appendFrom("t_dlc");
    // This replaces the file on disk, while the two records already appended must stay in the
    // table. The HorseData row of the first file adds no record.
    writeRows("t_dlc", {dlc(3, 5, "third"), dlc(4, 2, "fourth")});
    std::thread loader([&table] { table.appendFrom("t_dlc"); });
    // The join comes before any read, so the table is not used by two threads at once.
    loader.join();
    ASSERT_EQ(table.m_records.count(), 4u);
    EXPECT_STREQ(table.find(1)->name.c_str(), "first");
    EXPECT_EQ(table.find(1)->items[0].item, 101);
    EXPECT_EQ(table.find(1)->items[1].item, 0);
    EXPECT_STREQ(table.find(3)->name.c_str(), "third");
    // The sort keys in append order are 5, 2, 5, 2. Records with equal keys keep that order, which
    // gives 2, 4, 1, 3 by number.
    table.sortByOrder();
    const char* order[4] = {"second", "fourth", "first", "third"};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(table.m_records[i].name.c_str(), order[i]) << i;
    }
    // Lookup by number must not depend on the position a record had before sorting.
    EXPECT_STREQ(table.find(2)->name.c_str(), "second");
}

TEST_F(TableFixture, HorsesCarryOverAndFootsteps) {
    writeRows("t_horse", {row("HorseData", {{"id", N{50}}, {"slot", N{1}}, {"kind", N{2}}, {"value1", N{-4}}})});
    HorseTable horses;
    EXPECT_EQ(horses.find(50)->values[1], -4);
    EXPECT_EQ(horses.findBySlot(1, 2), horses.find(50));
    // Slot and kind must both match; slot 1 alone is not enough.
    EXPECT_EQ(horses.findBySlot(1, 0), nullptr);

    writeRows("t_hikitugi", {row("hkitugi_lst", {{"id", N{4}}, {"state", N{2}}, {"name", S("Sepith")}})});
    HikitugiDataTable carry;
    EXPECT_STREQ(carry.find(4)->name.c_str(), "Sepith");
    EXPECT_EQ(carry.find(5), nullptr);

    // The kind name only begins with FootStepData. Kinds are compared whole, so walk2 must not be
    // loaded.
    TblTool::Row longer = row("FootStepData", {{"clip", S("walk2")}});
    longer.kind = "FootStepData2";
    writeRows("t_footstep", {row("FootStepData", {{"clip", S("")}, {"kind", N{4}}}),
                             row("FootStepData", {{"clip", S("Walk")}, {"frame0", N{3}}, {"frame1", N{18}}}), longer});
    FootStepDataTable steps;
    EXPECT_EQ(steps.find(nullptr), nullptr);
    // A row with an empty clip exists, yet an empty name does not match it.
    EXPECT_EQ(steps.find(""), nullptr);
    ASSERT_NE(steps.find("WALK"), nullptr);
    EXPECT_EQ(steps.find("walk")->frames[1], 18);
    EXPECT_EQ(steps.find("walk2"), nullptr);

    writeRows("t_assetcache", {row("AssetCache", {{"id", N{1}}, {"name", S("chr001")}})});
    AssetCacheTable cache;
    EXPECT_STREQ(cache.m_records[0].name.c_str(), "chr001");
}

}  // namespace
