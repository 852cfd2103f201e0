// The reference counting, device link, interface answers and private data that
// every object created by a device shares, on either device.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/com_object.h"
#include "platform/d3d11/private_data.h"

namespace Platform::D3D11 {

// When a child was made, among every child of any device in the run: tests
// read the order in which objects were created.
class CreationOrder {
public:
    CreationOrder() : m_creationSerial(s_nextSerial.fetch_add(1, std::memory_order_relaxed)) {}
    std::uint64_t creationSerial() const { return m_creationSerial; }

private:
    static inline std::atomic<std::uint64_t> s_nextSerial{1};
    std::uint64_t m_creationSerial;
};

// A child keeps its device alive (not through the device's public count): the
// device's memory lives until its last child is gone. Each device offers
// retainDeviceForChild, releaseDeviceForChild and addPublicDeviceReference
// (the device as its public interface, with a public reference added) for
// its own type, forwarding to its DeviceOf (device_lifetime.h).
template <class Device, class Interface>
class DeviceChildOf : public ComObject<Interface, IID_ID3D11DeviceChild>, public CreationOrder {
public:
    explicit DeviceChildOf(Device* device) : m_device(device) { retainDeviceForChild(device); }

    void GetDevice(ID3D11Device** device) override {
        if (device != nullptr) {
            *device = addPublicDeviceReference(m_device);
        }
    }
    HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) override { return m_privateData.get(guid, dataSize, data); }
    HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) override { return m_privateData.set(guid, dataSize, data); }

    Device* owningDevice() const { return m_device; }

protected:
    ~DeviceChildOf() override { releaseDeviceForChild(m_device); }

private:
    Device* m_device;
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
