// What a hit or a fall leaves for the result screen: an enemy's item drop
// (chance, equipment bonus, count range, once per enemy, a full panel), its
// notebook mark and tactical bonus; the shardel of a hit and a defeat, a
// party member's loss, the cap of a battle; the shard effects queued per
// amount; the master quartz's extra items and shardel chance; and the
// knock-out and dead task that give and show them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/result/battle_drops.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/item_table.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/game/battle/battle_rules_fixture.h"

namespace {

using N = std::int64_t;

constexpr std::uint16_t kHerb = 710;
constexpr std::uint16_t kStone = 711;
constexpr std::uint16_t kLuckyCharm = 712;
constexpr std::uint16_t kShardRing = 713;
// Has no row in the item table written below, so a drop of it has to be refused.
constexpr std::uint16_t kMissing = 4321;

// The rolls run on a real result manager with its item and shardel panels; only the item table and
// the enemies' drop data are made up. Since the results are random, the tests either force a roll
// with a chance of 100 or the guaranteed flag, or count many rounds and check wide bounds.
class BattleDrops : public BattleTest::AtBarFixture {
protected:
    void writeTables() override {
        writeRows("t_item",
                  {TblTool::schemaRow("item", {{"id", N{kHerb}}, {"ownerId", N{0xFFFF}}, {"category", N{1}}}),
                   TblTool::schemaRow("item", {{"id", N{kStone}}, {"ownerId", N{0xFFFF}}, {"category", N{1}}}),
                   // Worn: the drop chance +100 (207), the shardel +3 (336).
                   TblTool::schemaRow("item", {{"id", N{kLuckyCharm}}, {"ownerId", N{0xFFFF}},
                                               {"effect0Type", N{207}}, {"effect0Value0", N{100}}}),
                   TblTool::schemaRow("item", {{"id", N{kShardRing}}, {"ownerId", N{0xFFFF}},
                                               {"effect0Type", N{336}}, {"effect0Value0", N{3}}})});
        // The table is built after its rows are written. The fixture owns it and the app gets a
        // plain pointer, which TearDown clears before the table is destroyed.
        m_items = std::make_unique<ItemTable>();
        m_app.getTables().item = m_items.get();
    }
    void SetUp() override {
        AtBarFixture::SetUp();
        // Both panels belong to m_result; these pointers are shortcuts and are not deleted here.
        m_itemPanel = m_result.itemPanel;
        m_shardelPanel = m_result.shardelPanel;
        ASSERT_TRUE(m_itemPanel != nullptr && m_shardelPanel != nullptr);
        m_battle.resultManager = &m_result;
        m_battle.monsInfo = &m_notes;
    }
    void TearDown() override {
        // The result manager and the notes are members of this class and are destroyed before the
        // battle of the base class, so the battle is detached from them first.
        m_battle.resultManager = nullptr;
        m_battle.monsInfo = nullptr;
        m_battle.releaseChars();
        m_shardelPanel->resetEffects();
        m_app.getTables().item = nullptr;
        AtBarFixture::TearDown();
    }
    // An enemy whose first drop is the item at the chance, count least to most.
    BattleCharWork* enemy(std::uint8_t chance, std::uint16_t item, std::uint16_t least, std::uint16_t most) {
        // Each enemy takes the next number from 2600 on, while all of them share the status name,
        // and with it one entry in the notes.
        BattleCharWork* c = fighter(static_cast<std::uint16_t>(2600 + m_enemies++), 10, true, false);
        (void)c->statusRow.name.assign("mon_drop");
        c->statusRow.rateA = chance;
        // The first index picks the field (0 item, 1 least count, 2 most count), the second the
        // drop slot. Slot 0 goes with rateA, slot 1 with rateB.
        c->statusRow.dropPairs[0][0] = item;
        c->statusRow.dropPairs[1][0] = least;
        c->statusRow.dropPairs[2][0] = most;
        return c;
    }
    std::int32_t countOf(std::uint16_t item) const {
        for (const BattleResultItem::Entry& entry : m_itemPanel->entries) {
            // The panel keeps item ids as signed 16-bit numbers, so the wanted id is cast the same
            // way before comparing.
            if (entry.itemId == static_cast<std::int16_t>(item)) {
                return entry.count;
            }
        }
        return 0;
    }
    void giveBonus(BattleCharWork* c, std::int32_t kind) {
        // The bonus is read from the AT bar, so the character is placed on its first icon. Kind 15
        // is the one that makes a plain hit move shardel; a null character with kind 0 takes the
        // bonus away again.
        UIBtlAtIcon* icon = m_bar->bonuses->icons->strip[0];
        icon->actor = c;
        icon->bonusKind = kind;
    }
    std::vector<std::uint32_t> queuedEffects() const {
        // Keeps the order of the queue, as the tests compare the sequence and not just the number
        // of each id.
        std::vector<std::uint32_t> out;
        for (const ShardelEffectRequest& request : m_shardelPanel->effectQueue) {
            out.push_back(request.effectId);
        }
        return out;
    }

