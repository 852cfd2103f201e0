/*
 * Fills a gesture state past its eight position slots, resets it and adds once more, showing that
 * a reset zeroes the count and the three flags but leaves every stored position as it was.
 */
#include "engine/framework/pointer_gesture_state.h"

#include <gtest/gtest.h>

namespace {

using Zizuz::PFramework::PointerGestureState;
using Zizuz::PFramework::PointerPosition;

TEST(PointerGestureState, ANinthPositionIsDroppedAndResetKeepsThePositions) {
    PointerGestureState state;
    EXPECT_EQ(state.positionCount, 0u);
    for (int i = 0; i < 9; ++i) {
        state.addPosition({static_cast<float>(i), static_cast<float>(i * 2)});
    }
    EXPECT_EQ(state.positionCount, 8u);
    // The ninth add carries x = 8, so a 7 here shows it was dropped, not written over the last
    // slot.
    EXPECT_EQ(state.positions[7].x, 7.0f);
    EXPECT_EQ(state.positions[0].y, 0.0f);
    state.pressPosition = {1, 2};
    state.lastPosition = {3, 4};
    state.moveDelta = {5, 6};
    state.secondReleasePosition = {7, 8};
    state.longPressPosition = {9, 10};
    state.held = state.secondReleased = state.longPressed = 1;
    state.reset();
    EXPECT_EQ(state.positionCount, 0u);
    EXPECT_EQ(state.held + state.secondReleased + state.longPressed, 0);
    EXPECT_EQ(state.pressPosition.y, 2.0f);
    EXPECT_EQ(state.lastPosition.x, 3.0f);
    EXPECT_EQ(state.moveDelta.y, 6.0f);
    EXPECT_EQ(state.secondReleasePosition.x, 7.0f);
    EXPECT_EQ(state.longPressPosition.y, 10.0f);
    EXPECT_EQ(state.positions[3].x, 3.0f);
    state.addPosition(PointerPosition{100, 200});
    EXPECT_EQ(state.positionCount, 1u);
    EXPECT_EQ(state.positions[0].x, 100.0f);
    // Only slot 0 was overwritten, so entries at or past positionCount are stale and must not be
    // read as current.
    EXPECT_EQ(state.positions[1].x, 1.0f);
}

}  // namespace
