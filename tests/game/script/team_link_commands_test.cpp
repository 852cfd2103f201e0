// The team, link and wanted-monster commands on the application's team
// lists and link data, run from assembled scripts.
#include "game/battle/link/link_data_mgr.h"
#include "game/app/kx3_app_save_areas.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// The tests change the lists and link data through scripts and check them through the
// application's own getters, so a command has to reach the shared data and not just return a
// number.
class TeamLinkCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        m_thread.init();
        // The tests dereference the link data without asking again, so a missing manager must stop
        // them here.
        ASSERT_NE(link(), nullptr);
    }
    // After the start the thread gets up to five more frames, enough for a command that waits
    // briefly. A script that waits for longer is left running and not reported here, which the
    // experience window check relies on.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        for (int resume = 0; resume < 5 && m_thread.isRunning(); ++resume) {
            m_thread.update(1.0f / 60.0f);
        }
    }
    std::int32_t result(const std::string& line) {
        // A command that writes no result leaves -77, which no test expects, instead of the number
        // from an earlier command.
        m_script.m_intResult = -77;
        run("  " + line);
        return m_script.m_intResult;
    }
    LinkDataMgr* link() { return m_app.getLinkDataMgr(); }
    // Returns a copy of the ids in their order, so a later command cannot change a list that was
    // already read.
    std::vector<std::uint16_t> team(std::uint32_t n) {
        const auto& list = m_app.getTeamList(n);
        return {list.m_ids, list.m_ids + list.m_count};
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(TeamLinkCommandsTest, EveryCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "team 0 255", "team 1 3", "team 2 3 5", "team 3 5", "team 4 3 \"m0100\" 1.0 2.0 3.0 90.0", "team 5 3 0",
        "team 6 3 1", "team 7", "team 8 0", "team 9 3", "team 10 3", "team 11 4 3", "team 12 3 5", "team 13 3 5",
        "team 14 3 2 1 2 3 4 5 6 7 8", "team 15 3 1 2 3 255 255 255 255 255", "team 16 3 5", "team 99",
        "link 0 1 2 3 0 0", "link 1 1", "link 1 0xFFFF", "link 2 1 0xFFFF 2", "link 3 1 2 1", "link 4 5",
        "link 5 1 2 50", "link 6 1 2 10 0", "link 6 1 2 10 1", "link 7 1", "link 8", "link 9", "link 10 1 2 3",
        "link 11 1", "link 12 1 2", "link 13 1 2", "link 18 1 2", "link 20 1 0", "link 21 1", "link 22",
        "link 23 1", "link 24 1 2 3 1 0 0", "link 25 2", "link 26 2 5", "link 27 5", "link 28 -9", "link 29 3",
        "link 99",
        "set_wanted_monster 5 3.0 1.0 2 10.0 0.0 -4.0 90.0 7",
    };
    // The second pass puts character 5 on the field and names it as the thread's own, for the
    // commands that act on a character.
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_field.addCharacter(5);
            m_thread.m_chrId = 5;
        }
        for (const std::string& command : commands) {
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            EXPECT_EQ(m_script.getVar(63), 1) << command;
            EXPECT_FALSE(m_thread.isRunning()) << command;
            // The sentinel alone could still be reached after a bad read, so the log is searched
            // for the two complaints as well.
            EXPECT_FALSE(logged(1, "reads past the end")) << command;
            EXPECT_FALSE(logged(1, "is not available")) << command;
        }
    }
}

// The source mixes strings, fractions, variables and a negative number, so each form of operand
// has to survive the way to text and back.
TEST_F(TeamLinkCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    const std::string source = R"(.script field
.function Main
Main:
  team 4 3 "m0100" 1.5 2 3 90
  team 14 3 2 1 2 3 4 5 6 7 8
  team 2 var:3 5
  link 6 1 2 10 -1
  link 26 var:1 5
  link 0 1 2 3 0 1
  set_wanted_monster 5 3.5 1 2 10 0 -4 90 7
  end
)";
    ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    // A variable operand must stay a reference in the text and not turn into a plain number.
    EXPECT_NE(text.find(" 26 var:1 5\n"), std::string::npos) << text;
    EXPECT_EQ(assembled(text), first) << text;
}

