// The VR runtime as the headset device reaches it: a library loaded by name
// at run time, its seven exports, and the two interface tables of the calls
// the device makes (the system: render-target size, eye projections and
// eye-to-head transforms; the compositor: tracking space, poses and eye
// submission). Every figure is in the runtime's own layout: row-major
// matrices, poses in tracking space.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform::Vr {

constexpr std::int32_t kEyeLeft = 0;
constexpr std::int32_t kEyeRight = 1;
constexpr std::int32_t kApplicationScene = 1;
constexpr std::int32_t kInitErrorNone = 0;
constexpr std::int32_t kInitErrorInterfaceNotFound = 105;
constexpr std::int32_t kTrackingSpaceSeated = 0;
constexpr std::uint32_t kMaxTrackedDevices = 16;
constexpr std::int32_t kCompositorErrorNone = 0;
constexpr std::int32_t kCompositorErrorDoNotHaveFocus = 101;
constexpr std::int32_t kTextureTypeDirectX = 0;
constexpr std::int32_t kColourSpaceGamma = 1;
constexpr std::int32_t kSubmitDefault = 0;

constexpr const char* kSystemInterfaceVersion = "IVRSystem_015";
constexpr const char* kCompositorInterfaceVersion = "IVRCompositor_020";

struct Matrix34 {
    float m[3][4];
};
struct Matrix44 {
    float m[4][4];
};

struct TrackedDevicePose {
    Matrix34 deviceToTracking;
    float velocity[3];
    float angularVelocity[3];
    std::int32_t trackingResult;
    bool poseValid;
    bool deviceConnected;
};

struct Texture {
    void* handle;
    std::int32_t type;
    std::int32_t colourSpace;
};

struct SystemTable {
    void (*getRecommendedRenderTargetSize)(std::uint32_t* width, std::uint32_t* height);
    Matrix44 (*getProjectionMatrix)(std::int32_t eye, float nearPlane, float farPlane);
    Matrix34 (*getEyeToHeadTransform)(std::int32_t eye);
};

struct CompositorTable {
    void (*setTrackingSpace)(std::int32_t space);
    std::int32_t (*waitGetPoses)(TrackedDevicePose* renderPoses, std::uint32_t renderCount,
                                 TrackedDevicePose* gamePoses, std::uint32_t gameCount);
    // bounds: null for the whole texture.
    std::int32_t (*submit)(std::int32_t eye, const Texture* texture, const void* bounds, std::int32_t flags);
};

// The exports: "VR_InitInternal", "VR_ShutdownInternal",
// "VR_IsInterfaceVersionValid", "VR_GetVRInitErrorAsEnglishDescription",
// "VR_GetGenericInterface", "VR_GetInitToken", "VR_IsRuntimeInstalled".
using InitInternal = std::uint32_t (*)(std::int32_t* error, std::int32_t applicationType);
using ShutdownInternal = void (*)();
using IsInterfaceVersionValid = bool (*)(const char* version);
using GetInitErrorAsEnglishDescription = const char* (*)(std::int32_t error);
// The interface table of that version, or null with the error.
using GetGenericInterface = void* (*)(const char* version, std::int32_t* error);
using GetInitToken = std::uint32_t (*)();
using IsRuntimeInstalled = bool (*)();

// A library's file name on this system for its name on the runtime's home
// one: "openvr_api_x64.dll" becomes "libopenvr_api.so" (the extension and
// an architecture suffix dropped, the usual prefix and extension added).
void mapLibraryName(const char* name, char* out, std::size_t capacity);
// Loads the library of that (home-system) name with the system's default
// search; null when it cannot be loaded. Libraries stay loaded.
void* loadLibrary(const char* name);
// The export's address, or null.
void* findExport(void* library, const char* name);

}  // namespace Platform::Vr
