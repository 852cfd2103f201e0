// Game-state values by kind, the map-name queries, the context texts and the
// one-line queries.
#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <string>

#include "game/field/field_map.h"
#include "game/missions/map_jump.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// Checks the app's numbered state values and its small queries against a live field map. The
// values live in several owners: the field, its map jump, the system save bytes and the app
// itself, and getSystemValue and setSystemValue pick the owner by kind. The tests therefore put
// markers directly into the owners and compare them with what the app returns, then write through
// the app and look in the owners. The field must be the current scene for the kinds that live in
// it.
class KX3AppStateValues : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        m_app.m_currentScene = &m_field;
        // The field deletes its map jump with itself.
        m_field.getHeapMembers().mapJump = new MapJump(&m_app);
    }
    // The app lets go of the field here, before the field member is destroyed.
    void TearDown() override {
        m_app.m_currentScene = nullptr;
        m_app.getTables().destroy();
        TableFixture::TearDown();
    }
    // Destroyed before the base fixture's app, to which it holds a pointer.
    FieldMap m_field{0, &m_app};
};

// One row for each kind: how to plant a value, what must be read back, and how to see a write. An
// empty written function means that setting the kind must change nothing.
struct ValueCase {
    std::uint32_t kind;
    // Puts a marker value where the kind reads from.
    std::function<void(KX3App&, FieldMap&)> place;
    // Not always the planted marker: kind 18 is planted with 181 but reads 0, because the shop
    // menu is not open.
    std::int32_t read;
    // Whether the kind writes, and where that shows.
    std::function<std::int32_t(const KX3App&, const FieldMap&)> written;
};

