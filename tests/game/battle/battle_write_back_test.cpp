// The battle's write-back on a real field: what a scripted battle still
// cleans up, the status a member keeps, the items granted and ignored, the
// inventory kept within the save's slots and the record counters.
#include "tests/game/battle/battle_setup_fixture.h"

#include "game/battle/battle_magic.h"
#include "game/missions/item_manager.h"


namespace {

using BattleTest::BattleSetup;

class WriteBack : public BattleSetup {
protected:
    void SetUp() override {
        BattleSetup::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        encounter({0});
        m_battle->setupBattle(0, 0);
    }
    ItemList& inventory() { return m_app.getItemManager()->area().partyItems; }
};

TEST_F(WriteBack, AScriptedBattleOnlyCleansUp) {
    BattleCharWork* member = m_battle->partyChars[0];
    ASSERT_TRUE(member->magicWork->addCondition(COND2_TEMP_HP | COND2_MAX_HP, true, 3, 0, 100));
    for (const std::uint16_t flag : {1264, 1265, 1266, 1269, 919, 806}) {
        m_app.setFlag(flag);
    }
    m_app.setFlag(1268);
    m_battle->battleFlags |= BattleProc::kAutoBattle;
    member->getStatus().hp = 7;
    m_battle->battleRecords[3] = 41;
    m_battle->writeBack(&m_app);
    EXPECT_EQ(member->magicWork->getCond2Flags() & (COND2_TEMP_HP | COND2_MAX_HP), 0u);
    for (const std::uint16_t flag : {1264, 1265, 1266, 1269, 919, 806}) {
        EXPECT_FALSE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_TRUE(m_app.checkFlag(1268)) << "no one carries the second-list 0x2000";
    EXPECT_EQ(m_app.getCharacterStatus(member->getCharId())->hp, 100) << "the status stays the game's";
    EXPECT_NE(m_app.m_battleRecords[3], 41u);
    m_battle->writeBack(nullptr);
}

TEST_F(WriteBack, TheStatusGoesBackUnlessTheMemberKeepsTheGamesOwn) {
    BattleCharWork* kept = m_battle->partyChars[0];
    BattleCharWork* written = m_battle->partyChars[1];
    kept->workFlags |= 0x8;
    kept->getStatus().hp = 11;
    written->getStatus().hp = 22;
    m_battle->battleRecords[3] = 41;
    m_battle->writeBack(&m_app);
    EXPECT_EQ(m_app.getCharacterStatus(kept->getCharId())->hp, 100);
    EXPECT_EQ(m_app.getCharacterStatus(written->getCharId())->hp, 22);
    EXPECT_EQ(m_app.m_battleRecords[3], 41u);
}

TEST_F(WriteBack, GrantedItemsJoinTheInventoryAndItKeepsTheSavesSlots) {
    (void)m_battle->resultItems.reset();
    (void)m_battle->resultItems.pushBack(ItemStack{200, 3});
    m_battle->pendingDrops.pushBack(9999);
    m_battle->pendingDrops.pushBack(0);
    m_battle->writeBack(&m_app);
    ASSERT_EQ(inventory().count(), 1u) << "ids 9999 and 0 give nothing";
    EXPECT_EQ(inventory()[0].itemId, 200);
    EXPECT_EQ(inventory()[0].count, 3u);
    EXPECT_EQ(m_battle->pendingDrops.count(), 0u);

    // A copy longer than the save's 3584 slots: the first 3584 and a line.
    (void)m_battle->resultItems.reset();
    for (std::uint32_t n = 0; n < 3600; ++n) {
        (void)m_battle->resultItems.pushBack(ItemStack{static_cast<std::uint16_t>(n % 3000), 1});
    }
    m_sink.clear();
    m_battle->writeBack(&m_app);
    EXPECT_EQ(inventory().count(), 3584u);
    EXPECT_EQ(inventory()[3583].itemId, 3583 % 3000);
    EXPECT_TRUE(logged(1, "BattleProc::writeBack: 3600 items, the first 3584 kept\n"));
}

TEST_F(WriteBack, ABackAttackWithAFrontMemberStandingKeepsThePartysOrder) {
    m_battle->finishBattle();
    m_battle->setupBattle(4, 0);
    const CharacterList before = m_app.getPartyList();
    ASSERT_EQ(before.m_count, 3u);
    // The battle's own order, the reverse of the party's.
    m_battle->activeParty.clear();
    for (std::uint32_t n = before.m_count; n-- > 0;) {
        (void)m_battle->activeParty.append(m_battle->findBattleChar(before.m_ids[n]));
    }
    m_battle->writeBack(&m_app);
    for (std::uint32_t n = 0; n < before.m_count; ++n) {
        EXPECT_EQ(m_app.getPartyList().m_ids[n], before.m_ids[n]) << n;
    }
    // With every front member down the battle's order goes back.
    for (BattleCharWork* member : m_battle->activeParty) {
        member->getStatus().hp = 0;
    }
    m_battle->writeBack(&m_app);
    const CharacterList& after = m_app.getPartyList();
    ASSERT_EQ(after.m_count, 3u) << "nobody lost";
    // No controlled character on this field: the first of the order leads.
    ASSERT_EQ(m_field->getPlayerChrId(), 0xFFFF);
    for (std::uint32_t n = 0; n < after.m_count; ++n) {
        EXPECT_EQ(after.m_ids[n], before.m_ids[before.m_count - 1 - n]) << "the battle's order, " << n;
    }
}

}  // namespace
