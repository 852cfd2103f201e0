// The controller's lists and queries: an action's targets with the master
// quartz's draw, the locked target and the curable target first; the
// stat-effect classes; the brave orders the battle offers with its grants;
// the candidate lists, the request flush and the small queries.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/battle_targets.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;

// Adds two tables to the shared battle fixture: magic rows written as table data, and a master
// quartz table the tests fill in memory. The app sees both through plain pointers, so set-up and
// tear-down have to bracket every use of m_battle.
class BattleLists : public BattleTest::AtBarFixture {
protected:
    void writeTables() override {
        std::vector<TblTool::Row> rows;
        // Orders of the brave-order list (kind 6), their sort numbers in aux1.
        for (const auto& [id, sort] : std::vector<std::pair<N, N>>{{600, 3}, {601, 1}, {602, 2}, {580, 0}}) {
            rows.push_back(TableTest::row("magic", {{"id", id}, {"ownerId", N{1}}, {"category", N{32}},
                                                    {"magicKind", N{6}}, {"aux1", sort}}));
        }
        writeRows("t_magic", rows);
    }
    void SetUp() override {
        AtBarFixture::SetUp();
        // Built only after the base set-up, because m_app must be ready before its table pointers
        // can be filled in.
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().magic = m_magic.get();
        m_quartz = std::make_unique<MasterQuartzTable>();
        m_app.getTables().masterQuartz = m_quartz.get();
    }
    void TearDown() override {
        // The pointers are cleared before the base tears down, while both tables still exist; the
        // tables themselves go later, with the fixture object.
        m_app.getTables().masterQuartz = nullptr;
        m_app.getTables().magic = nullptr;
        AtBarFixture::TearDown();
    }
    // A master quartz of the id whose level 1 draws enemy attacks at the chance.
    void drawingQuartz(std::uint32_t n, std::uint16_t id, float chance, std::uint16_t level = 1) {
        // n is the slot in the table, not the id. A second call with the same n overwrites the
        // row, which is how a test changes the level of a quartz already in use.
        MasterQuartzRecord& record = m_quartz->quartz[n];
        record.id = id;
        record.levels[0].level = level;
        record.levels[0].effects[0] = {32, {chance, -1.0f, -1.0f}};
        // The owned record stays at level 1 whatever level the row got, so passing another level
        // leaves the owned one without a row. The id must already have a record in the item area,
        // as the result is used unchecked.
        m_app.getItemManager()->area().findMasterQuartzRecord(id)->level = 1;
    }
    // Yields the pointers themselves, not id numbers, so a comparison checks both who is in the
    // list and in what order.
    std::vector<BattleCharWork*> ids(const BattleCharList& list) { return {list.begin(), list.end()}; }

    std::unique_ptr<MagicTable> m_magic;
    std::unique_ptr<MasterQuartzTable> m_quartz;
};

TEST_F(BattleLists, AnEnemyAttackIsDrawnOntoTheFirstWinningQuartz) {
    BattleCharWork* enemy = fighter(100, 10, true, false);
    BattleCharWork* a = fighter(1, 10, false, false);
    BattleCharWork* b = fighter(2, 10, false, false);
    BattleCharWork* c = fighter(3, 10, false, false);
    drawingQuartz(0, 3570, 100.0f);
    // Two holders, in different quartz slots, and a with none: the draw has to skip a, look beyond
    // the first slot's owner and still settle on b alone.
    b->quartz[0] = 3570;
    c->quartz[1] = 3570;
    BattleCharList out;
    TargetRequest request{enemy, 0, 2};
    m_battle.collectTargets(out, request);
    EXPECT_EQ(ids(out), (std::vector<BattleCharWork*>{b})) << "every roll falls below 100: the first wins";
    EXPECT_TRUE(logged(2, "★敵を引き付ける 効果、確率(100％)"));
    (void)a;

    // A quartz whose level has no row draws nothing and says so.
    drawingQuartz(0, 3570, 100.0f, 7);
    // The same list is passed again. It held one entry and now counts three, not four, so
    // collectTargets starts from an empty list.
    m_battle.collectTargets(out, request);
    EXPECT_EQ(out.count(), 3u);
    EXPECT_TRUE(logged(1, "マスタークオーツデータのレベル参照がおかしいと思われる id:3570 lv:1\n"));
}

