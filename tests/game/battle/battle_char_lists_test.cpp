// The controller's small list services: the key sort (ties left where its
// exchanges put them), each side numbered across the field, the script
// effects on the last marked fighter, the item grant, the unseal by id, the
// meter preview and the cut-in lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <string>
#include <vector>

#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/ui_btl_popup_text.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class BattleCharLists : public BattleTest::AtBarFixture {
protected:
    BattleCharWork* at(std::uint16_t id, float x, float z, bool enemy = false) {
        BattleCharWork* c = fighter(id, 10, enemy, false);
        c->chara->setPosition(Vector3(x, 0.0f, z));
        return c;
    }
    static std::vector<BattleCharWork*> items(const BattleCharList& list) { return {list.begin(), list.end()}; }
    static void fill(BattleCharList& list, const std::vector<BattleCharWork*>& fighters) {
        list.clear();
        for (BattleCharWork* c : fighters) {
            ASSERT_TRUE(list.append(c));
        }
    }
};

TEST_F(BattleCharLists, EachKeyOrdersByExchangesOnStrictlyBetterKeysOnly) {
    BattleCharWork* a = at(1, 0.0f, 6.0f);
    BattleCharWork* b = at(2, 0.0f, 6.0f);
    BattleCharWork* c = at(3, 0.0f, 2.0f);
    BattleCharWork* reference = at(9, 0.0f, 0.0f);
    // HP shares 50, 50, 20: the exchange of a and c passes b, so the two
    // equal ones end up the other way round (a stable sort would keep a, b).
    a->status.hp = 50;
    b->status.hp = 50;
    c->status.hp = 20;
    a->status.maxEp = b->status.maxEp = c->status.maxEp = 200;
    a->status.ep = 200;
    b->status.ep = 100;
    c->status.ep = 100;
    a->status.maxCp = b->status.maxCp = c->status.maxCp = 300;
    a->status.cp = 3;   // 1 %
    b->status.cp = 2;   // 0 % (truncated)
    c->status.cp = 299; // 99 %
    ASSERT_GE(m_bar->addActor(a), 0);
    ASSERT_GE(m_bar->addActor(c), 0);
    main(a)->delay = 30;
    main(c)->delay = 10;
    struct Case {
        std::uint8_t key;
        std::vector<BattleCharWork*> expected;
    };
    const Case cases[] = {
        {0, {c, b, a}},  // nearest; a and b tie at 6 and were exchanged in passing
        {1, {c, b, a}},
        {2, {b, c, a}},  // 100, 50, 50: b then c (j = 2 never beats the new first)
        {3, {b, a, c}},
        {4, {b, c, a}},  // b has no icon (-1), then 10, 30
        {5, {a, b, c}},  // farthest first, the tie left in list order
        {6, {a, b, c}},  // no sorting
    };
    for (const Case& test : cases) {
        BattleCharList list;
        fill(list, {a, b, c});
        m_battle.sortChars(list, BattleProc::CharSortSpec{reference, test.key});
        EXPECT_EQ(items(list), test.expected) << "key " << int(test.key);
    }

    // A maximum of 0 counts as a share of 0: first for key 1.
    b->status.maxHp = 0;
    b->status.hp = 0;
    a->status.hp = 1;
    BattleCharList list;
    fill(list, {a, c, b});
    m_battle.sortChars(list, BattleProc::CharSortSpec{reference, 1});
    EXPECT_EQ(items(list), (std::vector<BattleCharWork*>{b, a, c}));
}

