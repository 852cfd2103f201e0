// The team-editing command on the application's roster: copies and clears,
// members under the membership check and the slots in use, saved copies,
// the roster put right, and the team numbers that stand for work 39.
#include <vector>

#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// Teams are filled either through the command, which applies the membership check, or through
// setTeam, which writes the list as given. The second way can build rosters that the command would
// refuse.
class TeamEditCommandTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The base SetUp must come first. Work 123 limits how many members a team accepts, so the
        // tests here start with room for two.
        m_app.setWork(123, 2);  // both slots in use
    }
    // Adds the sentinel to each script itself, so every run also proves that the operands were
    // read to their end. Variable 63 is cleared afterwards, so the next run has to set it again.
    void run(const std::string& lines) {
        m_thread.init();
        EXPECT_TRUE(loadSource(m_script, ".script teams\n.function Main\nMain:\n" + lines + "\n  set_int_var 63 [ 1 ]\n  end\n"));
        EXPECT_TRUE(start(m_script, m_thread, "Main"));
        expectSentinelRan(m_script, m_thread, lines);
        m_script.setVar(63, 0);
    }
    std::vector<std::uint16_t> team(std::uint32_t n) {
        const CharacterList& list = m_app.getTeamList(n);
        return {list.m_ids, list.m_ids + list.m_count};
    }
    void setTeam(std::uint32_t n, std::vector<std::uint16_t> ids) {
        CharacterList list;
        for (std::uint16_t id : ids) {
            list.add(id);
        }
        m_app.setTeamList(n, list);
    }
    using Ids = std::vector<std::uint16_t>;

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(TeamEditCommandTest, MembersJoinUnderTheCheckAndTheSlotsInUse) {
    // Members 5 and 6 take the two slots, so 7 is turned away without pushing anyone out.
    run("  team_edit 2 3 5\n  team_edit 2 3 6\n  team_edit 2 3 7");
    EXPECT_EQ(team(3), (Ids{5, 6})) << "two slots";
    run("  team_edit 2 4 5\n  team_edit 2 4 5");
    EXPECT_EQ(team(4), Ids{5}) << "team 4 is a group of its own, and once";
    // Teams 9, 10 and 11 are one group.
    run("  team_edit 2 9 8\n  team_edit 2 10 8\n  team_edit 2 12 8");
    EXPECT_EQ(team(9), Ids{8});
    EXPECT_EQ(team(10), Ids{}) << "already in the group";
    EXPECT_EQ(team(12), Ids{8}) << "another group";
    // Character ids end at 63, so 64 is refused and the team stays empty.
    run("  team_edit 2 5 64");
    EXPECT_EQ(team(5), Ids{});
    m_app.set_menu_chr_flag(20, 0x1000000, -1);
    run("  team_edit 2 5 20");
    EXPECT_EQ(team(5), Ids{}) << "excluded by the menu flag";
    m_app.setWork(123, 1);
    run("  team_edit 2 6 1\n  team_edit 2 6 2");
    EXPECT_EQ(team(6), Ids{1}) << "one slot in use";
    // Sub-command 3 takes a member out, and 6 moves up to the front.
    run("  team_edit 3 3 5");
    EXPECT_EQ(team(3), Ids{6});
}

TEST_F(TeamEditCommandTest, CopiesClearsAndTheCurrentTeam) {
    setTeam(2, {1, 2});
    // The target comes first and the source second. The second command copies team 2 onto itself.
    run("  team_edit 0 4 2\n  team_edit 0 2 2");
    EXPECT_EQ(team(4), (Ids{1, 2}));
    // A team above 14 is the one in work 39, nothing when that is none.
    struct Case {
        // The team that should end up empty; 99 is no team and means that team 3 must keep its
        // member.
        std::int32_t current;
        std::uint32_t cleared;
    };
    for (const Case& c : {Case{3, 3}, Case{15, 99}}) {
        // Filled again for each case, since the first one empties it.
        setTeam(3, {7});
        m_app.setWork(39, c.current);
        run("  team_edit 1 20");
        EXPECT_EQ(team(3).empty(), c.cleared == 3) << "work 39 = " << c.current;
    }
    setTeam(5, {9});
    // Work 39 is still 15 here. Even so, a source number above 14 is not replaced by the current
    // team as a target would be.
    run("  team_edit 0 5 20\n  team_edit 0 5 200");
    EXPECT_EQ(team(5), Ids{9}) << "a source above 14 copies nothing";
}

TEST_F(TeamEditCommandTest, SavedCopiesComeBackThroughTheCheck) {
    setTeam(1, {3, 4});
    // Saving comes before clearing, so the list can be emptied while its copy remains.
    run("  team_edit 4 1\n  team_edit 1 1");
    EXPECT_EQ(team(1), Ids{});
    run("  team_edit 5 1 255");
    EXPECT_EQ(team(1), (Ids{3, 4})) << "0xFF: its own saved copy";
    run("  team_edit 5 2 1");
    EXPECT_EQ(team(2), (Ids{3, 4})) << "another team's saved copy";
    // Members that stand in their group elsewhere are left out.
    setTeam(2, {});
    // Teams 9 and 10 share a group. The copy saved from team 1 holds 3 and 4, but 3 already stands
    // in team 9, so only 4 arrives in team 10.
    setTeam(9, {3});
    run("  team_edit 4 1\n  team_edit 5 10 1");
    EXPECT_EQ(team(10), Ids{4});
    run("  team_edit 5 2 16");
    EXPECT_EQ(team(2), Ids{}) << "a source above 14 but 0xFF restores nothing";
}

TEST_F(TeamEditCommandTest, ValidateRemovesExcludedAndTwiceInAGroup) {
    // Character 2 is put into teams 9 and 11 of one group, which the command itself would not
    // allow. The repair drops it from 9 and leaves it in 11.
    setTeam(9, {1, 2});
    setTeam(11, {2});
    setTeam(0, {3});
    m_app.set_menu_chr_flag(3, 0x1000000, -1);
    run("  team_edit 6");
    EXPECT_EQ(team(9), Ids{1});
    EXPECT_EQ(team(11), Ids{2}) << "one of the two stays";
    EXPECT_EQ(team(0), Ids{});
}

TEST_F(TeamEditCommandTest, EverySubCommandReadsItsOperands) {
    const std::string lines =
        "  team_edit 0 1 2\n  team_edit 1 1\n  team_edit 2 1 5\n  team_edit 3 1 5\n  team_edit 4 1\n"
        "  team_edit 5 1 255\n  team_edit 6\n  team_edit 7\n";
    run(lines);
    // The bytes are compared rather than the text, so the disassembler may format as it likes as
    // long as no operand is lost.
    const ScriptTool::Bytes first = assembled(".script teams\n.function Main\nMain:\n" + lines + "  end\n");
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    expectCutCommandEnds(m_script, m_thread, "team_edit 2 1 5");
}

}  // namespace
