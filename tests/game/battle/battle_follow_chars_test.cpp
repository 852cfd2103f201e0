// A fighter's follow character on a real field: made once from its name and
// status rows beside its owner, refused without either row, brought on and
// sent off through its animation functions (none for one shown directly,
// the alternate form's suffixed one), and gone with its owner.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using BattleTest::partyRow;
using Zizuz::Math::Vector3;

constexpr std::uint32_t kShownDirectly = 0x200000;
constexpr std::uint32_t kFollowing = 0x400000;
constexpr std::uint32_t kErased = 0x800000;

class BattleFollowChars : public BattleTest::BattleOnField {
protected:
    void writeFiles() override {
        m_partyRows = {partyRow(0, "hero", "MD_KIT"), partyRow(7, "fox", "MD_KIT"), partyRow(8, "owl", "MD_KIT")};
        m_nameRows = {nameRow(0, "Hero", "MD_KIT"), nameRow(7, "Fox", "MD_KIT", "fox_ani"),
                      nameRow(9, "Bat", "MD_KIT")};
        BattleOnField::writeFiles();
        // Each function of the follower leaves its mark in a work value.
        writeScript("scripts/ani/dat/fox_ani.dat", ".script fox_ani\n"
                                                   ".function \"AniBtlAppear\" @a\n"
                                                   ".function \"AniBtlAppear_x\" @b\n"
                                                   ".function \"AniBtlErase\" @c\n"
                                                   "a:\n  set_work 190 [ work:190 1 + ]\n  return\n"
                                                   "b:\n  set_work 191 [ work:191 1 + ]\n  return\n"
                                                   "c:\n  set_work 192 [ work:192 1 + ]\n  return\n");
    }
    void SetUp() override {
        BattleOnField::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app.setNameTable(m_app.getTables().name);
        m_ownerModel = fieldCharacter(0);
        ASSERT_NE(m_ownerModel, nullptr);
        m_owner = BattleTest::joinBattle(*m_battle, *m_ownerModel);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override {
        m_app.setNameTable(nullptr);
        BattleOnField::TearDown();
    }
    CharWork* m_ownerModel = nullptr;
    BattleCharWork* m_owner = nullptr;
};

TEST_F(BattleFollowChars, TheFollowerStandsBesideItsOwnerOnceAndLeavesWithIt) {
    m_ownerModel->setPosition(Vector3(1.0f, 0.0f, 1.0f));
    m_owner->facing = 0.5f;
    m_owner->createFollowChar(7, 2.0f, 1.5707964f);
    BattleCharWork* follower = m_owner->follower;
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(follower->chara, nullptr);
    EXPECT_EQ(follower->followOwner, m_owner);
    EXPECT_EQ(follower->chara->m_battleWork, follower);
    EXPECT_EQ(follower->chara->getId(), 7);
    EXPECT_EQ(m_field->findChara(7), follower->chara) << "the field took the new character in";
    // (0, 0, 2) turned a quarter about y: two to the side of the owner.
    const Vector3 at = follower->chara->getPosition();
    EXPECT_NEAR(at.getX(), 3.0f, 1e-4f);
    EXPECT_NEAR(at.getZ(), 1.0f, 1e-4f);
    EXPECT_NEAR(follower->facing, 0.5f, 1e-6f) << "the owner's facing";
    EXPECT_EQ(follower->workFlags & (kShownDirectly | kFollowing), kShownDirectly);
    EXPECT_FALSE(follower->chara->hasFlags(CharWork::kFlagInactive));

    // A second one keeps the first.
    m_owner->createFollowChar(7, 5.0f, 0.0f);
    EXPECT_EQ(m_owner->follower, follower);
    EXPECT_TRUE(m_sink.contains(2, "createFollowChar():既に作成されています。\n"));

    // The owner's release deletes the follower and the character made for it.
    m_battle->releaseChar(m_owner);
    m_owner = nullptr;
    EXPECT_EQ(m_field->findChara(7), nullptr);
}

TEST_F(BattleFollowChars, AnIdWithoutItsRowsMakesNothing) {
    m_owner->createFollowChar(8, 1.0f, 0.0f);  // a status row, no name row
    EXPECT_EQ(m_owner->follower, nullptr);
    EXPECT_TRUE(m_sink.contains(2, "createFollowChar():t_nameにデータが登録されていません。(chrid:8)\n"));
    m_owner->createFollowChar(9, 1.0f, 0.0f);  // a name row, no status row
    EXPECT_EQ(m_owner->follower, nullptr);
    EXPECT_TRUE(m_sink.contains(2, "createFollowChar():t_statusにデータが登録されていません。(chrid:9)\n"));
    EXPECT_EQ(m_field->findChara(9), nullptr);
}

TEST_F(BattleFollowChars, ComingOnAndGoingOffThroughItsAnimationFunctions) {
    m_owner->createFollowChar(7, 1.0f, 0.0f);
    BattleCharWork* follower = m_owner->follower;
    ASSERT_NE(follower, nullptr);
    const auto marks = [this] { return std::vector<int>{m_app.getWork(190), m_app.getWork(191), m_app.getWork(192)}; };

    // Shown directly: going off only ends the following, coming on starts it.
    m_owner->eraseFollower();
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(follower->workFlags & (kFollowing | kErased), 0u);
    m_owner->appearFollower();
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
    EXPECT_NE(follower->workFlags & kFollowing, 0u);

    // Hidden, then on and off with the functions.
    m_owner->hideFollower();
    EXPECT_EQ(follower->workFlags & kShownDirectly, 0u);
    EXPECT_TRUE(follower->chara->hasFlags(CharWork::kFlagInactive));
    m_owner->appearFollower();
    EXPECT_FALSE(follower->chara->hasFlags(CharWork::kFlagInactive));
    m_owner->eraseFollower();
    EXPECT_EQ(marks(), (std::vector<int>{1, 0, 1}));
    EXPECT_NE(follower->workFlags & kErased, 0u);

    // In its alternate form it comes on through the suffixed function.
    follower->stateFlags |= BattleCharWork::kAlternateForm;
    std::snprintf(follower->formSuffix, sizeof follower->formSuffix, "x");
    m_owner->appearFollower();
    EXPECT_EQ(marks(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(follower->workFlags & kErased, 0u);

    m_owner->setFollowing(false);
    EXPECT_EQ(follower->workFlags & kFollowing, 0u);
    m_owner->setFollowing(true);
    EXPECT_NE(follower->workFlags & kFollowing, 0u);
}

}  // namespace
