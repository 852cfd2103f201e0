// The AT bar's order as case tables: keys and their cap, the sort's tie
// rules, the kind-16 front, locks through every write, the pending icon,
// the end of a turn, insertions, swaps and the delay of an action.
#include <gtest/gtest.h>

#include "engine/core/allocation_failure.h"
#include "framework/core/math_helpers.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using Order = std::vector<int>;

class AtOrder : public BattleTest::AtBarFixture {
protected:
    void writeTables() override {
        // Magic row 4 (the reserve's refresh): wait class 30.
        writeRows("t_magic", {TableTest::row("magic", {{"id", std::int64_t{4}}, {"timeB", std::int64_t{30}}})});
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().magic = m_magic.get();
    }
    void TearDown() override {
        m_app.getTables().magic = nullptr;
        AtBarFixture::TearDown();
        m_magic.reset();
    }
    // Every main icon its delay, the second icons inactive.
    void delays(const std::vector<std::pair<BattleCharWork*, int>>& list) {
        for (const auto& [character, delay] : list) {
            main(character)->setDelay(delay);
        }
    }
    std::unique_ptr<MagicTable> m_magic;
};

TEST_F(AtOrder, KeysAreCappedAt999AndDelaysStoredSo) {
    BattleCharWork* a = fighter(1);
    UIBtlAtIcon* icon = main(a);
    struct Case {
        int delay, extra, storedDelay, key;
    };
    const Case cases[] = {
        {600, 600, 600, 999},   // the key of 600 + 600
        {1000, -1, 999, 999},   // a delay of 1000 or more is stored as 999
        {0, -1, 0, 0},          // key 0
        {-5, 30, -5, 30},       // negative values are stored as they are and count 0
        {-1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        icon->setDelay(c.delay);
        icon->setExtraDelay(c.extra);
        EXPECT_EQ(icon->delay, c.storedDelay) << c.delay;
        EXPECT_EQ(icon->orderKey(), c.key) << c.delay << " + " << c.extra;
    }
    icon->setDelay(-1);
    icon->setExtraDelay(-1);
    EXPECT_FALSE(icon->isActive());
    icon->setExtraDelay(0);
    EXPECT_TRUE(icon->isActive()) << "an extra delay alone makes an icon active";
}

TEST_F(AtOrder, TheSortsTieRules) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    BattleCharWork* c = fighter(3);
    struct Case {
        const char* what;
        int a, b, c;        // main icons' delays
        int secondOfA;      // -1 inactive
        Order expected;
    };
    const Case cases[] = {
        {"by key", 50, 20, 30, -1, {2, 3, 1}},
        {"equal keys keep the strip order", 20, 20, 20, -1, {1, 2, 3}},
        {"key 0: the main icons' strip order", 0, 0, 30, -1, {1, 2, 3}},
        // At key 0 a character's main icon goes before its own second icon,
        // and before another character's main icon standing later.
        {"key 0 with a second icon", 0, 0, 30, 0, {1, -1, 2, 3}},
    };
    for (const Case& k : cases) {
        m_bar->reset(true);
        delays({{a, k.a}, {b, k.b}, {c, k.c}});
        second(a)->setDelay(k.secondOfA);
        EXPECT_EQ(order(), k.expected) << k.what;
    }
    // The strip order set by one sort decides the next tie.
    m_bar->reset(true);
    delays({{a, 30}, {b, 10}, {c, 30}});
    EXPECT_EQ(order(), (Order{2, 1, 3}));
    main(b)->setDelay(30);
    EXPECT_EQ(order(), (Order{2, 1, 3})) << "b now ties and stands first in the strip";

    // At key 0 a held icon (locked or grouped) is never exchanged: it keeps
    // its strip place though its main icon stands after it, and the others
    // pass it only by key.
    for (const std::uint32_t held : {0u, UIBtlAtIcon::kLocked, UIBtlAtIcon::kGrouped}) {
        m_bar->reset(true);
        delays({{b, 10}, {a, 30}, {c, 40}});
        second(a)->setDelay(20);
        EXPECT_EQ(order(), (Order{2, -1, 1, 3}));
        for (BattleCharWork* character : {a, b}) {
            main(character)->setDelay(0);
        }
        second(a)->setDelay(0);
        second(a)->iconFlags |= held;
        EXPECT_EQ(order(), held != 0 ? (Order{2, -1, 1, 3}) : (Order{2, 1, -1, 3})) << held;
        second(a)->iconFlags &= ~held;
    }
}