TEST_F(TeamLinkCommandsTest, TeamOperationsChangeTheApplicationsLists) {
    // Leaves three lists with members: 3, 7 and 12. That is the 3 counted below, while the landed
    // count skips 7 and gives 2.
    run("  team 2 3 5\n  team 2 3 6\n  team 2 7 9\n  team 2 12 1");
    EXPECT_EQ(team(3), (std::vector<std::uint16_t>{5, 6}));
    EXPECT_EQ(result("team 7"), 3) << "every non-empty list, team 7 too";
    EXPECT_EQ(m_app.countActiveTeams(), 2u) << "the landed count still skips team 7";
    EXPECT_EQ(result("team 10 3"), 2);
    EXPECT_EQ(result("team 10 15"), 0);
    // Looks up the team of a character: 9 was put into team 7.
    EXPECT_EQ(result("team 3 9"), 7);

    run("  team 11 4 3");
    EXPECT_EQ(team(4), (std::vector<std::uint16_t>{5, 6}));
    // Character 5 leaves team 4 only; team 3, the source of the copy, is not touched.
    run("  team 16 4 5");
    EXPECT_EQ(team(4), (std::vector<std::uint16_t>{6}));
    // Of the eight ids 255 marks an empty place and 70 is too high, so 9 and 2 remain in the order
    // given.
    run("  team 15 5 9 70 2 255 255 255 255 255");
    EXPECT_EQ(team(5), (std::vector<std::uint16_t>{9, 2})) << "ids of 64 and above are left out";
    // The first number is the count and eight values follow. The last value is kept although the
    // count is only 3.
    run("  team 14 6 3 1 2 3 4 5 6 7 8");
    EXPECT_EQ(m_app.getTeamValueCount(6), 3);
    EXPECT_EQ(m_app.getTeamValues(6)[7], 8);

    // Team numbers above 14 change nothing.
    run("  team 2 15 4\n  team 15 20 1 2 3 4 5 6 7 8\n  team 0 14\n  team 0 200");
    // Teams 3, 4, 5, 7 and 12 have members. Team 6 got values but nobody joined it, so it does not
    // count.
    EXPECT_EQ(result("team 7"), 5);

    run("  team 0 3");
    EXPECT_TRUE(team(3).empty());
    EXPECT_EQ(team(4), (std::vector<std::uint16_t>{6})) << "only the team named";
    run("  team 0 255");
    EXPECT_EQ(result("team 7"), 0) << "255 empties all 15";
}

TEST_F(TeamLinkCommandsTest, RemovingALeaderHandsTheLeadOnAndRevivesTheFallen) {
    run("  team 2 3 5\n  team 2 3 6");
    std::uint8_t* record = m_app.getTeamRecord(3);
    ASSERT_NE(record, nullptr);
    // Written straight into the record so that 5 is the leader, and taking 5 out has to pass the
    // lead to 6.
    record[4330] = 5;  // the record's leader
    record[4331] = 0;
    // Character 20 belongs to no team in this test, so its revival shows that the command reaches
    // beyond team 3.
    KX3App::CharacterStatus* fallen = m_app.getCharacterStatus(20);
    ASSERT_NE(fallen, nullptr);
    fallen->hp = 0;
    fallen->maxHp = 100;
    run("  team 13 3 5");
    EXPECT_EQ(team(3), (std::vector<std::uint16_t>{6}));
    EXPECT_EQ(m_app.getTeamLeader(3), 6);
    EXPECT_EQ(fallen->hp, 1) << "every character 0-63 gets status kind 40";
}

