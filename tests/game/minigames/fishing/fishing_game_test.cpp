// The fishing game's five outcomes played through the manager on a real
// field, the tutorials, the fisher who stands in for a controlled character
// without a fisher row, the bait, the rod, and the refusals of data it
// cannot fish with.
#include <algorithm>
#include <cmath>

#include "tests/game/minigames/fishing/fishing_fixture.h"

namespace {

using namespace FishingTest;
using Zizuz::Math::Vector3;

class FishingPaths : public FishingGame {
protected:
    void SetUp() override {
        FishingGame::SetUp();
        // A failed ASSERT in the base's SetUp only leaves that function, so it is checked here
        // before the application is used.
        if (HasFatalFailure()) {
            return;
        }
        // Both tutorials seen.
        m_app.setFlag(28155);
        m_app.setFlag(28156);
    }
    // Holds the reel until the fight ends.
    void reelIn() {
        // A failed ASSERT here returns from the helper only; the test that called it runs on to
        // its own checks.
        ASSERT_TRUE(runToPressing(12)) << statesText();
        // The hold is renewed before every frame. The null check comes first because the manager
        // frees a game that has ended, and 3000 frames bound a fight that never finishes.
        for (int n = 0; n < 3000 && game() != nullptr && game()->state == 12; ++n) {
            hold(true);
            ASSERT_TRUE(frame());
        }
        // Let go, so that the states after the fight do not read a held button.
        hold(false);
    }
};

TEST_F(FishingPaths, ALandedFishIsRecordedRewardedAndTheFieldGivenBack) {
    m_fish[0].rewards[0] = 530;
    m_fish[0].counts[0] = 1;
    m_fishTable.push_back(text(39, "{%c%s %d%s}"));
    // SetUp has already written the tables, so changed rows count only after they are written
    // again and the application is pointed at the new tables. This has to come before start().
    writeTables();
    start();
    ASSERT_TRUE(strikeAt(100.0f)) << statesText();
    EXPECT_EQ(game()->strikeGrade, 3);
    reelIn();
    EXPECT_TRUE(runToEnd()) << statesText();
    // passed() looks for these states in this order but allows others between them, so it proves
    // the path and not the absence of a detour.
    EXPECT_TRUE(passed({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 26, 27, 30, 32, 34, 35,
                        36}))
        << statesText();
    EXPECT_EQ(game(), nullptr) << "the manager freed the game";
    // The fixture hands out three baits, so two left means one was used.
    EXPECT_EQ(items().getPartyItemCount(335), 2u) << "one bait taken";
    EXPECT_EQ(items().getPartyItemCount(500), 1u) << "the fish";
    EXPECT_EQ(items().getPartyItemCount(530), 1u) << "the reward of class 0";
    EXPECT_EQ(landedAt(kSpot), 1u);
    EXPECT_EQ(fishRecord(0).getTotal(), 1);
    EXPECT_EQ(m_app.getWork(21), 1);
    EXPECT_EQ(m_app.getBustShotTargetsInUse(), 0u) << "the view's target given back";
    // The controlled character stands at the stand point again, shown.
    EXPECT_FLOAT_EQ(m_leader->getPosition().getX(), 3.0f);
    EXPECT_FLOAT_EQ(m_leader->getPosition().getZ(), 4.0f);
    // All the bits of the mask must be clear, not just one of them.
    EXPECT_EQ(m_leader->getCharFlags() & 0x2A0u, 0u);
    EXPECT_TRUE(m_sink.contains(2, "minigame01 end"));
}

class SpecialFish : public FishingPaths {
    // Called from the fixture's SetUp after the default fish and spot are added and before the
    // tables are written, so m_fish[0] exists and no second write is needed.
    void describe() override {
        m_fish[0].id = MiniGame01::kSpecialFish;
        // Differs from the fish's place in the list, 0, so a catch stored by list position would
        // miss record 3 and fail the test.
        m_fish[0].record = 3;
        // No fish is marked present, which leaves the fixed fish as the only one the spot names.
        m_spots = {spotRow(kSpot, MiniGame01::kSpecialFish, {})};
    }
};

TEST_F(SpecialFish, TheSpecialFishShowsItsMessageAndSetsItsFlag) {
    start();
    ASSERT_TRUE(strikeAt(200.0f)) << statesText();
    reelIn();
    EXPECT_TRUE(runToEnd()) << statesText();
    EXPECT_TRUE(passed({12, 13, 14, 20, 21, 22, 23, 24, 28, 29, 35, 36})) << statesText();
    // passed() would accept these states in between, so their absence is counted separately.
    for (std::int32_t skipped : {25, 26, 27, 30}) {
        EXPECT_EQ(std::count(m_states.begin(), m_states.end(), skipped), 0) << skipped;
    }
    EXPECT_TRUE(m_app.checkFlag(28154));
    EXPECT_EQ(items().getPartyItemCount(500), 1u);
    EXPECT_EQ(fishRecord(3).getTotal(), 1) << "written at its record number";
}

TEST_F(FishingPaths, AFishLeftOnASlackLineGetsAway) {
    start();
    ASSERT_TRUE(strikeAt(300.0f)) << statesText();
    ASSERT_TRUE(runTo(12));
    // Zero hold frames leave the reel alone for the whole fight; runToEnd() presses only for an
    // open message or in state 26.
    hold(false);
    EXPECT_TRUE(runToEnd()) << statesText();
    EXPECT_TRUE(passed({8, 10, 11, 12, 15, 16, 17, 18, 19, 36})) << statesText();
    EXPECT_EQ(landedAt(kSpot), 0u);
    EXPECT_EQ(fishRecord(0).getTotal(), 0);
    EXPECT_EQ(items().getPartyItemCount(335), 2u) << "the hooked fish took its bait";
}

TEST_F(FishingPaths, AMissAndATimeOutEndAtTheStrike) {
    // Both rounds run on the same application and party, so three baits after the second round
    // show that neither took one.
    for (const bool timeOut : {false, true}) {
        SCOPED_TRACE(timeOut ? "timed out" : "missed");
        start();
        if (timeOut) {
            // Nothing presses during the strike here, so its time runs out. The other round
            // presses with the wheel at 50, which gives grade 0.
            ASSERT_TRUE(runTo(8));
        } else {
            ASSERT_TRUE(strikeAt(50.0f)) << statesText();
            EXPECT_EQ(game()->strikeGrade, 0);
        }
        EXPECT_TRUE(runToEnd()) << statesText();
        EXPECT_TRUE(passed({8, 9, 44, 18, 19, 36})) << statesText();
        EXPECT_EQ(std::count(m_states.begin(), m_states.end(), 10), 0);
        EXPECT_EQ(items().getPartyItemCount(335), 3u) << "no bait taken";
    }
}

// Built on FishingGame and not FishingPaths, so both tutorial flags start unset. Round 0 shows the
// pages and sets the flags; round 1 must go from 6 to 7 and from 11 to 12 without them.
TEST_F(FishingGame, TheTutorialsShowOnceByTheirFlags) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        start();
        ASSERT_TRUE(runToPressing(7)) << statesText();
        // start() resets the recorded states, so the pages of round 0 cannot satisfy this check in
        // round 1.
        const bool strikePage = passed({6, 38, 39, 40, 7});
        EXPECT_EQ(strikePage, round == 0) << statesText();
        ASSERT_TRUE(strikeAt(100.0f)) << statesText();
        ASSERT_TRUE(runToPressing(12)) << statesText();
        EXPECT_EQ(passed({11, 41, 42, 43, 12}), round == 0) << statesText();
        // Ends the game in the middle of the fight so the next round can start; the flags stay
        // with the application.
        games().end(false);
        EXPECT_TRUE(m_app.checkFlag(28155));
        EXPECT_TRUE(m_app.checkFlag(28156));
    }
}

