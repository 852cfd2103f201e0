/*
 * Checks that the manager takes registrations only between start and stop, counts them, refuses to
 * remove one twice, and has a fixed capacity that release makes free again.
 */
#include "framework/animation/animation_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AnimationManager, StartStopAndRegistrations) {
    FAnimationManager manager;
    // Plain ints serve as controllers, since the tests need only distinct addresses.
    int controllers[3] = {};
    EXPECT_FALSE(manager.registerController(&controllers[0])) << "not started";
    ASSERT_EQ(manager.start(), 0);
    EXPECT_TRUE(manager.isStarted());
    for (int& controller : controllers) {
        EXPECT_TRUE(manager.registerController(&controller));
    }
    EXPECT_EQ(manager.count(), 3u);
    EXPECT_TRUE(manager.unregisterController(&controllers[1]));
    EXPECT_FALSE(manager.unregisterController(&controllers[1]));
    EXPECT_EQ(manager.count(), 2u);
    manager.release();
    EXPECT_EQ(manager.count(), 0u);
    manager.stop();
    EXPECT_FALSE(manager.isStarted());
}

TEST(AnimationManager, StoreHoldsAtMost4096) {
    FAnimationManager manager;
    ASSERT_EQ(manager.start(), 0);
    // One element more than the store holds, so the last address is a new one when the store is
    // full.
    std::vector<int> controllers(FAnimationManager::kStoreEntries + 1);
    for (std::uint32_t index = 0; index < FAnimationManager::kStoreEntries; ++index) {
        ASSERT_TRUE(manager.registerController(&controllers[index]));
    }
    EXPECT_FALSE(manager.registerController(&controllers.back()));
    // Release empties the store but does not stop the manager, so the next registration needs no
    // second start.
    manager.release();
    EXPECT_TRUE(manager.registerController(&controllers.back())) << "released entries are reused";
}

}  // namespace
