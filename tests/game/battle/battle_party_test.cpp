// The party at a battle's set-up: the lists it fills in party order, the
// members behind the front line that wait in the reserve, the HP a party
// that is all down starts with, and a member whose field character names a
// proxy fighting through it.
#include <gtest/gtest.h>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using BattleTest::partyRow;

// Puts five party rows on file, lets ids 0 to 3 join with 100 HP and leaves id 3 in the reserve. A
// test changes the app's lists, HP or work values first and then calls setupBattle and setupParty,
// in that order, because the battle's lists are filled from what the app holds at that moment.
class BattleParty : public BattleTest::BattleOnField {
protected:
    // The rows must be in m_partyRows before the base call, which writes them out. Id 5 has a row
    // here but does not join in SetUp, so a test can add it or use it as a proxy.
    void writeFiles() override {
        m_partyRows = {partyRow(0, "hero", "C_CHR000"), partyRow(1, "mage", "C_CHR001"),
                       partyRow(2, "rogue", "C_CHR002"), partyRow(3, "scout", "C_CHR003"),
                       partyRow(5, "guest", "C_CHR005")};
        BattleOnField::writeFiles();
    }
    void SetUp() override {
        BattleOnField::SetUp();
        // A failed ASSERT in the base only returns from the base's own SetUp, so without this
        // check the code below would run on a half-made field.
        if (HasFatalFailure()) {
            return;
        }
        for (std::uint16_t id : {0, 1, 2, 3}) {
            ASSERT_TRUE(m_app.addPartyMember(id));
            KX3App::CharacterStatus* status = m_app.getCharacterStatus(id);
            status->hp = 100;
            status->maxHp = 100;
        }
        // With id 3 in the reserve the front line is 0, 1 and 2.
        CharacterList reserve;
        (void)reserve.add(3);
        m_app.setReserveList(reserve);
    }
};

TEST_F(BattleParty, TheListsFollowThePartyOrder) {
    CharacterList excluded;
    (void)excluded.add(2);
    m_app.setExclusionList(excluded);
    m_battle->setupBattle(0, 0);
    m_battle->setupParty();
    // The party 0, 1, 2, 3 without the excluded 2 leaves 0, 1, 3, so index 2 holds id 3. As 3 is
    // also in the reserve, the active list keeps two.
    ASSERT_EQ(m_battle->partyChars.count(), 3u) << "the excluded member stays out";
    EXPECT_EQ(m_battle->partyChars[0]->getCharId(), 0);
    EXPECT_EQ(m_battle->partyChars[2]->getCharId(), 3);
    ASSERT_EQ(m_battle->activeParty.count(), 2u);
    ASSERT_EQ(m_battle->reserveParty.count(), 1u);
    EXPECT_EQ(m_battle->reserveParty[0]->getCharId(), 3);
    for (const BattleCharWork* member : m_battle->partyChars) {
        EXPECT_NE(member->stateFlags & BattleCharWork::kPartyMark, 0u);
        EXPECT_EQ(member->status.hp, 100) << "the game data's status";
        EXPECT_TRUE(member->chara->getPosition().getX() >= 9999.0f) << "made parked";
    }
}

// A fresh party of five with no reserve left by a battle, under the
// battle-member allowance of work 28.
class BattlePartyOfFive : public BattleParty {
protected:
    // Empties the reserve that SetUp filled, so only the party's size and work 28 decide who
    // waits. Both must be set before setupBattle.
    void setUpFive(std::int32_t allowance) {
        m_app.setReserveList(CharacterList());
        m_app.setWork(28, allowance);
        ASSERT_TRUE(m_app.addPartyMember(5));
        m_app.getCharacterStatus(5)->hp = 100;
        m_battle->setupBattle(0, 0);
        m_battle->setupParty();
    }
};

