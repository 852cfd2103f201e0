// Leader changes on a running field: the same leader, the switch while
// riding, a leader missing from the map, and the markers reset.
#include <gtest/gtest.h>

#include "game/field/char_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// Each test starts with characters 1 and 2 on the map and 1 leading. The tests then call
// changeLeader, whose second argument is the leader asked for, and compare both characters and the
// field's state afterwards.
class FieldLeader : public FieldTest::FieldOnMaps {
protected:
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would still run.
        if (HasFatalFailure()) {
            return;
        }
        m_first = m_field->addCharacter(1);
        m_second = m_field->addCharacter(2);
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
        ASSERT_TRUE(m_field->changeLeader(2, 1));
        // Set after the leader change, with non-zero values, so a copied place differs from an
        // untouched one; y stays 0, which tells standing from parked at 1000.
        m_first->setPosition(Vector3(3.0f, 0.0f, 4.0f));
        m_first->setRotation(Vector3(0.0f, 1.0f, 0.0f));
    }
    void TearDown() override {
        m_field->ReleaseMap();
        FieldOnMaps::TearDown();
    }
    CharWork* m_first = nullptr;
    CharWork* m_second = nullptr;
};

TEST_F(FieldLeader, TheNewLeaderTakesThePlaceAndTheMarkersReset) {
    EXPECT_FALSE(m_field->changeLeader(1, 1)) << "the current leader";
    m_field->m_talkTargetId = 20;
    m_field->m_lookPointTarget = 3;
    // Drops what SetUp's own leader change may have recorded, so only the next call can satisfy
    // recorded().
    m_steps.clear();
    ASSERT_TRUE(m_field->changeLeader(1, 2));
    EXPECT_EQ(m_field->getPlayerChrId(), 2);
    EXPECT_EQ(m_field->getPlayerChara(), m_second);
    EXPECT_EQ(m_second->getPosition()[0], 3.0f);
    EXPECT_EQ(m_second->getPosition()[2], 4.0f);
    EXPECT_EQ(m_second->getRotation()[1], 1.0f);
    EXPECT_EQ(m_first->getPosition()[1], 1000.0f) << "the old leader is parked";
    EXPECT_NE(m_second->m_charFlags2 & 0x20u, 0u);
    EXPECT_EQ(m_first->m_charFlags2 & 0x20u, 0u);
    EXPECT_EQ(m_field->m_talkTargetId, 0xFFFF);
    EXPECT_EQ(m_field->m_lookPointTarget, 0xFFFF);
    EXPECT_EQ(m_field->m_leaderSwitchDelay, 0.5f);
    EXPECT_TRUE(recorded("leaderChangeEffect"));
}

TEST_F(FieldLeader, WhileRidingTheSwitchOnlyRemounts) {
    m_field->m_playerControl.m_ridingState = 1;
    m_steps.clear();
    // False does not mean nothing changed here: the id and the delay are already updated.
    EXPECT_FALSE(m_field->changeLeader(1, 2));
    EXPECT_EQ(m_field->getPlayerChrId(), 2) << "the id is set before the remount";
    EXPECT_TRUE(recorded("mountVehicle"));
    EXPECT_EQ(m_field->m_leaderSwitchDelay, 0.5f);
    EXPECT_EQ(m_first->getPosition()[1], 0.0f) << "nobody is parked";
}

TEST_F(FieldLeader, ALeaderMissingFromTheMapGivesWayToTheFirstPartyMember) {
    ASSERT_TRUE(m_app.addPartyMember(2));
    ASSERT_TRUE(m_app.addPartyMember(1));
    // No character 77 was added, yet the call succeeds with the substitute leader.
    EXPECT_TRUE(m_field->changeLeader(3, 77));
    EXPECT_EQ(m_field->getPlayerChrId(), m_app.getPartyList().m_ids[0]);
    EXPECT_EQ(m_field->getPlayerChara(), m_field->findChara(m_app.getPartyList().m_ids[0]));
}

}  // namespace
