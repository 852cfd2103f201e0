// Achievement checks through FNet on a file-backed store client.
#include <gtest/gtest.h>

#include "game/field/field_map.h"
#include "game/tables/notebook_collection_tables.h"
#include "tests/game/app/services/store_fixture.h"

namespace {

using GameAppTest::StoreFixture;
using GameAppTest::TestApp;

// Start state with 52 of the 53 achievements unlocked. StoreFixture writes it into the store's
// file, so a test stands one step before achievement 0. The array length must match the 53 entries
// that StoreFixture::writeFile reads.
struct AllButZero {
    bool achieved[53] = {};
    AllButZero() {
        for (bool& a : achieved) {
            a = true;
        }
        achieved[0] = false;
    }
};

// The fixture is built with deliver = false, so the store has no statistics yet and refuses the
// first unlock. Because a refusal leaves the application's own record unset, the same call after
// the callbacks goes through.
TEST(KX3AppTrophies, AnUnlockBeforeTheStatisticsArriveIsSentAgainLater) {
    TestApp app;
    StoreFixture store(nullptr, false);
    app.unlockTrophy(22);
    EXPECT_FALSE(app.isTrophyReported(22)) << "the store refused it: not recorded";
    Platform::runStoreCallbacks();
    app.unlockTrophy(22);
    EXPECT_TRUE(app.isTrophyReported(22));
    EXPECT_TRUE(store.storedAsAchieved(22));
    // Taken as a baseline, since the earlier attempts may already have counted. The checks below
    // compare against it.
    const std::uint32_t stores = store.client().getStoreCalls();
    app.unlockTrophy(22);
    EXPECT_EQ(store.client().getStoreCalls(), stores) << "a reported one is not sent again";
    // This drops the application's record while the store still holds the achievement, so the next
    // unlock costs one more store call.
    app.clearTrophyRecord();
    app.unlockTrophy(22);
    EXPECT_EQ(store.client().getStoreCalls(), stores + 1) << "sent again after the record is cleared";
}

TEST(KX3AppTrophies, FlagsAndNumbersThatStopAReport) {
    AllButZero all;
    StoreFixture store(all.achieved);
    TestApp app;
    // 53 entries less number 0. With this count already reached, a report that goes through also
    // brings achievement 0, which makes a skipped check visible below.
    ASSERT_EQ(store.net().getUnlockedAchievementCount(), 52u);
    // Valid numbers run from 0 to 52, so 53 is the first one out of range and must not reach the
    // store.
    app.unlockTrophy(53);
    EXPECT_EQ(store.client().getSetCalls(), 0u);

    // Flag 799 stays set to the end of this test. Achievement 5 is still reported further down, so
    // the flag holds back 3 and not 5.
    app.setFlag(799);
    app.unlockTrophy(3);
    EXPECT_FALSE(app.isTrophyReported(3));
    EXPECT_FALSE(app.isTrophyReported(0)) << "not even the achievement-0 check";
    EXPECT_EQ(store.client().getSetCalls(), 0u);

    app.setFlag(810);
    app.unlockTrophy(5);
    EXPECT_EQ(store.client().getSetCalls(), 0u) << "flag 810 stops every report";
    app.resetFlag(810);
    app.unlockTrophy(5);
    EXPECT_TRUE(app.isTrophyReported(5));
    EXPECT_TRUE(app.isTrophyReported(0)) << "52 unlocked bring achievement 0";
    EXPECT_TRUE(store.storedAsAchieved(0));
}

TEST(KX3AppTrophies, AchievementZeroFollowsTheFiftySecondOnce) {
    AllButZero all;
    StoreFixture store(all.achieved);
    TestApp app;
    // The store already counts 52, so this one call makes two set calls: 7 itself, then 0 from the
    // check that follows it.
    app.unlockTrophy(7);
    EXPECT_TRUE(app.isTrophyReported(7));
    EXPECT_TRUE(app.isTrophyReported(0));
    EXPECT_EQ(store.client().getSetCalls(), 2u) << "7, then 0";
    app.unlockTrophy(9);
    app.checkAllTrophies();
    EXPECT_EQ(store.client().getSetCalls(), 3u) << "0 is not sent a second time";

    // A new application starts with an empty record, and the second fixture installs its own
    // client and services over those of the first. Its call counter therefore starts at zero.
    TestApp other;
    AllButZero again;
    StoreFixture fresh(again.achieved);
    other.unlockTrophy(0);
    EXPECT_EQ(fresh.client().getSetCalls(), 1u) << "an unlock of 0 itself does not repeat";
}

TEST(KX3AppTrophies, TheFieldCountsTheStoryFlags) {
    StoreFixture store;
    TestApp app;
    FieldMap field(0, &app);
    // The odd flags 5121 to 5525 are 203 in number, enough to reach the goal by themselves if they
    // were counted.
    for (std::uint32_t n = 0; n < 203; ++n) {
        app.setFlag(static_cast<std::uint16_t>(5121 + 2 * n));  // odd flags do not count
    }
    // The even flags 5120 to 5522 make 202, one short of the goal.
    for (std::uint32_t n = 0; n < 202; ++n) {
        app.setFlag(static_cast<std::uint16_t>(5120 + 2 * n));
    }
    field.checkFlagAchievement();
    EXPECT_FALSE(app.isTrophyReported(6)) << "202 are not enough";
    // An even number far beyond 5522: it is the 203rd counted flag and shows that the counted
    // range reaches at least this far.
    app.setFlag(6062);
    field.checkFlagAchievement();
    EXPECT_TRUE(app.isTrophyReported(6));
}

// An application with a cooking table of 29 recipes: 0 to 27 and 30. The gap matters, because the
// achievement counts the 28 recipes up to 27 while the mission conditions count every row, so the
// two totals differ.
class KX3AppRecipes : public ::testing::Test {
protected:
    void SetUp() override {
        m_cook = new NoteCookTable();
        for (std::uint16_t recipe : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                     23, 24, 25, 26, 27, 30}) {
            NoteCookTable::CookData row;
            row.recipeIndex = recipe;
            ASSERT_EQ(m_cook->recipes.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // The application gets a plain pointer. The fixture keeps ownership and takes the pointer
        // back in TearDown.
        m_app.getTables().noteCook = m_cook;
        // The recipe conditions' counters in works 300-302.
        for (std::uint32_t kind = 20; kind <= 22; ++kind) {
            m_app.getMissionTracker().tables().setConditionWork(MissionMgr::counterCode(kind),
                                                       static_cast<std::int32_t>(280 + kind));
        }
    }
    void TearDown() override {
        // Cleared before the delete so that m_app, which is destroyed later, does not keep a
        // dangling pointer.
        m_app.getTables().noteCook = nullptr;
        delete m_cook;
    }
    TestApp m_app;
    NoteCookTable* m_cook = nullptr;
    ZizuzTest::RecordingSink m_sink;
};

// Routes are the bits 1, 2 and 4, and a value of 0, 1 or 2 names route 1, 2 or 4. The mask joins
// the current route, the route its value names, and the routes whose values name that same one.
// For {2, 1, 1, 0} route 2 names itself and route 1 names it too, giving 1 + 2 = 3. Route 4 names
// route 1 and stays out, so joining is not followed further.
TEST_F(KX3AppRecipes, TheRouteMaskFollowsTheRouteValues) {
    const struct {
        std::int32_t route, value1, value2, value4;
        std::uint32_t mask;
    } cases[] = {
        {1, 0, 1, 2, 1},  // every route names itself
        {1, 1, 1, 2, 3},  // route 1's value names route 2
        {2, 0, 2, 2, 6},  // route 2 names route 4, and route 4 names it back
        {4, 0, 0, 0, 7},  // route 4 names route 1; then every route whose value names route 1 joins
        {2, 1, 1, 0, 3},  // route 2 names itself; route 1 joins as its value names route 2
        {4, 1, 1, 2, 4},  // route 4 names itself and no other route names route 4
        {0, 0, 1, 2, 0},
    };
    for (const auto& c : cases) {
        // Work 92 holds the current route; 94, 95 and 96 hold the values of routes 1, 2 and 4.
        m_app.setWork(92, c.route);
        m_app.setWork(94, c.value1);
        m_app.setWork(95, c.value2);
        m_app.setWork(96, c.value4);
        EXPECT_EQ(m_app.getRecipeRouteMask(), c.mask) << c.route << " " << c.value1 << c.value2 << c.value4;
    }
}

TEST_F(KX3AppRecipes, TwentyEightOfEachBringTheCookingAchievement) {
    StoreFixture store;
    // With these values each route names itself, so the mask is 2 and a recipe counts as learnt
    // through route 2's bit alone.
    m_app.setWork(92, 2);
    m_app.setWork(94, 0);
    m_app.setWork(95, 1);
    m_app.setWork(96, 2);
    // Recipe 0xFFFF addresses every row of the table. New bits are added to the stored word: bits
    // 8 and 9 set here still count when the learnt bits arrive in later calls.
    m_app.setRecipeState(0xFFFF, 1u << 8 | 1u << 9, true);
    EXPECT_EQ(m_app.getRecipeWord(30), 1u << 8 | 1u << 9) << "every row, also those past 27";
    EXPECT_FALSE(m_app.isTrophyReported(8)) << "nothing learnt yet";
    EXPECT_TRUE(m_sink.contains(2, "トロフィー判定：レシピ数：0   逸品数：28   珍妙：28"));

    // Bit 13 is learnt on route 1 and bit 12 learnt on route 2.
    m_app.setRecipeState(0xFFFF, 1u << 13, true);
    EXPECT_FALSE(m_app.isTrophyReported(8)) << "learnt on route 1, not on route 2";
    m_app.setRecipeState(0xFFFF, 1u << 12, true);
    EXPECT_TRUE(m_app.isTrophyReported(8));
    EXPECT_TRUE(store.storedAsAchieved(8));
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(20), 29) << "the conditions count every recipe";
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(21), 29);
    EXPECT_TRUE(m_sink.contains(2, "マスターミッション判定：レシピ数：29   逸品数：29   珍妙：29"));
}

