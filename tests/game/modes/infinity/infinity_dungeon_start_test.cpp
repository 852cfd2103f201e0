// The start of a run (fresh, continued after a load, fresh again after a
// reset), its floor marks, the completion, and the one walking character of
// the entrance maps.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/link/link_data_mgr.h"
#include "game/modes/infinity/maze_maker.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

class InfinityDungeonStart : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable();
        enter("d8000", false);
        for (const std::uint16_t id : {3, 4, 5}) {
            ASSERT_TRUE(m_app.addPartyMember(id));
        }
        m_app.setWork(91, 0xFFFF);
        for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
            run().streams[n].seed(1000 + n);
        }
    }
    LinkDataMgr& links() { return *m_app.getLinkDataMgr(); }
    // Floor 0 of every built layer as its chip kinds.
    std::string fingerprint() {
        std::string out;
        for (const MazeLayer& layer : maker().layers) {
            for (const MazeCell& cell : layer.floors[0].cells) {
                out += std::to_string(cell.chip != nullptr ? cell.chip->kind : -1) + ",";
            }
            out += "\n";
        }
        return out;
    }
    // A fresh start reseeds the hills, raid and house streams; the lottery
    // streams keep theirs unless the run's creation draws new lotteries too.
    void expectReseeded(bool fresh, bool newLotteries = false) {
        for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
            const bool lottery = n <= 21;
            const bool kept = fresh ? lottery && !newLotteries : true;
            EXPECT_EQ(run().streams[n].getSeed() == 1000 + n, kept) << "stream " << n;
        }
    }
};

TEST_F(InfinityDungeonStart, AFreshStartPreparesTheRunAndBuildsEveryLayer) {
    for (const std::uint16_t flag : {29440, 33000, 37886, 37887, 29187, 29297, 29186}) {
        m_app.setFlag(flag);
    }
    run().layer = 3;
    run().atLanding = 0;
    run().trapSoundId = 7;
    run().runRecord.floorSeed[44] = 99;
    m_log.clear();
    infinity().startDungeon();

    EXPECT_TRUE(m_app.checkFlag(Infinity::kModeFlag));
    EXPECT_EQ(links().getTeamIndex(), 1);
    // The mode's party was empty: the current party fills it.
    EXPECT_TRUE(m_log.contains(6, "nokturniaのパーティが設定されていません。現在の編成を割り当てます。\n"));
    ASSERT_EQ(m_app.getTeamList(8).m_count, 3u);
    for (const std::uint16_t id : {3, 4, 5}) {
        EXPECT_TRUE(m_app.getTeamList(8).contains(id));
        EXPECT_TRUE(m_app.check_menu_chr_flag(id, 0x20000000u, -1)) << id;
    }
    // The run's flags cleared, the flag past them kept; the copies taken.
    for (const std::uint16_t flag : {29440, 33000, 37886}) {
        EXPECT_FALSE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_TRUE(m_app.checkFlag(37887));
    EXPECT_EQ(run().startFlagSnapshot[0], 0);
    EXPECT_EQ(run().startFlagSnapshot[1], 1) << "flag 29187";
    EXPECT_EQ(run().runFlagBits & 7u, 2u) << "29297 was set before the start";
    EXPECT_TRUE(m_app.checkFlag(29296) && m_app.checkFlag(29297) && m_app.checkFlag(29298)) << "29186 sets all three";
    // No run yet: the creation draws the lotteries as well.
    expectReseeded(true, true);
    EXPECT_TRUE(m_log.contains(0, "reset rand: HILLS\n"));
    EXPECT_TRUE(m_log.contains(0, "reset rand: SRAID\n"));
    EXPECT_TRUE(m_log.contains(0, "reset rand: MONSHOUSE\n"));
    // Before the first layer, at a landing; every layer built.
    EXPECT_EQ(run().layer, -1);
    EXPECT_EQ(run().atLanding, 1);
    EXPECT_EQ(run().trapSoundId, 0xFFFF);
    EXPECT_EQ(m_app.getWork(86), -1);
    EXPECT_NE(maker().layers[1].floors[0].built, 0);
    EXPECT_NE(run().runRecord.floorSeed[10], 0u);
    EXPECT_EQ(run().runRecord.startPending, 0);
    EXPECT_EQ(run().runRecord.resetCount, 0);
    // The mode's party walks as one: the party saved aside, the leader alone.
    EXPECT_TRUE(m_app.hasAltPartyList());
    ASSERT_EQ(m_app.getPartyList().m_count, 1u);
    EXPECT_EQ(m_app.getPartyList().at(0), 3);

    // A second start while the mode is on and nothing is pending only
    // selects the link set.
    links().setTeamIndex(0);
    run().layer = 2;
    m_log.clear();
    infinity().startDungeon();
    EXPECT_TRUE(m_log.contains(6, "already started dungeon\n"));
    EXPECT_EQ(links().getTeamIndex(), 1);
    EXPECT_EQ(run().layer, 2);
}

TEST_F(InfinityDungeonStart, AContinuationRebuildsTheSavedMazeAndAResetStartsAfresh) {
    infinity().startDungeon();
    const std::string maze = fingerprint();
    // As a load leaves it: the run exists, the start pending, the position
    // where the save was made.
    run().layer = 2;
    run().half = 1;
    run().floor = 6;
    run().atLanding = 0;
    run().runRecord.startPending = 1;
    for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
        run().streams[n].seed(1000 + n);
    }
    m_app.setFlag(29264);
    infinity().startDungeon();
    EXPECT_EQ(fingerprint(), maze);
    EXPECT_EQ(run().layer, 2);
    EXPECT_EQ(run().half, 1);
    EXPECT_EQ(run().floor, 6);
    EXPECT_EQ(run().atLanding, 0);
    EXPECT_FALSE(m_app.checkFlag(29264));
    EXPECT_EQ(m_app.getWork(86), 2);
    expectReseeded(false);
    EXPECT_EQ(run().runRecord.startPending, 0);

    // A reset (count 1): fresh again, from before the first layer.
    run().runRecord.resetCount = 1;
    run().runRecord.startPending = 1;
    infinity().startDungeon();
    EXPECT_EQ(run().layer, -1);
    EXPECT_EQ(run().atLanding, 1);
    expectReseeded(true);
    EXPECT_EQ(run().runRecord.resetCount, 0);
}

