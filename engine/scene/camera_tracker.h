// Camera and motion-wand trackers: reflected types that scripts and
// clusters may hold; nothing in the engine drives them yet.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PCameraTracking {

class PCameraTrackerBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    void* m_handle = nullptr;
};

class PCameraTrackerWin32 : public PCameraTrackerBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PCameraTracker : public PCameraTrackerWin32 {
    ZIZUZ_REFLECTED_CLASS();
};

class PMotionWandTrackerBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    void* m_handle = nullptr;
};

class PMotionWandTrackerWin32 : public PMotionWandTrackerBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PMotionWandTracker : public PMotionWandTrackerWin32 {
    ZIZUZ_REFLECTED_CLASS();
};

// The six classes in their registration order.
void initializeCameraTrackerClasses();

}  // namespace PCameraTracking
}  // namespace Zizuz