TEST_F(BattleCharLists, EachSideIsNumberedFromTheFlankOfItsFarPoint) {
    BattleCharWork* left = at(1, -2.0f, 0.0f);
    BattleCharWork* middle = at(2, 0.0f, 0.0f);
    BattleCharWork* right = at(3, 2.0f, 0.0f);
    BattleCharWork* e1 = at(100, -3.0f, 10.0f, true);
    BattleCharWork* e2 = at(101, 3.0f, 10.0f, true);
    // A hidden enemy far off moves neither centre nor takes a number.
    BattleCharWork* hidden = at(102, 50.0f, 10.0f, true);
    hidden->chara->setFlags(CharWork::kFlagInactive);
    hidden->sideOrder = 77;
    BattleCharList& party = m_battle.activeParty;
    fill(party, {left, middle, right});

    m_battle.assignSideOrder();
    // The party looks from (0, 0, 0) towards (0, 0, 10): its far point lies
    // at +x, the enemies' at -x.
    EXPECT_EQ(right->sideOrder, 0);
    EXPECT_EQ(middle->sideOrder, 1);
    EXPECT_EQ(left->sideOrder, 2);
    EXPECT_EQ(e1->sideOrder, 0);
    EXPECT_EQ(e2->sideOrder, 1);
    EXPECT_EQ(hidden->sideOrder, 77);

    // No party on the field: nobody is numbered, the enemies keep theirs.
    e1->sideOrder = 5;
    party.clear();
    m_battle.assignSideOrder();
    EXPECT_EQ(e1->sideOrder, 5);
}

TEST_F(BattleCharLists, ScriptEffectsActOnTheLastMarkedFighterAndTakeItOff) {
    BattlePopup popup(nullptr, nullptr);
    m_battle.popup = &popup;
    BattleCharWork* first = at(1, 0.0f, 0.0f);
    BattleCharWork* last = at(2, 1.0f, 0.0f);
    last->status.maxCp = 100;
    last->status.cp = 50;

    EXPECT_EQ(m_battle.applyToLastMarked(2, true), 0u) << "nothing marked";
    fill(m_battle.markedChars, {first, last});

    // Kinds 4 and 5 only set the switch.
    EXPECT_EQ(m_battle.applyToLastMarked(4, false), 0u);
    EXPECT_EQ(m_battle.markedSwitch, 1);
    EXPECT_EQ(m_battle.applyToLastMarked(5, false), 0u);
    EXPECT_EQ(m_battle.markedSwitch, 0);
    EXPECT_EQ(m_battle.markedChars.count(), 2u);

    // Kind 2 without the flag: 10 CP, no popup.
    EXPECT_EQ(m_battle.applyToLastMarked(2, false), 2u);
    EXPECT_EQ(last->status.cp, 60);
    EXPECT_FALSE(popup.isBusy());
    EXPECT_EQ(items(m_battle.markedChars), (std::vector<BattleCharWork*>{first}));
    // With the flag the popup shows the gain as -10 (kind 6).
    first->status.maxCp = 100;
    EXPECT_EQ(m_battle.applyToLastMarked(2, true), 1u);
    EXPECT_EQ(first->status.cp, 10);
    ASSERT_TRUE(popup.isBusy());
    const auto shown = std::find_if(std::begin(popup.slots), std::end(popup.slots),
                                    [](const BattlePopupGroup* g) { return g->state == BattlePopupGroup::kShowing; });
    ASSERT_NE(shown, std::end(popup.slots));
    EXPECT_EQ((*shown)->kind, 6);
    EXPECT_EQ(std::count_if(std::begin((*shown)->glyphs), std::end((*shown)->glyphs),
                            [](const UIBtlPopupText* t) { return t->state != UIBtlPopupText::kIdle; }),
              2)
        << "the two digits of the 10 CP";
    EXPECT_TRUE(m_battle.markedChars.empty());

    // An unknown kind still takes the fighter off.
    fill(m_battle.markedChars, {first});
    EXPECT_EQ(m_battle.applyToLastMarked(9, true), 1u);
    EXPECT_TRUE(m_battle.markedChars.empty());
    m_battle.popup = nullptr;
}

