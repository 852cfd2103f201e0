// A state object of either device: its description as created.
#pragma once

#include "platform/d3d11/device_child.h"

namespace Platform::D3D11 {

template <class Device, class Interface, class Desc>
class StateObject : public DeviceChildOf<Device, Interface> {
public:
    StateObject(Device* device, const Desc& desc) : DeviceChildOf<Device, Interface>(device), m_desc(desc) {}
    void GetDesc(Desc* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }
    const Desc& desc() const { return m_desc; }

private:
    Desc m_desc;
};

}  // namespace Platform::D3D11
