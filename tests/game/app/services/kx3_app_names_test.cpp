// Names, places, chapter titles and save summaries on tables written by tools/tbl.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/character_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/small_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/itf/itf_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// Writes small tables to disk, loads them into the app and checks the exact strings the app builds
// from them. SetUp writes only the text file; a test gets texts once it makes its own TextTable,
// and the other tables work the same way, so a table's rows must be written before its object is
// constructed. The app carries work values, flags, party and place from one check to the next
// within a test, so the order of the checks matters. A field map exists only in tests that call
// field(), which also makes it the current scene.
class KX3AppNames : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        std::vector<TblTool::Row> texts;
        // The ids run without a gap, so the row of id n sits at index n - 786. The replacements
        // below rely on that: id 796 is index 10.
        for (int id = 786; id <= 813; ++id) {
            texts.push_back(row("TextTableData", {{"id", N{id}}, {"text", S("T" + std::to_string(id))}}));
        }
        // Appended after the run, at index 28, so it shifts none of the indexes used below.
        // Chapter 6 takes its title from this row.
        texts.push_back(row("TextTableData", {{"id", N{6}}, {"text", S("T6")}}));
        // The %s takes the quest's title: "Quest7" gives "Q[Quest7]".
        texts[796 - 786] = row("TextTableData", {{"id", N{796}}, {"text", S("Q[%s]")}});
        texts[811 - 786] = row("TextTableData", {{"id", N{811}}, {"text", S("Lv")}});
        // A visible fill character, so the padding around the names can be counted in the expected
        // summaries.
        texts[812 - 786] = row("TextTableData", {{"id", N{812}}, {"text", S("_")}});
        writeRows("t_text", texts);
    }
    // The scene pointer goes first, so the app never points at a deleted field. In tests that
    // never called field() the pointer is null and the delete does nothing.
    void TearDown() override {
        m_app.m_currentScene = nullptr;
        delete m_field;
        m_app.getTables().destroy();
        TableFixture::TearDown();
    }
    // The game's font, in which these katakana are full width: the names'
    // padding counts their glyphs' widths.
    void loadFont() {
        std::vector<ItfTool::Glyph> glyphs;
        // The three katakana of ユウナ and the full-width space.
        for (const std::uint32_t code : {0x30A6u, 0x30CAu, 0x30E6u, 0x3000u}) {
            glyphs.push_back(ItfTool::patternGlyph(code, 40, 40, 2, 2, 44, 0, code));
        }
        const ItfTool::Bytes font = ItfTool::writeItf(48, glyphs);
        const std::filesystem::path path = m_root / "names_font.itf";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before loadFont opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
        FontMgr& fonts = m_app.getFontMgr();
        (void)fonts.init(nullptr, nullptr, 1, 1, 0);
        const std::int32_t slot = fonts.loadFont(path.string().c_str());
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller has
        // to check HasFatalFailure() itself.
        ASSERT_GE(slot, 0);
        (void)fonts.selectFont(slot);
    }
    void writePlaces() {
        std::vector<TblTool::Row> places;
        // The banner number is ten times the id, so a number read back tells which row it came
        // from: 120 is place 12.
        const auto place = [](int id, const char* map, const char* name) {
            return row("PlaceTableData",
                       {{"placeId", N{id}}, {"mapName", S(map)}, {"name", S(name)}, {"bannerNumber", N{id * 10}}});
        };
        // Row 0 is what an unknown place id falls back to.
        places.push_back(place(0, "zz000", "Nowhere"));
        // These rows share the map name "x", which no test makes current, so they can be reached
        // by id but not through the map.
        for (int id = 10; id <= 26; ++id) {
            places.push_back(place(id, "x", ("Place" + std::to_string(id)).c_str()));
        }
        // The one row with captions, a location text and the frame flag. Its second caption is a
        // single byte, which the banner getter does not return.
        places.push_back(row("PlaceTableData", {{"placeId", N{42}}, {"mapName", S("c0100")}, {"bannerNumber", N{7}},
                                                {"subCaption", S("A")}, {"name", S("Harbour")},
                                                {"secondSubCaption", S("B")}, {"alternateName", S("Pier 3")},
                                                {"frameFlag", N{1}}}));
        writeRows("t_place", places);
    }
    // Creates the field on first use, so the calls a test makes before that run without a current
    // scene.
    FieldMap& field() {
        if (m_field == nullptr) {
            m_field = new FieldMap(0, &m_app);
            m_app.m_currentScene = m_field;
        }
        return *m_field;
    }
    // Owned by the fixture: made by field(), deleted in TearDown.
    FieldMap* m_field = nullptr;
};

