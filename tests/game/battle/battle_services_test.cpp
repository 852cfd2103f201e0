// The controller's small operations for its cut-ins, HUD, rules and scripts:
// the render targets it hands out, the id sets, the selected special craft,
// popups, brave points, the request lists and the escape help line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/post_process_targets.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/link/battle_link_point.h"
#include "game/tables/text_tables.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using Target = Zizuz::PRendering::PRenderTarget;

// Gives the application five render target slots to hand out, each filled with an address inside
// the fixture's own storage. The tests compare these addresses by identity; there is no render
// target object behind them, so nothing may read or write through them.
class BattleServices : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        // Stand-ins for the application's bust-shot targets: only their
        // addresses are handed out.
        PostProcessTargets& targets = m_app.getPostProcessTargets();
        // Blocks 0 and 1 are the bust-shot targets and blocks 2 to 4 the face targets, so the
        // first face target handed out is stand(2).
        for (int n = 0; n < 2; ++n) {
            targets.offscreen[n] = reinterpret_cast<Target*>(&m_storage[n]);
        }
        for (int n = 0; n < 3; ++n) {
            targets.large[n] = reinterpret_cast<Target*>(&m_storage[2 + n]);
        }
    }
    // The slots are cleared before the base tear-down so that the application keeps no pointer
    // into m_storage, which ends with the fixture.
    void TearDown() override {
        PostProcessTargets& targets = m_app.getPostProcessTargets();
        targets.offscreen[0] = targets.offscreen[1] = nullptr;
        for (Target*& target : targets.large) {
            target = nullptr;
        }
        AtBarFixture::TearDown();
    }
    Target* stand(int n) { return reinterpret_cast<Target*>(&m_storage[n]); }

    // Five blocks for the two offscreen and three large slots; separate blocks give every slot a
    // different address.
    alignas(16) unsigned char m_storage[5][16] = {};
};

TEST_F(BattleServices, TheBustShotAndFaceTargetsAreHandedOutOnce) {
    EXPECT_EQ(m_battle.getBustshotTarget(), stand(0));
    EXPECT_EQ(m_battle.getBustshotTarget(), stand(1));
    // Both entries are on the in-use list by now, so a further request gets null and a log line
    // instead of a target that is already taken.
    EXPECT_EQ(m_battle.getBustshotTarget(), nullptr);
    EXPECT_TRUE(logged(2, "■getBustshotTarget() 空きなし\n"));
    EXPECT_EQ(m_battle.getFaceTarget(), stand(2));
    EXPECT_EQ(m_battle.getFaceTarget(), stand(3));
    EXPECT_EQ(m_battle.getFaceTarget(), stand(4));
    EXPECT_EQ(m_battle.getFaceTarget(), nullptr);
    EXPECT_TRUE(logged(2, "■getFaceTarget() 空きなし\n"));
    // A cut-in gave the first back.
    (void)m_battle.bustshotInUse.reset();
    (void)m_battle.bustshotInUse.pushBack(stand(1));
    // With only stand(1) recorded, the search has to come back to stand(0). Choosing by the number
    // of targets in use (1) would give stand(1) a second time.
    EXPECT_EQ(m_battle.getBustshotTarget(), stand(0));
}

TEST_F(BattleServices, ATargetTheListCannotRecordIsNotHandedOut) {
    (void)m_battle.bustshotInUse.reset();
    {
        // Allocation fails only until the end of this block; the requests after it run with a
        // working heap.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(m_battle.getBustshotTarget(), nullptr)
            << "unrecorded, it would go to the next cut-in as well";
    }
    // The failed request left no entry behind, so the next one starts at stand(0) again and no
    // target is lost.
    EXPECT_EQ(m_battle.bustshotInUse.count(), 0u);
    EXPECT_EQ(m_battle.getBustshotTarget(), stand(0));
    EXPECT_EQ(m_battle.getBustshotTarget(), stand(1));
}