TEST_F(AtOrder, AKind16FrontStaysFirstWithKeepTop) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    delays({{a, 50}, {b, 20}});
    EXPECT_EQ(order(), (Order{2, 1}));
    m_bar->swapActors(a, b);
    // The kind-16 condition is the second list's guard break.
    ConditionSlot& slot = a->magicWork->cond2[0];
    slot.kind = 16;
    slot.active = 1;
    m_bar->icons->sortIcons(true);
    EXPECT_EQ(stripOrder()[0], 1) << "kept in front though b's key is smaller";
    m_bar->icons->sortIcons(false);
    EXPECT_EQ(stripOrder()[0], 2) << "without keepTop the key decides";
}

TEST_F(AtOrder, ALockedSecondIconKeepsItsDelaysUntilItsTurnEnds) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    delays({{a, 0}, {b, 40}});
    ASSERT_EQ(m_bar->nextActor(false), a);
    UIBtlAtIcon* locked = second(a);
    locked->setDelay(25);
    locked->setExtraDelay(5);
    locked->iconFlags |= UIBtlAtIcon::kLocked;
    m_bar->moveIcon(a, 70, true, true);
    m_bar->setExtraDelay(a, 9, true, true);
    (void)m_bar->insertActor(a, false, false, 0);
    EXPECT_EQ(locked->delay, 25);
    EXPECT_EQ(locked->extraDelay, 5) << "through moveIcon, setExtraDelay and insertActor";
    main(a)->setDelay(-1);
    (void)m_bar->nextActor(false);
    EXPECT_EQ(locked->delay, 25) << "nextActor's subtraction passes it over";
    EXPECT_TRUE(locked->isLocked());
    m_bar->currentActor = a;
    (void)m_bar->nextActor(true);
    EXPECT_FALSE(locked->isLocked()) << "an advancing nextActor unlocks the previous actor's icons";
}

// Before each new order a main icon hands its place to its character's
// first second icon in strip order, when that one is active and unlocked;
// with more second icons than the bar's lists per character hold (six
// here), the strip is scanned to the same answer.
TEST_F(AtOrder, AMainIconHandsOverToItsFirstSecondIcon) {
    struct Case {
        int borrowed;  // other fighters' second icons given to a
        int ownSecond;  // a's own second icon's delay
        bool handsOver;
    };
    const Case cases[] = {{1, 15, true}, {1, -1, false}, {5, 15, true}, {5, -1, false}};
    std::uint16_t id = 1;
    for (const Case& c : cases) {
        m_bar->removeAllActors();
        BattleCharWork* a = fighter(id++);
        std::vector<UIBtlAtIcon*> borrowed;
        for (int n = 0; n < c.borrowed; ++n) {
            UIBtlAtIcon* other = second(fighter(id++));
            other->setDelay(20 + n);
            borrowed.push_back(other);
        }
        for (UIBtlAtIcon* other : borrowed) {
            other->actor = a;
        }
        UIBtlAtIcon* ownMain = main(a);
        UIBtlAtIcon* ownSecond = m_bar->icons->strip[1];
        ASSERT_EQ(ownSecond->actor, a);
        ownMain->setDelay(0);
        ownSecond->setDelay(c.ownSecond);
        m_bar->icons->settleIcons();
        EXPECT_EQ(ownMain->isSecond(), c.handsOver) << c.borrowed << " " << c.ownSecond;
        EXPECT_EQ(ownSecond->isSecond(), !c.handsOver) << "the first second icon, none of the borrowed ones";
        for (const UIBtlAtIcon* other : borrowed) {
            EXPECT_TRUE(other->isSecond());
        }
        for (UIBtlAtIcon* other : borrowed) {
            other->actor = nullptr;
        }
    }
}

