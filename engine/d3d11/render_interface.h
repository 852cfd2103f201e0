// The Direct3D 11 render interface: the one process-wide object that owns the
// device and its immediate context. This first form creates the null device
// on first use; windows, swap chains and the renderer's resources come later.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

class PGPUTimer;

class PRenderInterface {
public:
    PRenderInterface() = default;
    ~PRenderInterface();
    PRenderInterface(const PRenderInterface&) = delete;
    PRenderInterface& operator=(const PRenderInterface&) = delete;

    // The device of a run without a window (the null device at 11_0) when
    // there is none; 9 when it cannot be made.
    PResult createDevice();
    // Releases the context and the device; callers hold the device-context lock.
    void releaseDevice();
    bool hasDevice() const { return m_device != nullptr; }

    ID3D11Device* m_device = nullptr;
    ID3D11DeviceContext* m_context = nullptr;
    D3D_FEATURE_LEVEL m_featureLevel = D3D_FEATURE_LEVEL_9_1;
    // The GPU timer pool: free timers and the next one.
    std::int32_t m_freeGpuTimerCount = 0;
    PGPUTimer* m_nextFreeGpuTimer = nullptr;
};

// Built on first use, which also creates its device.
PRenderInterface& getRenderInterface();
// The same, for a caller that holds the device-context lock.
PRenderInterface& getRenderInterfaceLocked();

}  // namespace PRendering
}  // namespace Zizuz
