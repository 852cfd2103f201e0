// The VR headset device: the link to a head-mounted display through the VR
// runtime's library, loaded by name at run time. It gives the headset's
// render size, per-eye projections and views, two eye cameras for the game's
// renderers, the submission of the eye images at present time and the
// switch between VR and desktop mode. Without the library, the runtime or
// one of its interfaces the device is discarded and the run stays on the
// desktop.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"
#include "platform/vr/vr_runtime.h"

namespace Zizuz {

class PCamera;

namespace PRendering {
class PRenderTarget;
}

namespace PVr {

class PVrTracker;

class PHmdDeviceBase : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::int32_t kModeVr = 0;
    static constexpr std::int32_t kModeDesktop = 1;

    PHmdDeviceBase();
    virtual ~PHmdDeviceBase() = default;
    PHmdDeviceBase(const PHmdDeviceBase&) = delete;
    PHmdDeviceBase& operator=(const PHmdDeviceBase&) = delete;

    std::uint32_t getCurrentEye() const { return m_currentEye; }
    void setCurrentEye(std::uint32_t eye) { m_currentEye = eye; }
    std::int32_t getCurrentMode() const { return m_currentMode; }
    std::int32_t getRequestedMode() const { return m_requestedMode; }
    std::uint32_t getDesktopWidth() const { return m_desktopWidth; }
    std::uint32_t getDesktopHeight() const { return m_desktopHeight; }
    std::uint32_t getRenderTargetWidth() const { return m_renderTargetWidth; }
    std::uint32_t getRenderTargetHeight() const { return m_renderTargetHeight; }
    std::uint32_t getViewCount() const { return m_viewCount; }
    PCameraPerspective& getEyeCamera(std::uint32_t eye) { return m_eyeCameras[eye & 1u]; }
    const Math::Matrix4& getEyeViewMatrix(std::uint32_t eye) const { return m_eyeViewMatrices[eye & 1u]; }
    const Math::Matrix4& getEyeProjectionMatrix(std::uint32_t eye) const { return m_eyeProjectionMatrices[eye & 1u]; }
    PVrTracker* getTracker() const { return m_tracker; }

    // Both modes become mode.
    void setMode(std::int32_t mode) {
        m_currentMode = mode;
        m_requestedMode = mode;
    }

    std::uint32_t m_currentEye = 0;
    std::int32_t m_currentMode = kModeVr;
    std::int32_t m_requestedMode = kModeVr;
    std::uint32_t m_desktopWidth = 0;
    std::uint32_t m_desktopHeight = 0;
    std::uint32_t m_renderTargetWidth = 0;
    std::uint32_t m_renderTargetHeight = 0;
    float m_nearPlane = 0.0f;
    float m_farPlane = 0.0f;
    // The terrain draws in stereo only above 1.
    std::uint32_t m_viewCount = 1;
    Math::Matrix4 m_eyeViewMatrices[2];
    Math::Matrix4 m_eyeProjectionMatrices[2];
    PCameraPerspective m_eyeCameras[2];
    // The eye cameras' world transforms.
    PWorldMatrix m_eyeWorldMatrices[2];
    PVrTracker* m_tracker = nullptr;
};

class PHmdDeviceWin32 : public PHmdDeviceBase {
    ZIZUZ_REFLECTED_CLASS();

    PHmdDeviceWin32();
    ~PHmdDeviceWin32() override = default;

    // Loads the runtime's library, starts the runtime and takes its two
    // interfaces; false (after one log line) when any of it is missing.
    // The library stays loaded and the runtime started whatever happens.
    bool initializeRuntime(std::uint32_t desktopWidth, std::uint32_t desktopHeight);

    Platform::Vr::SystemTable* m_system = nullptr;
    Platform::Vr::CompositorTable* m_compositor = nullptr;
    Platform::Vr::TrackedDevicePose m_poses[Platform::Vr::kMaxTrackedDevices];
    // The valid poses as engine matrices; a pose that was never valid is zero.
    Math::Matrix4 m_devicePoses[Platform::Vr::kMaxTrackedDevices];
};

class PHmdDevice : public PHmdDeviceWin32 {
    ZIZUZ_REFLECTED_CLASS();

    PHmdDevice() = default;
    // Clears the instance when it is this device.
    ~PHmdDevice() override;

    // True at once when this device is the instance; otherwise starts the
    // runtime and, when that worked, becomes the instance.
    bool open(std::uint32_t desktopWidth, std::uint32_t desktopHeight);

    static bool isPresent();
    static PHmdDevice* getInstance();
    // The shader switch "MULTISLICE_VR".
    static void setMultisliceVr(bool value);
    // Ask the main loop to switch the instance's mode; false when there is
    // no instance or it is in that mode already.
    static bool requestEnterVrMode();
    static bool requestExitVrMode();

    // 18 when a tracker is attached already.
    PResult setTracker(PVrTracker* tracker);
    // Waits for the runtime's render poses and makes the eye views from the
    // head pose (identity in a frame without a valid one).
    void updatePoses();
    // Asks the runtime for both eyes' projections unless the planes are the
    // ones of the last call.
    void updateProjectionMatrices(float nearPlane, float farPlane);
    // Places the eye camera for the game camera's world transform and
    // planes, through the tracker's reference transform; it becomes the
    // current eye.
    PCameraPerspective& setupEyeCamera(const PVrTracker& tracker, PCamera& camera, std::uint32_t eye);
    // Hands both eye images to the compositor; on the render thread, from
    // the present.
    void submitEyeTextures(PRendering::PRenderTarget& left, PRendering::PRenderTarget& right);
};

// Slot 9 of the framework's pointer table: the device the system draws in VR
// with, or null; the present then submits the eye images to it. Changed only
// while the render thread is idle.
void setActiveVrDevice(PHmdDevice* device);
PHmdDevice* getActiveVrDevice();

}  // namespace PVr
}  // namespace Zizuz