TEST_F(AtOrder, TheEndOfATurnMovesTheOrderOn) {
    EXPECT_EQ(m_bar->nextActor(true), nullptr) << "an empty bar";
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    BattleCharWork* c = fighter(3);
    a->aiWork->algoRows.pushBack(new AlgoRow{});
    a->aiWork->algoRows[0]->condition = 1;
    EXPECT_EQ(m_bar->nextActor(false), nullptr) << "no active icon: no order";
    EXPECT_EQ(main(a)->delay, -1) << "nothing changes";
    delays({{a, 30}, {b, 12}, {c, 50}});
    EXPECT_EQ(m_bar->nextActor(false), b);
    EXPECT_EQ(m_bar->currentActor, b);
    EXPECT_EQ(main(a)->delay, 18);
    EXPECT_EQ(main(b)->delay, 0);
    EXPECT_EQ(main(c)->delay, 38);
    EXPECT_EQ(a->aiWork->algoRows[0]->counter, 12) << "the AI counts the elapsed AT";
}

TEST_F(AtOrder, AReserveMemberRefreshesByTheWaitOfMagicFour) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* r = fighter(2, 15);
    (void)m_battle.reserveParty.append(r);
    delays({{a, 20}, {r, 30}});
    EXPECT_EQ(order(), (Order{1})) << "a reserve member takes no place";
    (void)m_bar->nextActor(false);
    EXPECT_EQ(main(r)->delay, 10) << "30 - 20";
    main(a)->setDelay(15);
    (void)m_bar->nextActor(false);
    EXPECT_EQ(main(r)->delay, 200) << "at 0 or less: 30 x 100 / 15";
}

TEST_F(AtOrder, WithoutMagicFourTheReserveKeepsItsDelay) {
    m_app.getTables().magic = nullptr;
    BattleCharWork* a = fighter(1);
    BattleCharWork* r = fighter(2, 15);
    (void)m_battle.reserveParty.append(r);
    delays({{a, 20}, {r, 5}});
    (void)m_bar->nextActor(false);
    EXPECT_EQ(main(r)->delay, 5) << "kept, and logged once a run";
}

TEST_F(AtOrder, ThePendingIcon) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    delays({{a, 10}, {b, 40}});
    m_bar->setPending(b, 999);
    EXPECT_EQ(order(), (Order{1, 2})) << "with the largest key it is never shown";
    m_bar->setPending(b, 20);
    EXPECT_EQ(order(), (Order{1, 1002, 2})) << "in front of the first icon ordering after it";
    second(b)->setDelay(20);
    EXPECT_EQ(order(), (Order{1, -2, 1002, 2})) << "an equal key: after its own second icon";
    second(b)->setDelay(-1);
    m_bar->cancelPending(a, true);
    EXPECT_EQ(m_bar->pendingIcon->actor, b) << "another character's pending icon stays";
    m_bar->cancelPending(nullptr, true);
    EXPECT_EQ(m_bar->pendingIcon->actor, nullptr);
    EXPECT_EQ(order(), (Order{1, 2}));

    // Committed at the turn's end: the second icon takes the delay, locked.
    m_bar->setPending(a, 0);
    m_bar->currentActor = a;
    ASSERT_EQ(m_bar->nextActor(true), a);
    EXPECT_EQ(m_bar->pendingIcon->delay, -1);
    EXPECT_TRUE(second(a)->isLocked());
    EXPECT_EQ(order(), (Order{-1, 1, 2})) << "the extra turn at once";
}

