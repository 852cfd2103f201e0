// A fresh fighter record, its release and its small accessors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/game/battle/at_bar_fixture.h"

namespace {

// Checks the bookkeeping of a single fighter record: the values it starts with, how it lets go of
// what it holds, and how its accessors treat indices outside their range. Records come either
// straight from the constructor, with no character attached, or from the fixture's fighter(),
// which adds a character and a rules work. The tests write the fields directly and read them back
// through the accessors, so a changed default or bound shows up here first. Each test runs on a
// fixture of its own, so their order does not matter.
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
    // 9999 marks an empty slot. A getter also returns it for an index past the end, so callers
    // cannot tell the two cases apart.
    for (std::uint32_t n = 0; n < 10; ++n) {
        EXPECT_EQ(work.getEquipmentItem(n), 9999);
    }
    for (std::uint32_t n = 0; n < 9; ++n) {
        EXPECT_EQ(work.getQuartzItem(n), 9999);
    }
    EXPECT_TRUE(work.isNonPartyId()) << "no character at all";
    EXPECT_EQ(work.getCurrentAiActionId(), 0xFFFF);
    // Index -1 is not a list position, yet it can yield a fighter once currentTarget is set; here
    // both lookups must come back null.
    EXPECT_EQ(work.getTargetChar(-1), nullptr);
    EXPECT_EQ(work.getTargetChar(0), nullptr);
    EXPECT_EQ(work.getTargetCount(), 0u);
    EXPECT_EQ(&work.getStatus(), &work.status) << "its own owner entry";
    work.stateFlags = BattleCharWork::kLinkedProxy;
    EXPECT_EQ(work.getOwnerEntry(), &work) << "owner id -1, even as a proxy";
    EXPECT_EQ(work.partOfId, -1);
    EXPECT_EQ(work.reservedIndex, -1);
    EXPECT_EQ(work.sBreakCraftId, 0xFFFF);
    EXPECT_FLOAT_EQ(work.workTime, -1.0f);
    EXPECT_FLOAT_EQ(work.moveScale, 1.0f);
    EXPECT_FLOAT_EQ(work.pushTarget[3], 1.0f);
    EXPECT_EQ(work.groundCacheClip, -1);
    EXPECT_FLOAT_EQ(work.groundCacheOffset, 1.0f);
    EXPECT_FLOAT_EQ(work.savedAnimTime, -1.0f);
    EXPECT_EQ(work.pendingClip, -1);
    for (const BattleAnimSnapshot* snapshot : {&work.savedAnim, &work.savedAnim2}) {
        EXPECT_EQ(snapshot->clip, -1);
        EXPECT_FLOAT_EQ(snapshot->speed, 1.0f);
        for (std::uint32_t n = 0; n < BattleAnimSnapshot::kFaceSlots; ++n) {
            EXPECT_EQ(snapshot->faces[n].index, n) << "a reset face slot keeps its index";
            EXPECT_FLOAT_EQ(snapshot->faces[n].speed, 1.0f);
        }
    }
    ASSERT_NE(work.hairReset, nullptr);
    EXPECT_EQ(work.hairReset->owner, &work);
    EXPECT_TRUE(work.iconMarks.visible);
    EXPECT_FALSE(work.isScriptListActive());
}

