// The battle's brave order: its start from the current actor's prepared
// order, the turn tick over durations 0, 2 and 255, the forced end, who may
// issue an order when, the effect queries of the rules, the banner's lines
// from the text table (enemy lines coloured) and its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_item_brave_order_eff.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/demo/demo_battle.h"

namespace {

using N = std::int64_t;

// Builds a record from just the fields a test cares about. An effect left out is
// value-initialised, so a one-effect order still carries an empty second slot.
BraveOrderRecord orderOf(std::int16_t id, std::uint8_t duration, std::uint8_t side = 0,
                         BraveOrderRecord::Effect first = {}, BraveOrderRecord::Effect second = {}) {
    BraveOrderRecord record;
    record.orderId = id;
    record.duration = duration;
    record.side = side;
    record.effects[0] = first;
    record.effects[1] = second;
    return record;
}

// The battle and the app hold raw pointers to objects this fixture owns, so SetUp hooks each one
// in after building it and TearDown unhooks them before they die. Tests prepare an order on
// m_actor, start it through m_order and move time on by raising m_results.turnCount before
// onTurn().
class BraveOrders : public BattleTest::AtBarFixture {
protected:
    // The banner test reads these values back: timeB 2 becomes the two turns shown, effect 300
    // with 20 becomes "Damage dealt +20%" and the name becomes the title.
    void writeTables() override {
        // Order 600 belongs to character 1; its row names it in the banner.
        writeRows("t_magic", {TableTest::row("magic", {{"id", N{600}}, {"ownerId", N{1}}, {"category", N{32}},
                                                       {"magicKind", N{6}}, {"timeB", N{2}}, {"effect0Type", N{300}},
                                                       {"effect0Value0", N{20}}, {"name", "Rally"}})});
        // The text table is filled from the demo's own rows, so the lines expected by the banner
        // tests change whenever those demo texts do.
        std::vector<TblTool::Row> texts;
        for (const DemoTool::DemoBattleText& text : DemoTool::kDemoBraveOrderTexts) {
            texts.push_back(TableTest::row("TextTableData", {{"id", N{text.id}}, {"text", std::string(text.text)}}));
        }
        writeRows("t_text", texts);
    }
    void SetUp() override {
        // The base goes first: the battle table, the bar and the fighters used below come from it.
        AtBarFixture::SetUp();
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().magic = m_magic.get();
        m_text = std::make_unique<TextTable>();
        m_app.getTables().text = m_text.get();
        m_battle.resultManager = &m_results;
        // The panels must exist before an order starts, because starting a party order counts an
        // award that is read back through getBonus(2).
        m_results.tacticalBonusPanel->buildPanels(m_table.get(), nullptr);
        m_order = std::make_unique<BattleBraveOrder>(&m_battle);
        m_battle.braveOrder = m_order.get();
        m_order->init(&m_battle);
        // Character 1 matches the ownerId of order 600, which the canIssue() tests ask for by that
        // pair.
        m_actor = fighter(1);
        (void)m_battle.partyChars.append(m_actor);
        // start() takes its order from the bar's current actor; without one it logs a message and
        // changes nothing.
        m_bar->currentActor = m_actor;
    }
    void TearDown() override {
        // The battle's pointer is cleared before the order is destroyed, so it never points at a
        // dead object. The tables themselves are freed later, with the fixture's members.
        m_battle.braveOrder = nullptr;
        m_order.reset();
        m_battle.resultManager = nullptr;
        m_app.getTables().text = nullptr;
        m_app.getTables().magic = nullptr;
        AtBarFixture::TearDown();
    }
    // The actor prepares an order of its own action rows (ids 1000-1999).
    void prepare(const BraveOrderRecord& record) {
        (void)m_actor->aiWork->enhanceRows.reset();
        (void)m_actor->aiWork->enhanceRows.pushBack(record);
        // start() finds the record by the id of the current action row, so both ids have to agree.
        m_row.data.id = static_cast<std::uint16_t>(record.orderId);
        // The actor keeps a pointer to m_row, not a copy: a test that edits m_row.data.id later
        // changes the actor's current action at once.
        m_actor->aiWork->current = &m_row;
    }