TEST_F(KX3AppStateValues, EveryKindReadsAndWritesItsOwnPlace) {
    // The lambdas copy this pointer, so the save data must stay where it is for the whole test.
    // Bytes 1, 2 and 3 back kinds 8, 9 and 15.
    std::uint8_t* system = m_app.getSystemSaveData().data();
    const std::vector<ValueCase> cases = {
        {3, [](KX3App&, FieldMap& f) { f.getStateValues().value3 = 31; }, 31,
         [](const KX3App&, const FieldMap& f) { return f.getStateValues().value3; }},
        {4, [](KX3App&, FieldMap& f) { f.getStateValues().value4 = 41; }, 41,
         [](const KX3App&, const FieldMap& f) { return f.getStateValues().value4; }},
        {5, [](KX3App&, FieldMap& f) { f.changeTimeType(2, 0, 0, 0); }, 2,
         [](const KX3App&, const FieldMap& f) { return f.getTimeType(); }},
        {6, [](KX3App&, FieldMap& f) { f.getMapJump()->chosenDestination = 61; }, 61,
         [](const KX3App&, const FieldMap& f) { return static_cast<std::int32_t>(f.getMapJump()->chosenDestination); }},
        {7, [](KX3App&, FieldMap& f) { f.m_modeFlagA = 1; }, 1, nullptr},
        {8, [system](KX3App&, FieldMap&) { system[1] = 81; }, 81, nullptr},
        {9, [system](KX3App&, FieldMap&) { system[2] = 91; }, 91,
         [system](const KX3App&, const FieldMap&) { return static_cast<std::int32_t>(system[2]); }},
        {10, [](KX3App&, FieldMap& f) { f.getMapJump()->setRegion(10); }, 10, nullptr},
        {11, [](KX3App&, FieldMap& f) { f.getMapJump()->chosenEpisode = 111; }, 111,
         [](const KX3App&, const FieldMap& f) { return static_cast<std::int32_t>(f.getMapJump()->chosenEpisode); }},
        {12, [](KX3App& a, FieldMap&) { a.setStateFlags(0x1200); }, 0x1200,
         [](const KX3App& a, const FieldMap&) { return static_cast<std::int32_t>(a.getStateFlags()); }},
        {14, [](KX3App&, FieldMap& f) { f.getStateValues().value14 = 141; }, 141, nullptr},
        {15, [system](KX3App&, FieldMap&) { system[3] = 151; }, 151,
         [system](const KX3App&, const FieldMap&) { return static_cast<std::int32_t>(system[3]); }},
        {16, [](KX3App& a, FieldMap&) { a.setLastRandomVoiceId(161); }, 161, nullptr},
        {17, [](KX3App&, FieldMap& f) { f.getMapJump()->setGroup(171); }, 171, nullptr},
        {18, [](KX3App&, FieldMap& f) { f.getStateValues().shopMenuValue = 181; }, 0, nullptr},
        {19, [](KX3App&, FieldMap& f) { f.getStateValues().value19 = 191; }, 191, nullptr},
        {21, [](KX3App&, FieldMap& f) { f.getStateValues().battleInterfaceValue21 = 211; }, 211,
         [](const KX3App&, const FieldMap& f) { return f.getStateValues().battleInterfaceValue21; }},
        {2, [](KX3App&, FieldMap&) {}, 0, nullptr},
        {1, [](KX3App&, FieldMap&) {}, 0, nullptr},
        {13, [](KX3App&, FieldMap&) {}, 0, nullptr},
        {20, [](KX3App&, FieldMap&) {}, 0, nullptr},
        {99, [](KX3App&, FieldMap&) {}, 0, nullptr},
    };
    for (const ValueCase& c : cases) {
        // Planted right before the read, so writes made by earlier rows cannot disturb it: kind 11
        // also writes kind 15's byte, which the later row for 15 sets again.
        c.place(m_app, m_field);
        EXPECT_EQ(m_app.getSystemValue(c.kind), c.read) << "kind " << c.kind;
        const std::int32_t before = c.written ? c.written(m_app, m_field) : 0;
        // No row plants or expects 77, so a write shows up both where it is wanted and where it is
        // not.
        m_app.setSystemValue(c.kind, 77);
        if (c.written) {
            EXPECT_EQ(c.written(m_app, m_field), 77) << "kind " << c.kind << " writes its place";
        } else {
            // A kind that is not written must still read as it did before the call.
            EXPECT_EQ(m_app.getSystemValue(c.kind), c.read) << "kind " << c.kind << " is not written";
        }
        (void)before;
    }

    m_app.m_currentScene = nullptr;
    EXPECT_EQ(m_app.getSystemValue(4), 0) << "without a field map";
    m_app.setSystemValue(4, 5);
    m_app.m_currentScene = &m_field;
    // Kind 4 still holds the 77 from the loop; the 5 was dropped, not kept for the field's return.
    EXPECT_EQ(m_app.getSystemValue(4), 77) << "nothing written without a field map";
}