TEST_F(KX3AppRecipes, WithoutCheckTheStateChangesAndOnlyTheConditionsAreRefreshed) {
    StoreFixture store;
    m_app.setWork(92, 1);
    for (std::uint32_t recipe = 0; recipe < 28; ++recipe) {
        m_app.setRecipeState(recipe, 1u << 13 | 1u << 8 | 1u << 9, false);
    }
    // The table has no row 60, so this call must leave the condition counters at 28.
    m_app.setRecipeState(60, 1u << 13, false);
    EXPECT_EQ(m_app.getRecipeWord(5), 1u << 13 | 1u << 8 | 1u << 9);
    EXPECT_FALSE(m_app.isTrophyReported(8));
    EXPECT_FALSE(m_sink.contains(2, "トロフィー判定"));
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(20), 28);
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(22), 28);

    m_app.setFlag(810);
    // Adding no bits changes no recipe. The call is used for its last argument, which runs the
    // achievement check on the state built above.
    m_app.setRecipeState(0, 0, true);
    EXPECT_FALSE(m_app.isTrophyReported(8)) << "flag 810";
    m_app.resetFlag(810);
    m_app.setFlag(799);
    m_app.setRecipeState(0, 0, true);
    EXPECT_TRUE(m_app.isTrophyReported(8)) << "flag 799 only holds back achievement 3";
}

}  // namespace
