// The null device's life, interfaces and capabilities.
// Implements: the device and immediate-context reference counts, children that
// keep the device's memory alive, release of the context's bindings when the
// last public reference to device and context is gone, the multisample answers (1, 2, 4 and 8 samples for
// formats that can be drawn into or be depth buffers, one quality level each).
// Does not: device removal, the debug layer, deferred contexts.
#include "platform/d3d11/null/device.h"

#include <new>

#include "platform/d3d11/null/context.h"
#include "platform/d3d11/format_info.h"

namespace Platform::D3D11 {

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

HRESULT NullDevice::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_ID3D11Device) {
        AddRef();
        *object = static_cast<ID3D11Device*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG NullDevice::AddRef() { return m_references.fetch_add(1) + 1; }

ULONG NullDevice::Release() {
    const ULONG left = m_references.fetch_sub(1) - 1;
    if (left == 0) {
        externalReferencesDropped();
    }
    return left;
}

void NullDevice::GetImmediateContext(ID3D11DeviceContext** context) {
    if (context != nullptr) {
        m_context->AddRef();
        *context = m_context;
    }
}

void NullDevice::releaseChild() {
    if (m_children.fetch_sub(1) == 1) {
        destroyIfUnused();
    }
}

void NullDevice::externalReferencesDropped() {
    if (m_references.load() != 0 || m_context->publicReferences() != 0) {
        return;
    }
    // Bound objects go first, as when the real device is released; the guard
    // keeps the device alive while their releases come back here.
    m_children.fetch_add(1);
    m_context->releaseBindings();
    releaseChild();
}

void NullDevice::destroyIfUnused() {
    if (m_references.load() == 0 && m_context->publicReferences() == 0 && m_children.load() == 0) {
        delete this;
    }
}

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
