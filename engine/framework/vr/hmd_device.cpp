// The VR headset device: the runtime's start-up, the eye matrices and
// cameras, the eye submission and the mode requests.
#include "engine/framework/vr/hmd_device.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/framework/framework_globals.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/lighting/post_processing/deferred_lighting_base.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/context_switch.h"

namespace Zizuz {
namespace PVr {

namespace {

namespace Vr = Platform::Vr;

// Starts the OpenVR runtime from a library loaded at run time and links the headset to the
// renderer. open fills the export table, then takes the system and compositor interfaces; the
// other methods rely on these and mostly do nothing without them. In each frame updatePoses has to
// come before setupEyeCamera, which joins the eye views it stored with the game camera and the
// tracker, and submitEyeTextures comes last. The device that open records serves the mode
// requests, while the one given to setActiveVrDevice serves the renderer; the two are set
// separately.
constexpr const char* kLibraryName = "openvr_api_x64.dll";

// The runtime's exports, looked up once the library is loaded.
struct RuntimeExports {
    Vr::InitInternal initInternal = nullptr;
    Vr::ShutdownInternal shutdownInternal = nullptr;
    Vr::IsInterfaceVersionValid isInterfaceVersionValid = nullptr;
    Vr::GetInitErrorAsEnglishDescription errorDescription = nullptr;
    Vr::GetGenericInterface getGenericInterface = nullptr;
    Vr::GetInitToken getInitToken = nullptr;
    Vr::IsRuntimeInstalled isRuntimeInstalled = nullptr;
};
// Either all entries are set or, after a failed lookup, all are null again. The functions below
// call them without a check, so they may run only after findExports has succeeded.
RuntimeExports s_exports;

// The interfaces taken since the runtime's token last changed.
struct InterfaceCache {
    // Identifies the runtime session that the cached pointer came from; a different token means
    // that the pointer is stale.
    std::uint32_t token = 0;
    Vr::SystemTable* system = nullptr;
};
InterfaceCache s_cache;

// Not owned: open sets it and the destructor clears it.
PHmdDevice* s_instance = nullptr;

constexpr Math::Matrix4 kZeroMatrix(Math::Vector4::zero(), Math::Vector4::zero(), Math::Vector4::zero(),
                                    Math::Vector4::zero());

// The function type is deduced from the table's field, so the cast always matches the pointer it
// is stored in.
template <class Function>
bool findExport(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(Vr::findExport(library, name));
    if (function == nullptr) {
        logPrintf(2, "Unable to find %s in %s\n", name, kLibraryName);
        return false;
    }
    return true;
}

bool findExports(void* library) {
    // The chain stops at the first missing export and leaves the earlier ones filled in, which is
    // why the caller clears the table on failure.
    return findExport(library, "VR_InitInternal", s_exports.initInternal) &&
           findExport(library, "VR_ShutdownInternal", s_exports.shutdownInternal) &&
           findExport(library, "VR_IsInterfaceVersionValid", s_exports.isInterfaceVersionValid) &&
           findExport(library, "VR_GetVRInitErrorAsEnglishDescription", s_exports.errorDescription) &&
           findExport(library, "VR_GetGenericInterface", s_exports.getGenericInterface) &&
           findExport(library, "VR_GetInitToken", s_exports.getInitToken) &&
           findExport(library, "VR_IsRuntimeInstalled", s_exports.isRuntimeInstalled);
}

const char* describeError(std::int32_t error) {
    const char* text = s_exports.errorDescription(error);
    // The text goes to a %s in the log, which must not be given a null pointer.
    return text != nullptr ? text : "";
}

// The runtime's start-up for a scene application, and its system interface.
Vr::SystemTable* startRuntime(std::int32_t& error) {
    error = Vr::kInitErrorNone;
    const std::uint32_t token = s_exports.initInternal(&error, Vr::kApplicationScene);
    // Interfaces from an earlier session are no longer valid after a new start, so the cache is
    // emptied even when the start failed.
    s_cache = InterfaceCache();
    s_cache.token = token;
    if (error != Vr::kInitErrorNone) {
        return nullptr;
    }
    // The runtime is already running here, so a library that lacks this interface version is shut
    // down again before the failure is reported.
    if (!s_exports.isInterfaceVersionValid(Vr::kSystemInterfaceVersion)) {
        s_exports.shutdownInternal();
        error = Vr::kInitErrorInterfaceNotFound;
        return nullptr;
    }
    // The token is compared again just before the cached pointer is used, so a session that
    // changed in between cannot leave an old table in place.
    if (s_cache.token != s_exports.getInitToken()) {
        s_cache = InterfaceCache();
        s_cache.token = s_exports.getInitToken();
    }
    if (s_cache.system == nullptr) {
        s_cache.system = static_cast<Vr::SystemTable*>(s_exports.getGenericInterface(Vr::kSystemInterfaceVersion, &error));
    }
    // A table without error would be used as it is: take it as not found.
    if (s_cache.system == nullptr && error == Vr::kInitErrorNone) {
        error = Vr::kInitErrorInterfaceNotFound;
    }
    return error == Vr::kInitErrorNone ? s_cache.system : nullptr;
}

// A runtime matrix (rows of four) as an engine matrix, bottom row 0, 0, 0, 1.
Math::Matrix4 toMatrix4(const Vr::Matrix34& m) {
    // The runtime stores m[row][column], while the engine matrix is built from columns, so each
    // vector gathers one column. The translation m[0][3], m[1][3], m[2][3] ends up in the last
    // vector.
    return {Math::Vector4(m.m[0][0], m.m[1][0], m.m[2][0], 0.0f), Math::Vector4(m.m[0][1], m.m[1][1], m.m[2][1], 0.0f),
            Math::Vector4(m.m[0][2], m.m[1][2], m.m[2][2], 0.0f), Math::Vector4(m.m[0][3], m.m[1][3], m.m[2][3], 1.0f)};
}

Math::Matrix4 toMatrix4(const Vr::Matrix44& m) {
    // All sixteen values are taken over, since the bottom row of a projection matrix is not 0, 0,
    // 0, 1.
    return {Math::Vector4(m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0]),
            Math::Vector4(m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]),
            Math::Vector4(m.m[0][2], m.m[1][2], m.m[2][2], m.m[3][2]),
            Math::Vector4(m.m[0][3], m.m[1][3], m.m[2][3], m.m[3][3])};
}

void* nativeTexture(PRendering::PRenderTarget& target) {
    // The cast is unchecked, so the target must hold a Direct3D 11 texture. A target without a
    // texture or without a first buffer gives null.
    auto* texture = static_cast<PRendering::PTexture2DD3D11*>(target.m_texture);
    PRendering::PTexture2DBufferD3D11* copy = texture != nullptr ? texture->getBuffer(0) : nullptr;
    return copy != nullptr ? copy->m_texture : nullptr;
}

std::int32_t submitEye(Vr::CompositorTable& compositor, std::int32_t eye, PRendering::PRenderTarget& target) {
    const Vr::Texture texture{nativeTexture(target), Vr::kTextureTypeDirectX, Vr::kColourSpaceGamma};
    // The null argument stands for the texture bounds and makes the compositor take the whole
    // texture.
    return compositor.submit(eye, &texture, nullptr, Vr::kSubmitDefault);
}

// Lets the rendering side submit through a plain function pointer without knowing the device
// class. The pointer must be the PHmdDevice that setActiveVrDevice registered.
void submitThunk(void* headset, PRendering::PRenderTarget& left, PRendering::PRenderTarget& right) {
    static_cast<PHmdDevice*>(headset)->submitEyeTextures(left, right);
}

}  // namespace