    std::unique_ptr<MagicTable> m_magic;
    std::unique_ptr<TextTable> m_text;
    // Its turnCount is the clock of these tests; the battle only points to it.
    BattleResultManager m_results;
    std::unique_ptr<BattleBraveOrder> m_order;
    BattleCharWork* m_actor = nullptr;
    // Must outlive its use as the actor's current action, hence a member and not a local of
    // prepare().
    BattleActionRow m_row;
};

TEST_F(BraveOrders, AnOrderRunsForItsTurnsAndDurationsZeroAnd255AreSpecial) {
    // runsOut holds the expected result of each onTurn() call, and its length sets how many ticks
    // are played.
    struct Case {
        std::uint8_t duration;
        std::vector<bool> runsOut;
    };
    // Duration 2 goes from two turns to one (false), then runs out (true). Duration 0 runs out at
    // its first tick, and 255 is still running after four.
    const Case cases[] = {
        {0, {true}},
        {2, {false, true}},
        {255, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        prepare(orderOf(1000, c.duration));
        m_results.turnCount = 5;
        m_order->start();
        ASSERT_TRUE(m_order->isActive()) << int(c.duration);
        EXPECT_EQ(m_order->turnMarked, 1);
        EXPECT_NE(m_actor->workFlags & BattleCharWork::kBraveOrderMark, 0u);
        EXPECT_FALSE(m_order->canIssue(1, 600)) << "no order in the turn one started";
        for (std::size_t tick = 0; tick < c.runsOut.size(); ++tick) {
            ++m_results.turnCount;
            EXPECT_EQ(m_order->onTurn(), c.runsOut[tick]) << int(c.duration) << " tick " << tick;
        }
        // An order of duration 255 has not run out after its ticks, so each case is ended
        // explicitly.
        m_order->end();
        EXPECT_FALSE(m_order->isActive());
    }
    // Three cases, each starting one order of side 0, give three awards.
    EXPECT_EQ(m_results.tacticalBonusPanel->getBonus(2)->awards, 3) << "every party order counts its tactical bonus";
    EXPECT_EQ(m_battle.getBattleRecord(15), 3u);
}

TEST_F(BraveOrders, AStartWithoutAnOrderKeepsTheOldOne) {
    prepare(orderOf(1000, 3));
    m_order->start();
    m_bar->currentActor = nullptr;
    m_order->start();
    EXPECT_TRUE(logged(1, "BattleBraveOrder::start(): Not Supported BraveOrder\n"));
    EXPECT_EQ(m_order->order.orderId, 1000);
    m_bar->currentActor = m_actor;
    // The id stays within 1000-1999, so it is looked up among the actor's own rows, where
    // prepare() left only 1000.
    m_row.data.id = 1001;  // no record of that id
    m_order->start();
    EXPECT_EQ(m_order->order.orderId, 1000);
    EXPECT_EQ(m_order->turnsLeft, 3);
}

TEST_F(BraveOrders, AForcedEndSparesTheRunningIdAndABlockedOrder) {
    prepare(orderOf(1000, 3));
    m_order->start();
    m_order->forceCancel(1000);
    EXPECT_TRUE(m_order->isActive()) << "the running order's own id changes nothing";
    m_order->forceCancelBlocked = 1;
    // -1 differs from the running id 1000, so the block alone keeps the order alive; the same call
    // ends it once the block is cleared.
    m_order->forceCancel(-1);
    EXPECT_TRUE(m_order->isActive());
    m_order->forceCancelBlocked = 0;
    m_order->forceCancel(-1);
    EXPECT_FALSE(m_order->isActive());
}

TEST_F(BraveOrders, WhoMayIssueAnOrder) {
    ItemManager& items = *m_app.getItemManager();
    // The current turn is set past startTurn, otherwise the rule of one order per turn would
    // refuse every request below.
    m_results.turnCount = 2;
    m_order->startTurn = 1;
    EXPECT_FALSE(m_order->canIssue(1, 600)) << "not registered";
    m_battle.grantOrder(1, 600, 0);
    EXPECT_TRUE(m_order->canIssue(1, 600)) << "a grant is enough";
    // Grants are dropped so that the next success can come only from the item manager's
    // registration.
    m_battle.clearOrderGrants();
    ASSERT_NE(items.addBraveOrder(1, 600, true), nullptr);
    EXPECT_TRUE(m_order->canIssue(1, 600));
    m_order->setLock(2);
    EXPECT_FALSE(m_order->canIssue(1, 600));
    // Each obstacle is lifted before the next is set, here the lock and below the hp, so that
    // every refusal has a single cause.
    m_order->lockCount = 0;
    m_actor->status.hp = 0;
    EXPECT_FALSE(m_order->canIssue(1, 600)) << "a fallen issuer";
    m_actor->status.hp = 100;
    ASSERT_TRUE(m_actor->magicWork->addCondition(0x2000, true, 3, 0, 100));
    EXPECT_FALSE(m_order->canIssue(1, 600)) << "a berserk issuer";
}

TEST_F(BraveOrders, TheRulesQueriesReadTheRunningOrder) {
    prepare(orderOf(1000, 3, 0, {303, 50, 0}, {312, 100, 25}));
    m_order->start();
    // A leftover 7 shows that effect 303 overwrites the value with 50, while 312 further down adds
    // to it: 10 + 25 = 35.
    std::int32_t value = 7;
    EXPECT_FALSE(m_order->queryPartyEffect(nullptr, value, 303));
    EXPECT_TRUE(m_order->queryPartyEffect(m_actor, value, 303));
    EXPECT_EQ(value, 50);
    value = 10;
    setRandomCounter(12345);
    EXPECT_TRUE(m_order->queryPartyEffect(m_actor, value, 312)) << "a 100 % absorption always fires";
    EXPECT_EQ(value, 35);
    EXPECT_TRUE(logged(2, "｜ ブレイブオーダーによる魔法吸収(chrId:1)：35(+25％)\n"));
    EXPECT_FALSE(m_order->queryPartyEffect(m_actor, value, 305)) << "a kind the order lacks";

    BattleCharWork* enemy = fighter(100, 10, true, false);
    // Side 1 turns the order against the enemies, though the party's actor still issues it.
    prepare(orderOf(1001, 3, 1, {300, 20, 0}, {320, 15, 0}));
    m_order->end();
    m_order->start();
    EXPECT_FALSE(m_order->queryEnemyEffect(enemy, m_actor, value, 300)) << "a party target";
    EXPECT_TRUE(m_order->queryEnemyEffect(m_actor, enemy, value, 300));
    EXPECT_EQ(value, 20);
    EXPECT_TRUE(m_order->queryEnemyEffect(m_actor, enemy, value, 320));
    // The 15 is written negated over the 20 left by the query before; a subtraction would have
    // given 5.
    EXPECT_EQ(value, -15);
    EXPECT_FALSE(m_order->queryEnemyEffect(enemy, enemy, value, 300)) << "only the current actor's blows";
}

TEST_F(BraveOrders, TheBannersLinesFormatTheirValues) {
    struct Case {
        BraveOrderRecord::Effect effect;
        bool enemySide;
        const char* line;
    };
    // Kinds 303, 305 and 326 print value / 100 as a factor, with 0 a special text for 305. Kind
    // 314 prints a reduced fraction: 30 / 100 becomes 3/10. Enemy lines get the colour prefix in
    // front.
    const Case cases[] = {
        {{300, 20, 0}, false, "Damage dealt +20%"},
        {{303, 50, 0}, false, "Damage taken x0.50"},
        {{305, 0, 0}, false, "Charge instant"},
        {{305, 25, 0}, false, "Charge x0.25"},
        {{314, 25, 0}, false, "Cost 1/4"},
        {{314, 30, 0}, false, "Cost 3/10"},
        {{314, 0, 0}, false, "No cost"},
        {{306, 10, 0}, true, "#779cBreak damage +10%"},
        {{326, 150, 0}, true, "#779cTime x1.50"},
    };
    for (const Case& c : cases) {
        char line[256];
        ASSERT_TRUE(UIItem_BraveOrderEff::formatEffectLine(c.effect, c.enemySide, line, sizeof line));
        EXPECT_STREQ(line, c.line) << c.effect.effectKind;
    }
    char line[256];
    EXPECT_FALSE(UIItem_BraveOrderEff::formatEffectLine({330, 1, 0}, false, line, sizeof line));
    EXPECT_TRUE(logged(1, "BraveOrder::Not Supported Effect (330).\n"));
}

TEST_F(BraveOrders, TheBannerNamesTheOrderAndTurnsRedAtItsLastTurn) {
    // Ids outside 1000-1999 come from the magic table's list.
    m_row.data.id = 600;
    m_actor->aiWork->current = &m_row;
    m_order->start();
    ASSERT_TRUE(m_order->isActive());
    m_order->playEffect(0);
    UIItem_BraveOrderEff* banner = m_order->banner;
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->titleText, nullptr) << "the demo's rows";
    EXPECT_STREQ(banner->titleText->getText(), "Rally");
    EXPECT_STREQ(banner->lineTexts[0]->getText(), "Damage dealt +20%");
    EXPECT_TRUE(banner->lineTexts[1]->isHiddenInTree()) << "one effect, one line";
    EXPECT_STREQ(banner->turnsText->getText(), "2");
    // White and red differ in this component, 1 against 0, so checking it alone tells them apart.
    EXPECT_EQ(banner->turnsText->getColorValue().target.getY(), 1.0f) << "white while turns remain";
    // The first tick takes the two turns down to one, so the order goes on but the banner is at
    // its last turn.
    ++m_results.turnCount;
    EXPECT_FALSE(m_order->onTurn());
    EXPECT_STREQ(banner->turnsText->getText(), "1");
    EXPECT_EQ(banner->turnsText->getColorValue().target.getY(), 0.0f) << "red at the last turn";
    EXPECT_EQ(m_ui.getItem(BattleBraveOrder::kBannerItem), banner);
}

TEST_F(BraveOrders, TheBannerStandsLowerWithFewerThanFourReserves) {
    prepare(orderOf(1000, 3));
    m_order->start();
    const BattleUIData* row = BattleUiRows::find(m_battle.battleTable, 10800);
    ASSERT_NE(row, nullptr);
    const float y = BattleUiRows::position(row).getY();
    std::vector<std::unique_ptr<CharWork>> reserve;
    // Ids 10 to 12 make three reserves, one short of the four at which the banner returns to its
    // row's own height.
    for (std::uint16_t id = 10; id < 13; ++id) {
        (void)m_battle.reserveParty.append(fighter(id, 10, false, false));
    }
    EXPECT_EQ(m_order->bannerPosition().getY(), y + 30.0f);
    (void)m_battle.reserveParty.append(fighter(13, 10, false, false));
    EXPECT_EQ(m_order->bannerPosition().getY(), y);
    m_order->end();
    EXPECT_EQ(m_order->bannerPosition().getX(), 100000.0f) << "no order, no place";
}

// A battle table without the banner's rows: the banner is built empty and
// stays hidden whatever the order asks of it.
TEST_F(BraveOrders, ABannerWithoutItsRowsStaysEmptyAndHidden) {
    // The rows are emptied before the table is constructed, so that it finds none for the banner.
    writeRows("t_btlsys", {});
    BattleTable bare;
    UIItem_BraveOrderEff banner(&bare, &m_ui);
    EXPECT_EQ(banner.bannerSprite, nullptr);
    EXPECT_EQ(banner.titleText, nullptr);
    EXPECT_EQ(banner.turnsText, nullptr);
    EXPECT_TRUE(banner.isHiddenInTree());
    // From here on, each call that could reveal the banner or write to its texts is made while the
    // sprite and texts are null.
    banner.show();
    banner.setOrder(orderOf(1000, 3, 1, {300, 20, 0}, {320, 15, 0}));
    banner.setTitle("Rally");
    std::uint8_t shown = 0;
    banner.updateTurns(1, shown);
    EXPECT_TRUE(banner.isHiddenInTree());
    EXPECT_FALSE(banner.update(0.1f));
    banner.render();
}

}  // namespace
