// The device's Direct3D feature level as the render interface reports it,
// lowered by tests to take the paths of devices without compute.
#pragma once

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"

namespace ZizuzTest {

inline void setFeatureLevel(D3D_FEATURE_LEVEL level) {
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::getRenderInterfaceLocked().m_featureLevel = level;
}

}  // namespace ZizuzTest