    std::unique_ptr<ItemTable> m_items;
    BattleResultManager m_result;
    BattleResultItem* m_itemPanel = nullptr;
    BattleResultShardel* m_shardelPanel = nullptr;
    MonsDataInfoManager m_notes;
    std::uint16_t m_enemies = 0;
};

TEST_F(BattleDrops, AnEnemyDropsByItsChanceOnceAndWithinItsCounts) {
    // A chance of 30 succeeds for rolls 0 to 30: about 31 in 100.
    std::int32_t dropped = 0;
    for (int n = 0; n < 400; ++n) {
        // A new enemy in each round, since one that has dropped gives nothing more.
        BattleCharWork* foe = enemy(30, kHerb, 2, 4);
        const std::int32_t before = countOf(kHerb);
        addGetItem(m_itemPanel, nullptr, foe, false);
        const std::int32_t got = countOf(kHerb) - before;
        // The least count is 2, so a difference of 0 can only mean that the roll failed.
        if (got != 0) {
            ++dropped;
            EXPECT_GE(got, 2);
            EXPECT_LE(got, 4);
            EXPECT_EQ(foe->dropGiven, 1);
        }
        m_battle.releaseChar(foe);
    }
    // 31 in 100 of 400 rounds is about 124. The bounds lie more than 40 away on both sides, over
    // four standard deviations, so chance alone hardly ever breaks the test.
    EXPECT_GT(dropped, 80);
    EXPECT_LT(dropped, 170);

    // Guaranteed: every time, and only once per enemy.
    BattleCharWork* foe = enemy(5, kStone, 3, 3);
    // The last argument skips the roll: the chance is only 5, yet the item comes for certain.
    addGetItem(m_itemPanel, nullptr, foe, true);
    EXPECT_EQ(countOf(kStone), 3);
    addGetItem(m_itemPanel, nullptr, foe, true);
    EXPECT_EQ(countOf(kStone), 3) << "an enemy drops once";
    EXPECT_TRUE(m_itemPanel->pendingDrops.contains(foe));

    // A worn charm (207 +100) makes a 1 % drop certain; a chance of 0 is no drop.
    BattleCharWork* lucky = fighter(0, 10, false, false);
    // The charm's 100 is added to the enemy's chance: 1 becomes 101, above the highest roll of 99.
    lucky->equipment[3] = kLuckyCharm;
    for (int n = 0; n < 20; ++n) {
        BattleCharWork* rare = enemy(1, kStone, 1, 1);
        addGetItem(m_itemPanel, lucky, rare, false);
        EXPECT_EQ(rare->dropGiven, 1) << n;
        BattleCharWork* none = enemy(0, kStone, 1, 1);
        // A chance of 0 is decided before the bonus and the guarantee, so neither the charm nor
        // the flag can turn it into a drop.
        addGetItem(m_itemPanel, lucky, none, true);
        EXPECT_EQ(none->dropGiven, 0);
    }
    // The 3 from the guaranteed drop above and one from each of the 20 rare enemies.
    EXPECT_EQ(countOf(kStone), 23);
}

TEST_F(BattleDrops, WhatDropsNothing) {
    struct Case {
        const char* what;
        std::uint16_t item;
        std::uint32_t stateFlags;
    };
    const Case cases[] = {
        {"an item without its row", kMissing, 0},
        {"an enemy already down", kHerb, BattleCharWork::kKnockedOut},
        {"a linked proxy", kHerb, BattleCharWork::kLinkedProxy},
    };
    for (const Case& c : cases) {
        // The chance is 100 and the drop guaranteed, so only the reason named by the case can hold
        // it back.
        BattleCharWork* foe = enemy(100, c.item, 1, 1);
        foe->stateFlags |= c.stateFlags;
        addGetItem(m_itemPanel, nullptr, foe, true);
        EXPECT_EQ(foe->dropGiven, 0) << c.what;
        EXPECT_FALSE(m_itemPanel->pendingDrops.contains(foe)) << c.what;
    }
    // The second drop slot is tried when the first gives nothing.
    BattleCharWork* foe = enemy(100, kMissing, 1, 1);
    // Slot 1 has its own chance. Its most count is left unset and the drop still comes to the
    // least count, 7. No herb has landed before in this test, so 7 is also the whole total.
    foe->statusRow.rateB = 100;
    foe->statusRow.dropPairs[0][1] = kHerb;
    foe->statusRow.dropPairs[1][1] = 7;
    addGetItem(m_itemPanel, nullptr, foe, false);
    EXPECT_EQ(countOf(kHerb), 7);

    // Eight other items fill the panel: nothing added, nothing pending.
    for (std::uint16_t n = 0; n < BattleResultItem::kEntries; ++n) {
        // The ids run from 100 upwards and none is the stone's, so the new drop finds neither an
        // entry to add to nor a free one.
        m_itemPanel->entries[n].itemId = static_cast<std::int16_t>(100 + n);
        m_itemPanel->entries[n].count = 1;
    }
    BattleCharWork* late = enemy(100, kStone, 1, 1);
    addGetItem(m_itemPanel, nullptr, late, true);
    // The enemy is not marked as having dropped when the panel had no room for the item.
    EXPECT_EQ(late->dropGiven, 0);
    EXPECT_FALSE(m_itemPanel->pendingDrops.contains(late));
}

TEST_F(BattleDrops, ANewDropIsMarkedInTheNotesAndCountsTheBonusOnce) {
    BattleCharWork* first = enemy(100, kHerb, 1, 1);
    addGetItem(m_itemPanel, nullptr, first, true);
    const MonsInfo* info = m_notes.getInfo("mon_drop");
    ASSERT_NE(info, nullptr);
    // Bit 0x10 is the mark the drop leaves in the entry of this enemy name.
    EXPECT_EQ(info->analyzeBits & 0x10, 0x10);
    const std::uint8_t progress = m_result.tacticalBonusPanel->getProgress(17);
    EXPECT_GE(progress, 1);
    // Another enemy with the same name meets the entry already marked. The bonus follows a newly
    // set mark, not the drop itself, so its progress stays.
    BattleCharWork* second = enemy(100, kHerb, 1, 1);
    addGetItem(m_itemPanel, nullptr, second, true);
    EXPECT_EQ(m_result.tacticalBonusPanel->getProgress(17), progress) << "the mark was not new";
}

TEST_F(BattleDrops, ShardelOfAHitADefeatAndTheBattlesCap) {
    BattleCharWork* hero = fighter(0, 10, false, false);
    // A hit on an enemy carrying 5 gives 0 or 1 (75 %).
    std::uint32_t ones = 0;
    for (int n = 0; n < 200; ++n) {
        BattleCharWork* foe = enemy(0, kHerb, 1, 1);
        foe->shardel[3] = 5;
        // The total is kept over all rounds, so each gain is measured against the value before it.
        const std::uint32_t before = m_shardelPanel->gained[3];
        generateShardel(m_shardelPanel, hero, foe, false);
        EXPECT_EQ(m_shardelPanel->gained[3], before) << "a hit without a bonus gives nothing";
        giveBonus(hero, 15);
        generateShardel(m_shardelPanel, hero, foe, false);
        // Taken away again so that the first call of the next round really runs without a bonus.
        giveBonus(nullptr, 0);
        const std::uint32_t got = m_shardelPanel->gained[3] - before;
        EXPECT_LE(got, 1u);
        ones += got;
        m_battle.releaseChar(foe);
    }
    // 75 % of 200 rounds is 150; the bounds leave 30 on each side, nearly five standard
    // deviations.
    EXPECT_GT(ones, 120u);
    EXPECT_LT(ones, 180u);
    EXPECT_EQ(m_shardelPanel->effectQueue.count(), 0u) << "with the AT bonus they were shown at once";

    // A defeat gives all it carries, up to 999 in a battle; the ring adds 1 to 3.
    m_shardelPanel->gained[3] = 990;
    m_shardelPanel->gained[4] = 0;
    BattleCharWork* foe = enemy(0, kHerb, 1, 1);
    foe->shardel[3] = 50;
    foe->shardel[4] = 5;
    hero->equipment[2] = kShardRing;
    generateShardel(m_shardelPanel, hero, foe, true);
    // 990 and the 50 carried would come to 1040 even without the ring, so the total is cut at 999.
    EXPECT_EQ(m_shardelPanel->gained[3], 999u);
    // 5 carried and 1 to 3 from the ring: 6 to 8.
    EXPECT_GE(m_shardelPanel->gained[4], 6u);
    EXPECT_LE(m_shardelPanel->gained[4], 8u);

    // Nothing for a fallen or proxy target, or a hit on oneself.
    for (const std::uint32_t flags : {BattleCharWork::kKnockedOut, BattleCharWork::kLinkedProxy}) {
        BattleCharWork* done = enemy(0, kHerb, 1, 1);
        done->shardel[0] = 9;
        done->stateFlags |= flags;
        // Called as a defeat, which would give all 9 at once, so the 0 below is due to the state
        // flag alone.
        generateShardel(m_shardelPanel, hero, done, true);
        EXPECT_EQ(m_shardelPanel->gained[0], 0u);
    }
    giveBonus(hero, 15);
    // With the bonus active a party member that is hit can lose half a percent, 5 of 1000; hitting
    // oneself must not cost even that.
    m_shardelPanel->held[1] = 1000;
    generateShardel(m_shardelPanel, hero, hero, false);
    EXPECT_EQ(m_shardelPanel->held[1], 1000u);
}

TEST_F(BattleDrops, APartyMemberHitLosesHalfAPercentOfItsShardel) {
    BattleCharWork* member = fighter(0, 10, false, false);
    BattleCharWork* foe = enemy(0, kHerb, 1, 1);
    // The bonus belongs to the attacker, here the enemy, and not to the member that loses the
    // shardel.
    giveBonus(foe, 15);
    std::uint32_t losses = 0;
    for (int n = 0; n < 200; ++n) {
        // Filled up again in every round, so the loss is always half a percent of 1000, which is
        // 5.
        m_shardelPanel->held[2] = 1000;
        m_shardelPanel->held[6] = 0;
        generateShardel(m_shardelPanel, foe, member, false);
        const std::uint32_t lost = 1000 - m_shardelPanel->held[2];
        EXPECT_TRUE(lost == 0 || lost == 5) << lost;
        losses += lost == 5 ? 1 : 0;
        EXPECT_EQ(m_shardelPanel->held[6], 0u) << "none held, none lost";
    }
    // The loss happens in about 70 % of the hits, 140 of 200, with 30 to spare on each side.
    EXPECT_GT(losses, 110u);
    EXPECT_LT(losses, 170u);
    // One held: 1 with 30 % of the 70 %, never below 0.
    for (int n = 0; n < 50; ++n) {
        m_shardelPanel->held[5] = 1;
        generateShardel(m_shardelPanel, foe, member, false);
        // The amount is unsigned: a loss below 0 would wrap round to a huge number and fail this
        // check, so the upper bound guards the lower end too.
        EXPECT_LE(m_shardelPanel->held[5], 1u);
    }
}

TEST_F(BattleDrops, TheShardEffectsOfAnAmount) {
    struct Case {
        const char* what;
        std::uint32_t amounts[8];
        std::vector<std::uint32_t> effects;
    };
    // For one or two kinds, effect 2002 stands for 10, 2001 for 3 and 2000 for 1, the largest
    // taken first: 13 is 10 and 3, 4 is 3 and 1, 2 is 1 and 1. With every kind present the list is
    // shorter: nine ids, none of them 2001. Amounts left out of a row are 0.
    const Case cases[] = {
        {"13 of one kind", {13}, {2002, 2001}},
        {"2 of one kind", {0, 2}, {2000, 2000}},
        {"3 and 4 of two kinds", {3, 4}, {2001, 2001, 2000}},
        {"13 of every kind", {13, 1, 1, 1, 1, 1, 1, 1}, {2002, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}},
        {"nothing", {}, {}},
    };
    BattleCharWork* foe = enemy(0, kHerb, 1, 1);
    for (const Case& c : cases) {
        (void)m_shardelPanel->effectQueue.reset();
        m_shardelPanel->queueShardelEffects(foe, c.amounts, false);
        EXPECT_EQ(queuedEffects(), c.effects) << c.what;
    }
    // These amounts queued two effects in the first case, so the null character is the only reason
    // for the empty queue.
    m_shardelPanel->queueShardelEffects(nullptr, cases[0].amounts, false);
    EXPECT_EQ(m_shardelPanel->effectQueue.count(), 0u) << "no character, nothing queued";
}

TEST_F(BattleDrops, AFallingEnemyLeavesItsDropsAndItsDeadTaskShowsThem) {
    BattleCharWork* hero = fighter(0);
    BattleCharWork* foe = enemy(100, kHerb, 2, 2);
    foe->shardel[0] = 12;
    // The knock-out itself hands out the loot. Both drop functions refuse a target flagged as
    // knocked out, so the loot has to be given before that flag counts.
    foe->knockOut(hero);
    EXPECT_EQ(countOf(kHerb), 2);
    EXPECT_EQ(m_shardelPanel->gained[0], 12u);
    // 12 is split as 10, 1 and 1.
    EXPECT_EQ(queuedEffects(), (std::vector<std::uint32_t>{2002, 2000, 2000})) << "a plain defeat waits in the queue";
    ASSERT_TRUE(m_itemPanel->pendingDrops.contains(foe));
    ASSERT_EQ(foe->taskId, BattleCharWork::kTaskDead);
    // Step 999 is the end of the dead task. The limit of ten updates keeps a task that never gets
    // there from looping forever.
    for (int n = 0; n < 10 && foe->taskStep != 999; ++n) {
        foe->update(1.0f / 60.0f);
    }
    EXPECT_EQ(foe->taskStep, 999);
    EXPECT_FALSE(m_itemPanel->pendingDrops.contains(foe)) << "its item drop was shown";
    EXPECT_EQ(m_shardelPanel->effectQueue.count(), 0u) << "its shard effects were taken";
    // Fallen once, it gives nothing more.
    foe->taskId = BattleCharWork::kNoTask;
    // The task is cleared first so that only the enemy's own state can stop a second round of
    // loot.
    foe->knockOut(hero);
    EXPECT_EQ(countOf(kHerb), 2);
    EXPECT_EQ(m_shardelPanel->gained[0], 12u);

    // A fallen enemy whose dead task never ran leaves nothing waiting for
    // the next battle's characters once the result manager is reset.
    BattleCharWork* last = enemy(0, kHerb, 1, 1);
    last->shardel[1] = 2;
    last->knockOut(hero);
    // The 2 carried make two effects of 1. They stay queued because this enemy is never updated,
    // and its dead task is what would take them.
    ASSERT_EQ(m_shardelPanel->effectQueue.count(), 2u);
    m_result.reset();
    EXPECT_EQ(m_shardelPanel->effectQueue.count(), 0u);
}

// The master quartz's part: extra dropped items (61), capped at one for a
// super-rare quartz, and the shardel chance of attacks (23).
class MasterQuartzDrops : public BattleTest::BattleRulesFixture {
protected:
    static constexpr std::uint16_t kPlain = 720;
    static constexpr std::uint16_t kRareQuartz = 721;
    void moreItems(std::vector<TblTool::Row>& items) override {
        items.push_back(TblTool::schemaRow("item", {{"id", N{kPlain}}, {"category", N{1}}}));
        // Category 200 with range 2 is what the drop rule treats as a super-rare quartz; the name
        // is needed for the log line checked below.
        items.push_back(TblTool::schemaRow("item", {{"id", N{kRareQuartz}}, {"category", N{200}}, {"range", N{2}},
                                                    {"name", S("Starlight")}}));
    }
    void SetUp() override {
        BattleRulesFixture::SetUp();
        m_battle.resultManager = &m_result;
    }
    void TearDown() override {
        // The manager is a member of this class, so the battle lets go of it before the base class
        // is torn down.
        m_battle.resultManager = nullptr;
        m_battle.releaseChars();
        m_result.shardelPanel->resetEffects();
        BattleRulesFixture::TearDown();
    }
    BattleCharWork* foe(std::uint16_t item) {
        BattleCharWork* c = fighter(static_cast<std::uint16_t>(2600 + m_foes++), 10, true, false);
        // A certain drop of exactly one item, so everything above 1 comes from the master quartz.
        c->statusRow.rateA = 100;
        c->statusRow.dropPairs[0][0] = item;
        c->statusRow.dropPairs[1][0] = 1;
        c->statusRow.dropPairs[2][0] = 1;
        return c;
    }
    std::int32_t countOf(std::uint16_t item) const {
        for (const BattleResultItem::Entry& entry : m_result.itemPanel->entries) {
            if (entry.itemId == static_cast<std::int16_t>(item)) {
                return entry.count;
            }
        }
        return 0;
    }
    BattleResultManager m_result;
    std::uint16_t m_foes = 0;
};

TEST_F(MasterQuartzDrops, ExtraItemsAndTheSuperRareLimit) {
    // Effect 61 with the value 3 adds one to three items to a drop.
    quartzEffects(0, kMain, {{61, {3, -1, -1}}});
    BattleCharWork* hero = fighter(0, 10, false, false);
    equipMaster(hero, kMain, 0);
    bool sawMore = false;
    // Thirty rounds make it all but certain that at least one draw adds more than a single item,
    // which sawMore checks.
    for (int n = 0; n < 30; ++n) {
        const std::int32_t before = countOf(kPlain);
        addGetItem(m_result.itemPanel, hero, foe(kPlain), false);
        const std::int32_t got = countOf(kPlain) - before;
        EXPECT_GE(got, 2) << "one and at least one more";
        EXPECT_LE(got, 4) << "one and at most three more";
        sawMore = sawMore || got > 2;
    }
    EXPECT_TRUE(sawMore);
    EXPECT_TRUE(logged(2, "★ドロップアイテム増加"));
    for (int n = 0; n < 10; ++n) {
        const std::int32_t before = countOf(kRareQuartz);
        addGetItem(m_result.itemPanel, hero, foe(kRareQuartz), false);
        // The quartz would add up to three here as well; the limit cuts it to one, so the count is
        // 1 and 1 in every round.
        EXPECT_EQ(countOf(kRareQuartz) - before, 2) << "a super-rare quartz: one more at most";
    }
    EXPECT_TRUE(logged(2, "「Starlight」はＳレアなため増加は1に制限"));
    // Master-quartz effects switched off: the plain count.
    hero->magicWork->masterQuartzEnabled = 0;
    const std::int32_t before = countOf(kPlain);
    // The quartz is still equipped, so the single item shows that the switch alone turns the
    // effect off.
    addGetItem(m_result.itemPanel, hero, foe(kPlain), false);
    EXPECT_EQ(countOf(kPlain) - before, 1);
}

TEST_F(MasterQuartzDrops, AnAttackOfTheQuartzsChanceKnocksShardelOutAndShowsItAtOnce) {
    // The value 100 makes the chance of effect 23 certain, so a single hit is enough to check the
    // amount.
    quartzEffects(0, kMain, {{23, {100, -1, -1}}});
    BattleCharWork* hero = fighter(0, 10, false, false);
    equipMaster(hero, kMain, 0);
    auto* attack = new BattleActionRow;
    attack->data.id = 10;
    attack->data.category = 1;
    attack->damageClass = 1;
    // The row is handed over to the fighter's list, and the test does not delete it.
    ASSERT_EQ(hero->aiWork->actionRows.pushBack(attack), Zizuz::ZE_RESULT_NO_ERROR);
    hero->aiWork->setAction(attack);
    // The action is set both as the chosen row and as the copy in the magic work. The end of the
    // test changes only the category of the copy, and that alone takes the chance away.
    hero->magicWork->action = attack->data;
    BattleResultShardel& panel = *m_result.shardelPanel;
    BattleCharWork* target = foe(kPlain);
    target->shardel[2] = 40;
    generateShardel(&panel, hero, target, false);
    // A tenth of 40 is 4. No AT bonus is placed on the bar here, so the gain comes from the
    // quartz.
    EXPECT_EQ(panel.gained[2], 4u) << "a tenth of what it carries";
    EXPECT_EQ(panel.effectQueue.count(), 0u) << "shown at once";
    // An arts action is not an attack: effect 23 gives no chance.
    hero->magicWork->action.category = 20;
    generateShardel(&panel, hero, target, false);
    // Unchanged from the first hit, so the second one added nothing.
    EXPECT_EQ(panel.gained[2], 4u);
}

}  // namespace