TEST_F(KX3AppStateValues, KindsThatFollowTheBattleTheModesAndOtherKinds) {
    FieldMap::StateValues& values = m_field.getStateValues();
    values.value3 = 3;
    values.battleValue3 = 33;
    EXPECT_EQ(m_app.getSystemValue(3), 3);
    // While the battle runs, kind 3 is redirected for reads and writes alike, so the field's own 3
    // survives the write of 34 and is back once the battle ends.
    m_field.setBattleRunning(true);
    EXPECT_EQ(m_app.getSystemValue(3), 33) << "the battle's while it runs";
    m_app.setSystemValue(3, 34);
    EXPECT_EQ(values.battleValue3, 34);
    EXPECT_EQ(values.value3, 3);
    m_field.setBattleRunning(false);
    EXPECT_EQ(m_app.getSystemValue(3), 3);

    m_field.m_modeFlagB = 1;
    EXPECT_EQ(m_app.getSystemValue(7), 2) << "the second mode byte first";
    m_field.m_modeFlagA = 0;
    m_field.m_modeFlagB = 0;
    EXPECT_EQ(m_app.getSystemValue(7), 0);

    // One write reaches two places: the map jump's episode for kind 11 and the system save byte
    // for kind 15.
    m_app.setSystemValue(11, 9);
    EXPECT_EQ(m_app.getSystemValue(15), 9) << "11 also sets 15";
    EXPECT_EQ(m_app.getSystemValue(11), 9);
    delete m_field.getHeapMembers().mapJump;
    // The field deletes this pointer in its own destructor, so it must be null after the manual
    // delete or it would be freed twice.
    m_field.getHeapMembers().mapJump = nullptr;
    // The write has to be ignored rather than reach through the null pointer.
    m_app.setSystemValue(6, 5);
    EXPECT_EQ(m_app.getSystemValue(6), 0) << "a field without its map jump has no fast-travel values";
    EXPECT_EQ(m_app.getSystemValue(11), 0);

    // Clears the changes recorded so far, so the count below covers only the next call.
    m_app.getMissionTracker().reset();
    // Kind 9 also goes to work 26, and in a way the mission tracker notices: exactly one change,
    // with index 26.
    m_app.setSystemValue(9, 4);
    EXPECT_EQ(m_app.getWork(26), 4);
    ASSERT_EQ(m_app.getMissionTracker().getChangeCount(), 1u);
    EXPECT_EQ(m_app.getMissionTracker().getChange(0).kind, 48);
    EXPECT_EQ(m_app.getMissionTracker().getChange(0).index, 26u);

    values.shopMenuOpen = true;
    values.shopMenuValue = 18;
    EXPECT_EQ(m_app.getSystemValue(18), 18);
    // 0xFFFF makes kind 19 ask the current object; other values, such as 191 in the test above,
    // are returned as they are. With no object the answer is 0, not 65,535.
    values.value19 = 0xFFFF;
    EXPECT_EQ(m_app.getSystemValue(19), 0) << "no current object";
    values.hasCurrentObject = true;
    values.currentObjectValue19 = 1919;
    EXPECT_EQ(m_app.getSystemValue(19), 1919);
}

TEST_F(KX3AppStateValues, MapNamesPlacesAndOneLineQueries) {
    m_app.setCurrentMapName("C0100");
    m_app.setNextMapName("c0100");
    // The two names differ only in case, which does not count as a change of map.
    EXPECT_FALSE(m_app.isMapChangePending());
    m_app.setNextMapName("abc");
    EXPECT_TRUE(m_app.isMapChangePending());
    // EXPECT_STREQ minds the case: the result has the spelling given to setNextMapName, not the
    // "C0100" given to setCurrentMapName.
    EXPECT_STREQ(m_app.getPreviousMapName(), "c0100");
    m_app.setCurrentMapName("Title00");
    EXPECT_TRUE(m_app.isTitleMapName(0));
    EXPECT_FALSE(m_app.isTitleMapName(1));
    EXPECT_FALSE(m_app.isTitleMapName(3));

    writeRows("t_place", {row("PlaceTableData", {{"placeId", N{42}}, {"mapName", S("c0100")}})});
    m_app.getTables().place = new PlaceTable();
    m_app.setCurrentMapName("c0100");
    m_app.setPlaceId(0);
    EXPECT_EQ(m_app.getPlaceId(), 42) << "0 takes the current map's place";
    m_app.setPlaceId(7);
    EXPECT_EQ(m_app.getPlaceId(), 7);
    // No place row has this map, so a place id of 0 stays 0 instead of taking another row.
    m_app.setCurrentMapName("x9999");
    m_app.setPlaceId(0);
    EXPECT_EQ(m_app.getPlaceId(), 0);

    EXPECT_FALSE(m_app.isScriptModeSet());
    m_app.m_scriptModeWord = 1;
    EXPECT_TRUE(m_app.isScriptModeSet());
    m_app.getCharacterStatus(3)->hp = 0;
    m_app.getCharacterStatus(4)->hp = 9;
    EXPECT_TRUE(m_app.isCharacterDown(3));
    EXPECT_FALSE(m_app.isCharacterDown(4));
    // An id of 64 is answered with false, not looked up as a character with no hit points.
    EXPECT_FALSE(m_app.isCharacterDown(64));
    // The ids on both sides of each end: 800 and 838 belong to the range, 799 and 839 do not.
    for (std::uint32_t id : {799u, 800u, 838u, 839u}) {
        EXPECT_EQ(KX3App::isVardanUnitId(id), id >= 800 && id <= 838) << id;
    }
    EXPECT_TRUE(KX3App::isActiveVoiceGroup(50));
    EXPECT_FALSE(KX3App::isActiveVoiceGroup(51));
    EXPECT_FALSE(KX3App::isActiveVoiceGroup(-1)) << "read as 65,535";
    // The bytes at the edges of the two accepted ranges, 0x80 to 0x9F and 0xE0 to 0xFF, with their
    // neighbours outside: 0x7F, 0xA0 and 0xDF.
    for (int byte : {0x00, 0x7F, 0x80, 0x9F, 0xA0, 0xDF, 0xE0, 0xFF}) {
        EXPECT_EQ(KX3App::isSjisLeadByte(static_cast<std::uint8_t>(byte)),
                  byte == 0x80 || byte == 0x9F || byte == 0xE0 || byte == 0xFF)
            << byte;
    }
}

