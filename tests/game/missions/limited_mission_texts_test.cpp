// A limited mission's texts on the real application: the tags' values come
// from its slot, its definition and group, the name table and the magic
// table (the arts it asks for, or its craft set's learned craft), and the
// formatted title reads as the player sees it.
#include "tests/game/missions/inventory_fixture.h"

#include "game/missions/mission_mgr.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"

namespace {

using namespace InventoryTest;
using State = MissionMgr::LimitedMissionState;

// Builds small magic and name tables, four mission definitions, a group and a craft set inside the
// application, then checks titles as finished strings. A test fills in a slot state by hand and
// passes it to title, which has the tracker collect the tag values and formatMissionText put them
// into the text. The slot never enters the tracker, so no creation rule limits which combinations
// can be tried.
class LimitedMissionTexts : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // The rows are written before the table object is made, because no separate load call
        // follows.
        writeRows("t_magic", {row("magic", {{"id", N{20}}, {"ownerId", N{0xFFFF}}, {"category", N{20}},
                                            {"element", N{3}}, {"name", S("Fire Bolt")}}),
                              row("magic", {{"id", N{3000}}, {"ownerId", N{2}}, {"category", N{23}},
                                            {"magicValueA", N{5}}, {"name", S("Sweep")}}),
                              row("magic", {{"id", N{3010}}, {"ownerId", N{2}}, {"category", N{23}},
                                            {"magicValueA", N{5}}, {"name", S("Arc Slash")}})});
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().magic = m_magic.get();
        std::vector<TblTool::Row> names;
        for (const auto& [id, name] : {std::pair{N{2}, "Rean"}, std::pair{N{3}, "Alisa"}, std::pair{N{4}, "Elliot"}}) {
            names.push_back(TblTool::schemaRow("NameTableData", {{"id", id}, {"name", S(name)}}));
        }
        writeRows("t_name", names);
        m_names = std::make_unique<NameTable>();
        m_app.getTables().name = m_names.get();

        MissionMgr& set = m_app.getMissionTracker();
        // Missions 1 to 4 take kinds 0 to 3: solo, duo, group and general. Their counts by level
        // are 3, 5, 7, 9 and 11, so the number in a title shows which level was used.
        for (const auto& [id, kind] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 3}}) {
            MissionMgr::LimitedMission m;
            m.id = static_cast<std::int16_t>(id);
            m.kind = static_cast<std::int16_t>(kind);
            for (std::uint16_t n = 0; n < 5; ++n) {
                m.counts[n] = static_cast<std::uint16_t>(3 + 2 * n);
            }
            set.tables().addLimitedMission(m);
        }
        MissionMgr::CharGroup group;
        group.id = 7;
        group.members[0] = 2;
        // The hole is included in memberCount, so a title reports 3 members while the second name
        // stays blank.
        group.members[1] = -1;
        group.members[2] = 4;
        group.memberCount = 3;
        (void)group.name.assign("Class VII");
        set.tables().addCharGroup(group);
        MissionMgr::CraftSet crafts;
        crafts.id = 9;
        crafts.chr = 2;
        // The set starts with an empty place, so falling back to its first craft has to skip -1
        // and arrive at 3000.
        crafts.crafts[0] = -1;
        crafts.crafts[1] = 3000;
        crafts.crafts[2] = 3010;
        set.tables().addCraftSet(crafts);
    }
    // The application holds plain pointers to tables that this fixture owns. Each pointer is
    // cleared before its table is destroyed, so the base teardown never meets a dangling one.
    void TearDown() override {
        m_app.getMissionTracker().tables().release();
        m_app.getTables().name = nullptr;
        m_names.reset();
        m_app.getTables().magic = nullptr;
        m_magic.reset();
        InventoryFixture::TearDown();
    }
    std::string title(const State& slot, const char* text, std::int32_t style = 2) {
        const MissionMgr& set = m_app.getMissionTracker();
        MissionTextParams params;
        // The lookup result is handed on as it is, which lets the tests use ids without a
        // definition, such as 99 and -1.
        set.fillLimitedTextParams(slot, set.tables().findLimitedMission(slot.id), params, style);
        char out[256];
        formatMissionText(out, sizeof out, text, &params);
        return out;
    }
    // Fields other than these three keep their defaults, so a test sets only the characters, group
    // or magic it is about.
    static State slot(std::int16_t id, std::uint16_t level) {
        State s;
        s.id = id;
        s.state = 1;
        s.level = level;
        return s;
    }

    std::unique_ptr<MagicTable> m_magic;
    std::unique_ptr<NameTable> m_names;
};

