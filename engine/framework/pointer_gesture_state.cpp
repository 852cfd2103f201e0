// The mouse-button gesture state.
#include "engine/framework/pointer_gesture_state.h"

namespace Zizuz {
namespace PFramework {

// Resetting only rewinds the count, so later appends overwrite old positions in place, and the
// capacity check refuses a ninth position before it is written.
void PointerGestureState::reset() {
    positionCount = 0;
    held = 0;
    secondReleased = 0;
    longPressed = 0;
}

void PointerGestureState::addPosition(PointerPosition position) {
    if (positionCount >= kPositionCapacity) {
        return;
    }
    positions[positionCount++] = position;
}

}  // namespace PFramework
}  // namespace Zizuz