TEST_F(InfinityDungeonStart, TheLastLayersFloorMarksFollowTheirRule) {
    for (int round = 0; round < 40; ++round) {
        run().floorMarks[74] = 0x77;
        infinity().rollFloorMarks();
        const std::uint8_t* marks = run().floorMarks;
        for (std::uint32_t n = 0; n < 70; ++n) {
            ASSERT_TRUE(marks[n] == 0 || marks[n] == 0x10) << n;
        }
        const std::uint8_t* last = marks + 70;
        EXPECT_EQ(last[0], 0x10);
        EXPECT_EQ(last[9], 0x10);
        EXPECT_EQ(last[4], 0x77) << "floor 4 is left as it was";
        EXPECT_EQ((last[1] + last[2] + last[3]) / 0x10, 1);
        const int upper = (last[5] + last[6] + last[7] + last[8]) / 0x10;
        EXPECT_TRUE(upper == 1 || upper == 2) << upper;
    }
}

TEST_F(InfinityDungeonStart, TheCompletionTurnsTheModeOff) {
    // Outside the mode: only the link set goes back, with its line.
    links().setTeamIndex(1);
    m_app.setWork(97, 6);
    infinity().completeDungeon();
    EXPECT_TRUE(m_log.contains(6, "it has been completed dungeon\n"));
    EXPECT_EQ(links().getTeamIndex(), 0);
    EXPECT_EQ(m_app.getWork(39), 0);

    infinity().startDungeon();
    run().runRecord.startPending = 1;
    m_log.clear();
    infinity().completeDungeon();
    EXPECT_FALSE(m_log.contains(6, "it has been completed dungeon\n"));
    EXPECT_FALSE(m_app.checkFlag(Infinity::kModeFlag));
    EXPECT_EQ(run().runRecord.startPending, 0);
    EXPECT_EQ(m_app.getWork(39), 6);
    EXPECT_EQ(links().getTeamIndex(), 0);
}

TEST_F(InfinityDungeonStart, OneCharacterWalksTheEntranceMaps) {
    enter("d8001", true);
    // Between two entrance maps nothing changes.
    infinity().updateSoloMode("d8000");
    EXPECT_FALSE(m_app.hasAltPartyList());
    // Entering one from outside saves the party aside; work 91 chooses.
    enter("m0100", true);
    m_app.setWork(91, 4);
    infinity().updateSoloMode("d8000");
    ASSERT_TRUE(m_app.hasAltPartyList());
    EXPECT_EQ(m_app.getAltPartyList().m_count, 3u);
    ASSERT_EQ(m_app.getPartyList().m_count, 1u);
    EXPECT_EQ(m_app.getPartyList().at(0), 4);
    // Asked again while on: nothing saved again, the setting applied.
    m_app.setWork(91, 5);
    infinity().setSoloMode(true);
    EXPECT_EQ(m_app.getAltPartyList().m_count, 3u);
    EXPECT_EQ(m_app.getPartyList().at(0), 5);
    // Leaving for a floor map gives the party back.
    enter("d8001", true);
    m_app.set_menu_chr_flag(4, 0x100, -1);
    infinity().updateSoloMode("i1001");
    EXPECT_FALSE(m_app.hasAltPartyList());
    EXPECT_EQ(m_app.getPartyList().m_count, 3u);
    EXPECT_FALSE(m_app.check_menu_chr_flag(4, 0x100, -1));
    // Without a saved party the setting does nothing.
    infinity().applyPlayerSetting(true);
    EXPECT_EQ(m_app.getPartyList().m_count, 3u);
}

TEST_F(InfinityDungeonStart, ABattleOfTheRunReturnsToTheRunsPositionAndAnOwedVoiceIsPaidOnce) {
    EXPECT_EQ(infinity().getReturnMapName(), nullptr) << "outside the mode the field's own";
    enter("d8000", true);
    EXPECT_EQ(infinity().getReturnMapName(), nullptr) << "a landing is the field's own map";
    enter("i1003", true);
    run().layer = 1;
    run().half = 0;
    run().floor = 3;
    run().atLanding = 0;
    infinity().clearMapNameCache();
    ASSERT_NE(infinity().getReturnMapName(), nullptr);
    EXPECT_STREQ(infinity().getReturnMapName(), infinity().getCurrentMapName());
    EXPECT_EQ(infinity().getReturnMapName()[0], 'i');

    infinity().setVoicePending(true);
    EXPECT_EQ(run().voicePending, 1);
    infinity().setVoicePending(false);
    EXPECT_EQ(run().voicePending, 0);
}

}  // namespace
