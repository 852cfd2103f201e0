// The reference counting, device link, interface answers and private data that
// every object created by a null device shares.
#pragma once

#include <atomic>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/null/private_data.h"

namespace Platform::D3D11 {

class NullDevice;

// A child keeps its device alive (not through the device's public count): the
// device's memory lives until its last child is gone.
void retainDeviceForChild(NullDevice* device);
void releaseDeviceForChild(NullDevice* device);
// The device as its public interface, with a public reference added.
ID3D11Device* addPublicDeviceReference(NullDevice* device);

template <class Interface>
class DeviceChild : public Interface {
public:
    explicit DeviceChild(NullDevice* device) : m_device(device) { retainDeviceForChild(device); }
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_ID3D11DeviceChild || answers(riid)) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return m_references.fetch_add(1) + 1; }
    ULONG Release() override {
        const ULONG left = m_references.fetch_sub(1) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    void GetDevice(ID3D11Device** device) override {
        if (device != nullptr) {
            *device = addPublicDeviceReference(m_device);
        }
    }
    HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) override { return m_privateData.get(guid, dataSize, data); }
    HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) override { return m_privateData.set(guid, dataSize, data); }

    NullDevice* nullDevice() const { return m_device; }

protected:
    virtual ~DeviceChild() { releaseDeviceForChild(m_device); }
    // Interfaces answered besides IUnknown and ID3D11DeviceChild.
    virtual bool answers(REFIID) const { return false; }

private:
    std::atomic<ULONG> m_references{1};
    NullDevice* m_device;
    PrivateData m_privateData;
};

// Hands a new object to the caller, or answers S_FALSE and destroys it when the
// caller only wanted the description checked.
template <class Interface, class Object>
HRESULT handOut(Object* object, Interface** out) {
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (out == nullptr) {
        object->Release();
        return S_FALSE;
    }
    *out = object;
    return S_OK;
}

}  // namespace Platform::D3D11