TEST_F(LimitedMissionTexts, EachKindNamesItsCharactersOrGroup) {
    State solo = slot(1, 1);
    solo.chr1 = 3;
    EXPECT_EQ(title(solo, "<c1> wins <n> fights (<gn>)<c2>"), "Alisa wins 5 fights (1)");

    State duo = slot(2, 4);
    duo.chr1 = 2;
    duo.chr2 = 4;
    EXPECT_EQ(title(duo, "<c1> and <c2>, <n> links (<gn>)"), "Rean and Elliot, 11 links (2)");

    // The group's members in order; its empty place names nobody.
    State team = slot(3, 0);
    team.group = 7;
    EXPECT_EQ(title(team, "<gp> of <gn>: <c1>,<c2>,<c3>"), "Class VII of 3: Rean,,Elliot");
    team.group = 8;
    EXPECT_EQ(title(team, "[<gp>|<gn>|<c1>]"), "[|0|]") << "a group that is not in the table";

    // The general kind ignores chr1 even when it is set, so the name tag is blank and the member
    // count is 0. Level 2 gives 3 + 2 * 2 = 7.
    State general = slot(4, 2);
    general.chr1 = 2;
    EXPECT_EQ(title(general, "<n> of anything<c1> (<gn>)"), "7 of anything (0)");
}

TEST_F(LimitedMissionTexts, TheArtsOrTheLearnedCraftNameTheMagic) {
    State arts = slot(4, 0);
    arts.arts = 20;
    arts.craftSet = 9;
    EXPECT_EQ(title(arts, "cast <mgi> (<mg>)"), "cast #34IFire Bolt (Fire Bolt)") << "the arts come first";

    // The craft set's first craft its character has learned...
    State craft = slot(4, 0);
    craft.craftSet = 9;
    // The learned crafts are stored under character 2, the craft set's owner. Craft 3010 is chosen
    // although 3000 stands before it in the set, because only 3010 has been learned.
    area().crafts[2].pushBack(3010);
    EXPECT_EQ(title(craft, "use <mgi>"), "use #31IArc Slash");
    // ...else its first craft.
    area().crafts[2].reset();
    EXPECT_EQ(title(craft, "use <mgi>"), "use #31ISweep");

    // No magic row has id 21, so the icon code is dropped together with the name.
    State unknown = slot(4, 0);
    unknown.arts = 21;
    EXPECT_EQ(title(unknown, "use [<mgi>]"), "use []") << "an arts with no row";
}

TEST_F(LimitedMissionTexts, NoDefinitionOrAnEmptySlotGivesOnlyTheStyle) {
    State beyond = slot(2, 5);
    beyond.chr1 = 2;
    beyond.chr2 = 3;
    EXPECT_EQ(title(beyond, "<n>x <c1>"), "0x Rean") << "a level above 4 has no target count";

    // Without a definition the kind is unknown, so chr1 is not named although it is set. The 0
    // between the two style codes is the missing target count from the n tag.
    State empty = slot(-1, 0);
    empty.chr1 = 2;
    EXPECT_EQ(title(empty, "<f><c1><n></f>", 0), "#984c0#10C");
    State missing = slot(99, 0);
    missing.chr1 = 2;
    EXPECT_EQ(title(missing, "<f><c1></f>", 1), "#955c#10C");
}

}  // namespace