TEST_F(KX3AppStateValues, ContextTextsOfTheSCraftRow) {
    std::vector<TblTool::Row> texts = {row("TextTableData", {{"id", N{1245}}, {"text", S("???")}}),
                                       row("TextTableData", {{"id", N{1246}}, {"text", S(" & ")}})};
    for (int digit = 0; digit < 10; ++digit) {
        // Each digit's text ends in an apostrophe, which shows that numbers are put together from
        // these rows digit by digit: 105 becomes "1'0'5'".
        texts.push_back(row("TextTableData", {{"id", N{1247 + digit}}, {"text", S(std::string(1, char('0' + digit)) + "'")}}));
    }
    writeRows("t_text", texts);
    writeRows("t_name", {row("NameTableData", {{"id", N{1}}, {"name", S("Rean")}}),
                         row("NameTableData", {{"id", N{2}}, {"name", S("Alisa")}})});
    // The row names two characters; 0xFFFF in the third place stands for none, so the list ends
    // after the second.
    writeRows("t_scraftlevel", {row("SCraftLvBox", {{"name", S("box")}, {"boxKind", N{105}}, {"itemId", N{700}},
                                                    {"chr0", N{1}}, {"from0", N{10}}, {"to0", N{11}},
                                                    {"chr1", N{2}}, {"from1", N{20}}, {"to1", N{21}},
                                                    {"chr2", N{0xFFFF}}})});
    GameDataTables& tables = m_app.getTables();
    tables.text = new TextTable();
    tables.name = new NameTable();
    tables.sCraftLv = new SCraftLvTable();
    m_app.set_menu_chr_flag(1, 0x20000000, -1);
    // Work 23 picks the row by its item id.
    m_app.setWork(23, 700);
    // With 1 here kind 3 gives the second character, and by name, although kind 1 hides that name.
    m_app.setWork(99, 1);
    char buffer[64];
    const struct {
        std::int32_t kind;
        const char* text;
    } cases[] = {{1, "Rean & ???"}, {2, "1'0'5'"}, {3, "Alisa"}, {6, ""}, {0, ""}};
    for (const auto& c : cases) {
        // Filled with x and left without a terminator, so a call that wrote nothing would not pass
        // as an empty string.
        std::memset(buffer, 'x', sizeof buffer);
        m_app.getContextText(c.kind, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text) << c.kind;
    }
    char small[6];
    m_app.getContextText(1, small, sizeof small);
    EXPECT_STREQ(small, "Rean ") << "never past the buffer";

    // No row has item 701. The buffer is filled again, so the empty result must come from this
    // call.
    m_app.setWork(23, 701);
    std::memset(buffer, 'x', sizeof buffer);
    m_app.getContextText(1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "") << "no row: empty";
}

}  // namespace