TEST_F(BattleLists, APartyActorsTargetsPutTheLockedAndTheCurableFirst) {
    BattleCharWork* actor = fighter(1, 10, false, false);
    BattleCharWork* e1 = fighter(100, 10, true, false);
    BattleCharWork* e2 = fighter(101, 10, true, false);
    BattleCharWork* e3 = fighter(102, 10, true, false);
    BattleCharList out;
    TargetRequest plain{actor, 0, 9};
    m_battle.collectTargets(out, plain);
    EXPECT_EQ(ids(out), (std::vector<BattleCharWork*>{e1, e2, e3})) << "no lock and no cure: as sorted";
    // The lock alone is not enough to reorder; the request must also carry kTargetLockedFirst.
    // Then e3 moves to the front and e1 and e2 keep their order.
    actor->magicWork->lockedTarget = e3;
    TargetRequest locked{actor, kTargetLockedFirst, 9};
    m_battle.collectTargets(out, locked);
    EXPECT_EQ(ids(out), (std::vector<BattleCharWork*>{e3, e1, e2}));

    // A cure of poison (kind 50, mask 0x1) aims at the side and picks the
    // poisoned one; 76 also needs a curable entry.
    MagicData cure;
    cure.id = 10;
    cure.flags = 0x1;
    cure.effects[0].type = 50;
    actor->magicWork->setPrepared(cure);
    BattleCharWork* ally = fighter(2, 10, false, false);
    BattleCharWork* poisoned = fighter(3, 10, false, false);
    ASSERT_TRUE(poisoned->magicWork->addCondition(0x1, false, 3, 0, 100));
    m_battle.collectTargets(out, plain);
    // The poisoned fighter was created last, yet leads; the others follow in their former order,
    // and the actor counts among its own side's targets.
    EXPECT_EQ(ids(out), (std::vector<BattleCharWork*>{poisoned, actor, ally}));

    // Without a curable target a stat effect picks the sort kind.
    cure.effects[0].type = 102;
    actor->magicWork->setPrepared(cure);
    TargetRequest sorted{actor, 0, 9};
    m_battle.collectTargets(out, sorted);
    // The request is also an output: it went in with 9 and collectTargets left the chosen sort
    // kind, 3, in it.
    EXPECT_EQ(sorted.sortKind, 3);
}

TEST_F(BattleLists, ASummonWhoseModelIsPutAwayIsNoTarget) {
    BattleCharWork* actor = fighter(1, 10, false, false);
    BattleCharWork* shown = fighter(100, 10, true, false);
    BattleCharWork* waiting = fighter(2800, 10, true, false);
    // Only the model is switched off; the fighter stays registered with the battle, so activating
    // it below is enough to bring it back into the list.
    waiting->chara->deactivate(true);
    BattleCharList out;
    TargetRequest request{actor, 0, 9};
    m_battle.collectTargets(out, request);
    EXPECT_EQ(ids(out), (std::vector<BattleCharWork*>{shown})) << "a summon not yet called stands on no field";
    waiting->chara->activate(true);
    m_battle.collectTargets(out, request);
    EXPECT_EQ(out.count(), 2u) << "called, it may be aimed at";
}

TEST(BattleStatEffects, ClassesOfTheStatEffects) {
    struct Case {
        std::vector<std::uint16_t> kinds;
        std::uint32_t bits;
    };
    // Several effects combine bit by bit: 100 gives 1 and 121 gives 7, together 7 and not 8. The
    // value 9 stands for no stat effect found; 99 and 125 lie just outside the range, while 114
    // and 117 are gaps within it.
    const Case cases[] = {
        {{}, 9},         {{100}, 1},      {{101}, 2},      {{110}, 2},     {{115}, 4},       {{118}, 3},
        {{119}, 5},      {{124}, 5},      {{120}, 6},      {{121}, 7},     {{114, 117}, 9},  {{99, 125}, 9},
        {{101, 102}, 6}, {{100, 121}, 7},
    };
    for (const Case& c : cases) {
        MagicData action;
        for (std::size_t n = 0; n < c.kinds.size(); ++n) {
            action.effects[n].type = c.kinds[n];
        }
        EXPECT_EQ(BattleProc::classifyStatEffects(&action), c.bits) << c.kinds.size();
    }
    // A null action is accepted and gets the same answer as one without stat effects.
    EXPECT_EQ(BattleProc::classifyStatEffects(nullptr), 9u);
}

