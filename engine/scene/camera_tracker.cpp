// Registration of the tracker classes.
#include "engine/scene/camera_tracker.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"

namespace Zizuz {
namespace PCameraTracking {

// Defines the class descriptors of two parallel chains, camera trackers and motion-wand trackers,
// and sets them all up in one call. In each chain an abstract base and an abstract Win32 layer
// lead to one concrete class at the end. The describeClass bodies are empty, so they register no
// fields or script methods, m_handle included.
ZIZUZ_DEFINE_CLASS(PCameraTrackerBase, PClassDescriptorAbstract, PBase, "PCameraTrackerBase")
void PCameraTrackerBase::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PCameraTrackerWin32, PClassDescriptorAbstract, PCameraTrackerBase, "PCameraTrackerWin32")
void PCameraTrackerWin32::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PCameraTracker, PClassDescriptorConcrete, PCameraTrackerWin32, "PCameraTracker")
void PCameraTracker::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PMotionWandTrackerBase, PClassDescriptorAbstract, PBase, "PMotionWandTrackerBase")
void PMotionWandTrackerBase::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PMotionWandTrackerWin32, PClassDescriptorAbstract, PMotionWandTrackerBase,
                   "PMotionWandTrackerWin32")
void PMotionWandTrackerWin32::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PMotionWandTracker, PClassDescriptorConcrete, PMotionWandTrackerWin32, "PMotionWandTracker")
void PMotionWandTracker::describeClass(PClassDescriptor*) {}

void initializeCameraTrackerClasses() {
    // Each base stands before the classes derived from it, so initializeClasses receives a parent
    // ahead of its children; a class added later belongs after its base.
    PClassDescriptor* classes[] = {
        PCameraTrackerBase::getStaticClassDescriptor(),     PCameraTrackerWin32::getStaticClassDescriptor(),
        PCameraTracker::getStaticClassDescriptor(),         PMotionWandTrackerBase::getStaticClassDescriptor(),
        PMotionWandTrackerWin32::getStaticClassDescriptor(), PMotionWandTracker::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
}

}  // namespace PCameraTracking
}  // namespace Zizuz