TEST_F(TeamLinkCommandsTest, LinksLevelsAndExperienceOnTheLinkData) {
    LinkDataMgr& data = *link();
    for (std::uint16_t id : {1, 2, 3, 4}) {
        ASSERT_TRUE(m_app.addPartyMember(id));  // the front line
    }
    // Makes two pairs, 1 with 2 and 3 with 4, so that unlinking everyone has more than one link to
    // undo.
    run("  link 0 1 2 3 0 0\n  link 0 3 4 3 0 0");
    EXPECT_EQ(data.getPartnerId(1), 2);
    // Asked from the other side, 2 answers 1: a link is stored for both partners.
    EXPECT_EQ(result("link 11 2"), 1);
    run("  link 1 0xFFFF");
    EXPECT_EQ(data.getPartnerId(1), 0xFFFF) << "-1 unlinks every id 0-63";
    EXPECT_EQ(data.getPartnerId(3), 0xFFFF);
    EXPECT_EQ(result("link 11 3"), 0xFFFF);

    data.setMaxLinkLevel(4);
    data.setLinkLevel(1, 2, 4, false);
    // 0xFFFF stands for every partner of character 1. Pair 1-2 is already at 4, so it keeps its
    // level and is not marked as changed, while 1-9 rises to 3 and is.
    run("  link 2 1 0xFFFF 3");
    EXPECT_EQ(data.getLinkLevelOrOne(1, 2), 4) << "never lowered";
    EXPECT_FALSE(data.isPairChanged(1, 2));
    EXPECT_EQ(data.getLinkLevelOrOne(1, 9), 3) << "every partner k when b is -1";
    EXPECT_TRUE(data.isPairChanged(1, 9));

    // Lowered directly, as the command can only raise the cap: 3 is taken, 1 is ignored and 20 is
    // cut to 7.
    data.setMaxLinkLevel(1);
    run("  link 4 3");
    EXPECT_EQ(data.getMaxLinkLevel(), 3);
    run("  link 4 1");
    EXPECT_EQ(data.getMaxLinkLevel(), 3) << "the cap never falls";
    run("  link 4 20");
    EXPECT_EQ(data.getMaxLinkLevel(), 7) << "kept within 1-7";
    data.setMaxLinkLevel(3);
    run("  link 3 5 6 9");
    EXPECT_EQ(data.getLinkLevelOrOne(5, 6), 3) << "raised at most to the cap";

    run("  link 5 1 2 40\n  link 5 1 2 20");
    EXPECT_EQ(data.getLinkExp(1, 2), 40u) << "only ever raised";
    EXPECT_EQ(result("link 13 1 2"), 40);
    // The 4 stored for this pair earlier stays although the cap has since been set to 3; the cap
    // limits raises and does not cut stored levels.
    EXPECT_EQ(result("link 12 1 2"), 4);

    // Raised first so that the cap does not cut the level 5 that follows.
    data.setMaxLinkLevel(7);
    run("  link 10 7 8 5\n  link 10 7 7 5\n  link 10 64 8 5\n  link 18 7 8");
    EXPECT_EQ(data.getLinkLevelOrOne(7, 8), 5);
    EXPECT_EQ(data.getLinkLevelOrOne(7, 7), 1) << "a pair of one character is refused";
    EXPECT_TRUE(data.isNewLink(7, 8));
    EXPECT_EQ(result("link 12 64 8"), 1) << "ids of 64 and above reach no entry";
    EXPECT_EQ(result("link 13 64 8"), 0);

    run("  link 28 -9\n  link 7 4");
    EXPECT_EQ(data.getScriptValue(), -9);
    EXPECT_EQ(data.getExpWindowId(), 4);
    data.setExpWindowBusy(true);
    // The window stays busy through all the frames that run allows, so the thread is still waiting
    // when it returns. One update after the window is free is enough to end it.
    run("  link 9");
    EXPECT_TRUE(m_thread.isRunning()) << "waits while the window is busy";
    data.setExpWindowBusy(false);
    m_thread.update(1.0f / 60.0f);
    EXPECT_FALSE(m_thread.isRunning());
}