// The layout these checks rely on: word 1 holds the count and the ids start at word 3, so 11 words
// have room for 8 ids, in words 3 to 10.
TEST(BattleIdSets, AddingAndLookingUp) {
    std::uint16_t set[11] = {};
    BattleProc::addToIdSet(set, 0xFFFF);
    EXPECT_EQ(set[1], 0) << "-1 is never added";
    BattleProc::addToIdSet(set, 7);
    BattleProc::addToIdSet(set, 7);
    EXPECT_EQ(set[1], 1) << "an id already there";
    EXPECT_EQ(set[3], 7);
    // Ten ids are offered while 7 already holds the first place. 20 to 26 fill the seven places
    // left, ending in word 10, and 27 to 29 are dropped.
    for (std::uint16_t id = 20; id < 30; ++id) {
        BattleProc::addToIdSet(set, id);
    }
    EXPECT_EQ(set[1], 8) << "at most 8";
    EXPECT_EQ(set[10], 26);
    EXPECT_TRUE(BattleProc::idSetContains(set, 26));
    EXPECT_FALSE(BattleProc::idSetContains(set, 27));
    EXPECT_FALSE(BattleProc::idSetContains(set, 0xFFFF));
    // A count above 8 still looks at 8 ids only: the word after them is not an id.
    std::uint16_t wide[12] = {0, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Word 1 claims 9 ids. The 8 lies in word 10, the last one looked at, and the 9 in word 11,
    // which must not be reached although the count covers it.
    EXPECT_TRUE(BattleProc::idSetContains(wide, 8));
    EXPECT_FALSE(BattleProc::idSetContains(wide, 9));
}

TEST_F(BattleServices, TheSelectedSpecialCraft) {
    BattleCharWork* a = fighter(1, 10, false, false);
    a->sBreakCraftId = 120;
    EXPECT_EQ(m_battle.getSelectedSCraft(a), 120) << "no sealed crafts";
    (void)a->sealedCraftIds.pushBack(120);
    EXPECT_EQ(m_battle.getSelectedSCraft(a), 120) << "the first list does not block it";
    (void)a->craftBlockedIds.pushBack(5);
    (void)a->craftBlockedIds.pushBack(120);
    // The blocked id is the second entry of the list, so the whole list has to be searched. 0xFFFF
    // stands for no craft, and a null character gets the same answer.
    EXPECT_EQ(m_battle.getSelectedSCraft(a), 0xFFFF);
    EXPECT_EQ(m_battle.getSelectedSCraft(nullptr), 0xFFFF);
}

TEST_F(BattleServices, APopupOverAParkedCharacterIsNotShown) {
    BattlePopup popups(nullptr, nullptr);
    m_battle.popup = &popups;
    BattleCharWork* a = fighter(1, 10, false, false);
    BattleCharWork* parked = fighter(2, 10, false, false);
    parked->chara->setPosition(Zizuz::Math::Vector3(9999.0f, 0.0f, 0.0f));
    // Collects the groups in use: a slot counts as shown once its state is no longer kFree.
    const auto shown = [&] {
        std::vector<const BattlePopupGroup*> out;
        for (const BattlePopupGroup* g : popups.slots) {
            if (g->state != BattlePopupGroup::kFree) {
                out.push_back(g);
            }
        }
        return out;
    };
    m_battle.showPopup(parked, 3, 50, 0);
    EXPECT_TRUE(shown().empty());
    m_battle.showPopup(a, 3, 50, 7);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0]->character, a);
    EXPECT_EQ(shown()[0]->kind, 3);
    EXPECT_EQ(shown()[0]->layout, BattlePopupGroup::kNumber);
    // The popups object is local to the test, so the battle must let go of it before the test
    // returns.
    m_battle.popup = nullptr;
}

// Traces both gauges through their limits. The party's limit is set to 3 and the enemies' starts
// at 2, so a mix-up of the two would show.
TEST_F(BattleServices, BravePointsGoToTheSidesGauge) {
    BattleLinkPoint points;
    m_battle.linkPoint = &points;
    BattleCharWork* member = fighter(1, 10, false, false);
    BattleCharWork* enemy = fighter(2, 10, true, false);
    // The party's record is the game data's (kept to work value 120), the
    // enemies' the battle's own (2, or 5 after flag 1027).
    m_app.setWork(120, 3);
    m_battle.addBravePoints(member, 1);
    EXPECT_EQ(points.getBravePoints(BattleLinkPoint::kPartyGauge), 1);
    EXPECT_EQ(points.getEnemyBravePoints(), 0);
    m_battle.addBravePoints(enemy, 1);
    // 1 + 5 would be 6; the party's gauge stops at 3 while the enemies' stays at 1.
    m_battle.addBravePoints(member, 5);
    EXPECT_EQ(points.getBravePoints(BattleLinkPoint::kPartyGauge), 3) << "kept to work value 120";
    EXPECT_EQ(points.getEnemyBravePoints(), 1);
    m_battle.addBravePoints(enemy, 5);
    EXPECT_EQ(points.getEnemyBravePoints(), 2) << "kept to the maximum of 2";
    m_app.setFlag(1027);
    // From 2, adding 5 would give 7, which the raised maximum holds to 5.
    m_battle.addBravePoints(enemy, 5);
    EXPECT_EQ(points.getEnemyBravePoints(), 5) << "the maximum of 5 after flag 1027";
    m_battle.addBravePoints(member, -9);
    EXPECT_EQ(points.getBravePoints(BattleLinkPoint::kPartyGauge), 0) << "spending stops at 0";
    m_battle.linkPoint = nullptr;
}

