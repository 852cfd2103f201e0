// The area target point search on the arena (battle_ai_arena.h): the subset
// means in their order, the single-target ranking, points for one fighter
// and none, a point beyond reach pulled in, the coarse retry that finds
// nothing, the best group first, and the cut to the nearest twelve.
#include "tests/game/battle/battle_ai_arena.h"

#include <cmath>

#include "game/battle/battle_area_points.h"
#include "game/battle/battle_map.h"

namespace {

using BattleTest::FighterSpec;
using Zizuz::Math::Vector3;

// Measures on the ground plane only; Y is left out, so a height difference between point and
// fighter can't fail a distance check.
float planarGap(const Vector3& a, const Vector3& b) {
    return std::hypot(a.getX() - b.getX(), a.getZ() - b.getZ());
}

class AreaPoints : public BattleTest::AiArena {
protected:
    void SetUp() override {
        AiArena::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would run on a half-built arena.
        if (HasFatalFailure()) {
            return;
        }
        // The distances in the tests are counted from this spot, (-5, 5).
        user = fighter({.id = 11, .x = -5.0f, .z = 5.0f, .enemy = true});
        ASSERT_NE(user, nullptr);
        m_battle->battleMap.prepare();
    }
    // Builds the action under test. The reach is cut to a whole number by the cast, so 2.5 would
    // become 2.
    MagicData action(std::uint8_t kind, float reach, float area) const {
        MagicData a;
        a.id = 900;
        a.category = 20;
        a.targetKind() = kind;
        a.setReach(static_cast<std::uint32_t>(reach));
        a.areaSize() = area;
        a.heightReachUp() = 5.0f;
        a.heightReachDown() = -5.0f;
        a.flags = 0x2;
        return a;
    }
    // Empties chars before each run, but points goes in as the previous search left it. The user
    // must exist, as its magicWork is dereferenced.
    std::uint32_t search(const MagicData& a, std::uint32_t minimum = 0, bool firstOnly = false) {
        chars.clear();
        return BattleAreaPoints::getMoreTargetPoint(*user->magicWork, &a, chars, points, minimum, firstOnly);
    }

    BattleCharWork* user = nullptr;
    // The kind 13 test reads its ranked targets from chars, the kind 15 tests their places from
    // points.
    BattleCharList chars;
    Zizuz::PArray<Vector3> points;
};

TEST(AreaSubsets, MeansOfEveryGroupOfTwoOrMoreTakingBeforeLeaving) {
    const Vector3 at[3] = {Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(0, 0, 6)};
    Zizuz::PArray<Vector3> means;
    BattleAreaPoints::collectSubsetMeans(at, 3, means);
    ASSERT_EQ(means.count(), 4u);
    // Taking before leaving gives {0,1,2}, {0,1}, {0,2}, {1,2}. The first mean is (3/3, 0, 6/3) =
    // (1, 0, 2); single points and the empty group add nothing.
    const Vector3 expected[4] = {Vector3(1, 0, 2), Vector3(1.5f, 0, 0), Vector3(0, 0, 3), Vector3(1.5f, 0, 3)};
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(means[n].getX(), expected[n].getX()) << n;
        EXPECT_FLOAT_EQ(means[n].getZ(), expected[n].getZ()) << n;
    }
    Zizuz::PArray<Vector3> none;
    BattleAreaPoints::collectSubsetMeans(at, 1, none);
    EXPECT_EQ(none.count(), 0u);
    BattleAreaPoints::collectSubsetMeans(at, 0, none);
    EXPECT_EQ(none.count(), 0u);
}

TEST_F(AreaPoints, OneFighterGivesItsPlaceAndNoneGivesNothing) {
    const MagicData a = action(15, 20.0f, 2.0f);
    (void)search(a);
    EXPECT_EQ(points.count(), 0u) << "nobody to aim at";
    BattleCharWork* foe = fighter({.id = 1, .x = -2.0f, .z = 5.0f});
    ASSERT_NE(foe, nullptr);
    // Drops the log of the empty search, so the line checked below must come from the second one.
    m_sink.clear();
    (void)search(a);
    ASSERT_GE(points.count(), 1u);
    EXPECT_LE(planarGap(points[0], foe->getPosition()), BattleMap::kCellSize) << "on the fighter's cell";
    EXPECT_TRUE(logged(2, "getMoreTargetPoint() CalcCount:"));
    // The search was given id 900, which must not remain in the user's work afterwards.
    EXPECT_EQ(user->magicWork->action.id, MagicData().id) << "the user's own action is back";
    EXPECT_EQ(user->magicWork->currentTarget, nullptr);
}

