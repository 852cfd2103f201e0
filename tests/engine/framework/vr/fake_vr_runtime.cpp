// The fake VR runtime's exports and its two interface tables.
#include "tests/engine/framework/vr/fake_vr_runtime.h"

#include <cstring>

namespace FakeVr {

namespace Vr = Platform::Vr;

namespace {

// The one block behind both tables and the exports. Only resetFakeVrRuntime puts identities into
// eyeToHead, so run it before relying on those matrices.
Control s_control;

Vr::Matrix34 identity34() {
    Vr::Matrix34 m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 1.0f;
    return m;
}

void getRecommendedRenderTargetSize(std::uint32_t* width, std::uint32_t* height) {
    *width = s_control.renderWidth;
    *height = s_control.renderHeight;
}

// The planes are kept as they were passed, so a test can tell which camera's planes reached the
// runtime.
Vr::Matrix44 getProjectionMatrix(std::int32_t eye, float nearPlane, float farPlane) {
    ++s_control.projectionCalls;
    s_control.lastNear = nearPlane;
    s_control.lastFar = farPlane;
    return projectionFor(eye, nearPlane, farPlane);
}

// An index other than 1 reads the left entry, so no value can reach past the two matrices.
Vr::Matrix34 getEyeToHeadTransform(std::int32_t eye) { return s_control.eyeToHead[eye == 1 ? 1 : 0]; }

void setTrackingSpace(std::int32_t space) { s_control.trackingSpace = space; }

// Copies at most kMaxTrackedDevices poses and leaves later entries of the caller's array as they
// were. The game poses are never written; that they were asked for is only noted.
std::int32_t waitGetPoses(Vr::TrackedDevicePose* renderPoses, std::uint32_t renderCount, Vr::TrackedDevicePose* gamePoses,
                          std::uint32_t gameCount) {
    ++s_control.poseWaits;
    s_control.lastPoseCount = renderCount;
    s_control.gamePosesAsked = gamePoses != nullptr || gameCount != 0;
    for (std::uint32_t i = 0; i < renderCount && i < Vr::kMaxTrackedDevices; ++i) {
        renderPoses[i] = s_control.poses[i];
    }
    return 0;
}

// Counting goes on after the eight records are full: a ninth call stores nothing but makes the
// count 9. A test that sets the count to 0 gets its next submission in record 0.
std::int32_t submit(std::int32_t eye, const Vr::Texture* texture, const void* bounds, std::int32_t flags) {
    if (s_control.submissionCount < 8) {
        s_control.submissions[s_control.submissionCount] = {eye, texture->handle, texture->type, texture->colourSpace,
                                                           bounds != nullptr, flags};
    }
    ++s_control.submissionCount;
    return s_control.submitResult[eye == 1 ? 1 : 0];
}

// Both tables are filled by position, so the order must follow the members declared in
// vr_runtime.h.
Vr::SystemTable s_system{&getRecommendedRenderTargetSize, &getProjectionMatrix, &getEyeToHeadTransform};
Vr::CompositorTable s_compositor{&setTrackingSpace, &waitGetPoses, &submit};

}  // namespace

}  // namespace FakeVr

extern "C" {

FakeVr::Control* fakeVrRuntime() { return &FakeVr::s_control; }

// Assigns into the same object, so pointers taken from fakeVrRuntime stay good. The identities
// must come after the assignment, which would overwrite them.
void resetFakeVrRuntime() {
    FakeVr::s_control = FakeVr::Control();
    FakeVr::s_control.eyeToHead[0] = FakeVr::identity34();
    FakeVr::s_control.eyeToHead[1] = FakeVr::identity34();
}

// Error and token are separate answers: with initError 108 the token is still 7, so a caller has
// to look at the error.
std::uint32_t VR_InitInternal(std::int32_t* error, std::int32_t applicationType) {
    ++FakeVr::s_control.initCalls;
    FakeVr::s_control.applicationType = applicationType;
    *error = FakeVr::s_control.initError;
    return FakeVr::s_control.initToken;
}

void VR_ShutdownInternal() { ++FakeVr::s_control.shutdownCalls; }

bool VR_IsInterfaceVersionValid(const char* version) {
    return FakeVr::s_control.systemVersionValid && std::strcmp(version, Platform::Vr::kSystemInterfaceVersion) == 0;
}

const char* VR_GetVRInitErrorAsEnglishDescription(std::int32_t error) {
    switch (error) {
    case 0:
        return "No Error (0)";
    case 105:
        return "Interface Not Found (105)";
    case 108:
        return "Hmd Not Found (108)";
    default:
        return "Unknown Error";
    }
}

// Requests are counted by name before the answer is chosen, so a refused compositor counts too. An
// unknown name gives 105 and counts nowhere.
void* VR_GetGenericInterface(const char* version, std::int32_t* error) {
    *error = 0;
    if (std::strcmp(version, Platform::Vr::kSystemInterfaceVersion) == 0) {
        ++FakeVr::s_control.systemRequests;
        return &FakeVr::s_system;
    }
    if (std::strcmp(version, Platform::Vr::kCompositorInterfaceVersion) == 0) {
        ++FakeVr::s_control.compositorRequests;
        *error = FakeVr::s_control.compositorError;
        return *error == 0 ? &FakeVr::s_compositor : nullptr;
    }
    *error = 105;
    return nullptr;
}

// Separate from initToken so that the two can differ, for example 9 now against 7 at start-up.
std::uint32_t VR_GetInitToken() { return FakeVr::s_control.currentToken; }

#ifndef FAKE_VR_WITHOUT_INSTALLED_CHECK
bool VR_IsRuntimeInstalled() { return FakeVr::s_control.runtimeInstalled; }
#endif

}  // extern "C"