// Runs the tutorial pages' waits: a press whenever a page is up.
TEST_F(FishingGame, ATutorialPageWaitsForItsPress) {
    start();
    ASSERT_TRUE(runTo(39));
    // 120 frames of 1/60 s are two seconds without a press.
    for (int n = 0; n < 120; ++n) {
        ASSERT_TRUE(frame());
    }
    EXPECT_EQ(game()->state, 39) << "the page stays up";
    press();
    ASSERT_TRUE(frame());
    EXPECT_EQ(game()->state, 40);
}

class MemberFishes : public FishingPaths {
    void describe() override {
        // Index 1 is the fisher row in the order the fixture's SetUp fills the table. Replacing it
        // leaves the controlled character without a row, while the member has one.
        m_fishTable[1] = schemaRow("fish_chr", {{"id", N{kMember}}});
    }
};

TEST_F(MemberFishes, AControlledCharacterWithoutAFisherRowLetsAMemberFish) {
    // Placed away from the stand point (3, 0, 4), so the position check below proves that the game
    // moved the member.
    CharWork* member = addKitCharacter(kMember, Vector3(5.0f, 0.0f, 5.0f));
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(m_app.addPartyMember(kMember));
    start();
    ASSERT_TRUE(runTo(1));
    EXPECT_EQ(game()->fisher, member);
    EXPECT_EQ(game()->fisherCharId, kMember);
    EXPECT_FLOAT_EQ(member->getPosition().getX(), 3.0f) << "at the stand point";
    EXPECT_FALSE(m_leader->isCollisionEnabled()) << "the controlled character waits unseen";
    // The first game is stopped early, once its opening has been checked. The second plays a
    // missed strike to its end to check how both characters are left.
    games().end(false);
    start();
    ASSERT_TRUE(strikeAt(50.0f)) << statesText();
    EXPECT_TRUE(runToEnd()) << statesText();
    EXPECT_TRUE(m_leader->isCollisionEnabled()) << "shown again";
    EXPECT_FLOAT_EQ(m_leader->getPosition().getX(), 3.0f);
    EXPECT_FLOAT_EQ(m_leader->getPosition().getZ(), 4.0f);
    EXPECT_NE(member->getCharFlags() & CharWork::kFlagInactive, 0u) << "the member put away";
}

