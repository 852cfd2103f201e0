// Ends a test's virtual pad without leaving its notifications behind.
#pragma once

#include "platform/ui/driver.h"
#include "platform/ui/game_pad.h"

namespace TestSupport {

// Detaches the virtual pad and drops the arrivals and removals no dialog heard:
// they stay queued, and the next test's dialog would hear them as its own.
inline void removeVirtualPad() {
    Platform::Ui::Driver::detachVirtualPad();
    for (bool arrival = false; Platform::Ui::nextPadDeviceChange(arrival);) {
    }
}

}  // namespace TestSupport