TEST_F(TeamLinkCommandsTest, CampLinkPagesRefuseWithTheirLines) {
    LinkDataMgr& data = *link();
    // Pages run from 1 to 7, so 0 and 8 are the nearest numbers outside, and each logs its own
    // refusal.
    run("  link 26 0 5\n  link 26 8 5");
    EXPECT_EQ(countLogged("ページが無効です。(有効ページ 1～7)"), 2u);
    // The body given to run begins on the fourth line of the source, after the script, function
    // and label lines, hence field(4).
    EXPECT_TRUE(logged(6, "field(4): add_camp_link_page(0, chrid:5)")) << "the script name and the source line";
    // Character 5 goes on page 2. The second command must not move it to page 3 or list it twice,
    // so page 3 stays empty.
    run("  link 26 2 5\n  link 26 3 5");
    EXPECT_EQ(data.findCampLinkPage(5), 2u);
    EXPECT_EQ(data.getCampLinkPageMember(3, 0), 0xFFFF);
    EXPECT_TRUE(logged(6, "add_camp_link_page(3, chrid:5) このキャラは既に登録されています。"));
    // Ten ids join character 5, which fills the 11 slots exactly; 30 is the first one without a
    // place.
    for (std::uint16_t id = 10; id < 20; ++id) {
        ASSERT_EQ(data.addToCampLinkPage(2, id), LinkDataMgr::kPageAdded);
    }
    run("  link 26 2 30");
    EXPECT_TRUE(logged(6, "add_camp_link_page(2, chrid:30) ページが一杯です。")) << "11 slots a page";
    // Character 5 held slot 0, so the other ten move down by one: 10 to slot 0 and 19 to slot 9,
    // with slot 10 left empty.
    run("  link 27 5\n  link 25 6");
    EXPECT_EQ(data.findCampLinkPage(5), 0u);
    EXPECT_EQ(data.getCampLinkPageMember(2, 0), 10) << "the page closes up";
    EXPECT_EQ(data.getCampLinkPageMember(2, 9), 19);
    EXPECT_EQ(data.getCampLinkPageMember(2, 10), 0xFFFF);
    EXPECT_EQ(data.getSelectedCampLinkPage(), 6);
}

TEST_F(TeamLinkCommandsTest, BravePointsKeepToTheirMaximum) {
    LinkDataMgr& data = *link();
    // The record is the game data's byte of the mode, kept to work value 120.
    m_app.setWork(92, 4);
    m_app.setWork(120, 2);
    // 0x105 has 5 as its low byte, and the maximum of 2 cuts that down.
    run("  link 21 0x105");
    EXPECT_EQ(getBravePoints(data.bravePoints), 2) << "the low byte, at most work value 120";
    m_app.setWork(120, 5);
    // Sets 4 and then adds 3; the sum of 7 is held to the new maximum of 5.
    run("  link 21 4\n  link 23 3");
    EXPECT_EQ(getBravePoints(data.bravePoints), 5);
    // Modes count from 1 and the bytes from 0, so mode 4 uses index 3.
    EXPECT_EQ(m_app.getSaveAreas()->bravePointBytes[3], 5) << "mode 4's byte";
    EXPECT_EQ(result("link 22"), 5);
    // The order too takes only the low byte: 0x203 gives 3.
    run("  link 29 0x203");
    EXPECT_EQ(data.getBraveOrder(), 3);
}

TEST_F(TeamLinkCommandsTest, AWantedMonsterThatIsNotThereIsReported) {
    // Nobody with id 42 was put on the field, so the command can only report the id and carry on.
    run("  set_wanted_monster 42 3.0 1.0 2 10.0 0.0 -4.0 90.0 7");
    EXPECT_TRUE(logged(1, "set_wanted_monster( キャラID 42 ) キャラがいません\n"));
}

}  // namespace