TEST_F(FishingGame, TheCurrentRodFallsBackToTheDefaultRod) {
    struct Case {
        std::int32_t rod;
        bool held;
    };
    // The order matters: the rod added in the last case stays in the party, so the case where 337
    // is not held must come before it.
    const Case cases[] = {{0, false}, {9999, false}, {337, false}, {337, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rod);
        std::memcpy(tables() + KX3App::SaveAreas::kFishRodItemByte, &c.rod, sizeof c.rod);
        if (c.held) {
            items().addPartyItem(337, 1);
        }
        start();
        std::int32_t current = 0;
        // Read back after the start because the game stores the fallback: 0, 9999 and a 337 that
        // is not held all become 336.
        std::memcpy(&current, tables() + KX3App::SaveAreas::kFishRodItemByte, sizeof current);
        EXPECT_EQ(current, c.held ? 337 : 336);
        // Only 336 has a row in rod_base, so a held 337 stays the current rod but leaves the
        // game's rod pointer null.
        EXPECT_EQ(game()->rod != nullptr, !c.held) << "337 has no rod row";
        games().end(false);
    }
}

TEST_F(FishingGame, ASpotWithoutACounterLimitCountsOne) {
    m_spots = {spotRow(kSpot, -1, {0}, 0)};
    writeTables();
    const std::uint16_t counter = 40;
    // The counter is the first two bytes of the spot's record. With a limit of 0 the stored 40 is
    // dropped, and the start leaves 1, not 41.
    std::memcpy(spotRecord(kSpot), &counter, sizeof counter);
    start();
    std::uint16_t now = 0;
    std::memcpy(&now, spotRecord(kSpot), sizeof now);
    EXPECT_EQ(now, 1);
}