TEST_F(KX3AppNames, DifficultyNamesAndChapterTitles) {
    m_app.getTables().text = new TextTable();
    const struct {
        std::int32_t difficulty;
        const char* name;
    } difficulties[] = {{0, "T807"}, {1, "T805"}, {2, "T806"}, {3, "T808"}, {4, "T809"}, {5, "T810"}, {6, nullptr},
                        {-1, nullptr}};
    // The names do not follow the difficulty's order: 0 is text 807, while 1 and 2 are 805 and
    // 806. Outside 0 to 5 the result is null, which EXPECT_STREQ matches only with another null.
    for (const auto& d : difficulties) {
        m_app.setWork(13, d.difficulty);
        const char* name = m_app.getDifficultyName();
        EXPECT_STREQ(name, d.name) << d.difficulty;
    }

    // Without flags, chapters 0, 4 and 5 take text 790 + chapter. In chapter 5, flag 26899 changes
    // 795 to 797, and 29435 on top of it gives 798. Flag 774 brings 795 back, but only at place
    // 42. Chapter 6 would land on 796, the quest format, and takes text 6 instead; chapter 900 has
    // no text and leaves the bare prefix.
    const struct {
        std::int32_t chapter;
        std::uint16_t flagA, flagB;
        std::int32_t place;
        const char* title;
    } chapters[] = {
        {0, 0, 0, 0, "T786 T790"},    {4, 0, 0, 0, "T786 T794"},        {5, 0, 0, 0, "T786 T795"},
        {5, 26899, 0, 0, "T786 T797"}, {5, 26899, 29435, 0, "T786 T798"}, {5, 26899, 774, 42, "T786 T795"},
        {5, 26899, 774, 41, "T786 T797"}, {6, 0, 0, 0, "T786 T6"},      {900, 0, 0, 0, "T786 "},
    };
    for (const auto& c : chapters) {
        m_app.setWork(3, c.chapter);
        // Flags outlive a row: 29435 from the fifth row would otherwise still be set in the sixth.
        for (std::uint16_t flag : {26899, 29435, 774}) {
            m_app.resetFlag(flag);
        }
        // In the table, 0 means no flag to set.
        if (c.flagA != 0) {
            m_app.setFlag(c.flagA);
        }
        if (c.flagB != 0) {
            m_app.setFlag(c.flagB);
        }
        m_app.setPlaceId(c.place);
        EXPECT_STREQ(m_app.getChapterTitle(), c.title) << c.chapter << " " << c.flagB << " " << c.place;
    }
}

