// A VR runtime of our own for the tests: the library the headset device
// loads by name, whose answers a test sets and whose calls it counts through
// the control block the library exports as "fakeVrRuntime".
#pragma once

#include <cstdint>

#include "platform/vr/vr_runtime.h"

namespace FakeVr {

struct Submission {
    std::int32_t eye;
    void* handle;
    std::int32_t type;
    std::int32_t colourSpace;
    bool withBounds;
    std::int32_t flags;
};

struct Control {
    // Answers.
    bool runtimeInstalled = true;
    std::int32_t initError = 0;
    bool systemVersionValid = true;
    std::uint32_t initToken = 7;
    // What VR_GetInitToken gives; a different token empties the cache.
    std::uint32_t currentToken = 7;
    std::int32_t compositorError = 0;
    std::uint32_t renderWidth = 1512;
    std::uint32_t renderHeight = 1680;
    Platform::Vr::Matrix34 eyeToHead[2];
    Platform::Vr::TrackedDevicePose poses[Platform::Vr::kMaxTrackedDevices];
    std::int32_t submitResult[2] = {0, 0};

    // Calls seen.
    int initCalls = 0;
    std::int32_t applicationType = -1;
    int shutdownCalls = 0;
    int systemRequests = 0;
    int compositorRequests = 0;
    std::int32_t trackingSpace = -1;
    int projectionCalls = 0;
    float lastNear = 0.0f;
    float lastFar = 0.0f;
    int poseWaits = 0;
    std::uint32_t lastPoseCount = 0;
    bool gamePosesAsked = false;
    int submissionCount = 0;
    Submission submissions[8];
};

// The projection the runtime gives for an eye: row r, column c holds
// 1000 * eye + 10 * r + c, plus near in [2][2] and far in [2][3], so a test
// sees the transposition and the planes.
inline Platform::Vr::Matrix44 projectionFor(std::int32_t eye, float nearPlane, float farPlane) {
    Platform::Vr::Matrix44 m{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m.m[r][c] = static_cast<float>(1000 * eye + 10 * r + c);
        }
    }
    m.m[2][2] += nearPlane;
    m.m[2][3] += farPlane;
    return m;
}

}  // namespace FakeVr

// The control block; answers back to their defaults with resetFakeVrRuntime.
extern "C" FakeVr::Control* fakeVrRuntime();
extern "C" void resetFakeVrRuntime();
