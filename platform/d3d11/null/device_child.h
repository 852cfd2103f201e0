// The reference counting, device link, interface answers and private data that
// every object created by a null device shares.
#pragma once

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/com_object.h"
#include "platform/d3d11/private_data.h"

namespace Platform::D3D11 {

class NullDevice;

// A child keeps its device alive (not through the device's public count): the
// device's memory lives until its last child is gone.
void retainDeviceForChild(NullDevice* device);
void releaseDeviceForChild(NullDevice* device);
// The device as its public interface, with a public reference added.
ID3D11Device* addPublicDeviceReference(NullDevice* device);

template <class Interface>
class DeviceChild : public ComObject<Interface, IID_ID3D11DeviceChild> {
public:
    explicit DeviceChild(NullDevice* device) : m_device(device) { retainDeviceForChild(device); }

    void GetDevice(ID3D11Device** device) override {
        if (device != nullptr) {
            *device = addPublicDeviceReference(m_device);
        }
    }
    HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) override { return m_privateData.get(guid, dataSize, data); }
    HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) override { return m_privateData.set(guid, dataSize, data); }

    NullDevice* nullDevice() const { return m_device; }

protected:
    ~DeviceChild() override { releaseDeviceForChild(m_device); }

private:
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
