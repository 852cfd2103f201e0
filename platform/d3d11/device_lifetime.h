// The life of a device and its immediate context, shared by both devices:
// public reference counts on each, children (resources, views, states) that
// keep the device's memory alive, and the context's bindings released when
// the last public reference to device and context is gone, as when the real
// device is released.
#pragma once

#include <atomic>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/private_data.h"

namespace Platform::D3D11 {

// The immediate context's half: Device offers contextReleased().
template <class Device>
class ImmediateContextOf : public ID3D11DeviceContext {
public:
    explicit ImmediateContextOf(Device* device) : m_device(device) {}
    ImmediateContextOf(const ImmediateContextOf&) = delete;
    ImmediateContextOf& operator=(const ImmediateContextOf&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_ID3D11DeviceChild || riid == IID_ID3D11DeviceContext) {
            AddRef();
            *object = static_cast<ID3D11DeviceContext*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return m_references.fetch_add(1) + 1; }
    ULONG Release() override;
    void GetDevice(ID3D11Device** device) override;
    HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) override { return m_privateData.get(guid, dataSize, data); }
    HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) override { return m_privateData.set(guid, dataSize, data); }

    ULONG publicReferences() const { return m_references.load(); }

protected:
    ~ImmediateContextOf() = default;

    Device* m_device;

private:
    std::atomic<ULONG> m_references{0};
    PrivateData m_privateData;
};

// The device's half: Device derives from it (and befriends it, for its
// destructor); Context offers publicReferences() and releaseBindings(). The
// device starts with one public reference, its context with none.
template <class Device, class Context>
class DeviceOf : public ID3D11Device {
public:
    DeviceOf() = default;
    DeviceOf(const DeviceOf&) = delete;
    DeviceOf& operator=(const DeviceOf&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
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
    ULONG AddRef() override { return m_references.fetch_add(1) + 1; }
    ULONG Release() override;
    void GetImmediateContext(ID3D11DeviceContext** context) override;

    Context& context() { return *m_context; }
    void retainChild() { m_children.fetch_add(1); }
    void releaseChild();
    // Called by the context when its public count reaches zero.
    void contextReleased() { externalReferencesDropped(); }

protected:
    ~DeviceOf() = default;

    // Made by the device's create; deleted by its destructor.
    Context* m_context = nullptr;

private:
    void externalReferencesDropped();
    void destroyIfUnused();

    std::atomic<ULONG> m_references{1};
    std::atomic<ULONG> m_children{0};
};

// The members that reach the other half: each device instantiates both
// halves where its two classes are complete (and declares them extern).
template <class Device>
ULONG ImmediateContextOf<Device>::Release() {
    const ULONG left = m_references.fetch_sub(1) - 1;
    if (left == 0) {
        m_device->contextReleased();
    }
    return left;
}

template <class Device>
void ImmediateContextOf<Device>::GetDevice(ID3D11Device** device) {
    if (device != nullptr) {
        m_device->AddRef();
        *device = m_device;
    }
}

template <class Device, class Context>
ULONG DeviceOf<Device, Context>::Release() {
    const ULONG left = m_references.fetch_sub(1) - 1;
    if (left == 0) {
        externalReferencesDropped();
    }
    return left;
}

template <class Device, class Context>
void DeviceOf<Device, Context>::GetImmediateContext(ID3D11DeviceContext** context) {
    if (context != nullptr) {
        m_context->AddRef();
        *context = m_context;
    }
}

template <class Device, class Context>
void DeviceOf<Device, Context>::releaseChild() {
    if (m_children.fetch_sub(1) == 1) {
        destroyIfUnused();
    }
}

template <class Device, class Context>
void DeviceOf<Device, Context>::externalReferencesDropped() {
    if (m_references.load() != 0 || m_context->publicReferences() != 0) {
        return;
    }
    // Bound objects go first; the guard keeps the device alive while their
    // releases come back here.
    m_children.fetch_add(1);
    m_context->releaseBindings();
    releaseChild();
}

template <class Device, class Context>
void DeviceOf<Device, Context>::destroyIfUnused() {
    if (m_references.load() == 0 && m_context->publicReferences() == 0 && m_children.load() == 0) {
        delete static_cast<Device*>(this);
    }
}

// Hands out a new device (holding its one public reference) and its
// immediate context; either output may be null, and a device not asked for
// is released.
inline void handOutDevice(ID3D11Device* created, ID3D11Device** device, ID3D11DeviceContext** context) {
    if (context != nullptr) {
        created->GetImmediateContext(context);
    }
    if (device != nullptr) {
        *device = created;
    } else {
        created->Release();
    }
}

}  // namespace Platform::D3D11