// The party is 0, 1, 2, 3, 5: the first four fill the front line and 5 is left over.
// findActiveMember looks at the front line only, so it does not find a member that waits.
TEST_F(BattlePartyOfFive, TheFifthWaitsInTheReserve) {
    setUpFive(0);
    ASSERT_EQ(m_battle->activeParty.count(), 4u) << "the front line of four";
    ASSERT_EQ(m_battle->reserveParty.count(), 1u);
    EXPECT_EQ(m_battle->reserveParty[0]->getCharId(), 5);
    EXPECT_EQ(m_battle->findActiveMember(5), nullptr);
}

TEST_F(BattlePartyOfFive, TheAllowanceKeepsTheFifthFighting) {
    setUpFive(5);
    EXPECT_TRUE(m_app.isFixedMember(5));
    EXPECT_EQ(m_battle->activeParty.count(), 5u);
    EXPECT_EQ(m_battle->reserveParty.count(), 0u);
}

// The reserve member 3 still has its 100 HP, so it is the front line alone that counts as all
// down.
TEST_F(BattleParty, AnAllDownFrontStartsWithOneHp) {
    for (std::uint16_t id : {0, 1, 2}) {
        m_app.getCharacterStatus(id)->hp = 0;
    }
    m_battle->setupBattle(0, 0);
    m_battle->setupParty();
    // The 1 HP is written to the game data, not just to the battle's copy, and only for the first
    // front member.
    EXPECT_EQ(m_app.getCharacterStatus(0)->hp, 1) << "the first front member";
    EXPECT_EQ(m_app.getCharacterStatus(1)->hp, 0);
    ASSERT_EQ(m_battle->activeParty.count(), 3u);
    EXPECT_FALSE(m_battle->activeParty[0]->isIncapacitated(false));
    // Member 1 stays at 0 HP, so set-up itself has to give it the down condition, the AI state,
    // the task and the flag.
    const BattleCharWork* down = m_battle->activeParty[1];
    EXPECT_TRUE(down->isIncapacitated(false));
    EXPECT_NE(down->magicWork->getConditionFlags(false) & COND_DEATH, 0u) << "the down condition";
    EXPECT_EQ(down->aiWork->state, 13u);
    EXPECT_EQ(down->taskId, 3);
    EXPECT_NE(down->stateFlags & 0x10000u, 0u);
}

TEST_F(BattleParty, AMemberNamingAProxyFightsThroughIt) {
    CharWork* mage = fieldCharacter(1, 4.0f);
    ASSERT_NE(mage, nullptr);
    // The base id has to be set before setupParty, which reads it to choose the proxy. Id 5 is not
    // in the party here.
    mage->setBaseId(5);
    m_battle->setupBattle(0, 0);
    m_battle->setupParty();
    const BattleCharWork* proxy = m_battle->findActiveMember(1);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->getModelId(), 5) << "the proxy's own figure";
    EXPECT_EQ(proxy->aliasCharId, 1);
    // Two battle works now answer to id 1: the active list gives the proxy by its alias, while
    // this lookup goes by the model's id and gives the member itself.
    const BattleCharWork* member = m_battle->findBattleChar(1);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->chara, mage) << "the member's field character from the bank";
    EXPECT_TRUE(m_battle->replacedChars.contains(member));
    EXPECT_EQ(member->taskId, 71);
    EXPECT_TRUE(m_battle->chars.contains(proxy)) << "both in chars";
    EXPECT_TRUE(m_battle->chars.contains(member));
    // All three optional tests are off, so the member is left out for being replaced and not for
    // being parked or in the reserve.
    EXPECT_TRUE(m_battle->findCharInLists(member, false, false, false)) << "the replaced member does not count";
    EXPECT_EQ(m_battle->getFieldProxyId(1), 5);
    // Member 2 names no proxy, and 0xFFFF is the answer for none.
    EXPECT_EQ(m_battle->getFieldProxyId(2), 0xFFFF);
}

}  // namespace