TEST_F(AreaPoints, APointBeyondReachIsPulledIn) {
    // The fighter stands 6 from the user and the reach is 2, so the point should land near (-3,
    // 5), still only 4 from the fighter.
    BattleCharWork* foe = fighter({.id = 1, .x = 1.0f, .z = 5.0f});
    ASSERT_NE(foe, nullptr);
    (void)search(action(15, 2.0f, 10.0f), 1, true);
    ASSERT_EQ(points.count(), 1u);
    EXPECT_NEAR(planarGap(points[0], user->getPosition()), 2.0f, 0.01f) << "on the reach along the line to the fighter";
}

TEST_F(AreaPoints, TwoFarApartNeverMakeTwoAndTheRetryFindsNothing) {
    // The two stand about 17 apart, and their mean (0, 0) is about 8.5 from each, far more than
    // the area size of 1.
    ASSERT_NE(fighter({.id = 1, .x = -6.0f, .z = -6.0f}), nullptr);
    ASSERT_NE(fighter({.id = 2, .x = 6.0f, .z = 6.0f}), nullptr);
    m_sink.clear();
    (void)search(action(15, 30.0f, 1.0f), 2);
    EXPECT_EQ(points.count(), 0u);
    EXPECT_TRUE(logged(2, "もう一回！\n"));
}

TEST_F(AreaPoints, TheGroupThatMostAreHitComesFirst) {
    BattleCharWork* p = fighter({.id = 1, .x = -3.0f, .z = 3.0f});
    BattleCharWork* q = fighter({.id = 2, .x = -3.0f, .z = 4.0f});
    ASSERT_NE(fighter({.id = 3, .x = 3.0f, .z = -6.0f}), nullptr);
    (void)search(action(15, 30.0f, 3.0f), 1);
    ASSERT_GE(points.count(), 1u);
    // The mean lies 0.5 from each of the pair, while the third fighter is about 11 away.
    const Vector3 mid(-3.0f, 0.0f, 3.5f);
    EXPECT_LE(planarGap(points[0], mid), 1.0f) << "the pair's mean hits both";
    (void)p;
    (void)q;
}

TEST_F(AreaPoints, SingleTargetsRankByHowManyTheyHit) {
    BattleCharWork* alone = fighter({.id = 1, .x = -7.0f, .z = 5.0f});
    BattleCharWork* pair = fighter({.id = 2, .x = 4.0f, .z = 5.0f});
    ASSERT_NE(fighter({.id = 3, .x = 4.5f, .z = 5.0f}), nullptr);
    // Kind 13: the target's surroundings take the hit.
    (void)search(action(13, 30.0f, 3.0f), 1);
    ASSERT_EQ(chars.count(), 3u);
    // Both members of the pair hit two, so this check accepts either one in front.
    EXPECT_NE(chars[0], alone) << "a member of the pair comes first";
    EXPECT_EQ(chars[2], alone);
    (void)search(action(13, 30.0f, 3.0f), 2, true);
    // The minimum of 2 drops the lone fighter, who hits only himself, and firstOnly cuts the
    // remaining pair to one.
    ASSERT_EQ(chars.count(), 1u);
    EXPECT_EQ(chars[0], pair);
}

TEST_F(AreaPoints, MoreThanTwelveFightersAreCutToTheNearest) {
    // The cut bounds the group count: n fighters form 2^n - n - 1 groups of two or more, 4083 for
    // 12 but 16369 for 14.
    for (std::uint16_t n = 0; n < 14; ++n) {
        ASSERT_NE(fighter({.id = static_cast<std::uint16_t>(1 + n), .x = -6.0f + static_cast<float>(n),
                           .z = n % 2 == 0 ? 6.0f : -6.0f}),
                  nullptr);
    }
    m_sink.clear();
    (void)search(action(15, 30.0f, 2.0f), 1, true);
    EXPECT_TRUE(logged(2, "14 selectable fighters, the nearest 12 taken"));
    EXPECT_EQ(points.count(), 1u);
}

}  // namespace