TEST_F(FishingGame, FadesAndMessagesHoldTheGame) {
    start();
    ASSERT_TRUE(runTo(2));
    m_app.fadeOut(0, 0, 1.0f, 1.0f);
    const float wait = game()->waitTime;
    const float alpha = game()->rootItem->getWorldAlpha(true);
    // Steps the manager directly, since frame() would also advance the fade that is meant to hold
    // the game.
    ASSERT_TRUE(games().stepScript(0.1f) != 0);
    EXPECT_EQ(game()->waitTime, wait) << "no wait counts down under a fade";
    EXPECT_EQ(game()->rootItem->getWorldAlpha(true), alpha);
    m_app.fadeIn(0, 0, 0.0f, 1.0f);
    m_app.updateScreenFades(1.0f);
    m_app.showSystemMessage("hold", 3, true);
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(frame());
    }
    EXPECT_EQ(game()->state, 2) << "an open message holds the state machine";
    press();
    ASSERT_TRUE(frame());
    EXPECT_FALSE(m_app.isSystemMessageOpen(false));
    EXPECT_EQ(game()->state, 2) << "the press only closes it";
}

// Rows the game cannot fish with: it gives the field back at once.
TEST_F(FishingGame, RowsItCannotFishWithEndTheGameAtItsSetUp) {
    struct Case {
        const char* what;
        double wheelTurnTime;
        bool fish;
        const char* line;
    };
    // The not-a-number case needs its own row: every ordered comparison with NaN is false, so a
    // plain test for zero or less would let it through.
    const Case cases[] = {
        {"a rod whose wheel does not turn", 0.0, true, "does not turn"},
        {"a rod whose wheel turn is not a number", std::nan(""), true, "does not turn"},
        {"a spot without fish", 4.0, false, "no fish to bite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_fishTable[0] = schemaRow("rod_base", {{"id", N{336}}, {"wheelTurnTime", c.wheelTurnTime},
                                                {"needleTurnTime", 3.0}, {"distanceScale", 20.0}, {"reelPower", 1.0}});
        // Both branches name their type because a conditional expression cannot take bare braces.
        m_spots = {spotRow(kSpot, -1, c.fish ? std::initializer_list<int>{0} : std::initializer_list<int>{})};
        writeTables();
        // Cleared each round, so the line found below was logged by this case and not by an
        // earlier one.
        m_sink.clear();
        start();
        EXPECT_TRUE(runToEnd(100)) << statesText();
        EXPECT_TRUE(passed({0, 36})) << statesText();
        // The three are 0, 36 and the 37 that frame() records once the game pointer is null, so no
        // other state came between.
        EXPECT_EQ(m_states.size(), 3u) << statesText();
        EXPECT_TRUE(m_sink.contains(1, c.line));
        EXPECT_EQ(items().getPartyItemCount(335), 3u);
    }
}

TEST_F(FishingGame, OutsideValuesNeverReachAnIndexOrADivision) {
    // A share that is not a number, the sizes of class 0 the wrong way round.
    m_fish[0].params[1] = std::nanf("");
    // The smallest size, 130, lies above the largest, 120, so class 0 has no range to pick from.
    // The strike still succeeds, and the fish's size is left at 0.
    m_fish[0].minSize[0] = 130.0f;
    m_fish[0].maxSize[0] = 120.0f;
    writeTables();
    m_app.setFlag(28155);
    m_app.setFlag(28156);
    start();
    ASSERT_TRUE(runTo(8, 3000)) << statesText();
    EXPECT_TRUE(m_sink.contains(1, "share 1 of fish 0 is not a number"));
    // The share that is not a number is read as 0, which keeps the wheel's angle finite.
    EXPECT_EQ(game()->fishParam(1), 0.0f);
    EXPECT_TRUE(std::isfinite(game()->wheelAngle));
    // Shares 0.2, 0 and 0.3: x 250 lands in the third sector, size class 0.
    ASSERT_TRUE(strikeAt(250.0f));
    EXPECT_EQ(game()->strikeGrade, 3);
    EXPECT_EQ(game()->sizeClass, 0);
    EXPECT_EQ(game()->fishSize, 0.0f);
    EXPECT_TRUE(m_sink.contains(1, "the sizes of class 0 of fish 0 are no range"));
    games().end(false);
    // A spot id beyond the records.
    m_sink.clear();
    start(70);
    // Logged by the start itself, before any frame is stepped. The game is still created and then
    // has to end within 100 frames.
    EXPECT_TRUE(m_sink.contains(1, "spot 70 has no record"));
    EXPECT_TRUE(runToEnd(100));
}

}  // namespace