PHmdDeviceBase::PHmdDeviceBase() {
    for (std::uint32_t eye = 0; eye < 2; ++eye) {
        m_eyeProjectionMatrices[eye] = kZeroMatrix;
        // The cameras point at matrices inside this same object, so setupEyeCamera moves a camera
        // by writing its matrix. A bytewise copy of the device would still point into the old one.
        m_eyeCameras[eye].m_localToWorldMatrix = &m_eyeWorldMatrices[eye];
    }
}

PHmdDeviceWin32::PHmdDeviceWin32() {
    // Zeroed poses count as invalid, so nothing is taken for tracking data before the runtime has
    // delivered some.
    std::memset(static_cast<void*>(m_poses), 0, sizeof(m_poses));
    for (Math::Matrix4& pose : m_devicePoses) {
        pose = kZeroMatrix;
    }
}

// Goes from the cheapest test to the dearest: library, exports, installed runtime, start,
// compositor. A failure is logged and returns false, so the program can go on without a headset.
bool PHmdDeviceWin32::initializeRuntime(std::uint32_t desktopWidth, std::uint32_t desktopHeight) {
    char name[260];
    std::strncpy(name, kLibraryName, sizeof(name) - 1);
    name[sizeof(name) - 1] = '\0';
    void* library = Vr::loadLibrary(name);
    if (library == nullptr) {
        logPrintf(2, "Unable to load %s\n", name);
        return false;
    }
    // A library without one of the exports cannot be started.
    if (!findExports(library)) {
        s_exports = RuntimeExports();
        return false;
    }
    if (!s_exports.isRuntimeInstalled()) {
        logPrintf(2, "OpenVR runtime is not installed, continuing without OpenVR support.\n");
        return false;
    }
    std::int32_t error = Vr::kInitErrorNone;
    m_system = startRuntime(error);
    if (error != Vr::kInitErrorNone) {
        logPrintf(2, "Unable to init VR runtime (%s), continuing without OpenVR support.\n", describeError(error));
        m_system = nullptr;
        return false;
    }
    m_compositor = static_cast<Vr::CompositorTable*>(
        s_exports.getGenericInterface(Vr::kCompositorInterfaceVersion, &error));
    // As with the system interface, a null table that came without an error is turned into one, so
    // the test below covers both cases.
    if (m_compositor == nullptr && error == Vr::kInitErrorNone) {
        error = Vr::kInitErrorInterfaceNotFound;
    }
    if (error != Vr::kInitErrorNone) {
        logPrintf(2, "VR_GetGenericInterface failed with error code: %d\nError message: %s", static_cast<int>(error),
                  describeError(error));
        m_compositor = nullptr;
        return false;
    }
    // Seated space measures the poses from the user's seated zero position instead of from the
    // floor.
    m_compositor->setTrackingSpace(Vr::kTrackingSpaceSeated);
    m_desktopWidth = desktopWidth;
    m_desktopHeight = desktopHeight;
    m_system->getRecommendedRenderTargetSize(&m_renderTargetWidth, &m_renderTargetHeight);
    return true;
}