TEST_F(AtOrder, InsertingAtAPlace) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    BattleCharWork* c = fighter(3);
    BattleCharWork* d = fighter(4);
    delays({{a, 10}, {b, 20}, {c, 30}, {d, 40}});
    m_battle.phase = 2;
    m_bar->currentActor = a;
    EXPECT_FALSE(m_bar->insertActor(d, true, false, 1)) << "a stays in front";
    EXPECT_EQ(order(false), (Order{1, 4, 2, 3}));
    EXPECT_EQ(main(d)->delay, 10) << "the delay of the icon it follows";
    EXPECT_NE(main(d)->iconFlags & UIBtlAtIcon::kSBreakMark, 0u);

    // A place beyond the active ones puts the icon after them, with the
    // delay of the last of them, so that it orders there.
    m_bar->reset(true);
    delays({{a, 10}, {b, 20}, {c, 30}, {d, 40}});
    m_bar->currentActor = a;
    EXPECT_TRUE(m_bar->insertActor(a, false, false, 9)) << "b is in front now";
    EXPECT_EQ(m_bar->currentActor, b);
    EXPECT_EQ(order(false), (Order{2, 3, 4, 1}));
    EXPECT_EQ(order(true), (Order{2, 3, 4, 1}));
    EXPECT_EQ(main(a)->delay, 40);
    EXPECT_EQ(stripOrder().size(), 8u) << "no icon is lost";

    // Inserted at the front, the insert names the new current actor.
    m_bar->reset(true);
    delays({{a, 10}, {b, 20}, {c, 30}, {d, 40}});
    m_bar->currentActor = a;
    EXPECT_TRUE(m_bar->insertActor(c, false, false, 0));
    EXPECT_EQ(m_bar->currentActor, c);
    EXPECT_EQ(main(c)->delay, 0);
}

TEST_F(AtOrder, AnSBreakRequesterChangesOnlyItsOwnIcon) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    delays({{a, 10}, {b, 30}});
    m_battle.phase = 2;
    b->workFlags |= BattleCharWork::kSBreakRequested;
    (void)order();
    const Order before = stripOrder();
    EXPECT_FALSE(m_bar->insertActor(b, true, false, 0));
    EXPECT_EQ(stripOrder(), before) << "the strip is not rewritten";
    EXPECT_EQ(main(b)->delay, 0) << "its own icon";
    EXPECT_EQ(main(a)->delay, 10);
}

TEST_F(AtOrder, SwappingTwoCharacters) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    const Order before = stripOrder();
    m_bar->swapActors(a, a);
    m_bar->swapActors(a, nullptr);
    EXPECT_EQ(stripOrder(), before) << "the same character twice, or a missing one: nothing";
    m_bar->swapActors(a, b);
    EXPECT_EQ(stripOrder(), (Order{2, -1, 1, -2})) << "the main icons change places";
}

TEST_F(AtOrder, TheDelayOfAnAction) {
    BattleCharWork* a = fighter(1, 25);
    BattleCharWork* still = fighter(2, 0);
    BattleCharWork* backwards = fighter(3, -4);
    EXPECT_EQ(m_bar->delayFor(a, 50), 200);
    EXPECT_EQ(m_bar->delayFor(a, 0x132), 200) << "only the low 8 bits count";
    EXPECT_EQ(m_bar->delayFor(a, 7), 28) << "integer division";
    EXPECT_EQ(m_bar->delayFor(still, 50), 1000) << "the effective speed is at least 5";
    EXPECT_EQ(m_bar->delayFor(backwards, 50), 1000);
    EXPECT_EQ(m_bar->delayFor(nullptr, 50), 10000);
}

