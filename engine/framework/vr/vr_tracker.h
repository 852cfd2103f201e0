// The VR tracker: the application's companion of the headset device. It
// holds the reference transform that places the tracking space in the game
// camera's space, a small table of tracked devices for scripts, and two
// notices for the game's VR interface; once a frame it has the device fetch
// the new poses.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PVr {

class PHmdDevice;

enum PVrTrackedDeviceType : std::int32_t {
    kVrTrackedDeviceInvalid,
    kVrTrackedDeviceHeadset,
    kVrTrackedDeviceController,
    kVrTrackedDeviceTracker,
    kVrTrackedDeviceTypeCount
};

class PVrTrackedDevice : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Nothing in the system fills the records; scripts read them.
    PVrTrackedDeviceType m_type = kVrTrackedDeviceInvalid;
    PMatrix4 m_worldMatrix;
};

class PVrTrackerBase : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kTrackedDeviceCapacity = 2;

    PVrTrackerBase() = default;
    virtual ~PVrTrackerBase() = default;
    PVrTrackerBase(const PVrTrackerBase&) = delete;
    PVrTrackerBase& operator=(const PVrTrackerBase&) = delete;

    std::uint32_t getTrackedDeviceCount() const { return m_trackedDeviceCount; }
    // index is 0 or 1.
    PVrTrackedDevice& getTrackedDevice(std::uint32_t index) { return m_trackedDevices[index % kTrackedDeviceCapacity]; }
    // For scripts: no record (nil) past the table.
    PVrTrackedDevice* getTrackedDeviceForScript(std::uint32_t index) {
        return index < kTrackedDeviceCapacity ? &m_trackedDevices[index] : nullptr;
    }
    bool needsRecalibration() const { return m_needsRecalibration != 0; }
    bool shouldShowBrightnessWarning() const { return m_showBrightnessWarning != 0; }

    // Every eye view is multiplied by it.
    Math::Matrix4 m_referenceTransform = Math::Matrix4::identity();
    std::uint32_t m_trackedDeviceCount = 0;
    PVrTrackedDevice m_trackedDevices[kTrackedDeviceCapacity];
    std::uint8_t m_needsRecalibration = 0;
    std::uint8_t m_showBrightnessWarning = 0;
};

class PVrTrackerWin32 : public PVrTrackerBase {
    ZIZUZ_REFLECTED_CLASS();

    PHmdDevice* m_device = nullptr;
};

class PVrTracker : public PVrTrackerWin32 {
    ZIZUZ_REFLECTED_CLASS();

    // Binds the headset device instance; 0.
    PResult initialize();
    // Has the device fetch the poses; true.
    bool update(PHmdDevice& device);
};

}  // namespace PVr
}  // namespace Zizuz