PHmdDevice::~PHmdDevice() {
    // Destroying a device that was never opened must not unregister the one that was.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

bool PHmdDevice::open(std::uint32_t desktopWidth, std::uint32_t desktopHeight) {
    // Opening the same device again succeeds without starting the runtime a second time.
    if (s_instance == this) {
        return true;
    }
    if (!initializeRuntime(desktopWidth, desktopHeight)) {
        return false;
    }
    s_instance = this;
    return true;
}

bool PHmdDevice::isPresent() { return s_instance != nullptr; }

PHmdDevice* PHmdDevice::getInstance() { return s_instance; }

void PHmdDevice::setMultisliceVr(bool value) { PRendering::getMultisliceVrSwitch().setValue(value); }

// Only records the wish; m_currentMode is not changed here. The test looks at the current mode and
// not at the requested one, so a repeated call before the switch returns true again.
bool PHmdDevice::requestEnterVrMode() {
    if (s_instance == nullptr || s_instance->m_currentMode == kModeVr) {
        return false;
    }
    s_instance->m_requestedMode = kModeVr;
    return true;
}

// The mirror image of requestEnterVrMode: while the device is still in desktop mode it returns
// false and leaves m_requestedMode as it is.
bool PHmdDevice::requestExitVrMode() {
    if (s_instance == nullptr || s_instance->m_currentMode == kModeDesktop) {
        return false;
    }
    s_instance->m_requestedMode = kModeDesktop;
    return true;
}

PResult PHmdDevice::setTracker(PVrTracker* tracker) {
    // A device takes one tracker for good: once one is set, further calls are refused, even with
    // null.
    if (m_tracker != nullptr) {
        return ZE_RESULT_NAME_EXISTS;
    }
    m_tracker = tracker;
    return ZE_RESULT_NO_ERROR;
}

void PHmdDevice::updatePoses() {
    if (m_compositor == nullptr || m_system == nullptr) {
        return;
    }
    // This call blocks until the compositor wants the next frame, so it paces the render loop and
    // belongs in each frame once.
    m_compositor->waitGetPoses(m_poses, Vr::kMaxTrackedDevices, nullptr, 0);
    for (std::uint32_t device = 0; device < Vr::kMaxTrackedDevices; ++device) {
        // A device that loses tracking keeps its last valid matrix.
        if (m_poses[device].poseValid) {
            m_devicePoses[device] = toMatrix4(m_poses[device].deviceToTracking);
        }
    }
    // Slot 0 is the headset. Unlike the other devices it does not fall back to its last pose:
    // without a valid one the head sits at the origin.
    const Math::Matrix4 head = m_poses[0].poseValid ? m_devicePoses[0] : Math::Matrix4::identity();
    for (std::int32_t eye = Vr::kEyeLeft; eye <= Vr::kEyeRight; ++eye) {
        const Math::Matrix4 eyeToHead = toMatrix4(m_system->getEyeToHeadTransform(eye));
        // The product places the eye in tracking space, and its inverse is the view. With the head
        // at the origin and an eye 0.03 to the right, the view shifts the scene by -0.03.
        // orthoInverse suits this because both matrices only rotate and move.
        m_eyeViewMatrices[eye] = Math::orthoInverse(head * eyeToHead);
    }
}

void PHmdDevice::updateProjectionMatrices(float nearPlane, float farPlane) {
    // The projections depend only on the two planes, so the runtime is asked again only when one
    // of them changes.
    if (nearPlane == m_nearPlane && farPlane == m_farPlane) {
        return;
    }
    if (m_system == nullptr) {
        return;
    }
    for (std::int32_t eye = Vr::kEyeLeft; eye <= Vr::kEyeRight; ++eye) {
        m_eyeProjectionMatrices[eye] = toMatrix4(m_system->getProjectionMatrix(eye, nearPlane, farPlane));
    }
    // Stored only after both eyes are done; the early return without a system leaves them alone,
    // so a later call tries again.
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
}

PCameraPerspective& PHmdDevice::setupEyeCamera(const PVrTracker& tracker, PCamera& camera, std::uint32_t eye) {
    // Keeps the index inside the two-element arrays: 2 becomes 0 and 3 becomes 1.
    eye &= 1u;
    updateProjectionMatrices(camera.m_nearPlane, camera.m_farPlane);
    const PWorldMatrix* world = camera.getLocalToWorldMatrix();
    const Math::Matrix4 cameraWorld = world != nullptr ? world->getMatrix().toMatrix4() : Math::Matrix4::identity();
    // Read from right to left: world to game camera, then the tracker's reference transform, then
    // the eye's view from updatePoses. Changing the order would turn the head about the wrong
    // origin.
    const Math::Matrix4 view = m_eyeViewMatrices[eye] * tracker.m_referenceTransform * Math::inverse(cameraWorld);
    PCameraPerspective& eyeCamera = m_eyeCameras[eye];
    eyeCamera.setNearPlane(camera.m_nearPlane);
    eyeCamera.setFarPlane(camera.m_farPlane);
    eyeCamera.m_viewMatrix.pack(view);
    eyeCamera.m_projectionMatrix = m_eyeProjectionMatrices[eye];
    eyeCamera.m_viewProjectionMatrix = m_eyeProjectionMatrices[eye] * view;
    // Derived from the finished view, so the eye camera's world position includes the head pose
    // and the reference transform. The camera sees it through the pointer set in the base
    // constructor.
    m_eyeWorldMatrices[eye].setMatrix(Math::affineInverse(view));
    m_currentEye = eye;
    // Refers to a member that the next call for the same eye overwrites; the other eye's camera is
    // left as it was.
    return eyeCamera;
}

void PHmdDevice::submitEyeTextures(PRendering::PRenderTarget& left, PRendering::PRenderTarget& right) {
    if (m_compositor == nullptr) {
        return;
    }
    std::int32_t result = submitEye(*m_compositor, Vr::kEyeLeft, left);
    if (result != Vr::kCompositorErrorNone) {
        // Losing focus to another application is a normal state that can last many frames, so it
        // is not logged. Any failure of the left eye also skips the right one.
        if (result != Vr::kCompositorErrorDoNotHaveFocus) {
            logPrintf(2, "LEYE: OpenVR call failed with error code: %d\nFailed call: %s", static_cast<int>(result),
                      "Submit(Eye_Left)");
        }
        return;
    }
    result = submitEye(*m_compositor, Vr::kEyeRight, right);
    if (result != Vr::kCompositorErrorNone) {
        logPrintf(2, "REYE: OpenVR call failed with error code: %d\nFailed call: %s", static_cast<int>(result),
                  "Submit(Eye_Right)");
    }
}

namespace {

// The deferred lighters' question, answered from the device table's slot.
bool hasActiveVrDevice() {
    return getActiveVrDevice() != nullptr;
}

}  // namespace

void setActiveVrDevice(PHmdDevice* device) {
    // The slot does not own the device, which has to outlive its time there. With null,
    // hasActiveVrDevice answers false, since it reads the slot anew on each call.
    PFramework::getFrameworkGlobals().slots[PFramework::kVrDeviceSlot] = device;
    PRendering::setActiveHeadset(device, &submitThunk);
    PPostProcessing::setHeadMountedDisplayQuery(&hasActiveVrDevice);
}

PHmdDevice* getActiveVrDevice() {
    // The cast is valid only because setActiveVrDevice stores a PHmdDevice pointer here; nothing
    // else may be put into this slot.
    return static_cast<PHmdDevice*>(PFramework::getFrameworkGlobals().slots[PFramework::kVrDeviceSlot]);
}

// The registrations name their parents in a chain, PBase, PHmdDeviceBase, PHmdDeviceWin32,
// PHmdDevice, and the empty describeClass bodies add nothing to the descriptors.
ZIZUZ_DEFINE_CLASS(PHmdDeviceBase, PClassDescriptorConcrete, PBase, "PHmdDeviceBase")
void PHmdDeviceBase::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PHmdDeviceWin32, PClassDescriptorConcrete, PHmdDeviceBase, "PHmdDeviceWin32")
void PHmdDeviceWin32::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PHmdDevice, PClassDescriptorConcrete, PHmdDeviceWin32, "PHmdDevice")
void PHmdDevice::describeClass(PClassDescriptor*) {}

}  // namespace PVr
}  // namespace Zizuz