TEST_F(KX3AppNames, PlayTimeAndMapNumbers) {
    // Fractions are cut, not rounded: 59.9 gives 59 seconds. The cap is 999:59:59, which is 999 *
    // 3600 + 59 * 60 + 59 = 3599999 seconds; one second more gives the same result, and negative
    // times give zero.
    const struct {
        double seconds;
        std::int32_t h, m, s;
    } times[] = {{0, 0, 0, 0}, {59.9, 0, 0, 59}, {3661, 1, 1, 1}, {3599999, 999, 59, 59}, {3600000, 999, 59, 59},
                 {9e9, 999, 59, 59}, {-5, 0, 0, 0}};
    for (const auto& t : times) {
        m_app.setPlayTime(t.seconds);
        // Starting from -1 makes an output that was never written fail, since no expected value is
        // negative.
        std::int32_t h = -1, m = -1, s = -1;
        m_app.getPlayTime(&h, &m, &s);
        EXPECT_EQ(h, t.h) << t.seconds;
        EXPECT_EQ(m, t.m) << t.seconds;
        EXPECT_EQ(s, t.s) << t.seconds;
    }

    // The number is a base for the first letter plus ten times the digits after it: "c0120" is
    // 100000 + 120 * 10 = 101200. An unlisted letter such as x has base 0, and reading stops at
    // the first non-digit, so "m12a4" is 400000 + 12 * 10. Title and logo names give 0 in either
    // case, although t has a base of its own.
    const struct {
        const char* map;
        std::int32_t number;
    } maps[] = {{"c0120", 101200}, {"TLoGo", 0}, {"tlogo", 0}, {"title00", 0}, {"Title01", 0},
                {"t0300", 203000},  {"d1", 1000010}, {"i0001", 1300010}, {"x123", 1230}, {"m12a4", 400120},
                {"a", 0},           {"", 0}};
    for (const auto& m : maps) {
        EXPECT_EQ(KX3App::getMapNumber(m.map), m.number) << m.map;
    }
}

TEST_F(KX3AppNames, PlacesByIdByMapAndTheirFallbacks) {
    // Only the file exists at this point; the getter must give an empty string, not null, until
    // the table is made.
    writePlaces();
    EXPECT_STREQ(m_app.getPlaceName(), "") << "no table yet";
    m_app.getTables().place = new PlaceTable();
    m_app.setCurrentMapName("c0100");
    m_app.setPlaceId(0);
    EXPECT_STREQ(m_app.getPlaceName(), "Harbour") << "by the map name while the id is 0";
    EXPECT_STREQ(m_app.getPlaceBannerTextA(), "A");
    EXPECT_STREQ(m_app.getPlaceBannerTextB(), "") << "one byte is too short; row 0 has none";
    EXPECT_EQ(m_app.getPlaceNumber(), 7);
    EXPECT_TRUE(m_app.getPlaceFlag());
    EXPECT_STREQ(m_app.getSaveLocationText(), "Pier 3");

    m_app.setPlaceId(12);
    EXPECT_STREQ(m_app.getPlaceName(), "Place12") << "the id wins over the map";
    EXPECT_EQ(m_app.getPlaceNumber(), 120);
    EXPECT_FALSE(m_app.getPlaceFlag());
    EXPECT_STREQ(m_app.getSaveLocationText(), "Place12") << "no location text: the place name";

    // No row has id 99. The map is still c0100, so the result shows that a non-zero id never falls
    // back to the map's row.
    m_app.setPlaceId(99);
    EXPECT_STREQ(m_app.getPlaceName(), "Nowhere") << "row 0";
    EXPECT_EQ(m_app.getPlaceNumber(), 0);
    EXPECT_STREQ(m_app.getSaveLocationText(), "Nowhere");

    m_app.setCurrentMapName("i0001");
    // The floor name as the run state built it.
    std::strcpy(m_app.getInfinity()->getRun()->floorNames[1], "Floor 9");
    EXPECT_STREQ(m_app.getPlaceName(), "Nowhere") << "Infinity mode is off";
    // The flag is the only change between the two checks, so it alone lets the floor name replace
    // the place name, even with place id 99 still set.
    m_app.setFlag(29256);
    EXPECT_STREQ(m_app.getPlaceName(), "Floor 9");
}