TEST_F(BattleServices, RequestQueueAndEffectRequests) {
    BattleCharWork* a = fighter(1, 10, false, false);
    int data = 0;
    m_battle.queueRequest(4, a, &data);  // no queue: nothing
    Zizuz::PArray<BattleProc::QueuedRequest> queue;
    m_battle.requestQueue = &queue;
    m_battle.queueRequest(4, a, &data);
    // An id of -1 with no character and no data is queued like any other request, which makes the
    // count 2.
    m_battle.queueRequest(-1, nullptr, nullptr);
    ASSERT_EQ(queue.count(), 2u);
    EXPECT_EQ(queue[0].id, 4);
    EXPECT_EQ(queue[0].character, a);
    EXPECT_EQ(queue[0].data, &data);
    m_battle.requestQueue = nullptr;

    // The returned value is the length of the list after the addition.
    EXPECT_EQ(m_battle.addEffectRequest(1, 2, false, 0), 1u);
    EXPECT_EQ(m_battle.addEffectRequest(3, 4, false, 1), 2u);
    // Index and timer are moved off 0 so that the checks below can tell that the reset put them
    // back.
    m_battle.effectRequestIndex = 1;
    m_battle.effectRequestTimer = 0.5f;
    EXPECT_EQ(m_battle.addEffectRequest(5, 6, true, 1), 1u) << "a reset empties the list first";
    EXPECT_EQ(m_battle.effectRequestIndex, 0);
    EXPECT_EQ(m_battle.effectRequestTimer, 0.0f);
    EXPECT_EQ(m_battle.effectRequests[0].first, 5);
    EXPECT_EQ(m_battle.effectRequests[0].second, 6);
    EXPECT_EQ(m_battle.effectRequests[0].flag, 1);
}

TEST_F(BattleServices, TheEscapeHelpLine) {
    writeRows("t_text", {TableTest::row("TextTableData", {{"id", N{987}}, {"text", S("Escape chance %d%%")}}),
                         TableTest::row("TextTableData", {{"id", N{988}}, {"text", S("Cannot escape")}})});
    TextTable texts;
    m_app.getTables().text = &texts;
    m_battle.escapeRate = 40;
    EXPECT_EQ(m_battle.showEscapeHelp(0), 0);
    EXPECT_FALSE(m_app.getMessageLine().shown) << "no battle runs";
    m_battle.phase = 3;
    struct Case {
        std::int32_t state;
        const char* line;
    };
    // State 0 puts escapeRate into row 987, state 2 shows 100 in the same row whatever the rate
    // is, and state 1 takes row 988, which has no number.
    for (const Case& c : {Case{0, "Escape chance 40%"}, Case{2, "Escape chance 100%"}, Case{1, "Cannot escape"}}) {
        EXPECT_EQ(m_battle.showEscapeHelp(c.state), 0);
        EXPECT_STREQ(m_app.getMessageLine().text, c.line) << c.state;
        EXPECT_EQ(m_app.getMessageLine().x, KX3App::kDefaultMessagePlace);
    }
    // The phase goes back to 0, and the table pointer is cleared because texts is local to the
    // test.
    m_battle.phase = 0;
    m_app.getTables().text = nullptr;
}

// Each refusal breaks one condition: action 40 with a target one level short, then action 41 with
// the target at the limit. turnHoldFrames is still -1 after both.
TEST_F(BattleServices, TheConfirmationIsOnlyForActionFortyAtTheLevelLimit) {
    BattleCharWork* target = fighter(1, 10, true, false);
    ASSERT_TRUE(m_battle.targetCandidates.append(target));
    target->status.level = static_cast<std::uint16_t>(m_app.getLevelLimit() - 1);
    EXPECT_FALSE(m_battle.askUnitCommandConfirm(40)) << "below the limit";
    target->status.level = m_app.getLevelLimit();
    EXPECT_FALSE(m_battle.askUnitCommandConfirm(41));
    EXPECT_EQ(m_battle.turnHoldFrames, -1);
}

}  // namespace