TEST_F(AtOrder, OffFieldSetAsideAndDownCharactersTakeNoPlace) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* off = fighter(2);
    BattleCharWork* left = fighter(3);
    BattleCharWork* down = fighter(4);
    delays({{a, 40}, {off, 10}, {left, 10}, {down, 10}});
    off->stateFlags |= BattleCharWork::kOffField;
    (void)m_battle.leftChars.append(left);
    down->status.hp = 0;
    EXPECT_EQ(order(), (Order{1}));
    EXPECT_FALSE(m_bar->isIconActive(main(off)));
    const Order strip = stripOrder();
    EXPECT_EQ(Order(strip.begin(), strip.begin() + 3), (Order{3, 4, 1}))
        << "set-aside and down icons still sort by key; the off-field one sorts with the inactive ones";
}

TEST_F(AtOrder, AddingAndRemovingCharacters) {
    BattleCharWork* a = fighter(1);
    EXPECT_EQ(m_bar->indicatorCount, 1u);
    ASSERT_NE(m_bar->pendingIcon, nullptr) << "the first character brings the pending icon";
    EXPECT_EQ(main(a)->serial, 0);
    EXPECT_EQ(second(a)->serial, 1);
    EXPECT_GE(m_bar->addActor(a), 0) << "added again: the old icons go first";
    EXPECT_EQ(stripOrder().size(), 2u);
    EXPECT_EQ(main(a)->serial, 2);
    BattleCharWork* alternate = fighter(2, 10, true, false);
    alternate->stateFlags |= BattleCharWork::kAlternateForm;
    EXPECT_EQ(m_bar->addActor(alternate), -1) << "an alternate form without algorithm rows";
    EXPECT_EQ(m_bar->loadFaceImage(a, 107), 0) << "slot 107 is not a face slot";
    EXPECT_EQ(m_bar->loadFaceImage(a, 74), 0);
    EXPECT_EQ(m_bar->loadFaceImage(a, 106), 106) << "an image expected there already";
    m_bar->removeActor(a);
    EXPECT_TRUE(stripOrder().empty());
    EXPECT_EQ(m_bar->indicatorCount, 0u);
}

// Every allocation of an add failing in turn: the character is either on
// the bar with both icons and its indicator or not on it at all, and the
// bar goes on (removed, added again, drawn).
TEST_F(AtOrder, AnAddThatRunsOutOfMemoryLeavesNothingHalfMade) {
    BattleCharWork* a = fighter(1, 10, false, false);
    BattleCharWork* b = fighter(2, 10, false, false);
    std::uint32_t refused = 0;
    bool failed = true;
    for (std::uint32_t n = 1; failed && n < 10000; ++n) {
        // A fresh bar each time, so that the pending icon is made by this add too.
        m_battle.atManager = nullptr;
        m_bar = std::make_unique<BattleAtManager>(&m_battle);
        m_battle.atManager = m_bar.get();
        FailNthAllocationOnThisThread(n);
        const std::int32_t face = m_bar->addActor(a);
        failed = FailNthAllocationOnThisThread(0) == 0;
        const bool onBar = main(a) != nullptr;
        EXPECT_EQ(onBar, second(a) != nullptr) << "allocation " << n;
        EXPECT_EQ(m_bar->indicatorCount, onBar ? 1u : 0u) << "allocation " << n;
        EXPECT_EQ(face < 0, !onBar) << "allocation " << n;
        EXPECT_EQ(m_bar->pendingIcon == nullptr, m_bar->pendingIndicator == nullptr) << "allocation " << n;
        for (std::uint32_t k = 0; k < m_bar->indicatorCount; ++k) {
            ASSERT_NE(m_bar->indicators[k], nullptr) << "allocation " << n;
        }
        refused += onBar ? 0 : 1;
        ASSERT_GE(m_bar->addActor(b), 0) << "allocation " << n;
        (void)m_bar->update(1.0f / 30.0f);
        m_bar->render();
        m_bar->removeActor(a);
        EXPECT_EQ(main(a), nullptr);
    }
    EXPECT_FALSE(failed) << "an add with no failing allocation";
    EXPECT_GE(refused, 3u) << "the icons and the indicator each refused";
}

}  // namespace
