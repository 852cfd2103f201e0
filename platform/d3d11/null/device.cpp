// The null device's creation and capabilities (its life is DeviceOf's).
// Implements: the multisample answers (1, 2, 4 and 8 samples for formats that
// can be drawn into or be depth buffers, one quality level each).
// Does not: device removal, the debug layer, deferred contexts.
#include "platform/d3d11/null/device.h"

#include <new>

#include "platform/d3d11/null/context.h"
#include "platform/d3d11/format_info.h"

namespace Platform::D3D11 {

template class DeviceOf<NullDevice, NullContext>;
template class ImmediateContextOf<NullDevice>;

void retainDeviceForChild(NullDevice* device) { device->retainChild(); }
void releaseDeviceForChild(NullDevice* device) { device->releaseChild(); }
ID3D11Device* addPublicDeviceReference(NullDevice* device) {
    device->AddRef();
    return device;
}

NullDevice* NullDevice::create(D3D_FEATURE_LEVEL featureLevel) {
    auto* device = new (std::nothrow) NullDevice(featureLevel);
    if (device == nullptr) {
        return nullptr;
    }
    device->m_context = new (std::nothrow) NullContext(device);
    if (device->m_context == nullptr) {
        delete device;
        return nullptr;
    }
    return device;
}

NullDevice::NullDevice(D3D_FEATURE_LEVEL featureLevel) : m_featureLevel(featureLevel) {}

NullDevice::~NullDevice() { delete m_context; }

HRESULT NullDevice::CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* qualityLevels) {
    if (qualityLevels == nullptr) {
        return E_INVALIDARG;
    }
    *qualityLevels = 0;
    const FormatInfo* info = findFormat(format);
    if (info == nullptr || sampleCount == 0 || sampleCount > D3D11_MAX_MULTISAMPLE_SAMPLE_COUNT) {
        return E_INVALIDARG;
    }
    if (sampleCount == 1) {
        *qualityLevels = 1;
    } else if ((sampleCount == 2 || sampleCount == 4 || sampleCount == 8) && (familySupport(*info) & kSupportMultisample) != 0) {
        *qualityLevels = 1;
    }
    return S_OK;
}

}  // namespace Platform::D3D11