TEST_F(BattleLists, TheBraveOrdersOfferedEndWithTheFixedOrder) {
    ItemManager& items = *m_app.getItemManager();
    fighter(1, 10, false, false);
    (void)m_battle.partyChars.append(m_battle.chars[0]);
    ASSERT_NE(items.addBraveOrder(1, 600, true), nullptr);
    ASSERT_NE(items.addBraveOrder(1, 601, true), nullptr);
    m_battle.grantOrder(1, 600, 0);    // the character's own already: not again
    m_battle.grantOrder(5, 602, 0);    // list A, source 2
    m_battle.grantOrderB(6, 602, -1);  // list B, source 1, sorted by value first
    m_battle.grantOrder(7, 999, 0);    // no magic row: keeps its place
    Zizuz::PArray<BattleProc::AvailableOrder> out;
    (void)m_battle.collectBraveOrders(out);
    // Each entry is flattened to character, order, source and value so that one comparison covers
    // the whole sequence.
    std::vector<std::vector<int>> got;
    for (const auto& e : out) {
        got.push_back({e.charId, e.orderId, e.source, e.value});
    }
    // 601 precedes 600 although added later, since its aux1 is 1 against 3. Order 580 has the
    // lowest sort number, 0, and still comes last: it is the fixed order, belongs to no character
    // (-1) and takes no part in the sorting.
    EXPECT_EQ(got, (std::vector<std::vector<int>>{
                       {1, 601, 0, 0}, {1, 600, 0, 0}, {6, 602, 1, -1}, {7, 999, 2, 0}, {5, 602, 2, 0},
                       {-1, 580, 4, 0}}))
        << "the row-less 999 stays fourth while the entry of list B moves past it";
    // Here -1 matches anything, for the character as well as for the order, and the first match in
    // list A is returned.
    EXPECT_EQ(m_battle.findOrderGrant(-1, -1), &m_battle.orderGrantsA[0]);
    EXPECT_EQ(m_battle.findOrderGrant(-1, 602)->charId, 5);
    EXPECT_EQ(m_battle.findOrderGrant(6, -1), nullptr) << "list B is not searched";
    EXPECT_TRUE(m_battle.hasOrderGrant(-1, -1));
    m_battle.clearOrderGrants();
    EXPECT_FALSE(m_battle.hasOrderGrant(-1, -1));
    // Order -1 grants every order the character has.
    m_battle.grantOrder(1, -1, 4);
    // The two are 600 and 601, added to character 1 above; the clearing before it matters, as
    // older grants would be counted too.
    EXPECT_EQ(m_battle.orderGrantsA.count(), 2u);
}

TEST_F(BattleLists, CandidatesQueriesAndTheRequestFlush) {
    BattleCharWork* a = fighter(1, 10, false, false);
    BattleCharWork* b = fighter(2, 10, false, false);
    BattleCharWork* r = fighter(3, 10, false, false);
    BattleCharWork* e = fighter(100, 10, true, false);
    (void)m_battle.activeParty.append(a);
    (void)m_battle.activeParty.append(b);
    (void)m_battle.reserveParty.append(r);
    (void)m_battle.partyChars.append(a);
    (void)m_battle.partyChars.append(b);
    // A fallen member stays in the party lists, so the candidate list has to leave b out by its
    // hit points.
    b->status.hp = 0;
    m_battle.gatherTargetCandidates(0);
    EXPECT_EQ(ids(m_battle.targetCandidates), (std::vector<BattleCharWork*>{e}));
    m_battle.gatherTargetCandidates(2);
    // Kind 2 takes in the reserve as well as the active party.
    EXPECT_EQ(ids(m_battle.targetCandidates), (std::vector<BattleCharWork*>{a, r}));
    EXPECT_TRUE(m_battle.areCandidatesAllParty());
    m_battle.gatherTargetCandidates(3);
    EXPECT_TRUE(m_battle.targetCandidates.empty());
    // An empty list does not count as all party, so callers need no separate check for it.
    EXPECT_FALSE(m_battle.areCandidatesAllParty());
    EXPECT_FALSE(m_battle.isPartyWipedOut());
    a->status.hp = 0;
    // The reserve member r still has hit points, but that does not keep the party from being wiped
    // out.
    EXPECT_TRUE(m_battle.isPartyWipedOut());

    m_battle.autoMode = 1;
    EXPECT_TRUE(m_battle.isToggleModeOn());
    m_battle.isVardan = 1;
    EXPECT_FALSE(m_battle.isToggleModeOn()) << "a giant-robot battle has no automatic mode";
    m_battle.isVardan = 0;

    Zizuz::PArray<BattleProc::QueuedRequest> queue;
    // The battle keeps only a pointer to this local queue, so it must be reset before the test
    // ends.
    m_battle.requestQueue = &queue;
    r->status.str = 50;
    e->status.hp = e->status.maxHp = 100;
    m_battle.queueRequest(1, r, e);
    EXPECT_EQ(e->status.hp, 100);
    m_battle.flushRequestQueue();
    EXPECT_EQ(e->status.hp, 100) << "kind 1 is dropped without effect";
    // Kind 3 only shows the reaction (share 0), kind 2 deals the whole blow.
    MagicData blow;
    blow.id = 5;
    blow.category = 1;
    blow.flags = 0x80;
    blow.effects[0].type = 1;
    blow.effects[0].values[0] = 100;
    r->magicWork->setTableData(blow, false);
    m_battle.queueRequest(3, r, e);
    // A request without an attacker must pass through the flush without harm.
    m_battle.queueRequest(3, nullptr, e);
    m_battle.flushRequestQueue();
    EXPECT_EQ(e->status.hp, 100) << "kind 3 reacts only";
    m_battle.queueRequest(2, r, e);
    m_battle.flushRequestQueue();
    // Only a loss is checked, not its size, so the test does not depend on the damage formula.
    EXPECT_LT(e->status.hp, 100) << "kind 2 hits";
    // The flush empties the queue, including the requests that had no effect, so nothing is
    // carried out twice.
    EXPECT_EQ(queue.count(), 0u);
    m_battle.requestQueue = nullptr;
}

}  // namespace
