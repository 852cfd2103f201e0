// The VR tracker and its tracked-device records, with their script methods.
#include "engine/framework/vr/vr_tracker.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/framework/vr/hmd_device.h"

namespace Zizuz {
namespace PVr {

// Ties the tracker to the headset device and registers its records and notices for scripts.
// initialize stores whatever the instance is at that moment and returns success without checking
// it, so the device has to be open beforehand for m_device to point at it. update works on the
// device passed in and does not read m_device.
PResult PVrTracker::initialize() {
    m_device = PHmdDevice::getInstance();
    return ZE_RESULT_NO_ERROR;
}

// Can block the caller, because updatePoses waits for the runtime; the true returned does not say
// that a valid head pose arrived.
bool PVrTracker::update(PHmdDevice& device) {
    device.updatePoses();
    return true;
}

ZIZUZ_DEFINE_CLASS(PVrTrackedDevice, PClassDescriptorConcrete, PBase, "PVrTrackedDevice")
void PVrTrackedDevice::describeClass(PClassDescriptor* descriptor) {
    // The bound is the enum's last entry, 4 for the types 0 to 3, so a new type has to go before
    // it.
    ZIZUZ_ENUM_MEMBER(PVrTrackedDevice, m_type, 0, kVrTrackedDeviceTypeCount);
    ZIZUZ_DATA_MEMBER(PVrTrackedDevice, m_worldMatrix, 0);
}

ZIZUZ_DEFINE_CLASS(PVrTrackerBase, PClassDescriptorConcrete, PBase, "PVrTrackerBase")
void PVrTrackerBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTrackedDeviceCount", &PVrTrackerBase::getTrackedDeviceCount);
    // Scripts get the variant with a range check: index 2 yields nil here, while getTrackedDevice
    // would wrap it round to record 0.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTrackedDevice", &PVrTrackerBase::getTrackedDeviceForScript);
}

ZIZUZ_DEFINE_CLASS(PVrTrackerWin32, PClassDescriptorConcrete, PVrTrackerBase, "PVrTrackerWin32")
void PVrTrackerWin32::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PVrTracker, PClassDescriptorConcrete, PVrTrackerWin32, "PVrTracker")
void PVrTracker::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTrackedDeviceCount", &PVrTracker::getTrackedDeviceCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTrackedDevice", &PVrTracker::getTrackedDeviceForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "needsRecalibration", &PVrTracker::needsRecalibration);
    ZIZUZ_SCRIPT_METHOD(descriptor, "shouldShowBrightnessWarning", &PVrTracker::shouldShowBrightnessWarning);
}

}  // namespace PVr
}  // namespace Zizuz