TEST_F(KX3AppNames, CharacterNamesInTheirOrder) {
    // Both rows wait for flag 300, but only the second carries the restricted mark.
    writeRows("t_namechange", {row("NameChangeTableData", {{"id", N{1}}, {"name", S("Changed")}, {"requiredFlag", N{300}}}),
                               row("NameChangeTableData", {{"id", N{2}}, {"name", S("Marked")}, {"restricted", N{1}},
                                                           {"requiredFlag", N{300}}})});
    writeRows("t_chrdata", {row("CharData", {{"id", N{1}}, {"longName", S("Long1")}}),
                            row("CharData", {{"id", N{3}}, {"longName", S("Long3")}})});
    // Id 5 has a status row with an empty name, which has to count as no name and pass on to
    // t_name.
    writeRows("t_status", {row("status_p", {{"chrId", N{1}}, {"name", S("Status1")}}),
                           row("status_p", {{"chrId", N{4}}, {"name", S("Status4")}}),
                           row("status_p", {{"chrId", N{5}}, {"name", S("")}})});
    writeRows("t_name", {row("NameTableData", {{"id", N{1}}, {"name", S("Name1")}}),
                         row("NameTableData", {{"id", N{5}}, {"name", S("Name5")}})});
    GameDataTables& tables = m_app.getTables();
    tables.nameChange = new NameChangeTable();
    tables.charData = new CharDataTable();
    tables.status = new StatusTable();
    tables.name = new NameTable();

    // The sources are tried in the order name change, long name, status name, name table. The long
    // name needs the switch: id 3 has nothing else, so it gives "Long3" with 1 and null with 0.
    const struct {
        std::int32_t id, useSwitch;
        const char* name;
    } cases[] = {
        {1, 0, "Status1"},  // the name-change row's flag is clear; no bit 0
        {3, 1, "Long3"},    {3, 0, nullptr}, {4, 1, "Status4"}, {5, 1, "Name5"} /* empty status name */,
        {6, 1, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(m_app.getCharacterName(c.id, c.useSwitch), c.name) << c.id << "/" << c.useSwitch;
    }
    // From here the name-change rows apply. Id 1 uses its row without the switch, but with it the
    // unmarked row is passed over and the long name comes next.
    m_app.setFlag(300);
    EXPECT_STREQ(m_app.getCharacterName(1, 0), "Changed");
    EXPECT_STREQ(m_app.getCharacterName(1, 1), "Long1") << "with a switch only rows with their use mark";
    EXPECT_STREQ(m_app.getCharacterName(2, 1), "Marked");
}

TEST_F(KX3AppNames, TheSaveSummaryByteForByte) {
    loadFont();
    ASSERT_FALSE(HasFatalFailure());
    writePlaces();
    writeRows("t_name", {row("NameTableData", {{"id", N{1}}, {"name", S("Rean")}}),
                         row("NameTableData", {{"id", N{2}}, {"name", S("Away")}}),
                         row("NameTableData", {{"id", N{3}}, {"name", S("ユウナ")}}),
                         row("NameTableData", {{"id", N{4}}, {"name", S("Crow")}})});
    GameDataTables& tables = m_app.getTables();
    tables.text = new TextTable();
    tables.place = new PlaceTable();
    tables.name = new NameTable();
    writeRows("t_navi", {row("NaviTextData", {{"id", N{40}}, {"text", S("Find the key")}, {"groupMask", N{1}}})});
    tables.naviText = new NaviTextTable();
    // Chapter 1 with route 1 gives the "Place12" line; no place id is set in this test.
    m_app.setWork(3, 1);
    m_app.setWork(92, 1);
    m_app.setWork(13, 0);
    m_app.setPlayTime(3661.5);
    // Away in the normal set only, marked while another set is current: the
    // party keeps the member in second place (as after a change of set).
    m_app.setFlag(826);
    for (std::uint16_t id : {1, 2, 3}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    m_app.set_menu_chr_flag(2, 0x1000000, 0);
    m_app.resetFlag(826);
    // These two checks hold the premise: member 2 is still second in the party and reads as away.
    // Otherwise its absence from the text below would prove nothing.
    ASSERT_EQ(m_app.getPartyList().at(1), 2);
    ASSERT_TRUE(m_app.check_menu_chr_flag(2, 0x1000000, -1));
    // Levels of one and three digits show the level's fixed width of three, filled on the right:
    // "5  " and "120".
    m_app.getCharacterStatus(1)->level = 5;
    m_app.getCharacterStatus(3)->level = 120;
    // The objective is the first to-do entry's navigation row.
    field().getActiveTodo().entryId[0] = 40;
    field().getActiveTodo().count = 1;

    // The away member is left out, so the third member moves up beside the first. In this
    // two-member line ユウナ has one more fill character in front than in the four-member text below.
    EXPECT_EQ(std::string(m_app.getSaveSummary(false, true)),
              "Place12\n"
              "  Find the key\n"
              "T803  001:01:01\n"
              "T804  T807\n"
              "T813\n"
              "_Rean___ Lv5  __ユウナ__ Lv120");

    // Four members: two to a line.
    m_app.reset_menu_chr_flag(2, 0x1000000, 0);
    ASSERT_TRUE(m_app.addPartyMember(4));
    m_app.getCharacterStatus(2)->level = 47;
    m_app.getCharacterStatus(4)->level = 1;
    // The to-do entry stays in place, yet with this flag set the expected text has no objective
    // line.
    m_app.setFlag(778);
    EXPECT_EQ(std::string(m_app.getSaveSummary(false, true)),
              "Place12\n"
              "T803  001:01:01\n"
              "T804  T807\n"
              "T813\n"
              "_Rean___ Lv5  _Away___ Lv47 \n"
              "_ユウナ__ Lv120_Crow___ Lv1  ");
}

TEST_F(KX3AppNames, ChapterLinesOfQuestsAndBadChapters) {
    writePlaces();
    writeRows("t_quest", {row("QSTitle", {{"id", N{7}}, {"title", S("Quest7")}})});
    GameDataTables& tables = m_app.getTables();
    tables.text = new TextTable();
    tables.place = new PlaceTable();
    tables.quest = new QuestTable();
    // With this flag the first line comes from the quest in work 108 instead of the chapter.
    m_app.setFlag(826);
    m_app.setWork(108, 7);
    // Play time and difficulty keep their starting values here, hence zero time and text 807.
    const std::string tail = "T803  000:00:00\nT804  T807\n";
    EXPECT_EQ(std::string(m_app.getSaveSummary(true, false)), "Q[Quest7]\n" + tail);
    m_app.setWork(108, 8);
    // Quest 8 has no row in t_quest, so its title must come from the field's quest list.
    field().addQuestListEntry(8, "From the field");
    EXPECT_EQ(std::string(m_app.getSaveSummary(true, false)), "Q[From the field]\n" + tail);
    // Quest 35 is in neither the table nor the field's list; its line is a place name, without the
    // quest format.
    m_app.setWork(108, 35);
    EXPECT_EQ(std::string(m_app.getSaveSummary(true, false)), "Place18\n" + tail);

    m_app.resetFlag(826);
    // The place depends on chapter and route together. The last two pairs have none, so their
    // summary starts directly with the time line.
    const struct {
        std::int32_t chapter, route;
        const char* line;
    } chapters[] = {{0, 9, "Place10\n"}, {2, 2, "Place14\n"}, {3, 4, "Place19\n"}, {5, 0, "Place23\n"},
                    {4, 3, ""},          {6, 1, ""}};
    for (const auto& c : chapters) {
        m_app.setWork(3, c.chapter);
        m_app.setWork(92, c.route);
        // Drops the previous row's messages, so the check below sees only what this row logged.
        m_log.clear();
        EXPECT_EQ(std::string(m_app.getSaveSummary(true, true)), c.line + tail) << c.chapter << "/" << c.route;
        // The error must appear exactly when the place line is missing, and must name the chapter.
        EXPECT_EQ(m_log.contains(1, "チャプター番号不正 " + std::to_string(c.chapter)), c.line[0] == '\0');
    }
}

}  // namespace