TEST_F(BattleCharRecord, ReleaseLetsEverythingGoOnceAndToleratesNulls) {
    // A fighter with a follower, a script list and effects, released twice
    // and then destroyed: nothing is freed twice.
    BattleCharWork* c = fighter(3);
    // Kept aside because release() nulls c->chara, while the model itself lives on and is
    // inspected afterwards.
    CharWork* model = c->chara;
    // The two records point at each other, so release() has to clear both links. The test never
    // deletes the follower; it belongs to c from here on.
    c->follower = new BattleCharWork(&m_battle);
    c->follower->followOwner = c;
    c->followOwner = c->follower;
    c->scriptList = new BattleScriptList;
    c->scriptList->firstWord = 1;
    EXPECT_FALSE(c->isScriptListActive()) << "both words must be set";
    c->scriptList->lastWord = 2;
    EXPECT_TRUE(c->isScriptListActive());
    ASSERT_TRUE(c->scriptList->addString("script text"));
    ASSERT_EQ(c->effectList.pushBack(12), Zizuz::ZE_RESULT_NO_ERROR);
    auto* aimed = new BattleTargetedAction;
    ASSERT_EQ(aimed->firstIds.pushBack(5), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(c->targetedActions.pushBack(aimed), Zizuz::ZE_RESULT_NO_ERROR);
    // This copy lives until the test ends, past both releases. If it shared its array with the
    // original, the same storage would be freed from both sides.
    const BattleTargetedAction copy(*aimed);
    ASSERT_EQ(copy.firstIds.count(), 1u);
    EXPECT_NE(copy.firstIds.begin(), aimed->firstIds.begin()) << "a copy has arrays of its own";
    model->setClipHold(true);

    c->release();
    EXPECT_EQ(c->aiWork, nullptr);
    EXPECT_EQ(c->magicWork, nullptr);
    EXPECT_EQ(c->hairReset, nullptr);
    EXPECT_EQ(c->follower, nullptr);
    EXPECT_EQ(c->followOwner, nullptr);
    EXPECT_EQ(c->scriptList, nullptr);
    EXPECT_EQ(c->effectList.count(), 0u);
    EXPECT_EQ(c->chara, nullptr);
    // The model's link back must go too, or it would keep pointing at a record that has let it go.
    EXPECT_EQ(model->m_battleWork, nullptr);
    EXPECT_EQ(model->m_bankInUse, 0);
    c->release();

    // A record with nothing at all.
    BattleCharWork bare(nullptr);
    bare.release();
}

// Redirection needs both the proxy flag and an owner id that names a fighter: the id alone changes
// nothing.
TEST_F(BattleCharRecord, TableDataComesFromTheOwnerOfALinkedProxy) {
    BattleCharWork* owner = fighter(1);
    BattleCharWork* proxy = fighter(2);
    owner->statusRow.byte2 = 1;
    proxy->ownerId = 1;
    EXPECT_EQ(&proxy->getCharData(), &proxy->statusRow) << "not a proxy yet";
    proxy->stateFlags = BattleCharWork::kLinkedProxy;
    EXPECT_EQ(&proxy->getCharData(), &owner->statusRow);
    EXPECT_EQ(&proxy->getCharData(true), &proxy->statusRow);
    // Only the owner's byte2 was set, so the 1 read here came through the redirection.
    EXPECT_EQ(proxy->statusRowFlag(), 1);

    BattleCharWork* target = fighter(4);
    ASSERT_TRUE(proxy->magicWork->secondTargets.append(target));
    proxy->magicWork->secondTargetMark = 1;
    proxy->clearSecondTargets();
    EXPECT_TRUE(proxy->magicWork->secondTargets.empty());
    EXPECT_EQ(proxy->magicWork->secondTargetMark, 0);
}

TEST_F(BattleCharRecord, AccessorsKeepToTheirSlots) {
    BattleCharWork* c = fighter(3);
    c->equipment[9] = 120;
    c->quartz[8] = 77;
    // Slots 9 and 8 are the last valid ones; 10 and 9 are the first past the end.
    EXPECT_EQ(c->getEquipmentItem(9), 120);
    EXPECT_EQ(c->getEquipmentItem(10), 9999);
    EXPECT_EQ(c->getQuartzItem(8), 77);
    EXPECT_EQ(c->getQuartzItem(9), 9999);
    // Clearing past the end must leave the neighbouring slot at 120.
    c->clearEquipmentItem(10);
    EXPECT_EQ(c->equipment[9], 120);
    c->clearEquipmentItem(9);
    EXPECT_EQ(c->equipment[9], 9999);
    c->setEdgeSide(1, 4);
    // Side 2 is out of range: the 5 is dropped and the read below gives 0.
    c->setEdgeSide(2, 5);
    EXPECT_EQ(c->getEdgeSide(1), 4);
    EXPECT_EQ(c->getEdgeSide(2), 0);
    c->addDamageDealt(30);
    c->addDamageDealt(12);
    EXPECT_EQ(c->damageDealt, 42);
    c->clearDamageDealt();
    EXPECT_EQ(c->damageDealt, 0);
    EXPECT_FALSE(c->isNonPartyId());
    // Changing the alias alone flips the answer, although the character is still number 3.
    c->aliasCharId = 64;
    EXPECT_TRUE(c->isNonPartyId());

    const std::string longSuffix(40, 'x');
    // The 40 characters are cut to 31 and still end in a terminator.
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
