// A fresh fighter record and its small accessors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/game/battle/at_bar_fixture.h"

namespace {

class BattleCharRecord : public BattleTest::AtBarFixture {};

TEST_F(BattleCharRecord, AFreshRecord) {
    BattleCharWork work(&m_battle);
    EXPECT_EQ(work.taskId, 255);
    EXPECT_EQ(work.nextTaskId, 255);
    EXPECT_EQ(work.ownerId, -1);
    EXPECT_EQ(work.aliasCharId, 0xFFFF);
    EXPECT_EQ(work.status.level, 1);
    EXPECT_EQ(work.reactionCraftId, 0xFFFF);
    EXPECT_FLOAT_EQ(work.turnSpeed, 10.0f);
    EXPECT_FLOAT_EQ(work.storedPos.getX(), 10000.0f);
    for (std::uint32_t n = 0; n < 10; ++n) {
        EXPECT_EQ(work.getEquipmentItem(n), 9999);
    }
    for (std::uint32_t n = 0; n < 9; ++n) {
        EXPECT_EQ(work.getQuartzItem(n), 9999);
    }
    EXPECT_TRUE(work.isNonPartyId()) << "no character at all";
    EXPECT_EQ(work.getCurrentAiActionId(), 0xFFFF);
    EXPECT_EQ(work.getTargetChar(-1), nullptr);
    EXPECT_EQ(work.getTargetChar(0), nullptr);
    EXPECT_EQ(work.getTargetCount(), 0u);
    EXPECT_EQ(&work.getStatus(), &work.status) << "its own owner entry";
    work.stateFlags = BattleCharWork::kLinkedProxy;
    EXPECT_EQ(work.getOwnerEntry(), &work) << "owner id -1, even as a proxy";
}

TEST_F(BattleCharRecord, AccessorsKeepToTheirSlots) {
    BattleCharWork* c = fighter(3);
    c->equipment[9] = 120;
    c->quartz[8] = 77;
    EXPECT_EQ(c->getEquipmentItem(9), 120);
    EXPECT_EQ(c->getEquipmentItem(10), 9999);
    EXPECT_EQ(c->getQuartzItem(8), 77);
    EXPECT_EQ(c->getQuartzItem(9), 9999);
    c->clearEquipmentItem(10);
    EXPECT_EQ(c->equipment[9], 120);
    c->clearEquipmentItem(9);
    EXPECT_EQ(c->equipment[9], 9999);
    c->setEdgeSide(1, 4);
    c->setEdgeSide(2, 5);
    EXPECT_EQ(c->getEdgeSide(1), 4);
    EXPECT_EQ(c->getEdgeSide(2), 0);
    c->addDamageDealt(30);
    c->addDamageDealt(12);
    EXPECT_EQ(c->damageDealt, 42);
    c->clearDamageDealt();
    EXPECT_EQ(c->damageDealt, 0);
    EXPECT_FALSE(c->isNonPartyId());
    c->aliasCharId = 64;
    EXPECT_TRUE(c->isNonPartyId());

    const std::string longSuffix(40, 'x');
    c->setOwner(7, longSuffix.c_str());
    EXPECT_EQ(c->ownerId, 7);
    EXPECT_EQ(std::strlen(c->formSuffix), 31u);

    BattleCharWork* target = fighter(4);
    ASSERT_TRUE(c->magicWork->targets.append(target));
    c->magicWork->currentTarget = target;
    EXPECT_EQ(c->getTargetChar(0), target);
    EXPECT_EQ(c->getTargetChar(1), nullptr);
    EXPECT_EQ(c->getTargetChara(-1), target->chara);
    EXPECT_EQ(c->getTargetCount(), 1u);
    c->magicWork->targets.clear();
}

}  // namespace