TEST_F(BattleCharLists, TheFlagConditionsLastTheirTurnsOrTheRunsValue) {
    BattleCharWork* f = at(1, 0.0f, 0.0f);
    m_app.setFlag(818);  // condition 0x8
    m_app.setFlag(821);  // condition 0x4
    fill(m_battle.markedChars, {f});
    EXPECT_EQ(m_battle.applyToLastMarked(6, false), 1u);
    const ConditionSlot* slow = f->magicWork->findConditionSlot(0x8, false, false);
    const ConditionSlot* second = f->magicWork->findConditionSlot(0x4, false, false);
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(slow->turns, 254);
    EXPECT_EQ(f->magicWork->findConditionSlot(0x1, false, false), nullptr) << "flag 819 is clear";

    // In an endless-dungeon run the run's value of each pair is asked.
    f->magicWork->cureCondition(0x8 | 0x4, false);
    m_app.setFlag(29256);
    fill(m_battle.markedChars, {f});
    (void)m_battle.applyToLastMarked(6, false);
    ASSERT_NE(m_app.getInfinity(), nullptr);
    EXPECT_TRUE(logged(1, "notfound MazeDefine: 101\n"));
    EXPECT_TRUE(logged(1, "notfound MazeDefine: 106\n"));
    EXPECT_FALSE(logged(1, "notfound MazeDefine: 102\n")) << "flag 819 is clear";
    m_app.resetFlag(29256);
    m_app.resetFlag(818);
    m_app.resetFlag(821);
}

TEST_F(BattleCharLists, GrantsUnsealsPreviewsAndCutInLists) {
    // Only item 40, only once.
    m_battle.addPendingItem(41);
    m_battle.addPendingItem(40);
    m_battle.addPendingItem(40);
    ASSERT_EQ(m_battle.pendingDrops.count(), 1u);
    EXPECT_EQ(m_battle.pendingDrops[0], 40u);

    BattleCharWork* f = at(5, 0.0f, 0.0f);
    f->sealCraft(100);
    f->sealCraft(101);
    f->sealCraft(102);
    m_battle.unsealAction(5, 999);
    EXPECT_EQ(f->sealedCraftIds.count(), 3u) << "an id not sealed changes nothing";
    m_battle.unsealAction(5, 100);
    ASSERT_EQ(f->sealedCraftIds.count(), 2u);
    EXPECT_EQ(f->sealedCraftIds[0], 102) << "the last id takes the freed place";
    m_battle.unsealAction(77, 101);
    EXPECT_EQ(f->sealedCraftIds.count(), 2u) << "no fighter of the id";

    BattleMiniStatusMeter meters;
    m_battle.miniMeters = &meters;
    ASSERT_TRUE(meters.add(f));
    m_battle.showMeterPreview(f, 2, 30, 40);
    EXPECT_EQ(meters.findMeter(f)->previewKind, 2);
    EXPECT_EQ(meters.findMeter(f)->previewValues[1], 40);
    meters.clearPreviews(nullptr);
    f->chara->setPosition(Vector3(9999.0f, 0.0f, 0.0f));
    m_battle.showMeterPreview(f, 1, 30, 40);
    EXPECT_EQ(meters.findMeter(f)->previewKind, -1) << "a parked fighter shows none";
    m_battle.miniMeters = nullptr;

    UIItem a;
    UIItem b;
    UIItem c;
    for (UIItem* item : {&a, &b, &c}) {
        ASSERT_EQ(m_battle.cutInChars.pushBack(item), Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_battle.removeCutInChar(&a);
    ASSERT_EQ(m_battle.cutInChars.count(), 2u);
    EXPECT_EQ(m_battle.cutInChars[0], &c);
    m_battle.removeCutInChar2(&b);
    EXPECT_EQ(m_battle.cutInChars.count(), 2u) << "the second list holds nothing";
    m_battle.removeCutInChar(&b);
    m_battle.removeCutInChar(&c);
    EXPECT_EQ(m_battle.cutInChars.count(), 0u);
    EXPECT_EQ(m_battle.cutInChars.begin(), nullptr) << "an emptied list frees its storage";
}

}  // namespace
