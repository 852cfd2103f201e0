// The gesture state the game framework keeps for each mouse button: release
// positions of the update, the press, the drag and the long press.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PFramework {

struct PointerPosition {
    float x = 0.0f;
    float y = 0.0f;
};

struct PointerGestureState {
    static constexpr std::uint32_t kPositionCapacity = 8;

    PointerGestureState() { reset(); }
    // Empties the list and clears the three flags; the positions stay.
    void reset();
    // Appends the position; a full list drops it.
    void addPosition(PointerPosition position);

    std::uint32_t positionCount;
    PointerPosition positions[kPositionCapacity];
    PointerPosition pressPosition;
    PointerPosition lastPosition;
    PointerPosition moveDelta;
    PointerPosition secondReleasePosition;
    PointerPosition longPressPosition;
    std::uint8_t held;
    std::uint8_t secondReleased;
    std::uint8_t longPressed;
};

}  // namespace PFramework
}  // namespace Zizuz
