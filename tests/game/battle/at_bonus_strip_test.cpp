// The AT bonuses: the weighted draw by the shared random stream, a fresh row
// moving on advance by advance, a front bonus nobody took, kind 24 kept off
// a fresh row, and what a bonus does for the character it is given to.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/core/math_helpers.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using Places = std::vector<std::int32_t>;

// Adds bonus rows of the test's own to the battle table, each with weights simple enough that the
// outcome of a draw is known in advance.
class AtBonuses : public BattleTest::AtBarFixture {
protected:
    // The base SetUp calls this before it creates the BattleTable, so the rows are in place when
    // the table is made.
    void writeTables() override {
        // Rows: 1 only kind 5, 2 no weight at all, 3 only kind 24, 4 kinds
        // 1 and 3 (weights 2 and 3), 5 only kind 2, 6 only kind 15.
        const auto row = [](std::int64_t id, std::initializer_list<std::pair<int, int>> weights) {
            // Writes all 25 rates, with 0 for a kind that is not listed: row 4 gets rate1 = 2,
            // rate3 = 3 and zeros elsewhere.
            TblTool::NamedValues values = {{"id", id}};
            for (int kind = 0; kind < 25; ++kind) {
                std::int64_t weight = 0;
                for (const auto& [k, w] : weights) {
                    weight = k == kind ? w : weight;
                }
                values.push_back({"rate" + std::to_string(kind), weight});
            }
            return TblTool::schemaRow("AtBonus", values);
        };
        writeRows("t_battle", {row(1, {{5, 1}}), row(2, {}), row(3, {{24, 1}}), row(4, {{1, 2}, {3, 3}}),
                               row(5, {{2, 1}}), row(6, {{15, 1}})});
    }
    AtBonusStrip& strip() { return *m_bar->bonuses; }
    // The places of the bonuses that have a kind, in increasing order.
    Places places() {
        // An icon with kind 0 is not a bonus and is skipped. The delays are sorted so that the
        // comparison does not depend on the strip's own order.
        Places out;
        for (const UIBtlAtIcon* icon : strip().icons->strip) {
            if (icon->bonusKind != 0) {
                out.push_back(icon->delay);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AtBonuses, TheDrawFallsInTheKindsRanges) {
    strip().reset(4);
    ASSERT_NE(strip().table, nullptr);
    // Weights 2 and 3: remainders 0 and 1 give kind 1, 2 to 4 kind 3, and
    // the kinds without weight never come.
    const std::int32_t kinds[5] = {1, 1, 3, 3, 3};
    std::set<std::uint32_t> remainders;
    for (std::uint32_t seed = 0; seed < 64; ++seed) {
        // Fixing the counter makes the draw predictable: the hash of the counter modulo the total
        // weight, 2 + 3 = 5, picks the kind. Remainder 1 still falls within kind 1's weight, and
        // remainder 2 is the first for kind 3.
        setRandomCounter(seed);
        const std::uint32_t remainder = randomHash(seed) % 5;
        remainders.insert(remainder);
        EXPECT_EQ(strip().pickKind(), kinds[remainder]) << "seed " << seed;
        EXPECT_EQ(getRandomCounter(), seed + 1) << "one draw";
    }
    EXPECT_EQ(remainders.size(), 5u) << "every remainder was tried";
    strip().reset(2);
    EXPECT_EQ(strip().pickKind(), 0) << "no weight at all";
    EXPECT_TRUE(places().empty()) << "so nothing is placed";
    // An unknown row leaves the strip without a table, and drawing and placing must both cope with
    // that null.
    strip().reset(77);
    EXPECT_EQ(strip().table, nullptr) << "no such row";
    EXPECT_EQ(strip().pickKind(), 0);
    EXPECT_EQ(strip().placeBonus(5, 0), nullptr);
}

// Each step depends on the one before, so the advances cannot be reordered. The reset fills nine
// places, 0 to 8, and an advance that does its work moves every bonus one place forward.
TEST_F(AtBonuses, AFullRowMovesOnAdvanceByAdvance) {
    strip().reset(1);
    EXPECT_EQ(places(), (Places{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(strip().placeBonus(5, 4), nullptr) << "a place holds one bonus";
    strip().advance(10, false);
    EXPECT_EQ(places(), (Places{0, 1, 2, 3, 4, 5, 6, 7})) << "place 0 spent, nothing free to place";
    ASSERT_NE(strip().topBonus, nullptr) << "the new front bonus waits for a character";
    // Kept to check the same icon after it has left the front; its kind going back to 0 is what
    // marks it as free.
    const UIBtlAtIcon* untaken = strip().topBonus;
    strip().advance(10, false);
    EXPECT_EQ(places(), (Places{0, 1, 2, 3, 4, 5, 6, 7})) << "the second advance after a reset does nothing";
    strip().advance(10, false);
    EXPECT_EQ(places(), (Places{0, 1, 2, 3, 4, 5, 6, 8})) << "a new bonus at the far end, place 7 empty";
    EXPECT_EQ(untaken->bonusKind, 0) << "the front bonus nobody took is gone";
    // The bonus placed at 8 moves to 7 and a new one takes 8, so the empty place is now 6.
    strip().advance(10, false);
    EXPECT_EQ(places(), (Places{0, 1, 2, 3, 4, 5, 7, 8})) << "the gap moves a place forward";
    // The row still moves forward, but place 8 stays empty.
    strip().advance(0, false);
    EXPECT_EQ(places(), (Places{0, 1, 2, 3, 4, 6, 7})) << "no elapsed AT: nothing new";
}

TEST_F(AtBonuses, Kind24StaysOffAFreshRowButComesLater) {
    strip().reset(3);
    EXPECT_TRUE(places().empty());
    // The row is empty, so place 8 is free on the very first advance, unlike the full row in the
    // test above.
    strip().advance(10, false);
    EXPECT_EQ(places(), (Places{8}));
}

TEST_F(AtBonuses, ABonusTakenAtTheFrontWorksForItsCharacter) {
    BattleCharWork* a = fighter(1);
    a->status.hp = 10;
    a->status.maxHp = 100;
    strip().reset(5);  // kind 2 everywhere: HP + 30 %
    // The advance is needed to bring a bonus to the front; attachTop hands over whatever topBonus
    // holds.
    strip().advance(10, false);
    ASSERT_NE(strip().topBonus, nullptr);
    // Attaching also applies the bonus: HP goes from 10 to 40 without a separate call to apply.
    strip().attachTop(a);
    EXPECT_EQ(strip().topBonus, nullptr);
    EXPECT_EQ(strip().kindOf(a), 2);
    EXPECT_EQ(a->status.hp, 40) << "30 % of the maximum";
    EXPECT_EQ(strip().announceState, 1) << "the announcement starts";
    strip().apply(a);
    EXPECT_EQ(a->status.hp, 40) << "a used bonus does nothing more";
    BattleCharWork* b = fighter(2);
    // The receiver comes first and the previous holder second.
    strip().moveBonus(b, a);
    EXPECT_EQ(strip().kindOf(b), 2);
    EXPECT_EQ(strip().kindOf(a), 0);
}

// Kind 2 in the test above is used up by its first effect; kind 15 is not, so applying it again
// has a visible result.
TEST_F(AtBonuses, AnAdvantageRestartsItsAnnouncementWhileItStays) {
    BattleCharWork* a = fighter(1);
    strip().reset(6);  // kind 15: works through kindOf only
    strip().advance(10, false);
    strip().attachTop(a);
    EXPECT_EQ(strip().kindOf(a), 15);
    // 200 frames of 1/60 second are about 3.3 seconds, enough for the announcement to return to
    // state 0.
    for (int frame = 0; frame < 200; ++frame) {
        strip().refresh(1.0f / 60.0f);
    }
    EXPECT_EQ(strip().announceState, 0) << "the announcement ran its course";
    strip().apply(a);
    EXPECT_EQ(strip().announceState, 1) << "not marked used: it announces again";
}

}  // namespace
