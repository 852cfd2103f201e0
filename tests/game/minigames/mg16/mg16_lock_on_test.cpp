// The lock-on reticle: the sweep ahead locks the later enemy in the list,
// the cursor sits on the player when nothing is ahead, the lock closes
// after its animation passes 0.8 and shows an invincible target.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg16/mg16_combat_fixture.h"

namespace {

using Mg16Test::kFrame;
using Mg16Test::Mg16Combat;
using Zizuz::Math::Vector3;

// Runs updateCombat() over a few placed enemies and reads the reticle through a const reference to
// the game's own lockOn, so each expectation sees the state after the latest update. One update
// picks the target, eases the sweep and cursor and advances the lock animation, which in turn
// decides lockState and the reticle set. Anything eased needs more than one update, so the tests
// count updates as carefully as positions.
TEST_F(Mg16Combat, TheSweepLocksTheLaterEnemyInTheList) {
    armedParty();
    Mg16::Chr& near = enemyAt(Vector3(0, 0, 20));
    Mg16::Chr& far = enemyAt(Vector3(0.5f, 0, 50));
    Mg16::Chr& aside = enemyAt(Vector3(30, 0, 30));
    game().updateCombat(kFrame);
    game().updateCombat(kFrame);
    const Mg16::LockOn& lock = game().lockOn;
    EXPECT_EQ(lock.target, &far) << "later in the list, though farther";
    EXPECT_TRUE(lock.locked);
    EXPECT_FLOAT_EQ(lock.targetCentre.getZ(), far.aimPoint().getZ());
    EXPECT_LT(lock.sweepCentre.getZ(), 50.0f);
    EXPECT_GT(lock.sweepCentre.getZ(), 40.0f);
    EXPECT_FLOAT_EQ(lock.aimTarget.getX(), lock.sweepCentre.getX()) << "without the homing aim";
    // Each enemy leaves by a different way: one goes off stage, the other has no hp. The third is
    // still alive and on stage, so the null target also shows that 30 units to the side is outside
    // the sweep.
    near.onStage = 0;
    far.hp = 0;
    game().updateCombat(kFrame);
    EXPECT_EQ(lock.target, nullptr) << "the defeated and the off-stage are not locked";
    (void)aside;
}

TEST_F(Mg16Combat, WithNothingAheadTheCursorSitsOnThePlayer) {
    armedParty();
    Mg16::Chr& player = *game().play.player();
    player.charWork->ObjectBase::setPosition(Vector3(3, -2, 0));
    game().updateCombat(kFrame);
    const Mg16::LockOn& lock = game().lockOn;
    EXPECT_FALSE(lock.locked);
    EXPECT_FLOAT_EQ(lock.cursor.getX(), 3.0f) << "at once";
    EXPECT_FLOAT_EQ(lock.cursor.getY(), -2.0f);
    EXPECT_FLOAT_EQ(lock.cursor.getZ(), 60.0f * 0.15f) << "the depth eases toward the range";
    game().updateCombat(kFrame);
    // Each update covers 15 % of what remains: 60 x 0.15 = 9, then 9 + 51 x 0.15 = 16.65.
    EXPECT_FLOAT_EQ(lock.cursor.getZ(), 9.0f + (60.0f - 9.0f) * 0.15f);
    EXPECT_EQ(lock.lockState, 0);
    EXPECT_EQ(lock.reticleSet, 5);
    // Open, the corner sprites stand 1.35 x 80 units of 0.002 out at size 1.
    const Mg16::Sprite3D& corner = lock.reticleSprites[0][8];
    EXPECT_NEAR(corner.position.current.getX(), 3.0f + 1.35f * 80.0f * 0.002f, 1e-5f);
    EXPECT_NEAR(corner.position.current.getY(), -2.0f - 1.35f * 80.0f * 0.002f, 1e-5f);
    EXPECT_FLOAT_EQ(lock.reticleSprites[2][0].colour.current.getW(), 0.0f) << "the centre shows as it closes";
}

TEST_F(Mg16Combat, TheLockClosesPastEightTenthsAndShowsInvincibility) {
    armedParty();
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    game().updateCombat(kFrame);
    const Mg16::LockOn& lock = game().lockOn;
    ASSERT_EQ(lock.target, &enemy);
    EXPECT_EQ(lock.lockState, 0) << "found, not yet closed";
    EXPECT_LT(lock.lockAnim.current, 0.8f);
    // Counting starts at 1 because one update has already run; the cap of 10 ends the loop if the
    // lock never closes.
    int frames = 1;
    while (lock.lockState == 0 && frames < 10) {
        game().updateCombat(kFrame);
        ++frames;
    }
    EXPECT_EQ(lock.lockState, 1);
    EXPECT_EQ(lock.reticleSet, 2);
    EXPECT_GE(lock.lockAnim.current, 0.8f);
    EXPECT_LE(frames, 5) << "0.15 s to close";
    EXPECT_FLOAT_EQ(lock.sizeFactor, 0.002f * 1.3f);
    // The flag is raised on a lock that is already closed, so a single update has to move
    // lockState from 1 to 3 without a new search.
    enemy.flags |= Mg16::Chr::kShielded;
    game().updateCombat(kFrame);
    EXPECT_TRUE(lock.invincibleTarget);
    EXPECT_EQ(lock.lockState, 3);
    enemy.onStage = 0;
    game().updateCombat(kFrame);
    EXPECT_FALSE(lock.locked);
    // The target is dropped in one update, while the animation gets six more to run back to
    // exactly 0.
    for (int n = 0; n < 6; ++n) {
        game().updateCombat(kFrame);
    }
    EXPECT_EQ(lock.lockState, 0) << "opened again";
    EXPECT_FLOAT_EQ(lock.lockAnim.current, 0.0f);
}

}  // namespace
