// The controller's services for single fighters on the arena
// (battle_arena.h): the action title's rules and the markers an action's
// start clears, taking a fighter out of the battle, whether an action can
// reach anything, the quick display's request and the no-skipping flag, the
// id-pair container, a fighter's saved animation state without a clip, and
// the party's status windows given back for a retry.
#include "tests/game/battle/battle_arena.h"

#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"

namespace {

using BattleTest::FighterSpec;

// Each case calls one service of the battle controller directly on fighters placed on the arena
// and reads back the fields it changed, without running any battle frames. What a service needs is
// written by hand first: the action into the fighter's magicWork, the quick display's stage, or a
// status manager into the controller. Most services are then called again in a changed state, to
// show which part of that state decides the result. A case builds its own fighters and gets its
// own fixture object, so the cases do not depend on their order.
class ActionStart : public BattleTest::BattleArena {
protected:
    // The cast is unchecked, so it holds only while the controller's actionTitle really is a
    // UIBtlActionTitle.
    const char* title() const { return static_cast<const UIBtlActionTitle*>(m_battle->actionTitle)->getTitle(); }
    void clearTitle() { static_cast<UIBtlActionTitle*>(m_battle->actionTitle)->setTitle(""); }
};

TEST_F(ActionStart, TheTitleShowsForTitledCategoriesWithAName) {
    BattleCharWork* c = fighter({});
    ASSERT_NE(c, nullptr);
    struct Case {
        std::uint8_t category;
        std::uint32_t flags;
        const char* name;
        bool shown;
    };
    // The two rows of category 5 differ only in the flag 0x10000000, which alone decides whether
    // "Blaze" shows. Categories 0, 31 and 32 show a name with no flag at all, while 1 and 128 keep
    // it hidden.
    const Case cases[] = {
        {20, 0, "", false},         {5, 0x10000000u, "Blaze", true}, {5, 0, "Blaze", false},
        {1, 0, "Strike", false},    {31, 0, "Finale", true},         {0, 0, "Tackle", true},
        {128, 0, "Potion", false},  {32, 0, "Order", true},
    };
    for (const Case& k : cases) {
        // Without this an untitled row would still read the name left by the row before it.
        clearTitle();
        c->magicWork->action.category = k.category;
        c->magicWork->action.flags = k.flags;
        m_battle->beginAction(c, k.name);
        // The category is a std::uint8_t, which a stream prints as a character, so it is widened
        // to int for the message.
        EXPECT_STREQ(title(), k.shown ? k.name : "") << int(k.category) << " " << k.name;
    }
}

TEST_F(ActionStart, AnActionsStartClearsEveryMarker) {
    BattleCharWork* c = fighter({.id = 1});
    BattleCharWork* target = fighter({.id = 2, .x = 2.0f, .enemy = true});
    ASSERT_NE(target, nullptr);
    ASSERT_NE(m_battle->markerMgr, nullptr);
    // Both fighters put up a marker of their own, so the start of one fighter's action has to
    // clear the other's as well.
    for (BattleCharWork* actor : {c, target}) {
        actor->magicWork->action.id = 10;
        actor->magicWork->action.targetKind() = 19;
        m_battle->showActionMarkers(actor);
    }
    ASSERT_EQ(m_battle->markerMgr->countMarkers(), 2u) << "a line each";
    m_battle->beginAction(c, "");
    EXPECT_EQ(m_battle->markerMgr->countMarkers(), 0u);
}

TEST_F(ActionStart, RemovingAFighterTwiceListsItOnce) {
    BattleCharWork* c = fighter({.id = 1});
    ASSERT_NE(c, nullptr);
    // Taken as a copy before the removals, so the later comparison is with the old place and not
    // with the fighter's current one.
    const Zizuz::Math::Vector3 at = c->getPosition();
    (void)m_battle->removeFromBattle(c, false);
    (void)m_battle->removeFromBattle(c, false);
    // The entries are counted rather than searched for, because a search would also succeed on a
    // list that holds the fighter twice.
    std::uint32_t listed = 0;
    for (const BattleCharWork* left : m_battle->leftChars) {
        listed += left == c ? 1 : 0;
    }
    EXPECT_EQ(listed, 1u);
    EXPECT_FLOAT_EQ(c->getPosition().getX(), at.getX()) << "without the knock-out it stays where it is";
    (void)m_battle->removeFromBattle(c, true);
    // The fighter was already listed when this third call came, so being listed must not cut the
    // call short before the move.
    EXPECT_GE(c->getPosition().getX(), 9999.0f) << "the knock-out's leave takes it off the field";
    EXPECT_EQ(m_battle->removeFromBattle(nullptr, true), 0);
}

TEST_F(ActionStart, AnAreaActionWithNoReachablePointReachesNothing) {
    BattleCharWork* c = fighter({.id = 1});
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(m_battle->canReachActionTarget(nullptr));
    EXPECT_FALSE(m_battle->canReachActionTarget(c)) << "no action";
    auto* row = new BattleActionRow;
    row->data.id = 50;
    row->data.category = 10;
    row->data.targetKind() = 12;
    row->data.flags = 0x2;
    ASSERT_EQ(c->aiWork->actionRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    // The fighter's AI work gets the row itself, while its magicWork gets a copy of the row's data
    // on the next line. A later change has to be made in both places.
    c->aiWork->setAction(row);
    c->magicWork->action = row->data;
    c->magicWork->currentTarget = nullptr;
    // Aimed at an empty place far from everyone.
    c->magicWork->setTargetPoint(Zizuz::Math::Vector3(-15.0f, 0.0f, 15.0f));
    EXPECT_FALSE(m_battle->canReachActionTarget(c));
    EXPECT_TRUE(c->magicWork->targets.empty());
    // Not an area action: nothing hit is still no refusal.
    row->data.category = 1;
    // The copy in magicWork does not follow the row, so the category changes here too. Nothing
    // else differs from the refused call above, neither target kind nor aim.
    c->magicWork->action.category = 1;
    EXPECT_TRUE(m_battle->canReachActionTarget(c));
}

TEST_F(ActionStart, TheQuickDisplaysRequestAndTheNoSkippingFlag) {
    BattleCharWork* c = fighter({.id = 1});
    BattleCharWork* other = fighter({.id = 2, .x = 2.0f});
    ASSERT_NE(other, nullptr);
    // The running state is set by hand, with values that differ from those of the request, so any
    // overwrite would show.
    m_battle->quickStage = 2;
    m_battle->quickRequester = c;
    m_battle->quickDelay = 0.5f;
    m_battle->requestQuickDisplay(other, 0.25f);
    EXPECT_EQ(m_battle->quickStage, 2) << "a running quick display is left alone";
    EXPECT_EQ(m_battle->quickRequester, c);
    EXPECT_FLOAT_EQ(m_battle->quickDelay, 0.5f);

    // A request is taken only when no quick display runs, so the stage has to be reset first.
    m_battle->resetQuickDisplay();
    m_battle->requestQuickDisplay(c, 0.25f);
    EXPECT_EQ(m_battle->quickStage, 1);
    m_battle->setBattleFlags(0x200000u);
    EXPECT_EQ(m_battle->savedQuickRequester, c);
    EXPECT_NE(m_battle->battleFlags & 0x200000u, 0u);
    // The reset drops the request but not the saved requester, and that is what lets the clearing
    // of the flag ask again.
    m_battle->resetQuickDisplay();
    m_battle->clearBattleFlags(0x200000u);
    EXPECT_EQ(m_battle->quickStage, 1) << "asked for again";
    EXPECT_EQ(m_battle->quickRequester, c);
    // The new request gets a delay of its own, 1/12 of a second, and not the 0.25 first asked for:
    // only the requester is saved.
    EXPECT_FLOAT_EQ(m_battle->quickDelay, 1.0f / 12.0f);
    EXPECT_EQ(m_battle->savedQuickRequester, nullptr);
    EXPECT_EQ(m_battle->battleFlags & 0x200000u, 0u);
    // Other bits only set and clear.
    m_battle->setBattleFlags(0x4u);
    m_battle->clearBattleFlags(0x4u);
    EXPECT_EQ(m_battle->battleFlags & 0x4u, 0u);
}

TEST_F(ActionStart, TheIdPairsResizeToEmptyRecordsAndAFailedResizeChangesNothing) {
    Zizuz::PArray<BattleProc::IdPair> pairs;
    ASSERT_EQ(BattleProc::resizeIdPairs(pairs, 3), 0);
    ASSERT_EQ(pairs.count(), 3u);
    pairs[1].first = 7;
    // Shrinking does not keep the old records: the 7 written to slot 1 is gone and both remaining
    // pairs read -1.
    ASSERT_EQ(BattleProc::resizeIdPairs(pairs, 2), 0);
    for (const BattleProc::IdPair& pair : pairs) {
        EXPECT_EQ(pair.first, -1);
        EXPECT_EQ(pair.second, -1);
    }
    pairs[0].first = 9;
    EXPECT_EQ(BattleProc::resizeIdPairs(pairs, 0x80000000u), 13);
    ASSERT_EQ(pairs.count(), 2u) << "unchanged";
    EXPECT_EQ(pairs[0].first, 9);
    EXPECT_EQ(BattleProc::resizeIdPairs(pairs, 0), 0);
    EXPECT_EQ(pairs.count(), 0u);
}

TEST_F(ActionStart, ASwapWithoutASavedClipChangesNothing) {
    BattleCharWork* c = fighter({.id = 1});
    ASSERT_NE(c, nullptr);
    // An arbitrary pattern of bits, there to show that neither call sets or clears one.
    c->workFlags = 0x5u;
    c->swapToSavedAnim();
    EXPECT_EQ(c->savedAnim2.clip, -1);
    EXPECT_EQ(c->workFlags, 0x5u);
    EXPECT_EQ(c->savedAnimTime, -1.0f);
    c->restoreSecondAnim();
    EXPECT_EQ(c->workFlags, 0x5u) << "nothing kept: nothing restored";
}

TEST_F(ActionStart, ARetryGivesTheStatusWindowsBackAsTheSetUpLeftThem) {
    BattleStatusManager status;
    m_battle->statusManager = &status;
    BattleCharWork* a = fighter({.id = 1});
    BattleCharWork* b = fighter({.id = 2, .x = 2.0f});
    BattleCharWork* c = fighter({.id = 3, .x = 4.0f});
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    m_battle->restoreStatusWindows();
    EXPECT_EQ(status.windowCount, 0u) << "nothing saved: nothing restored";

    // The order of the party decides the order of the windows: a, b, c.
    for (BattleCharWork* member : {a, b, c}) {
        ASSERT_TRUE(m_battle->partyChars.append(member));
    }
    m_battle->registerPartyWithHud();
    ASSERT_EQ(status.windowCount, 3u);
    status.swapWindows(a, b);
    m_battle->restoreStatusWindows();
    EXPECT_EQ(status.windows[0].character, a) << "the set-up saved its windows";
    EXPECT_EQ(status.windows[1].character, b);
    status.lockSwap(b);
    // This save replaces the one made at the set-up, so the restore below brings b's lock back
    // with the windows.
    status.saveWindows();
    // The lost try: windows swapped, faded, unlocked and highlighted.
    status.swapWindows(a, c);
    status.fadeWindow(b, 0.25f, 0.0f);
    status.unlockSwap(b);
    status.updateWindow(a, true);
    status.highlight = 2;

    m_battle->restoreStatusWindows();
    ASSERT_EQ(status.windowCount, 3u);
    EXPECT_EQ(status.windows[0].character, a);
    EXPECT_EQ(status.windows[1].character, b);
    EXPECT_EQ(status.windows[2].character, c);
    EXPECT_FLOAT_EQ(status.windows[1].alpha, 1.0f);
    EXPECT_EQ(status.windows[1].swapLock, 1);
    EXPECT_EQ(status.windows[0].highlighted, 0);
    EXPECT_EQ(status.highlight, -1);

    // A member who is no longer a fighter gets no window back: the ones
    // after it move up.
    ASSERT_TRUE(m_battle->chars.remove(b));
    // Member b is still in partyChars, so it is the list of fighters that decides. Window 0 stays
    // with a, c moves from 2 to 1, and slot 2 is emptied.
    m_battle->restoreStatusWindows();
    ASSERT_EQ(status.windowCount, 2u);
    EXPECT_EQ(status.windows[0].character, a);
    EXPECT_EQ(status.windows[1].character, c);
    EXPECT_EQ(status.windows[2].character, nullptr);
    ASSERT_TRUE(m_battle->chars.append(b));

    // The end of the battle forgets what was saved.
    status.reset();
    m_battle->restoreStatusWindows();
    EXPECT_EQ(status.windowCount, 0u);
    // The status manager is a local that ends with this body, before the fixture is torn down, so
    // the controller must not keep its address.
    m_battle->statusManager = nullptr;
}

}  // namespace
